/*
 * Shows short notices in one reused, unfocused window. notice() sets the text, places and shows
 * the window, starts a single-shot timer and filters the application's events; with a positive
 * time it also runs a local event loop until the notice ends. Timer, key press and mouse press all
 * lead to finish(), which hides the window and quits that loop.
 */
#include "framework/messages/WaitWindow.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

namespace framework {

namespace {

QPointer<WaitWindow>& current()
{
    static QPointer<WaitWindow> w;
    return w;
}

} // namespace

WaitWindow::WaitWindow()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), end_(new QTimer(this))
{
    end_->setSingleShot(true);
    connect(end_, &QTimer::timeout, this, &WaitWindow::finish);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setMargin(6);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

WaitWindow* WaitWindow::shown()
{
    WaitWindow* w = current().data();
    // The window outlives its notices, so existing is not enough; it must be visible.
    return w && w->isVisible() ? w : nullptr;
}

void WaitWindow::notice(const QString& text, double seconds, QWidget* anchor)
{
    if (!current())
        current() = new WaitWindow;
    WaitWindow* w = current().data();
    w->setText(text);
    // The size must be settled before place(), which computes from the width.
    w->adjustSize();
    w->place(anchor ? anchor->window() : QApplication::activeWindow());
    w->show();
    w->raise();
    qApp->removeEventFilter(w);
    qApp->installEventFilter(w);
    if (seconds <= 0) {
        w->end_->start(ShownAtMostMs);
        return;
    }
    // 2.5 seconds become 2500 ms.
    w->end_->start(int(seconds * 1000));
    // The window may be destroyed while the loop runs, which also ends the loop; the guard then
    // keeps finish() from touching it.
    QPointer<WaitWindow> guard(w);
    QEventLoop loop;
    w->wait_ = &loop;
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (guard)
        guard->finish();
}

void WaitWindow::place(QWidget* anchor)
{
    QRect area;
    if (anchor)
        area = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // For a window at left 100, top 50 and 800 wide, right() is 899, so a notice 200 wide goes to
    // x 687, y 62.
    move(area.right() - width() - 12, area.top() + 12);
}

void WaitWindow::finish()
{
    end_->stop();
    qApp->removeEventFilter(this);
    if (wait_)
        wait_->quit();
    hide();
}

bool WaitWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    // The zero timer delays hiding until this event has been delivered; with the window as
    // context, it lapses if the window is gone.
    case QEvent::MouseButtonPress:
        // the key or click still goes where it was meant
        QTimer::singleShot(0, this, [this] { finish(); });
        break;
    default: break;
    }
    return QLabel::eventFilter(watched, event);
}

} // namespace framework
