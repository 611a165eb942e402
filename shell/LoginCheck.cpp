/*
 * Looks up the user for a typed login name and password. findUser() builds the padded key once,
 * compares it with the stored names and verifies the password only against rows whose name
 * matches.
 */
#include "shell/LoginCheck.h"

#include "framework/procs/TextUtil.h"
#include "shell/PasswordHash.h"

namespace shell {

std::optional<QString> LoginCheck::loginKey(const QString& typed, int width)
{
    // With width 10, "ana" becomes "ana" and seven blanks. A width of 0 or less refuses every
    // name.
    const QString name = framework::TextUtil::trimBlanks(typed);
    if (width <= 0 || name.size() > width)
        return std::nullopt;
    return name.leftJustified(width, u' ');
}

bool LoginCheck::nameMatches(const QString& stored, const QString& key)
{
    if (stored.size() > key.size())
        return false;
    return stored.leftJustified(key.size(), u' ') == key;
}

int LoginCheck::findUser(const QList<Row>& rows, const QString& typedName, const QString& typedPassword, int width)
{
    const std::optional<QString> key = loginKey(typedName, width);
    if (!key)
        return -1;
    const QString password = framework::TextUtil::trimBlanks(typedPassword);
    bool named = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!nameMatches(rows[i].loginname, *key))
            continue;
        named = true;
        // A wrong password does not end the search, as a later row may carry the same login name.
        if (PasswordHash::verify(password, rows[i].sifra))
            return static_cast<int>(i);
    }
    if (!named) {
        // an unknown login name costs as much as a wrong password, so timing does not tell which names exist
        PasswordHash::verify(password, QString());
    }
    return -1;
}

} // namespace shell
