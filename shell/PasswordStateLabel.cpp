/*
 * Turns the field of the current row into one of two fixed texts, once on construction and again
 * on each refreshme().
 */
#include "shell/PasswordStateLabel.h"

#include "platform/db/Cursor.h"
#include "platform/db/DataSession.h"

namespace shell {

PasswordStateLabel::PasswordStateLabel(platform::DataSession* session, const QString& alias, const QString& field,
                                       QWidget* parent)
    : framework::xlblstd(parent), session_(session), alias_(alias), field_(field)
{
    refreshme();
}

void PasswordStateLabel::refreshme()
{
    platform::Cursor* c = session_ ? session_->cursor(alias_) : nullptr;
    // A null session, a missing cursor, end of file and a field of blanks all count as not set.
    const bool set = c && !c->eof() && !c->secret(field_).text().trimmed().isEmpty();
    setText(QString::fromUtf8(set ? SetText : NotSetText));
}

} // namespace shell
