/*
 * Checks the invoice, delivery note, calculation and transport order tables as the test database
 * holds them. Two tests read the table definitions: index tags, field kinds, lookup comments,
 * field order and what the delivery note shares with the invoice. The third writes an invoice
 * header and item in one session and reads them back through a second connection. A change to the
 * schema of these tables has to be matched here, since names, widths and order are spelled out.
 */
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// What has to agree for two fields to hold the same values: the type, the full width and the
// decimals within that width.
struct Kind {
    FieldType type;
    int width;
    int decimals;
};

// The width counts the decimal point, so 16 with 2 decimals leaves thirteen digits before it: the
// largest amount is 9999999999999.99.
const Kind Amount{FieldType::Numeric, 16, 2};
// Three digits before the point, up to 999.99; the round-trip test shows 1000 being refused.
const Kind Rate{FieldType::Numeric, 6, 2};
const Kind Partner{FieldType::Character, 40, 0};

// The ASSERT leaves only this helper, so a missing field is reported under its table and name and
// the caller's loop goes on to the next one.
void expectKind(const TableDef& t, const char* field, Kind k)
{
    SCOPED_TRACE(std::string(t.name.toStdString()) + "." + field);
    const FieldDef* f = t.field(QString::fromLatin1(field));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, k.type);
    EXPECT_EQ(f->width, k.width);
    EXPECT_EQ(f->decimals, k.decimals);
}

// Keeps the order of the definition, which is what the field order test compares.
QStringList fieldNames(const TableDef& t)
{
    QStringList names;
    for (const auto& f : t.fields)
        names << f.name;
    return names;
}

// What is expected of one table. The lists only refer to arrays made from the braces; those live
// as long as the constant Tables below, but a TableCase built in a function and returned from it
// would point to arrays that are gone.
struct TableCase {
    const char* table;
    std::initializer_list<const char*> tags;
    std::initializer_list<const char*> amounts;
    std::initializer_list<const char*> rates;
    // partner keys, each with its NAD text memo "tx_" + the part after "id_"
    std::initializer_list<const char*> partners;
};

// An empty list means that nothing of that sort is checked, not that the table has no such field.
// The exchange rate tecaj of faktura_z, for one, fits neither Amount nor Rate and is checked at
// the end of the test.
const TableCase Tables[] = {
    {"faktura_z", {"uq_id", "item_id", "ozn_dok", "datum_dok"},
     {"uk_iznbp", "uk_iznpor", "uk_iznfak", "uk_iznupl", "uk_iznpla"}, {},
     {"id_kupca", "id_uvoz", "id_koris", "id_posilj"}},
    {"faktura_s", {"uq_id", "id_parent"}, {"cijena", "kolicina", "iznbp", "iznpor", "iznos"}, {"por_stopa", "osl_stopa"}, {}},
    {"dostav_z", {"uq_id", "item_id", "ozn_dok"},
     {"uk_iznbp", "uk_iznpor", "uk_iznfak", "uk_iznupl", "uk_iznpla"}, {},
     {"id_uvoz", "id_koris", "id_posilj", "id_primat"}},
    {"dostav_s", {"uq_id", "id_parent"}, {"cijena", "kolicina", "iznbp", "iznpor", "iznos"}, {"por_stopa", "osl_stopa"}, {}},
    {"obracun_z", {"uq_id", "ozn_obrac"}, {}, {}, {"id_posilj"}},
    {"obracun_s", {"uq_id", "uq_idobrac"}, {"iznbp_p", "iznbp_s", "iznpor", "iznos"}, {"por_stopa", "osl_stopa"}, {"id_stranke"}},
    {"nalprev_z", {"uq_id", "item_id", "ozn_dok"}, {"iznprev"}, {},
     {"id_inootpr", "id_otpr", "id_prev", "id_plat", "id_primat", "id_istov", "id_utov"}},
};

} // namespace

