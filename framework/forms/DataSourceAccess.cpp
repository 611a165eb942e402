/*
 * Keeps a form set in step with a control that edits or moves an alias directly. The control asks
 * maymove, moves, and then calls moved; after an edit it calls markedited, which switches off the
 * navigation property that maymove reads. That state lives in the form set, so a form without one
 * is only marked edited.
 */
#include "framework/forms/DataSourceAccess.h"

#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"

using platform::Value;

namespace framework {

namespace {

xfrmsetdatastd* formsetof(xfrmstd* form)
{
    return form && form->linformset ? form->formset() : nullptr;
}

bool isdatasource(const xfrmsetdatastd& fs, const QString& alias)
{
    for (const QList<Value>& row : fs.aDataSources) {
        const Value a = row.value(xfrmsetdatastd::DsAlias);
        if (a.isText() && a.text().trimmed().compare(alias.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void DataSourceAccess::markedited(xfrmstd* form, const QString& alias)
{
    if (!form)
        return;
    form->setlupdated(true);
    xfrmsetdatastd* fs = formsetof(form);
    if (!fs || alias.trimmed().isEmpty())
        return;
    const Value mode = fs->getdatasourceprop(alias, QStringLiteral("nDataManMode"));
    // Only mode 0 is switched, so an edit in another mode leaves both properties as they are.
    if (mode.isNumber() && mode.number().isZero()) {
        fs->setdatasourceprop(alias, QStringLiteral("nDataManMode"), Value(1));
        fs->setdatasourceprop(alias, QStringLiteral("lCanNavigate"), Value(false));
    }
}

bool DataSourceAccess::maymove(xfrmstd* form, const QString& alias)
{
    xfrmsetdatastd* fs = formsetof(form);
    if (!fs || !isdatasource(*fs, alias))
        return true;
    return fs->getdatasourceprop(alias, QStringLiteral("LCANNAVIGATE")).logical();
}

void DataSourceAccess::moved(xfrmstd* form, const QString& alias)
{
    xfrmsetdatastd* fs = formsetof(form);
    if (!fs)
        return;
    // The loop runs over a copy, so it stays valid even if movefirst leads to a change of the
    // rules.
    const auto rules = fs->aRefIntRules;
    for (const xfrmsetdatastd::RefIntRule& r : rules)
        if (r.appliesTo(alias) && r.has(u'M'))
            fs->movefirst(r.childAlias());
}

} // namespace framework
