/*
 * Checks how a condition written as text becomes a filter with two parts: a predicate that decides
 * on each row, and an SQL condition that narrows what is read before the predicate sees it. The
 * SQL part may take too many rows but never too few, because a row it leaves out never reaches the
 * predicate. Values of other aliases come through a context and are read when they are needed, so
 * a filter follows the other alias's row without being built again. Four tests work in memory on
 * itemDef(), and the last one runs the filter on cursors over a test database.
 */
#include "framework/expr/ExprFilter.h"

#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QHash>
#include <gtest/gtest.h>

using namespace framework;
using platform::Decimal;
using platform::FieldType;
using platform::SqlCondition;
using platform::Value;
using Op = SqlCondition::Op;

namespace {

// Plays the other open aliases. A test changes an entry or a setting after the filter is built, as
// a row move or a SET would, and the filter must notice.
class AliasValues : public ExprContext {
public:
    // The keys must be in lower case, because name() lowers what it is asked for before looking it
    // up.
    QHash<QString, Value> values;   // "alias.field"
    platform::SessionSettings session = platform::SessionSettings::setBlock();

    // No value means the name is unknown, which is different from a known name with an empty
    // value.
    std::optional<Value> name(QStringView alias, QStringView field) const override
    {
        auto it = values.find((alias.toString() + u'.' + field.toString()).toLower());
        if (it == values.end())
            return std::nullopt;
        return *it;
    }
    const platform::SessionSettings& settings() const override { return session; }
};

// A table with fields of several types. The order matters: the tests below build their rows by
// position, from id_parent to opis.
platform::TableDef itemDef()
{
    platform::TableDef def;
    def.name = QStringLiteral("faktura_s");
    auto add = [&](const char* name, FieldType type, int width) {
        platform::FieldDef f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        f.width = width;
        def.fields << f;
    };
    add("id_parent", FieldType::Character, 10);
    add("cid_val", FieldType::Character, 3);
    add("iznos", FieldType::Numeric, 12);
    add("datum", FieldType::Date, 8);
    add("lok", FieldType::Logical, 1);
    add("opis", FieldType::Memo, 10);
    return def;
}

const char* opName(Op op)
{
    // With no default label, a compiler that checks switches over enums can point out an operator
    // that was added but not named here.
    switch (op) {
    case Op::And: return "AND";
    case Op::Or: return "OR";
    case Op::Eq: return "EQ";
    case Op::Prefix: return "PREFIX";
    case Op::Ne: return "NE";
    case Op::Lt: return "LT";
    case Op::Le: return "LE";
    case Op::Gt: return "GT";
    case Op::Ge: return "GE";
    }
    return "?";
}

// The SQL part as text: PREFIX(cid_val,'EUR'), AND(...), "-" when there is none.
QString describe(const SqlCondition& c, const platform::TableDef& def)
{
    // AND and OR hold terms and no field of their own, so they are printed by recursion before
    // field or value is touched.
    if (c.op == Op::And || c.op == Op::Or) {
        QStringList parts;
        for (const auto& t : c.terms)
            parts << describe(t, def);
        return QString::fromLatin1(opName(c.op)) + u'(' + parts.join(u',') + u')';
    }
    // These settings are separate from the context under test, so switching exact on there cannot
    // change how values are printed.
    static const platform::SessionSettings s = platform::SessionSettings::setBlock();
    // The value is asked for now, so a term on another alias shows what that alias holds at the
    // time of printing.
    Value v = c.value();
    QString shown = v.isText() ? u'\'' + v.text() + u'\'' : s.toText(v);
    return QString::fromLatin1(opName(c.op)) + u'(' + def.fields[c.field].name + u',' + shown + u')';
}

// A null pointer means SQL narrows nothing and the predicate sees every row.
QString describe(const std::shared_ptr<SqlCondition>& c, const platform::TableDef& def)
{
    return c ? describe(*c, def) : QStringLiteral("-");
}

// What SQL would take, read over the values of a row (numbers by value, dates and
// logicals equal, texts by their beginning).
bool sqlHolds(const SqlCondition& c, const platform::RowView& row)
{
    if (c.op == Op::And || c.op == Op::Or) {
        // Stops at the first term that settles the result: a false one makes an AND false, a true
        // one makes an OR true. If none does, AND ends true and OR false.
        for (const auto& t : c.terms)
            if (sqlHolds(t, row) != (c.op == Op::And))
                return c.op == Op::Or;
        return c.op == Op::And;
    }
    const Value a = row.value(c.field), b = c.value();
    // Row values keep their padding, so "P1        " begins with "P1", and so does "P10       ".
    if (c.op == Op::Prefix)
        return a.isText() && b.isText() && a.text().startsWith(b.text());
    if (a.isNumber() && b.isNumber()) {
        int k = platform::compare(a.number(), b.number());
        switch (c.op) {
        case Op::Eq: return k == 0;
        case Op::Lt: return k < 0;
        case Op::Le: return k <= 0;
        case Op::Gt: return k > 0;
        case Op::Ge: return k >= 0;
        // Another operator counts as taking the row, so it can never be reported as leaving one
        // out.
        default: return true;
        }
    }
    // Equality is enough here, since for dates and logicals the SQL part has no comparison other
    // than EQ.
    return a == b;
}

} // namespace

