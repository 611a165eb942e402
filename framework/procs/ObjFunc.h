#pragma once
// The object procedures: the anchored resize of one control by two scale factors
// under its resize settings, and whether a layout manages a widget. A layout sets
// the geometry of the widgets it manages itself, so the resize leaves them alone.

#include "framework/core/ResizeModeSetting.h"

#include <QRect>
#include <QSize>

class QLayout;
class QWidget;

namespace framework {

class ObjFunc {
public:
    // The new geometry of an object whose geometry is `present`, in a parent now
    // `parent` and `parentInitial` at creation, by the factors x and y: nothing
    // changes unless the resize mode is "S".
    static QRect f_resizeobj_toremove(const ResizeModeSetting& toCaller, const QRect& present, QSize parent,
                                      QSize parentInitial, double tnXCoef, double tnYCoef);
    // Moves and sizes the control inside its parent, which must keep resize settings
    // (its initial width and height); a widget a layout manages is left alone.
    static void f_resizeobj_toremove(QWidget* toCaller, double tnXCoef, double tnYCoef);

    // Whether a layout of the widget's parent (or one nested in it) manages it.
    static bool inlayout(const QWidget* w);
    // The layout under `layout` that holds the widget directly; nullptr when none.
    static QLayout* layoutof(QLayout* layout, const QWidget* w);
};

} // namespace framework
