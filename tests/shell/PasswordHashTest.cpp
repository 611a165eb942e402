#include "shell/LoginCheck.h"
#include "shell/PasswordHash.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using shell::LoginCheck;
using shell::PasswordHash;

namespace {

// A cheap cost keeps the tests fast; the encoded form carries it.
const PasswordHash::Cost kCheap{1, 1024, 1};

} // namespace

TEST(PasswordHashTest, RoundTripAndWrongPasswords)
{
    const QString enc = PasswordHash::hash(QStringLiteral("Tajna-šifra 1"), kCheap);
    ASSERT_TRUE(enc.startsWith(QStringLiteral("$argon2id$v=19$m=1024,t=1,p=1$"))) << enc.toStdString();
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("Tajna-šifra 1"), enc));
    for (const char* wrong : {"tajna-šifra 1", "Tajna-sifra 1", "Tajna-šifra 1 ", "Tajna-šifra", ""})
        EXPECT_FALSE(PasswordHash::verify(QString::fromUtf8(wrong), enc)) << wrong;
}

TEST(PasswordHashTest, DefaultCostAndFreshSalt)
{
    const QString a = PasswordHash::hash(QStringLiteral("lozinka"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=3,p=1$"))) << a.toStdString();
    const QString b = PasswordHash::hash(QStringLiteral("lozinka"), kCheap);
    const QString c = PasswordHash::hash(QStringLiteral("lozinka"), kCheap);
    EXPECT_NE(b, c);
    EXPECT_NE(b.section(u'$', 4, 4), c.section(u'$', 4, 4));   // the salts differ
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("lozinka"), a));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("lozinka"), b));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("lozinka"), c));
}

TEST(PasswordHashTest, BlankOrMalformedHashNeverAuthenticates)
{
    const QString pwd = QStringLiteral("lozinka");
    const QString good = PasswordHash::hash(pwd, kCheap);
    ASSERT_TRUE(PasswordHash::verify(pwd, good));
    // Blanks around the stored text, as a fixed-width field keeps it, do not matter.
    EXPECT_TRUE(PasswordHash::verify(pwd, good + QStringLiteral("     ")));

    QString flipped = good;
    flipped[flipped.size() - 2] = flipped[flipped.size() - 2] == u'A' ? u'B' : u'A';
    QString otherType = good;
    otherType.replace(QStringLiteral("$argon2id$"), QStringLiteral("$argon2i$"));

    const QString bad[] = {
        QString(),
        QStringLiteral("    "),
        pwd,                                   // a password kept in clear
        QStringLiteral("$argon2id$"),
        good.left(good.size() - 5),            // cut short
        flipped,                               // another hash
        otherType,                             // not Argon2id
        good + QStringLiteral("x"),
        good.left(20) + QStringLiteral("\tx") + good.mid(22),
    };
    for (const QString& enc : bad) {
        EXPECT_FALSE(PasswordHash::verify(pwd, enc)) << enc.toStdString();
        EXPECT_FALSE(PasswordHash::verify(QString(), enc)) << enc.toStdString();
    }
}

TEST(LoginCheckTest, LoginKeyTrimsPadsAndRefusesTooLong)
{
    struct Case {
        const char* typed;
        int width;
        const char* key;   // nullptr: refused
    };
    const Case cases[] = {
        {"ana", 8, "ana     "},
        {"  ana  ", 8, "ana     "},
        {"anamarij", 8, "anamarij"},
        {" anamarij ", 8, "anamarij"},
        {"anamarija", 8, nullptr},
        {"", 4, "    "},
        {"ana", 0, nullptr},
    };
    for (const Case& c : cases) {
        const auto key = LoginCheck::loginKey(QString::fromUtf8(c.typed), c.width);
        if (!c.key)
            EXPECT_FALSE(key.has_value()) << c.typed;
        else
            EXPECT_EQ(key.value_or(QStringLiteral("<refused>")), QString::fromUtf8(c.key)) << c.typed;
    }
}

TEST(LoginCheckTest, FindUserInTableOrder)
{
    auto h = [](const char* p) { return PasswordHash::hash(QString::fromUtf8(p), kCheap); };
    const QList<LoginCheck::Row> rows = {
        {QStringLiteral("ana"), h("prva")},
        {QStringLiteral("ANA"), h("druga")},
        {QStringLiteral("ana     "), h("treca")},   // the same login again, stored padded
        {QStringLiteral("anamarij"), h("cetvrta")},
        {QStringLiteral("bez"), QString()},
        {QStringLiteral("jasno"), QStringLiteral("jasno")},
    };
    const int w = 8;
    struct Case {
        const char* name;
        const char* password;
        int row;
    };
    const Case cases[] = {
        {"ana", "prva", 0},
        {"  ana ", " prva  ", 0},      // blanks around both are dropped
        {"ana", "treca", 2},           // first row whose password matches
        {"ANA", "druga", 1},
        {"Ana", "prva", -1},           // case counts
        {"ANA", "prva", -1},
        {"ana", "kriva", -1},
        {"anamarij", "cetvrta", 3},
        {"anamarija", "cetvrta", -1},  // too long: refused, not cut to "anamarij"
        {"bez", "", -1},               // a blank hash never authenticates
        {"jasno", "jasno", -1},        // nor one that is not a hash
        {"nitko", "prva", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoginCheck::findUser(rows, QString::fromUtf8(c.name), QString::fromUtf8(c.password), w), c.row)
            << c.name << " / " << c.password;
}

// A login against a row whose stored hash is empty or malformed, or against a name
// nobody has, answers as slowly as a wrong password: timing tells no login name.
TEST(LoginCheckTest, EveryFailedLoginCostsOneHashCheck)
{
    const QList<LoginCheck::Row> rows = {
        {QStringLiteral("ana"), PasswordHash::hash(QStringLiteral("prava"))},
        {QStringLiteral("prazan"), QString()},
        {QStringLiteral("krivi"), QStringLiteral("$argon2id$v=19$nije-hash")},
        {QStringLiteral("jasno"), QStringLiteral("lozinka")},
    };
    // the names take turns, so that the load of the machine falls on all of them alike
    const char* names[] = {"ana", "prazan", "krivi", "jasno", "nitko"};
    std::vector<std::vector<qint64>> ns(std::size(names));
    for (int round = 0; round < 7; ++round) {
        for (std::size_t n = 0; n < std::size(names); ++n) {
            QElapsedTimer t;
            t.start();
            EXPECT_EQ(LoginCheck::findUser(rows, QString::fromUtf8(names[n]), QStringLiteral("kriva"), 8), -1);
            ns[n].push_back(t.nsecsElapsed());
        }
    }
    auto median = [&](std::size_t n) {
        std::sort(ns[n].begin(), ns[n].end());
        return double(ns[n][ns[n].size() / 2]);
    };
    // a check skipped costs microseconds against the tens of milliseconds of one done:
    // wide bounds, so that a loaded machine does not make the test fail
    const double wrong = median(0);
    for (std::size_t n = 1; n < std::size(names); ++n) {
        EXPECT_GT(median(n), wrong * 0.25) << names[n];
        EXPECT_LT(median(n), wrong * 4.0) << names[n];
    }
}
