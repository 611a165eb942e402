// Hostile text at the engine's door: NUL and lone surrogates refused alike on both
// backends, cuts to a C(n) width that keep surrogate pairs whole, and prefixes,
// seeks and orders over texts near U+FFFF on which SQL and the predicate agree.

#include "tests/platform/EngineFixture.h"

#include <algorithm>

using namespace platform;
using enginetest::EngineTest;

namespace {

QString u16(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s.append(QChar(u));
    return s;
}

const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair

class TextValueTest : public EngineTest {
protected:
    // Names as they are, each in its own row (broj: its number).
    Cursor& seedNames(const QStringList& names)
    {
        Cursor& c = open(QStringLiteral("hdr"));
        for (int i = 0; i < names.size(); ++i) {
            EXPECT_TRUE(c.append());
            EXPECT_TRUE(c.setValue(u"broj", QString::number(i + 1)));
            EXPECT_TRUE(c.setValue(u"naziv", names[i])) << c.lastError().message.toStdString();
        }
        EXPECT_TRUE(c.commit()) << c.lastError().message.toStdString();
        return c;
    }
    static QString trimmedName(const RowView& r)
    {
        QString t = r.value(u"naziv").text();
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    }
    // The names of the rows that a filter lets through, from the top.
    static QStringList names(Cursor& c)
    {
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << trimmedName(c.current());
        return out;
    }
};

} // namespace

TEST_F(TextValueTest, NulAndLoneSurrogatesAreRefusedWithAClearMessage)
{
    Cursor& c = open(QStringLiteral("hdr"));
    ASSERT_TRUE(c.append());
    ASSERT_TRUE(c.setValue(u"naziv", QStringLiteral("dobro")));
    const QString bad[] = {
        QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"),
        QString(QChar(0)),
        QStringLiteral("ab") + u16({0xD800}),
        u16({0xDC00}) + QStringLiteral("x"),
        u16({0xD83D, 0x0041}),
        QStringLiteral("ab") + QChar(0xFFFF), // SQLite would give it back as U+FFFD
        QStringLiteral("ab") + QChar(0xFFFE),
        QString(QChar(0xFEFF)) + QStringLiteral("ab"), // read back as a byte order mark and dropped
    };
    for (const QString& v : bad) {
        for (const char16_t* field : {u"naziv", u"napomena"}) {
            SCOPED_TRACE(QString::fromUtf16(field).toStdString());
            EXPECT_FALSE(c.setValue(QString::fromUtf16(field), v));
            EXPECT_EQ(c.lastError().code, EngineError::Code::BadValue);
            const QString m = c.lastError().message;
            EXPECT_TRUE(m.contains(QString::fromUtf16(field).toUpper())) << m.toStdString();
            EXPECT_TRUE(m.contains(u"NUL") || m.contains(u"UTF-16") || m.contains(u"U+FFFF") || m.contains(u"U+FEFF"))
                << m.toStdString();
            EXPECT_FALSE(m.contains(u"ab") || m.contains(u"SELECT") || m.contains(u"INSERT")) << m.toStdString();
        }
    }
    // nothing of it was taken: the row saves as it was
    ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    DataSession other(tdb.db());
    ASSERT_TRUE(other.use(QStringLiteral("hdr"), QStringLiteral("hdr")));
    Cursor& r = *other.cursor(u"hdr");
    ASSERT_TRUE(r.goTop());
    EXPECT_EQ(r.value(u"naziv").text().trimmed(), QStringLiteral("dobro"));
    EXPECT_EQ(r.value(u"napomena").text(), QString());

    // a seek key that no row can hold finds nothing, without a database error
    r.setOrder(QStringLiteral("broj"));
    EXPECT_FALSE(r.seek(QStringLiteral("1") + QChar(0)));
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(r.lastError().code, EngineError::Code::BadValue);
}

TEST_F(TextValueTest, CutsToTheWidthBeforeASurrogatePairAndStoresPairsWhole)
{
    struct Case {
        QString typed;
        QString stored; // broj C(10), right-trimmed
    } cases[] = {
        {QStringLiteral("123456789") + Emoji, QStringLiteral("123456789")},   // 11 units: the pair goes
        {QStringLiteral("12345678") + Emoji, QStringLiteral("12345678") + Emoji}, // exactly 10
        {QStringLiteral("1234567890") + Emoji, QStringLiteral("1234567890")},
        {Emoji + Emoji + Emoji + Emoji + Emoji + Emoji, Emoji + Emoji + Emoji + Emoji + Emoji},
        {QStringLiteral("b") + QChar(0xFEFF) + QStringLiteral("om"), QStringLiteral("b") + QChar(0xFEFF) + QStringLiteral("om")},
    };
    Cursor& c = open(QStringLiteral("hdr"));
    for (const Case& k : cases) {
        ASSERT_TRUE(c.append());
        ASSERT_TRUE(c.setValue(u"broj", k.typed));
        EXPECT_EQ(c.value(u"broj").text().size(), 10);
        EXPECT_EQ(c.value(u"broj").text().trimmed(), k.stored);
        ASSERT_TRUE(c.setValue(u"napomena", Emoji + k.typed)); // a memo keeps everything
    }
    ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    DataSession other(tdb.db());
    ASSERT_TRUE(other.use(QStringLiteral("hdr"), QStringLiteral("hdr")));
    Cursor& r = *other.cursor(u"hdr");
    int i = 0;
    for (r.goTop(); !r.eof(); r.skip(), ++i) {
        EXPECT_EQ(r.value(u"broj").text().trimmed(), cases[i].stored);
        EXPECT_EQ(r.value(u"napomena").text(), Emoji + cases[i].typed);
    }
    EXPECT_EQ(i, 5);
}

