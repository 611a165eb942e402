#pragma once
// The progress of a long run, step by step, with the clerk's cancel.

#include <QString>

namespace interchange {

class Progress {
public:
    virtual ~Progress() = default;
    virtual void start(const QString& label, int steps) = 0;
    // Before step `done` (0 to steps - 1); false when the clerk cancelled.
    virtual bool step(int done) = 0;
    virtual void finish() = 0;
};

} // namespace interchange
