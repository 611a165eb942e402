/*
 * Turns command text into a closed set of actions, so unknown text ends as no action, not as an
 * error.
 */
#include "shell/DashboardAction.h"

#include <QStringList>

namespace shell {

DashboardAction DashboardAction::parse(const QString& command)
{
    const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
    // Repeated blanks do not count, but a fourth word, as in "do form x y", gives no action.
    if (words.size() != 3 || words[0].compare(u"do", Qt::CaseInsensitive) != 0
        || words[1].compare(u"form", Qt::CaseInsensitive) != 0)
        return DashboardAction();
    return doForm(words[2]);
}

DashboardAction DashboardAction::doForm(const QString& formName)
{
    DashboardAction a;
    if (formName.isEmpty())
        return a;
    a.kind_ = Kind::DoForm;
    a.formName_ = formName;
    return a;
}

} // namespace shell
