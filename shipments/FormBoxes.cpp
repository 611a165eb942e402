/*
 * Lets one box reach another by name: the search climbs from a widget to its form and then goes
 * through everything below it. put compares before it sets, so rules that set each other's boxes
 * stop once the values agree.
 */
#include "shipments/FormBoxes.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstdmemo.h"
#include "framework/procs/TextUtil.h"

#include <QWidget>

namespace shipments {

using platform::Value;

QWidget* FormBoxes::formof(const QWidget* from)
{
    // The search starts at the widget itself, and the nearest form wins when forms are nested.
    for (const QWidget* w = from; w; w = w->parentWidget())
        if (auto* f = qobject_cast<const framework::xfrmstd*>(w))
            return const_cast<framework::xfrmstd*>(f);
    return from ? from->window() : nullptr;
}

framework::DataBoundControl* FormBoxes::box(const QWidget* from, QStringView name)
{
    QWidget* form = formof(from);
    if (!form || name.trimmed().isEmpty())
        return nullptr;
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    // A widget of the right name that is not data-bound is passed over and the search goes on.
    for (QWidget* w : all)
        if (w->objectName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            if (auto* b = dynamic_cast<framework::DataBoundControl*>(w))
                return b;
    return nullptr;
}

framework::xgrdstdmemo* FormBoxes::grid(const QWidget* from, QStringView nameOrAlias)
{
    QWidget* form = formof(from);
    if (!form)
        return nullptr;
    const QList<framework::xgrdstdmemo*> grids = form->findChildren<framework::xgrdstdmemo*>();
    // Two passes, so that a grid's own name wins over the alias of a grid that comes earlier.
    for (framework::xgrdstdmemo* g : grids)
        if (g->objectName().compare(nameOrAlias, Qt::CaseInsensitive) == 0)
            return g;
    for (framework::xgrdstdmemo* g : grids)
        if (g->recordsource.compare(nameOrAlias, Qt::CaseInsensitive) == 0)
            return g;
    return nullptr;
}

bool FormBoxes::same(const Value& a, const Value& b)
{
    // Blanks of different types count as equal, so a blank never replaces a blank.
    if (a.isBlank() && b.isBlank())
        return true;
    const auto textual = [](const Value& v) { return v.isText() || v.isEmptyKind(); };
    // Only trailing blanks are dropped: "AB" equals "AB  " but not " AB".
    if (textual(a) && textual(b))
        return framework::TextUtil::rtrimBlanks(a.text()) == framework::TextUtil::rtrimBlanks(b.text());
    return a == b;
}

bool FormBoxes::put(framework::DataBoundControl* box, const Value& value)
{
    if (!box || same(box->value(), value))
        return false;
    box->setvalue(value);
    return true;
}

} // namespace shipments
