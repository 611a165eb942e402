#pragma once
// The root form. A form keeps its own visibility: inside the shell's MDI area it
// is shown as a subwindow (in a frame that scrolls it when the area is too small),
// always wholly inside the visible area; without one (tests) it stays a hidden
// widget whose visible() still tells whether it counts as shown.

#include <QWidget>

class QMdiSubWindow;

namespace framework {

class xfrm : public QWidget {
    Q_OBJECT
public:
    explicit xfrm(QWidget* parent = nullptr);
    ~xfrm() override;

    QString caption() const { return windowTitle(); }
    void setcaption(const QString& caption) { setWindowTitle(caption); }

    bool visible() const { return lvisible_; }
    void setvisible(bool visible);
    // Remembers the visibility without showing or hiding the window yet.
    void setvisibleflag(bool visible)
    {
        if (visible)
            aboutToShow();
        lvisible_ = visible;
    }

    // Geometry of the window (of its subwindow inside the MDI area).
    int top() const;
    int left() const;
    int formwidth() const;
    int formheight() const;
    void settop(int v);
    void setleft(int v);
    void setformwidth(int v);
    void setformheight(int v);

    QMdiSubWindow* subwindow() const;
    // The form a subwindow of the MDI area shows; nullptr for another widget.
    static xfrm* formin(const QMdiSubWindow* subwindow);
    // The window flags of its subwindow in the MDI area; none: the area's defaults.
    virtual Qt::WindowFlags subwindowflags() const { return {}; }
    // Deletes the window later, with its subwindow.
    void destroywindow();

protected:
    // Called before the form counts as shown again.
    virtual void aboutToShow() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Moves the subwindow wholly into the visible MDI area and, only when it cannot
    // fit, makes it smaller: the form then scrolls inside it.
    static void keepinsidemdiarea(QMdiSubWindow* sw);
    void keepinsideuiarea(QWidget* w);
    bool lvisible_ = false;
};

} // namespace framework
