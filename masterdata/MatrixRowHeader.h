#pragma once
// The row header of the tariff matrix grid: each row shows the text of the grid's
// row-name column (a column the grid keeps hidden), so the names stay in view when
// the amounts scroll sideways. The current row's name is drawn raised; the header
// is as wide as the longest name read, within bounds.

#include <QHeaderView>

namespace masterdata {

class MatrixRowHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int MinWidth = 90;
    static constexpr int MaxWidth = 220;

    // `nameColumn`: the model column that holds the row names.
    explicit MatrixRowHeader(int nameColumn, QWidget* parent = nullptr);

    QString rowname(int row) const;
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int column_;
};

} // namespace masterdata
