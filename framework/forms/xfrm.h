#pragma once
// The root form. A form keeps its own visibility: inside the shell's MDI area it
// is shown as a subwindow; without one (tests) it stays a hidden widget whose
// visible() still tells whether it counts as shown.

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
    void setvisibleflag(bool visible) { lvisible_ = visible; }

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
    // The window flags of its subwindow in the MDI area; none: the area's defaults.
    virtual Qt::WindowFlags subwindowflags() const { return {}; }
    // Deletes the window later, with its subwindow.
    void destroywindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void keepinsideuiarea(QWidget* w);
    bool lvisible_ = false;
};

} // namespace framework
