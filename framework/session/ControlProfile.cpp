/*
 * Turns a control into a dotted path and uses that path as the key for its rows in the current
 * settings profile. Reading fetches the ini text stored under the path and parses it into name and
 * value pairs; writing turns rows into ini text under the same path. Saved rows are therefore
 * found again only while the object names and the parent chain stay the same.
 */
#include "framework/session/ControlProfile.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/procs/IniString.h"
#include "framework/core/PropertyBag.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/DataSession.h"

#include <QWidget>

using platform::Value;

namespace framework {

namespace {
const platform::SessionSettings& settingsOf(const QObject* object)
{
    // Used for an object with no form above it or whose form has no data session; built once, on
    // first use.
    static const platform::SessionSettings set = platform::SessionSettings::setBlock();
    for (const QObject* o = object; o; o = o->parent())
        if (auto* f = qobject_cast<const xfrmstd*>(o))
            return f->datasession() ? f->datasession()->settings() : set;
    return set;
}
} // namespace

QString ControlProfile::objectpath(const QObject* object)
{
    QStringList names;
    for (const QObject* o = object; o; o = o->parent()) {
        // The nearest form ends the walk, so parents above it add nothing. A grid "grd" in an
        // unnamed container on a form with path "main" gives "main.grd".
        if (auto* f = qobject_cast<const xfrmstd*>(o)) {
            names.prepend(f->objectpath());
            break;
        }
        if (!o->objectName().isEmpty())
            names.prepend(o->objectName());
    }
    return names.join(u'.');
}

CtrlArray ControlProfile::read(const QObject* object)
{
    CtrlArray params;
    const QString ini = FrameworkContext::instance().profile()->get(objectpath(object));
    if (ini.trimmed().isEmpty())
        return params;
    ValueArray rows;
    const int n = IniString::ParseIniStr(ini, QString(), QString(), &rows);
    // A count of zero or less skips the loop and returns no pairs.
    for (int i = 0; i < n; ++i)
        params.append(PropertyBag::toText(rows.at(i, 0)), rows.at(i, 1));
    return params;
}

bool ControlProfile::write(const QObject* object, const ValueArray& rows)
{
    return FrameworkContext::instance().profile()->put(objectpath(object),
                                                        IniString::arraytoini(rows, settingsOf(object)));
}

ValueArray ControlProfile::geometry(const QWidget* w)
{
    ValueArray rows(5, 2);
    rows.set(0, 0, QStringLiteral("Top"));
    rows.set(0, 1, Value(w->y()));
    rows.set(1, 0, QStringLiteral("Left"));
    rows.set(1, 1, Value(w->x()));
    rows.set(2, 0, QStringLiteral("Height"));
    rows.set(2, 1, Value(w->height()));
    rows.set(3, 0, QStringLiteral("Width"));
    rows.set(3, 1, Value(w->width()));
    rows.set(4, 0, QStringLiteral("Visible"));
    // isHidden tells the control's own state, so a control that is invisible only because its
    // parent is hidden is still stored as visible.
    rows.set(4, 1, Value(!w->isHidden()));
    return rows;
}

} // namespace framework