TEST(ExprFilter, SqlPartOfSimpleConditions)
{
    const platform::TableDef def = itemDef();
    auto others = std::make_shared<AliasValues>();
    others->values = {{"faktura_z.uq_id", Value("0000000042")},
                      {"pojpos_z.uq_iduzbpos", Value("A")},
                      {"pojpos_z.uq_idizbpos", Value("B")}};
    struct Case {
        const char* condition;
        const char* sql;
    };
    // A constant on the left is turned round with its operator: 100 < iznos becomes GT(iznos,100).
    // For "==" the SQL part is still a prefix, which takes at least the equal rows and leaves the
    // exact decision to the predicate. Dropping a term from an AND only widens the result;
    // dropping one from an OR would lose rows, so the whole OR goes.
    const Case cases[] = {
        {"ID_PARENT=FAKTURA_Z.UQ_ID", "PREFIX(id_parent,'0000000042')"},
        {"faktura_s.id_parent = faktura_z.uq_id", "PREFIX(id_parent,'0000000042')"},
        {"id_parent=pojpos_z.uq_iduzbpos .or. id_parent=pojpos_z.uq_idizbpos",
         "OR(PREFIX(id_parent,'A'),PREFIX(id_parent,'B'))"},
        {"cid_val = \"EUR\" AND iznos > 100", "AND(PREFIX(cid_val,'EUR'),GT(iznos,100))"},
        {"cid_val == 'EUR'", "PREFIX(cid_val,'EUR')"},
        {"'EUR' == cid_val", "PREFIX(cid_val,'EUR')"},
        {"opis = 'x'", "PREFIX(opis,'x')"},
        {"100 < iznos", "GT(iznos,100)"},
        {"iznos <= -5", "LE(iznos,-5)"},
        {"iznos = 7 .and. lok", "AND(EQ(iznos,7),EQ(lok,.T.))"},
        {"datum = {01.02.2024}", "EQ(datum,01.02.2024)"},
        {"lok = .F.", "EQ(lok,.F.)"},
        // terms of an AND that SQL cannot take are left to the predicate
        {"cid_val = 'EUR' AND ALLTRIM(opis) == 'x'", "PREFIX(cid_val,'EUR')"},
        {"(cid_val = 'EUR' OR cid_val = 'USD') AND NOT lok", "OR(PREFIX(cid_val,'EUR'),PREFIX(cid_val,'USD'))"},
        // an OR is taken whole or not at all
        {"cid_val = 'EUR' OR LEN(cid_val) = 3", "-"},
        {"'EUR' = cid_val", "-"},          // asks whether 'EUR' begins with the field
        {"cid_val > 'A'", "-"},
        {"cid_val <> 'EUR'", "-"},
        {"iznos = 'x'", "-"},
        {"datum = {}", "-"},
        {"datum > {01.02.2024}", "-"},
        {"NOT lok", "-"},
        {"iznos = iznos", "-"},
        {"faktura_z.uq_id = 'x'", "-"},
    };
    for (const Case& c : cases) {
        Expression e = Expression::parse(QString::fromUtf8(c.condition));
        // Each condition must parse, so "-" means that SQL cannot take it and never that it is
        // malformed.
        ASSERT_TRUE(e.isValid()) << c.condition;
        EXPECT_EQ(describe(ExprFilter::sqlPart(e, def, QStringLiteral("faktura_s"), others), def).toStdString(),
                  c.sql)
            << c.condition;
    }

    // another alias's value is read each time rows are read, not when the filter is made
    auto sql = ExprFilter::sqlPart(Expression::parse("id_parent = faktura_z.uq_id"), def, "faktura_s", others);
    ASSERT_TRUE(sql);
    // The condition built above is not made again: it keeps the context and asks it anew.
    others->values["faktura_z.uq_id"] = Value("0000000099");
    EXPECT_EQ(sql->value(), Value("0000000099"));

    // without the other aliases' context such terms stay with the predicate
    EXPECT_EQ(ExprFilter::sqlPart(Expression::parse("id_parent = faktura_z.uq_id"), def, "faktura_s", nullptr),
              nullptr);

    // with exact comparison on, "=" on texts is no prefix
    others->session.exact = true;
    // Only the text term falls out. The number comparison does not depend on the setting, so the
    // AND shrinks to that one term.
    EXPECT_EQ(describe(ExprFilter::sqlPart(Expression::parse("cid_val = 'EUR' AND iznos = 1"), def, "faktura_s",
                                           others),
                       def),
              QStringLiteral("EQ(iznos,1)"));
}