// Keys, amounts, rates and partner fields of the document tables, with the lookups
// their comments name, as the database keeps them.
TEST(DocumentTables, KeysAmountsRatesAndPartners)
{
    testsupport::TestDatabase tdb;
    for (const auto& tc : Tables) {
        // Puts the table name into each failure message of this round, as the checks below mostly
        // print only a field or a tag.
        SCOPED_TRACE(tc.table);
        const QString name = QString::fromLatin1(tc.table);
        auto def = tdb.db().table(name);
        ASSERT_TRUE(def);
        const FieldDef* id = def->field(u"uq_id");
        ASSERT_TRUE(id);
        // New rows get their key from the field's default, so a width other than 10 would cut or
        // pad the keys that other tables store. The default is compared in upper case because its
        // spelling may vary.
        EXPECT_EQ(id->width, 10);
        EXPECT_EQ(id->defaultExpr.toUpper(), QStringLiteral("NEWID()"));
        for (const char* tag : tc.tags)
            EXPECT_TRUE(def->tag(QString::fromLatin1(tag))) << "tag " << tag;
        for (const char* f : tc.amounts)
            expectKind(*def, f, Amount);
        for (const char* f : tc.rates)
            expectKind(*def, f, Rate);
        for (const char* f : tc.partners) {
            expectKind(*def, f, Partner);
            // mid(3) drops "id_", so id_kupca leads to tx_kupca, the memo with that partner's
            // address text.
            const QString nad = QStringLiteral("tx_") + QString::fromLatin1(f).mid(3);
            ASSERT_TRUE(def->field(nad)) << nad.toStdString();
            EXPECT_EQ(def->field(nad)->type, FieldType::Memo);
            // The lookup settings are kept as text in the field's COMMENT property, so they are
            // searched for as written, quotes included.
            const QString comment = tdb.db().fieldProperty(name, QString::fromLatin1(f), u"COMMENT").text();
            EXPECT_TRUE(comment.contains(u"lookup_id='UVOZNIK_ID'")) << f;
            EXPECT_TRUE(comment.contains(u"lookup_retmode='RC'")) << f << ": the rules read the whole record";
        }
    }
    // Twenty wide with twelve decimals leaves seven digits before the point, far finer than an
    // amount.
    expectKind(*tdb.db().table(u"faktura_z"), "tecaj", {FieldType::Numeric, 20, 12});
}

