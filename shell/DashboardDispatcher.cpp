/*
 * Maps an action to an outcome by calling the opener with the lower-case form name.
 */
#include "shell/DashboardDispatcher.h"

namespace shell {

DashboardDispatcher::Outcome DashboardDispatcher::perform(const DashboardAction& action) const
{
    if (action.kind() != DashboardAction::Kind::DoForm)
        return Outcome::NoAction;
    // An empty opener counts as a missing form, as calling it would throw.
    if (!opener_ || !opener_(action.formKey()))
        return Outcome::NoSuchForm;
    return Outcome::Opened;
}

QString DashboardDispatcher::noSuchFormMessage(const QString& formName)
{
    return QStringLiteral("Forma \"%1\" još ne postoji u programu.").arg(formName);
}

} // namespace shell