// Conditions whose SQL terms may keep exactly what they take (the engine judges the
// values as it reads): counts may then be left to SQL.
TEST(ExprFilter, SqlPartMayDecideOnlyForTextPrefixes)
{
    const platform::TableDef def = itemDef();
    auto others = std::make_shared<AliasValues>();
    others->values = {{"faktura_z.uq_id", Value("P1")}};
    struct Case {
        const char* condition;
        bool whole;
    };
    // True needs every term to be "=" on a text. One number, logical, "==" or function term is
    // enough to make the SQL part narrowing only, even beside a prefix.
    const Case cases[] = {
        {"cid_val = 'EUR'", true},
        {"id_parent = 'P1 ' AND cid_val = 'EU '", true},
        {"cid_val = 'EUR' OR cid_val = 'USD'", true},
        {"opis = 'x'", true},
        {"ID_PARENT=FAKTURA_Z.UQ_ID", true},
        {"cid_val == 'EUR'", false},   // only narrowed
        {"cid_val = 'EUR' AND iznos > 60", false},
        {"cid_val = 'EUR' AND ALLTRIM(opis) == 'x'", false},
        {"iznos = 7", false},
        {"lok", false},
    };
    for (const Case& c : cases) {
        auto f = ExprFilter::build(QString::fromUtf8(c.condition), def, QStringLiteral("faktura_s"), others);
        ASSERT_TRUE(f) << c.condition;
        // sqlExact may be unset, so it is tested before it is called; unset counts as no.
        EXPECT_EQ(f->sqlExact && f->sqlExact(), c.whole) << c.condition;
    }
    // "=" with exact comparison on is no prefix: the SQL part only narrows from then on
    auto f = ExprFilter::build(QStringLiteral("cid_val = 'EUR'"), def, QStringLiteral("faktura_s"), others);
    ASSERT_TRUE(f && f->sqlExact);
    // sqlExact is a function and not a stored flag because the answer depends on the settings at
    // the time of asking: the same filter now says no.
    others->session.exact = true;
    EXPECT_FALSE(f->sqlExact());
}

TEST(ExprFilter, PredicateDecidesAndSqlNeverLeavesOutARowItTakes)
{
    const platform::TableDef def = itemDef();
    auto others = std::make_shared<AliasValues>();
    others->values = {{"faktura_z.uq_id", Value("P1")}};

    // 4 parents, 3 currencies and 3 amounts give 36 rows. The date and the logical follow from the
    // amount: 50, 100 and 150 give the 1st, 2nd and 3rd of February, and lok is true for the last
    // two. "P10" and "EU " are there to tell a prefix from an equal text.
    QList<QList<Value>> rows;
    for (const char* parent : {"P1        ", "P10       ", "P2        ", "          "})
        for (const char* cur : {"EUR", "EU ", "USD"})
            for (int iznos : {50, 100, 150})
                rows.append({Value(parent), Value(cur), Value(iznos), Value(QDate(2024, 2, iznos / 50)),
                             Value(iznos > 60), Value(QString::fromLatin1(cur) + QStringLiteral(" opis"))});

    // Each condition has to take some rows and refuse others. "cid_val = 'EU' AND iznos > 60", for
    // one, takes "EUR" and "EU " at 100 and 150 for all four parents: 16 of the 36.
    const char* conditions[] = {
        "ID_PARENT=FAKTURA_Z.UQ_ID",
        "id_parent == 'P1        '",
        "cid_val = 'EU' AND iznos > 60",
        "cid_val = 'EU ' OR iznos >= 150",
        "(cid_val = 'USD' OR cid_val = 'EUR') AND iznos <= 100 AND lok",
        "cid_val = 'EUR' AND ALLTRIM(opis) == 'EUR opis'",
        "id_parent = '' AND datum = {02.02.2024}",
        "NOT lok .OR. 150 = iznos",
    };
    for (const char* cond : conditions) {
        ExprError err;
        auto f = ExprFilter::build(QString::fromUtf8(cond), def, QStringLiteral("faktura_s"), others, &err);
        ASSERT_TRUE(f) << cond << ": " << err.message.toStdString();
        ASSERT_TRUE(f->test) << cond;
        EXPECT_EQ(f->text, QString::fromUtf8(cond));
        int taken = 0;
        for (const auto& values : rows) {
            platform::ValuesRow row(def, values);
            const bool holds = f->test(row);
            taken += holds;
            // Checked in one direction only: a row that SQL takes and the predicate refuses is
            // allowed, the reverse is not.
            if (holds && f->sql) {
                EXPECT_TRUE(sqlHolds(*f->sql, row))
                    << cond << ": SQL would leave out " << values[0].text().toStdString() << "/"
                    << values[1].text().toStdString() << "/" << values[2].number().toString().toStdString();
            }
        }
        // Without these bounds a predicate that refused every row would pass, as the SQL check
        // above would never run.
        EXPECT_GT(taken, 0) << cond;
        EXPECT_LT(taken, rows.size()) << cond;
    }
}

