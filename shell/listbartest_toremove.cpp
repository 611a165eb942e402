/*
 * Builds a window of constant width around one navigation bar and lays it down the left edge of an
 * MDI area, beneath its sibling windows. Bar clicks arrive through a lambda at the virtual click
 * handler, so a subclass can act on them.
 */
#include "shell/listbartest_toremove.h"

#include "shell/NavigatorWidget.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace shell {

listbartest_toremove::listbartest_toremove(QWidget* parent) : xfrm(parent), navigator_(new NavigatorWidget(this))
{
    setObjectName(QStringLiteral("listbartest_toremove"));
    setcaption(QString());
    setMinimumWidth(Width);
    setMaximumWidth(Width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator_);
    connect(navigator_, &NavigatorWidget::buttonClicked, this,
            [this](const QString& folder, int index) { onclick(folder, index); });
}

void listbartest_toremove::onclick(const QString& folder, int index)
{
    (void)folder;
    (void)index;
}

Qt::WindowFlags listbartest_toremove::subwindowflags() const
{
    return Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint;
}

void listbartest_toremove::showbehind()
{
    setvisible(true);
    if (QMdiSubWindow* sw = subwindow()) {
        const QMdiArea* area = sw->mdiArea();
        const int height = area ? area->viewport()->height() : sw->height();
        // The subwindow's own frame is added to the content width: 167 outside around 159 inside
        // gives 159 + 167 - 159 = 167.
        sw->setFixedWidth(Width + sw->width() - width());
        sw->setGeometry(0, 0, sw->width(), height);
        sw->lower();
    } else if (isWindow()) {
        lower();
    }
}

void listbartest_toremove::release()
{
    // Hidden first, since the destruction itself comes later.
    setvisible(false);
    destroywindow();
}

} // namespace shell