// The invoice tables keep the fields of the documents in their order; the delivery
// note's tables are the invoice's fields they name, with the same kinds.
TEST(DocumentTables, InvoiceFieldsInOrderAndTheDeliveryNotesShare)
{
    testsupport::TestDatabase tdb;
    // Both lists are the full definition in order. A field added, removed or moved in the schema
    // fails the comparison, even if nothing else uses it.
    const QStringList header = QStringLiteral(
        "uq_id item_id oper_id oper_sign ozn_dok datum_dok doctime datum_dvo rok_plac datum_val accounted "
        "id_kupca tx_kupca id_uvoz tx_uvoz id_koris tx_koris id_posilj tx_posilj ref_kupca issuerrep issuerrepoib "
        "id_pojpos pozicija pozicija_kupca inosped_pozicija vozilo_regbr vozilo_regbr_prik kontejner vez_ozn_dok "
        "cid_val nid_val kid_val tecaj lang_id ozn_ugo id_banke costcenter_id sch_knj zirornupl pozbr prilozi uplate "
        "fispaycode uk_iznbp uk_iznpor uk_iznfak uk_iznupl uk_iznpla "
        "brutto obr_kg volumen lade_m brkoleta opikoleta opirobe id_parit opiparit fakvripos "
        "ci_prijave_id ci_pr_kontbr ci_pr_datum").split(u' ');
    const QStringList items = QStringLiteral(
        "uq_id id_parent sifra tekst tekst_dom por_tar sifra_por por_stopa id_porosl tx_porosl osl_stopa sif_mje_t "
        "cid_val cijena kolicina iznbp iznpor iznos sch_knj").split(u' ');
    auto fz = tdb.db().table(u"faktura_z");
    auto fs = tdb.db().table(u"faktura_s");
    ASSERT_TRUE(fz && fs);
    EXPECT_EQ(fieldNames(*fz), header);
    EXPECT_EQ(fieldNames(*fs), items);

    // The delivery note's items are the invoice's items without tekst_dom, in the same order, so a
    // field added to one table has to be added to the other.
    QStringList noDomestic = items;
    noDomestic.removeAll(QStringLiteral("tekst_dom"));
    auto ds = tdb.db().table(u"dostav_s");
    ASSERT_TRUE(ds);
    EXPECT_EQ(fieldNames(*ds), noDomestic);

    auto dz = tdb.db().table(u"dostav_z");
    ASSERT_TRUE(dz);
    // Walks the delivery note's fields and compares those that the invoice also has. A field the
    // invoice lacks is passed over, and one dropped from the delivery note is not noticed here;
    // the lists below cover the names that matter.
    for (const auto& f : dz->fields) {
        const FieldDef* inv = fz->field(f.name);
        if (!inv)
            continue;
        SCOPED_TRACE(f.name.toStdString());
        EXPECT_EQ(f.type, inv->type);
        EXPECT_EQ(f.width, inv->width);
        EXPECT_EQ(f.decimals, inv->decimals);
    }
    for (const char* own : {"id_primat", "tx_primat", "adresaisporuke", "ref_primat", "tel_primat", "goodsstatcode",
                            "goodsstatdesc", "napomena"})
        EXPECT_TRUE(dz->field(QString::fromLatin1(own))) << own;
    EXPECT_EQ(dz->field(u"tel_primat")->width, 30);
    EXPECT_EQ(dz->field(u"goodsstatcode")->width, 4);
    // Fields of the invoice that a delivery note must not have. Adding one of them would pass the
    // loop above, as its kind would agree, and fail only here.
    for (const char* none : {"id_kupca", "accounted", "datum_val", "costcenter_id", "tecaj", "lang_id"})
        EXPECT_FALSE(dz->field(QString::fromLatin1(none))) << none;

    // The same kind of key has to open the same lookup in each table: shipments, services and
    // currencies are checked by the lookup's name in the field's comment.
    EXPECT_TRUE(tdb.db().fieldProperty(u"faktura_z", u"id_pojpos", u"COMMENT").text().contains(u"'POJPOS_ID'"));
    EXPECT_TRUE(tdb.db().fieldProperty(u"dostav_z", u"id_pojpos", u"COMMENT").text().contains(u"'POJPOS_ID'"));
    EXPECT_TRUE(tdb.db().fieldProperty(u"obracun_z", u"ozn_pos", u"COMMENT").text().contains(u"'POJPOS_ID'"));
    EXPECT_TRUE(tdb.db().fieldProperty(u"faktura_s", u"sifra", u"COMMENT").text().contains(u"'USLUGA_ID'"));
    EXPECT_TRUE(tdb.db().fieldProperty(u"obracun_s", u"ozn_stavke", u"COMMENT").text().contains(u"'USLUGA_ID'"));
    EXPECT_TRUE(tdb.db().fieldProperty(u"faktura_z", u"cid_val", u"COMMENT").text().contains(u"'VALUTA'"));
    // The cost center may hold a value that its lookup does not know; .F. is the xBase way to
    // write false.
    EXPECT_TRUE(tdb.db().fieldProperty(u"faktura_z", u"costcenter_id", u"COMMENT").text().contains(u"lMustBeInLookUp=.F."));
}

