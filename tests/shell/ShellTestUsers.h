#pragma once
// Rows of users and settings profiles for the login and start-up tests. Password
// hashes use a small Argon2id cost so that the checks stay quick; the cost travels
// with the hash, so the login checks them as any other.

#include "platform/db/DataSession.h"
#include "shell/PasswordHash.h"

#include <gtest/gtest.h>

namespace shelltest {

struct UserRow {
    QString oper_id;
    QString loginname;
    QString password;   // hashed into sifra; sifraAsIs wins when set
    QString ime;
    QString prezime;
    std::optional<QString> sifraAsIs = std::nullopt;
    QString tel1 = QString();
    QString grupe = QString();
};

inline QString quickHash(const QString& password)
{
    return shell::PasswordHash::hash(password, shell::PasswordHash::Cost{1, 256, 1});
}

inline void addRows(platform::Database& db, const char* table, const QList<QList<std::pair<const char*, QString>>>& rows)
{
    platform::DataSession s(db);
    const QString name = QString::fromLatin1(table);
    ASSERT_TRUE(s.use(QStringLiteral("data!") + name, name));
    platform::Cursor* c = s.cursor(name);
    for (const auto& row : rows) {
        ASSERT_TRUE(c->append());
        for (const auto& [field, value] : row)
            ASSERT_TRUE(c->setValue(QString::fromLatin1(field), platform::Value(value))) << field;
        ASSERT_TRUE(c->commit()) << c->lastError().message.toStdString();
    }
}

inline void addUsers(platform::Database& db, const QList<UserRow>& users)
{
    QList<QList<std::pair<const char*, QString>>> rows;
    for (const UserRow& u : users)
        rows.append({{"oper_id", u.oper_id},
                     {"loginname", u.loginname},
                     {"sifra", u.sifraAsIs ? *u.sifraAsIs : quickHash(u.password)},
                     {"ime", u.ime},
                     {"prezime", u.prezime},
                     {"tel1", u.tel1},
                     {"grupe", u.grupe}});
    addRows(db, "operateri", rows);
}

// (profile_id, owner_id) in table order.
inline void addProfiles(platform::Database& db, const QList<std::pair<QString, QString>>& profiles)
{
    QList<QList<std::pair<const char*, QString>>> rows;
    for (const auto& [profile, owner] : profiles)
        rows.append({{"profile_id", profile}, {"owner_id", owner}});
    addRows(db, "profiles", rows);
}

} // namespace shelltest
