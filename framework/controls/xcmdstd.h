#pragma once
// The standard command button: a click runs the hook onclick, which forms and
// subclasses fill. It holds a linked-object slot, released with the button.

#include "framework/core/CallerLink.h"
#include "framework/core/LinkedObjectHolder.h"
#include "framework/core/Releasable.h"
#include "framework/core/ResizeModeSetting.h"
#include "framework/controls/xcmd.h"

#include <functional>

namespace framework {

class xcmdstd : public xcmd, public ResizeModeSetting, public CallerLink, public LinkedObjectHolder, public Releasable {
    Q_OBJECT
public:
    explicit xcmdstd(QWidget* parent = nullptr);

    QPointer<QObject> oLinkedObject;
    // Off on forms shown before the settings profile exists: no start, no writing.
    bool lprofile = true;
    // Records the initial geometry.
    void Init();
    // Writes the button's geometry to the settings profile and closes its linked object.
    void release() override;
    // The anchored resize of the button by two scale factors: nothing by default.
    virtual void resizeme(double tnXCoef, double tnYCoef) { (void)tnXCoef; (void)tnYCoef; }
    // The click's action; true by default.
    virtual bool onclick() { return true; }
    // An action given from outside the class (forms that place the button).
    void setonclick(std::function<bool()> action) { action_ = std::move(action); }

    QPointer<QObject>* linkslot(const QString& mode) override;
    void releaselinkedobject() override;

private:
    void clicked_();
    std::function<bool()> action_;
    bool released_ = false;
};

} // namespace framework