// A header and its item written by one workstation read back exactly by another.
TEST(DocumentTables, InvoiceRowsReadBackExactly)
{
    testsupport::TestDatabase tdb;
    QString headerKey;
    {
        DataSession s(tdb.db());
        ASSERT_TRUE(s.use(QStringLiteral("faktura_z"), QString()));
        ASSERT_TRUE(s.use(QStringLiteral("faktura_s"), QString()));
        Cursor& z = *s.cursor(u"faktura_z");
        Cursor& st = *s.cursor(u"faktura_s");
        z.setBufferMode(5);
        st.setBufferMode(5);
        ASSERT_TRUE(z.append());
        ASSERT_TRUE(z.setValue(u"item_id", Value(QStringLiteral("SPEDFAKT"))));
        ASSERT_TRUE(z.setValue(u"oper_sign", Decimal(-1)));
        // Uses all twelve decimals of the field, so a detour through a shorter type would show
        // when it is read back.
        ASSERT_TRUE(z.setValue(u"tecaj", *Decimal::parse(u"7.534567891234")));
        ASSERT_TRUE(z.setValue(u"uk_iznfak", *Decimal::parse(u"9999999999999.99"))) << "the totals' thirteen digits";
        ASSERT_TRUE(z.setValue(u"datum_dok", QDate(2013, 3, 4)));
        ASSERT_TRUE(z.setValue(u"accounted", true));
        ASSERT_TRUE(z.commit()) << z.lastError().message.toStdString();
        // The key was filled in by the field's default and is read from the cursor, not chosen by
        // the test. It is kept outside the block for the item and for the check by the second
        // reader.
        headerKey = z.value(u"uq_id").text();
        ASSERT_FALSE(headerKey.trimmed().isEmpty());
        ASSERT_TRUE(st.append());
        // The header's key goes in with its full width, untrimmed, so that id_parent equals uq_id
        // exactly.
        ASSERT_TRUE(st.setValue(u"id_parent", Value(headerKey)));
        ASSERT_TRUE(st.setValue(u"por_stopa", *Decimal::parse(u"25.00")));
        // More decimals than the field has are accepted and rounded: 2.5025 is stored as 2.50. Too
        // many digits before the point are refused, as the next line shows.
        ASSERT_TRUE(st.setValue(u"iznpor", *Decimal::parse(u"2.5025"))) << "stored at two decimals";
        // The refused value leaves the field as it was, and the row can still be committed; the
        // zero is checked at the end.
        EXPECT_FALSE(st.setValue(u"osl_stopa", *Decimal::parse(u"1000"))) << "a rate holds three digits";
        ASSERT_TRUE(st.commit()) << st.lastError().message.toStdString();
    }
    auto other = tdb.openAnother();
    ASSERT_TRUE(other);
    DataSession s(*other);
    ASSERT_TRUE(s.use(QStringLiteral("faktura_z"), QString()));
    ASSERT_TRUE(s.use(QStringLiteral("faktura_s"), QString()));
    Cursor& z = *s.cursor(u"faktura_z");
    Cursor& st = *s.cursor(u"faktura_s");
    // The freshly opened cursor is expected to stand on the first row without goTop(); at eof
    // there would be no row to compare.
    ASSERT_FALSE(z.eof());
    EXPECT_EQ(z.value(u"uq_id").text(), headerKey);
    // Eight letters and two blanks: text() gives the field at its full width, so code that
    // compares with a bare name has to trim it first.
    EXPECT_EQ(z.value(u"item_id").text(), QStringLiteral("SPEDFAKT  ")) << "kinds compare blank-padded to ten";
    EXPECT_EQ(z.value(u"oper_sign").number(), Decimal(-1));
    EXPECT_EQ(z.value(u"tecaj").number().toString(12), QStringLiteral("7.534567891234"));
    EXPECT_EQ(z.value(u"uk_iznfak").number().toString(2), QStringLiteral("9999999999999.99"));
    EXPECT_EQ(z.value(u"datum_dok").date(), QDate(2013, 3, 4));
    EXPECT_TRUE(z.value(u"accounted").logical());
    ASSERT_FALSE(st.eof());
    EXPECT_EQ(st.value(u"id_parent").text(), headerKey);
    // toString() without an argument shows the decimals the value carries, so "2.50" and not "2.5"
    // proves that the two decimals came back with it.
    EXPECT_EQ(st.value(u"iznpor").number().toString(), QStringLiteral("2.50"));
    EXPECT_EQ(st.value(u"por_stopa").number().toString(), QStringLiteral("25.00"));
    EXPECT_TRUE(st.value(u"osl_stopa").number().isZero());
}
