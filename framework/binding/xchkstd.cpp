/*
 * Turns ticks into values of the bound field and values back into ticks. Both a click and tick()
 * end in ticked, which stores the value and then runs the check, while showvalue changes the box
 * alone. setChecked emits toggled just as a click does, so showing_ has to be raised around it or
 * showing a record would count as an edit.
 */
#include "framework/binding/xchkstd.h"

#include "framework/core/PropertyBag.h"

#include <QFocusEvent>

using platform::Value;

namespace framework {

xchkstd::xchkstd(QWidget* parent) : xchk(parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            ticked(on);
    });
}

xchkstd::~xchkstd()
{
    // Done here because the overrides of this class, widget() among them, are out of reach once
    // the base destructors run.
    releaselinkedobject();
}

const PropertyTable<xchkstd>& xchkstd::boxsettings()
{
    using P = PropertyTable<xchkstd>;
    using T = xchkstd;
    static const P table{
        P::computed("CAPTION", {}, [](T& b, const Value& v) { b.setText(PropertyBag::toText(v)); }),
        P::computed("STATUSBARTEXT", {}, [](T& b, const Value& v) { b.setStatusTip(PropertyBag::toText(v)); }),
        P::computed("HEIGHT", {}, [](T& b, const Value& v) { b.setFixedHeight(PropertyBag::toInt(v)); }),
    };
    return table;
}

bool xchkstd::setsetting(const QString& name, const Value& v)
{
    return DataBoundControl::setsetting(name, v) || boxsettings().set(*this, name.toUpper(), v);
}

void xchkstd::tick(bool checked)
{
    showing_ = true;
    setChecked(checked);
    showing_ = false;
    // Called directly, since toggled is not emitted when the box already has the state asked for.
    ticked(checked);
}

void xchkstd::ticked(bool checked)
{
    interactivechange(valueof(checked));
    procdataentry();
}

// A bound field that is not logical gets 1 or 0. With no field bound, the kind of the current
// value decides, so a number stays a number.
Value xchkstd::valueof(bool checked) const
{
    const platform::FieldDef* f = boundfield();
    if (f && f->type != platform::FieldType::Logical)
        return Value(checked ? 1 : 0);
    if (!f && value().isNumber())
        return Value(checked ? 1 : 0);
    return Value(checked);
}

void xchkstd::showvalue(const Value& v)
{
    const bool on = v.isLogical() ? v.logical() : (v.isNumber() ? !v.number().isZero() : false);
    if (on == isChecked())
        return;
    showing_ = true;
    setChecked(on);
    showing_ = false;
}

void xchkstd::applycolor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

void xchkstd::focusOutEvent(QFocusEvent* event)
{
    valid();
    xchk::focusOutEvent(event);
}

} // namespace framework