TEST(ExprFilter, FaultsAndTheEmptyCondition)
{
    const platform::TableDef def = itemDef();
    auto others = std::make_shared<AliasValues>();
    ExprError err;

    auto blank = ExprFilter::build(QStringLiteral("  "), def, "faktura_s", others, &err);
    // A blank condition gives a filter that is empty, not a null result; null is kept for faults.
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->isEmpty()) << "a blank condition takes every row";
    EXPECT_TRUE(err.ok());

    EXPECT_FALSE(ExprFilter::build(QStringLiteral("cid_val = "), def, "faktura_s", others, &err));
    EXPECT_EQ(err.code, ExprError::Code::Syntax);
    // A name without an alias must be a field of the table, so the fault is found while building.
    // The message gives the name in upper case.
    EXPECT_FALSE(ExprFilter::build(QStringLiteral("valuta = 'EUR'"), def, "faktura_s", others, &err));
    EXPECT_EQ(err.code, ExprError::Code::UndefinedName);
    EXPECT_TRUE(err.message.contains(u"VALUTA"));

    // an alias that is not open fails every row: nothing is taken
    auto f = ExprFilter::build(QStringLiteral("id_parent = nema.uq_id"), def, "faktura_s", others, &err);
    ASSERT_TRUE(f);
    // One value for each field of itemDef(), in its order.
    const QList<Value> values = {Value("X"), Value("EUR"), Value(1), Value(QDate()), Value(false), Value("")};
    platform::ValuesRow row(def, values);
    // The filter could be built because the unknown alias is only asked for when a row is tested;
    // the failure then counts as not taken.
    EXPECT_FALSE(f->test(row));
}

namespace {

// The key has a default, so appended headers get one without the test setting it.
const char* HeaderJson = R"J({
  "name": "tst_zagl",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "broj", "type": "C", "width": 10}
  ]
})J";

// id_parent is as wide as the header's key, so a full key used as a prefix can match only itself.
const char* ItemJson = R"J({
  "name": "tst_stav",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "id_parent", "type": "C", "width": 10},
    {"name": "cid_val", "type": "C", "width": 3},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2}
  ]
})J";

// Qt allows one application object in a process, so one that exists already is used.
// QCoreApplication keeps a reference to argc and uses argv for as long as it lives, which is why
// these are static.
QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "tests_framework";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return a ? *a : *QCoreApplication::instance();
}

} // namespace

