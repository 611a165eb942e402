/*
 * Sets password echo, then fixes the mask character through a style sheet, which replaces any the
 * box had itself.
 */
#include "shell/PasswordEcho.h"

#include <QLineEdit>

namespace shell {

void PasswordEcho::apply(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // "*"
}

} // namespace shell
