/*
 * Holds the settings of one grid column and carries them between the settings profile and the
 * header. Init applies the saved rows through parseparam and setproperty; release reads the width
 * and position back from the view and writes them.
 */
#include "framework/grid/xclmnstd.h"

#include "framework/session/ControlProfile.h"
#include "framework/procs/LookTemplate.h"
#include "framework/grid/xgrdstd.h"
#include "framework/grid/xhdrstd.h"

#include <QHeaderView>

using platform::Value;

namespace framework {

xclmnstd::xclmnstd(xgrdstd* grid, int n) : QObject(grid), hdr_(new xhdrstd(this))
{
    setObjectName(QStringLiteral("column%1").arg(n));
}

xgrdstd* xclmnstd::grid() const
{
    return qobject_cast<xgrdstd*>(parent());
}

void xclmnstd::Init()
{
    const CtrlArray rows = ControlProfile::read(this);
    if (rows.size())
        parseparam(rows);
}

void xclmnstd::release()
{
    // A second call writes nothing, so the values of the first release stand.
    if (released_)
        return;
    released_ = true;
    // A column not yet given a section keeps the width and order it holds. Visual index 2 is
    // stored as ColumnOrder 3, since 0 means that none was restored.
    if (xgrdstd* g = grid(); g && section_ >= 0) {
        width = g->columnWidth(section_);
        columnorder = g->horizontalHeader()->visualIndex(section_) + 1;
    }
    ValueArray rows(2, 2);
    rows.set(0, 0, QStringLiteral("Width"));
    rows.set(0, 1, Value(width));
    rows.set(1, 0, QStringLiteral("ColumnOrder"));
    rows.set(1, 1, Value(columnorder));
    ControlProfile::write(this, rows);
}

bool xclmnstd::parseparam(const CtrlArray& rows)
{
    LookTemplate::apply(
        rows,
        [this]() -> platform::DataSession* {
            xgrdstd* g = grid();
            return g ? g->datasession() : nullptr;
        },
        activeTemplates_, [this](const QString& name, const CtrlRow& row) { setproperty(name, row.value); });
    return true;
}

const PropertyTable<xclmnstd>& xclmnstd::properties()
{
    using P = PropertyTable<xclmnstd>;
    using T = xclmnstd;
    static const P table{
        P::member("WIDTH", &T::width),
        P::member("COLUMNORDER", &T::columnorder),
        P::member("READONLY", &T::readonly),
        P::member("CONTROLSOURCE", &T::controlsource),
    };
    return table;
}

bool xclmnstd::setproperty(const QString& name, const Value& value)
{
    // Declared names are matched in upper case, whereas the bag gets the name trimmed but in its
    // own case. getproperty looks in the same order.
    if (!properties().set(*this, name.trimmed().toUpper(), value))
        bag_.set(name.trimmed(), value);
    return true;
}

std::optional<Value> xclmnstd::getproperty(const QString& name) const
{
    if (auto v = properties().get(*this, name.trimmed().toUpper()))
        return v;
    return bag_.value(name.trimmed());
}

} // namespace framework
