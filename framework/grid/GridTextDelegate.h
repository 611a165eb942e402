#pragma once
// The cells of the standard grid: a plain text cell (no icon, no check box, one line)
// is painted directly: background or selection, the text in its font and colour,
// elided to the cell, the focus frame. Anything else is painted the standard way.

#include <QStyledItemDelegate>

namespace framework {

class GridTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridTextDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace framework
