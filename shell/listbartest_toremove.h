#pragma once
// A test window of the navigation bar: no title bar, no buttons, 159 wide and kept
// behind the other windows, holding one navigation bar whose button clicks reach
// the window's click handler, which does nothing. Nothing opens it.

#include "framework/forms/xfrm.h"

namespace shell {

class NavigatorWidget;

class listbartest_toremove : public framework::xfrm {
    Q_OBJECT
public:
    static constexpr int Width = 159;

    explicit listbartest_toremove(QWidget* parent = nullptr);

    NavigatorWidget* navigator() const { return navigator_; }
    // The click on a button of folder `folder` at `index`: nothing.
    virtual void onclick(const QString& folder, int index);

    // Shown behind the other windows, at the left of the area and as high as it.
    void showbehind();
    // Goes (later, with its subwindow).
    void release();

    Qt::WindowFlags subwindowflags() const override;

private:
    NavigatorWidget* navigator_;
};

} // namespace shell
