/*
 * Filters the dialog's events until a paint event is seen, then prints the mark and ends the
 * process.
 */
#include "bench/startup/PaintedExit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <cstdio>
#include <unistd.h>

namespace {

class PaintSeen : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            seen = true;
        // False passes the event on, so the dialog still paints.
        return false;
    }
};

} // namespace

void PaintedExit::showAndExit(QDialog& dialog)
{
    PaintSeen paint;
    dialog.installEventFilter(&paint);
    dialog.show();
    while (!paint.seen)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(); // the paint itself
    std::fputs("PAINTED\n", stdout);
    std::fflush(stdout);
    // _exit runs no destructors or exit handlers, hence the flush before it.
    _exit(0);
}
