#include "framework/forms/FormFrame.h"

#include "framework/forms/xfrm.h"

#include <QCloseEvent>
#include <QScrollBar>

namespace framework {

FormFrame::FormFrame(xfrm* form) : form_(form)
{
    setObjectName(QStringLiteral("formframe"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Tab goes from control to control, never to the frame or its scroll bars.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setWidget(form);
}

void FormFrame::closeEvent(QCloseEvent* event)
{
    if (form_ && !form_->close())
        event->ignore();
    else
        event->accept();
}

} // namespace framework
