/*
 * Checks the master data tables as the test database holds them: their tags and row keys, the
 * exact storage of exchange rates, and the widths and types of fields that other tables and forms
 * share. The first and last tests only read definitions and field properties, driven by lists of
 * cases. The middle one also writes four rates and reads them through a second connection.
 */
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One table and the tags it must have; further tags in the database are not reported.
struct TableCase {
    const char* table;
    std::initializer_list<const char*> tags;
};

const TableCase Tables[] = {
    {"imenik", {"skr_naziv", "naziv", "oib", "uq_id"}},
    {"dostadr", {"skr_naziv", "id_firma", "uq_id"}},
    {"valuta", {"sifra", "tekst"}},
    {"carine", {"sifra", "tekst"}},
    {"parit", {"sifra"}},
    {"vrst_pro", {"sifra"}},
    {"vozac", {"vozac", "prev_id"}},
    {"drzave", {"sifra", "imedrz"}},
    {"jedmje", {"sifra"}},
    {"osnovice", {"sifra"}},
    {"banke", {"sifra"}},
    {"mjesta", {"naziv", "postbr"}},
    {"distance", {"relacija"}},
    {"language", {"lang_id"}},
    {"costcenter", {"id"}},
    {"teclist", {"uq_id", "datum", "banka"}},
    {"tecaji", {"id_liste", "cid_val"}},
    {"usluge", {"sifra", "uq_id"}},
    {"porezi", {"sifra", "uq_id"}},
    {"por_tarifa", {"sifra", "uq_id"}},
    {"osl_dav", {"sifra", "uq_id"}},
    {"sch_knj", {"id_scheme", "uq_id"}},
    {"ugo_zagl", {"ozn_ugo", "uq_id"}},
    {"ugo_sta", {"id_parent", "uq_id"}},
    {"ugo_val", {"id_parent", "uq_id"}},
    {"ugo_row", {"id_parent", "uq_id"}},
    {"ugo_col", {"col_index", "sifra", "uq_id"}},
    {"schobr_z", {"ozn_scheme", "uq_id"}},
    {"schobr_s", {"uq_idschobr", "uq_id"}},
};

} // namespace

// The tables as the database keeps them after the schema was brought in.
TEST(MasterTables, StoredWithTheirTagsAndRowKeys)
{
    testsupport::TestDatabase tdb;
    for (const auto& tc : Tables) {
        SCOPED_TRACE(tc.table);
        auto def = tdb.db().table(QString::fromLatin1(tc.table));
        ASSERT_TRUE(def);
        for (const char* tag : tc.tags)
            EXPECT_TRUE(def->tag(QString::fromLatin1(tag))) << "tag " << tag;
        // Tables such as valuta or parit have no uq_id tag listed above, yet they must still have
        // the field, ten wide and filled by its default.
        const FieldDef* id = def->field(u"uq_id");
        ASSERT_TRUE(id) << "every row has its key";
        EXPECT_EQ(id->width, 10);
        EXPECT_EQ(id->defaultExpr.toUpper(), QStringLiteral("NEWID()"));
    }
    // Built on two fields, so a rate is found by one seek with the list's key followed by the
    // currency code; a tag on the list alone would not lead to a single currency.
    const auto* key = tdb.db().table(u"tecaji")->tag(u"id_liste");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->fields.size(), 2) << "rates are ordered by list and currency";
    EXPECT_EQ(tdb.db().fieldProperty(u"imenik", u"zirorn", u"CAPTION").text(), QStringLiteral("Žiro rn."));
    // Field properties come back as text, so the type is the letter L for a logical field.
    EXPECT_EQ(tdb.db().fieldProperty(u"drzave", u"eu", u"TYPE").text(), QStringLiteral("L"));
}

