/*
 * Keeps one window-modal progress dialog from start() to finish(), with step() moving the bar and
 * answering whether the run may go on.
 */
#include "interchange/windows/DialogProgress.h"

#include <QApplication>
#include <QProgressDialog>

namespace interchange {

DialogProgress::~DialogProgress()
{
    delete dialog_.data();
}

void DialogProgress::start(const QString& label, int steps)
{
    delete dialog_.data();
    // At least one step, since Qt shows a range of 0 to 0 as a busy bar.
    dialog_ = new QProgressDialog(label, QStringLiteral("Prekini"), 0, std::max(steps, 1),
                                  QApplication::activeWindow());
    dialog_->setWindowTitle(QStringLiteral("Molim pričekajte"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    dialog_->setValue(0);
}

bool DialogProgress::step(int done)
{
    // With no dialog there is nothing to cancel, so the run goes on.
    if (!dialog_)
        return true;
    dialog_->setValue(done);
    return !dialog_->wasCanceled();
}

void DialogProgress::finish()
{
    if (dialog_) {
        dialog_->reset();
        dialog_->deleteLater();
        dialog_ = nullptr;
    }
}

} // namespace interchange
