#pragma once
// The progress of a long run in the platform's progress dialog, with its cancel
// button.

#include "interchange/Progress.h"

#include <QPointer>

class QProgressDialog;

namespace interchange {

class DialogProgress : public Progress {
public:
    ~DialogProgress() override;
    void start(const QString& label, int steps) override;
    bool step(int done) override;
    void finish() override;

private:
    QPointer<QProgressDialog> dialog_;
};

} // namespace interchange
