#pragma once
// The scroll bars of the standard grid. A tall vertical bar is painted in bands of
// fewer rows than the raster engine hands to its worker threads, so that the few
// pixels of a scroll bar do not cost a round of thread hand-offs per stroke; the
// pixels are those of the style's own bar.

#include <QScrollBar>
#include <QStyle>

namespace framework {

class GridScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit GridScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QStyle::SubControl hitTest(const QPoint& pos) const;

    QStyle::SubControl pressed_ = QStyle::SC_None;
    QStyle::SubControl hover_ = QStyle::SC_None;
    bool outside_ = false;
};

} // namespace framework
