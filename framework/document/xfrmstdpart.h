#pragma once
// A member form of a header/items form set (xfrmsetdataitems): its tasks go to
// the form set's dispatcher for it. The item forms have no close box: they give
// way to each other through their tasks only.

#include "framework/forms/xfrmstd.h"

namespace framework {

class xfrmstdpart : public xfrmstd {
    Q_OBJECT
public:
    explicit xfrmstdpart(bool closable = true, QWidget* parent = nullptr);

    // The user may close the form (its subwindow has a close box).
    const bool lclosable;

    bool exectask(const QString& tcTaskName, const xParameters& taTaskParam = xParameters()) override;
    // The form's own before-save step: the form set's for this form.
    bool beforesave(const QString& tcAlias) override;
    Qt::WindowFlags subwindowflags() const override;
};

} // namespace framework
