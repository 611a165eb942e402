#pragma once
// The root list box: rows of one height, so that the box shows whole rows; an
// item too wide for the box shows itself in its tip.

#include <QListWidget>

namespace framework {

class xlst : public QListWidget {
    Q_OBJECT
public:
    explicit xlst(QWidget* parent = nullptr) : QListWidget(parent)
    {
        setUniformItemSizes(true);
        setTextElideMode(Qt::ElideRight);
    }

protected:
    bool viewportEvent(QEvent* event) override;
};

} // namespace framework
