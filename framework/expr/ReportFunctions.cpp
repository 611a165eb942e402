/*
 * Keeps one list of extra functions for the whole process, checked for name clashes on adding.
 */
#include "framework/expr/ReportFunctions.h"

#include "framework/expr/ExprFunctions.h"

namespace framework {

namespace {

QList<const ExprFunction*>& table()
{
    static QList<const ExprFunction*> t;
    return t;
}

} // namespace

bool ReportFunctions::add(const ExprFunction* function)
{
    if (!function || ExprFunctions::find(QString::fromLatin1(function->name)))
        return false;
    // Letter case is ignored, so "Total" and "TOTAL" clash and the one added first stays.
    for (const ExprFunction* f : table())
        if (qstricmp(f->name, function->name) == 0)
            return false;
    table().append(function);
    return true;
}

const QList<const ExprFunction*>& ReportFunctions::all()
{
    return table();
}

} // namespace framework