// A prefix whose last character is U+FFFF (or U+10FFFF) must not wrap its upper
// bound; the SQL narrowing and the predicate let the same rows through.
TEST_F(TextValueTest, PrefixAndSeekNearTheTopOfUnicodeAgreeWithThePredicate)
{
    const QChar top(0xFFFF);
    const QChar fffd(0xFFFD);
    const QString maxCp = QString::fromUcs4(U"\U0010FFFF");
    const QStringList stored = {
        QStringLiteral("a") + fffd, QStringLiteral("a") + fffd + QStringLiteral("b"), QStringLiteral("a") + fffd + Emoji,
        QStringLiteral("a") + QChar(0xFFFC), QStringLiteral("a") + Emoji, QStringLiteral("b"), QStringLiteral("a"),
        QString(fffd), QString(fffd) + fffd, Emoji, maxCp, maxCp + QStringLiteral("x"), maxCp + maxCp,
        QStringLiteral("a") + QChar(0xD7FF), QStringLiteral("a") + QChar(0xE000), QStringLiteral("a") + maxCp,
    };
    Cursor& c = seedNames(stored);
    const int naziv = c.def().fieldIndex(u"naziv");
    const QString prefixes[] = {QStringLiteral("a") + top, QString(top), QStringLiteral("a") + fffd, QString(fffd),
                                maxCp, maxCp + maxCp, QStringLiteral("a") + maxCp, QStringLiteral("a") + QChar(0xD7FF),
                                QStringLiteral("a"), Emoji, QStringLiteral("a") + Emoji};
    for (const QString& pre : prefixes) {
        SCOPED_TRACE(QString::number(pre.toUcs4().last(), 16).toStdString());
        RowFilter only;
        only.test = [pre](const RowView& r) { return trimmedName(r).startsWith(pre); };
        RowFilter narrowed = only;
        narrowed.sql = std::make_shared<SqlCondition>(
            SqlCondition::compare(SqlCondition::Op::Prefix, naziv, [pre] { return Value(pre); }));
        QStringList want;
        for (const QString& s : stored)
            if (s.startsWith(pre))
                want << s;
        c.setFilter(only);
        QStringList byPredicate = names(c);
        c.setFilter(narrowed);
        QStringList bySql = names(c);
        std::sort(want.begin(), want.end());
        std::sort(byPredicate.begin(), byPredicate.end());
        std::sort(bySql.begin(), bySql.end());
        EXPECT_EQ(byPredicate, want);
        EXPECT_EQ(bySql, want);
        EXPECT_EQ(c.count(), want.size());
        EXPECT_TRUE(c.lastError().ok()) << c.lastError().message.toStdString();
    }
    c.clearFilter();

    // seek by keys at the top of the ranges
    ASSERT_TRUE(c.setOrder(QStringLiteral("naziv")));
    ASSERT_TRUE(c.seek(QStringLiteral("a") + fffd));
    EXPECT_EQ(trimmedName(c.current()), QStringLiteral("a") + fffd);
    ASSERT_TRUE(c.seek(maxCp + maxCp));
    EXPECT_EQ(trimmedName(c.current()), maxCp + maxCp);
    EXPECT_FALSE(c.seek(QStringLiteral("a") + top));
    EXPECT_TRUE(c.lastError().ok()) << c.lastError().message.toStdString();
    EXPECT_FALSE(c.seek(QString(top)));
    ASSERT_TRUE(c.seek(QStringLiteral("a") + QChar(0xD7FF)));
    EXPECT_EQ(trimmedName(c.current()), QStringLiteral("a") + QChar(0xD7FF));
}

// Rows ordered by a text key come in code point order page after page, forward and
// back, as SQL sorts them: U+E000..U+FFFF before the characters beyond U+FFFF.
TEST_F(TextValueTest, TextOrderAcrossPagesIsTheOrderOfCodePoints)
{
    const QString tails[] = {QStringLiteral("z"), QString(QChar(0xE000)), QString(QChar(0xFFFD)), Emoji,
                             QString(QChar(0xD7FF)), QString::fromUcs4(U"\U00010000")};
    QStringList stored;
    for (int i = 0; i < 240; ++i)
        stored << QStringLiteral("k%1").arg(i % 40, 2, 10, QChar(u'0')) + tails[i % 6];
    Cursor& c = seedNames(stored);
    ASSERT_TRUE(c.setOrder(QStringLiteral("naziv")));
    auto byCodePoint = [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); };
    QStringList want = stored;
    std::stable_sort(want.begin(), want.end(), byCodePoint);
    EXPECT_EQ(names(c), want);
    QStringList back;
    c.goBottom();
    while (!c.eof() && !c.bof()) {
        back.prepend(trimmedName(c.current()));
        c.skip(-1);
    }
    EXPECT_EQ(back, want);
}