TEST(ExprFilter, FiltersACursorByTheCurrentRowOfAnotherAlias)
{
    app();
    testsupport::TestDatabase tdb({QString::fromUtf8(HeaderJson), QString::fromUtf8(ItemJson)});
    platform::DataSession session(tdb.db());
    ASSERT_TRUE(session.use(QStringLiteral("tst_zagl"), QStringLiteral("tst_zagl")))
        << session.lastError().message.toStdString();
    ASSERT_TRUE(session.use(QStringLiteral("tst_stav"), QStringLiteral("tst_stav")));
    platform::Cursor& hdr = *session.cursor(u"tst_zagl");
    platform::Cursor& items = *session.cursor(u"tst_stav");

    QStringList ids;
    for (const char* broj : {"1", "2"}) {
        ASSERT_TRUE(hdr.append());
        hdr.setValue(u"broj", QString::fromLatin1(broj));
        // The key is filled in by append, so it can be read before the commit and used for the
        // items below.
        ids << hdr.value(u"uq_id").text();
    }
    ASSERT_TRUE(hdr.commit()) << hdr.lastError().message.toStdString();
    struct Item {
        int parent;
        const char* cur;
        int iznos;
    };
    // The first header gets EUR 50, EUR 150 and USD 300, the second EUR 500. The counts below rest
    // on these four rows.
    for (const Item& it : {Item{0, "EUR", 50}, Item{0, "EUR", 150}, Item{0, "USD", 300}, Item{1, "EUR", 500}}) {
        ASSERT_TRUE(items.append());
        items.setValue(u"id_parent", ids[it.parent]);
        items.setValue(u"cid_val", QString::fromLatin1(it.cur));
        items.setValue(u"iznos", Value(it.iznos));
    }
    ASSERT_TRUE(items.commit()) << items.lastError().message.toStdString();

    ExprError err;
    // The alias is given in upper case though it was opened in lower case; both name the same
    // cursor.
    auto f = ExprFilter::forCursor(session, QStringLiteral("TST_STAV"),
                                   QStringLiteral("ID_PARENT=TST_ZAGL.UQ_ID AND cid_val = 'EUR' AND iznos > 100"),
                                   &err);
    ASSERT_TRUE(f) << err.message.toStdString();
    ASSERT_TRUE(f->sql);
    items.setFilter(*f);

    ASSERT_TRUE(hdr.goTop());
    // The items are positioned after the header, so that they are read against the row it now
    // stands on.
    items.goTop();
    // Of the first header's three items, 50 fails on the amount and USD on the currency, which
    // leaves 150.
    EXPECT_EQ(items.count(), 1);
    EXPECT_EQ(items.value(u"iznos").number(), Decimal(150));

    ASSERT_TRUE(hdr.skip());
    // The filter is not set again; going to the top reads the rows anew against the second header,
    // whose one item is 500.
    items.goTop();
    EXPECT_EQ(items.count(), 1) << "the other alias's row is read again when rows are read";
    EXPECT_EQ(items.value(u"iznos").number(), Decimal(500));

    // the prefix rule holds the same whether SQL narrows, SQL counts (the predicate is
    // never asked) or the rows are walked
    struct Count {
        const char* condition;
        qint64 rows;
        bool bySql;
    };
    // The header still stands on its second row, so the conditions on TST_ZAGL count 1. 'EU'
    // begins the three EUR rows, while 'EU ' with its blank begins none. For the OR with iznos >=
    // 300, three EUR rows and the USD one make 4.
    for (const Count& c : {Count{"cid_val = ''", 4, false}, Count{"cid_val = 'EU'", 3, true},
                           Count{"cid_val == 'EUR'", 3, false}, Count{"cid_val = 'EUR '", 0, false},
                           Count{"cid_val = 'EU '", 0, true}, Count{"cid_val = 'EUR' OR iznos >= 300", 4, false},
                           Count{"iznos = 150 OR iznos = 500", 2, false}, Count{"ID_PARENT=TST_ZAGL.UQ_ID", 1, true},
                           Count{"ID_PARENT=TST_ZAGL.UQ_ID AND cid_val = 'EUR'", 1, true}}) {
        auto g = ExprFilter::forCursor(session, QStringLiteral("tst_stav"), QString::fromUtf8(c.condition), &err);
        ASSERT_TRUE(g) << c.condition;
        int asked = 0;
        // Wraps the predicate to count how often it is asked. The old one is copied into the
        // lambda, because the lambda then takes its place. The counter is held by reference, so a
        // filter must not be read through after its own round of the loop.
        g->test = [&asked, test = g->test](const platform::RowView& r) {
            ++asked;
            return test(r);
        };
        items.setFilter(*g);
        EXPECT_EQ(items.count(), c.rows) << c.condition;
        // A count without a single question to the predicate was made by SQL alone, which is
        // allowed only where sqlExact says yes.
        EXPECT_EQ(asked == 0, c.bySql) << c.condition;
    }

    // With no cursor of that name there is no table to build against, so even a condition that
    // uses no field gives null and an error.
    EXPECT_FALSE(ExprFilter::forCursor(session, QStringLiteral("nema"), QStringLiteral("1 = 1"), &err));
    EXPECT_EQ(err.code, ExprError::Code::UndefinedName);
}
