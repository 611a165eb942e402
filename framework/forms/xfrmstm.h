#pragma once
// The plain tool form: no data wrappers, hooks, caller link or settings; no close
// box unless the instance allows closing.

#include "framework/core/CallerLink.h"
#include "framework/core/ResizeModeSetting.h"
#include "framework/forms/xfrm.h"

#include <QApplication>
#include <QCloseEvent>

namespace framework {

class xfrmstm : public xfrm, public ResizeModeSetting, public CallerLink {
    Q_OBJECT
public:
    explicit xfrmstm(QWidget* parent = nullptr) : xfrm(parent)
    {
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    }

    QPointer<QObject> olinkedobject;
    QPointer<QObject> oPrintObject;
    QPointer<QObject> oSearchObject;

    // Export and import windows switch the close box on.
    bool closable() const { return closable_; }
    void setclosable(bool on)
    {
        closable_ = on;
        setWindowFlag(Qt::WindowCloseButtonHint, on);
    }

    QWidget* getactivecontrol() const
    {
        QWidget* f = QApplication::focusWidget();
        return f && f != this && isAncestorOf(f) ? f : nullptr;
    }

    QPointer<QObject>* linkslot(const QString& mode) override
    {
        if (mode == u"LINKED")
            return &olinkedobject;
        if (mode == u"PRINT")
            return &oPrintObject;
        if (mode == u"SEARCH")
            return &oSearchObject;
        return nullptr;
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (closable_)
            event->accept();
        else
            event->ignore();
    }

private:
    bool closable_ = false;
};

} // namespace framework