TEST(MasterTables, RatesAreExactDecimals)
{
    testsupport::TestDatabase tdb;
    for (const char* f : {"ktecaj", "stecaj", "ptecaj"}) {
        SCOPED_TRACE(f);
        const FieldDef* fd = tdb.db().table(u"tecaji")->field(QString::fromLatin1(f));
        ASSERT_TRUE(fd);
        EXPECT_EQ(fd->type, FieldType::Numeric);
        EXPECT_EQ(fd->decimals, 8);
        // Sixteen places are seven digits, the point and eight decimals.
        EXPECT_EQ(fd->width, 16) << "seven digits before the point";
    }
    EXPECT_EQ(tdb.db().table(u"tecaji")->field(u"jedinica")->width, 3);

    // An ordinary rate, the smallest step the field can hold, the largest value that fits, and a
    // short one that is filled up with zeros to eight decimals.
    struct { const char* text; const char* stored; } rates[] = {
        {"7.534500", "7.53450000"},
        {"0.00000001", "0.00000001"},
        {"9999999.99999999", "9999999.99999999"},
        {"123.4", "123.40000000"},
    };
    {
        // Closes the writing session before the rates are read back through another connection.
        DataSession s(tdb.db());
        ASSERT_TRUE(s.use(QStringLiteral("tecaji"), QString()));
        Cursor& c = *s.cursor(u"tecaji");
        c.setBufferMode(5);
        int n = 0;
        for (const auto& r : rates) {
            ASSERT_TRUE(c.append());
            // A running number serves as the currency code and marks the row, so that it can be
            // found again without relying on the order of the rows.
            c.setValue(u"nid_val", Value(QString::number(++n)));
            ASSERT_TRUE(c.setValue(u"stecaj", *Decimal::parse(QString::fromLatin1(r.text)))) << r.text;
        }
        // One commit stores the four rows appended above.
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }
    auto other = tdb.openAnother();
    ASSERT_TRUE(other);
    DataSession s(*other);
    ASSERT_TRUE(s.use(QStringLiteral("tecaji"), QString()));
    Cursor& c = *s.cursor(u"tecaji");
    // Counts anew from zero over the same list, so the codes 1 to 4 meet the same rates as when
    // they were written.
    int n = 0;
    for (const auto& r : rates) {
        SCOPED_TRACE(r.text);
        const QString code = QString::number(++n);
        RowFilter byCode;
        // Trimmed because the stored code is padded with blanks to the width of its field. The
        // filter refers to code, so it must be used within this round of the loop.
        byCode.test = [&](const RowView& row) { return row.value(u"nid_val").text().trimmed() == code; };
        ASSERT_TRUE(c.locate(byCode));
        Decimal v = c.value(u"stecaj").number();
        EXPECT_EQ(v, *Decimal::parse(QString::fromLatin1(r.text)));
        // The comparison above ignores how many decimals are written; this one checks the text,
        // where 123.4 has to appear as 123.40000000.
        EXPECT_EQ(v.toString(8), QString::fromLatin1(r.stored));
    }
}

// Widths that documents, charge lines and the forms rely on.
TEST(MasterTables, CodesRatesAndAmountsHaveTheirWidths)
{
    testsupport::TestDatabase tdb;
    // Types are given as the letters of the database: C for character, N for numeric, M for memo.
    struct Case {
        const char* table;
        const char* field;
        char type;
        int width;
        int decimals;
    };
    // Fields that hold the same code in different tables must agree in width, or a longer code
    // would be cut: a service code is 40 wide in usluge, schobr_s and ugo_col. Numbers follow from
    // width and decimals: 6 and 2 allow 999.99, while 16 and 4 leave eleven digits before the
    // point. A memo field has a width of 4, however long its text is.
    const Case cases[] = {
        {"usluge", "sifra", 'C', 40, 0},       {"schobr_s", "ozn_stavke", 'C', 40, 0}, {"ugo_col", "sifra", 'C', 40, 0},
        {"usluge", "sch_knj", 'C', 10, 0},     {"sch_knj", "id_scheme", 'C', 10, 0},   {"sch_knj", "izn_konto1", 'C', 7, 0},
        {"usluge", "obr_stopa", 'N', 6, 2},    {"por_tarifa", "stopa", 'N', 6, 2},      {"schobr_s", "obr_stopa", 'N', 6, 2},
        {"porezi", "napomena", 'M', 4, 0},     {"por_tarifa", "napomena", 'M', 4, 0},   {"osl_dav", "osl_dav", 'M', 4, 0},
        {"ugo_val", "iznos01", 'N', 16, 4},    {"ugo_val", "iznos10", 'N', 16, 4},      {"ugo_zagl", "volkg", 'N', 10, 2},
        {"ugo_zagl", "lademkg", 'N', 10, 2},   {"ugo_row", "sel_rules", 'C', 254, 0},   {"ugo_row", "calc_formula", 'C', 254, 0},
        {"ugo_col", "sel_rules", 'C', 254, 0}, {"ugo_zagl", "ozn_ugo", 'C', 20, 0},     {"schobr_z", "ozn_scheme", 'C', 20, 0},
        {"schobr_s", "tip_stranke", 'C', 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const FieldDef* f = tdb.db().table(QString::fromLatin1(c.table))->field(QString::fromLatin1(c.field));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->typeLetter(), QChar(QLatin1Char(c.type)));
        EXPECT_EQ(f->width, c.width);
        EXPECT_EQ(f->decimals, c.decimals);
    }
    EXPECT_TRUE(tdb.db().table(u"ugo_zagl")->tag(u"ozn_ugo")->unique) << "a contract number is stored once";
    // Like the rates, contract columns are indexed by two fields together, so a seek can use both
    // parts in one key.
    EXPECT_EQ(tdb.db().table(u"ugo_col")->tag(u"col_index")->fields.size(), 2);
    EXPECT_TRUE(tdb.db().fieldProperty(u"usluge", u"cid_val", u"COMMENT").text().contains(u"lookup_id='VALUTA'"));
    EXPECT_TRUE(tdb.db().fieldProperty(u"por_tarifa", u"stopa", u"COMMENT").text().contains(u"999.99%"));
}
