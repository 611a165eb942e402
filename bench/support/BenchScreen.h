#pragma once
// The place where the forms of a benchmark open, as in the program: an MDI area of
// a workstation screen's size, shown (offscreen), so that forms are subwindows of
// their real size and their grids show as many rows as a clerk sees.

#include <QMdiArea>
#include <memory>

namespace bench {

class BenchScreen {
public:
    BenchScreen();
    ~BenchScreen();
    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;

private:
    std::unique_ptr<QMdiArea> area_;
};

} // namespace bench
