#pragma once
// The password check of the login dialog, apart from the dialog: the typed login
// name is trimmed and blank-padded to the width of `loginname`; a name longer than
// the field is refused, never cut to the prefix of another login. The typed
// password is trimmed and checked against the row's `sifra` (PasswordHash).

#include <QList>
#include <QString>
#include <optional>

namespace shell {

class LoginCheck {
public:
    struct Row {
        QString loginname;
        QString sifra;
    };

    // The typed name trimmed and padded to width; nullopt when it is longer than
    // width.
    static std::optional<QString> loginKey(const QString& typed, int width);

    // Whether a stored `loginname` equals the key exactly (case counts); the
    // stored value is compared padded to the same width.
    static bool nameMatches(const QString& stored, const QString& key);

    // Index, in table order, of the first row whose login name equals the typed
    // one and whose `sifra` matches the typed password; -1 when there is none.
    static int findUser(const QList<Row>& rows, const QString& typedName, const QString& typedPassword, int width);
};

} // namespace shell
