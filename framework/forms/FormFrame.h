#pragma once
// The frame of a form shown in the MDI area: the widget of its subwindow, a scroll
// area that gives the form all the room the subwindow has, and scroll bars when
// the subwindow is smaller than the form needs. The subwindow's close request goes
// to the form, whose close guard decides.

#include <QPointer>
#include <QScrollArea>

namespace framework {

class xfrm;

class FormFrame : public QScrollArea {
    Q_OBJECT
public:
    explicit FormFrame(xfrm* form);

    xfrm* form() const { return form_.data(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<xfrm> form_;
};

} // namespace framework
