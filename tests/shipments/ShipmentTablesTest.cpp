/*
 * Reads the structure of zbpos_z and pojpos_z back from a test database and then filters rows in
 * them, so a changed field, caption, lookup setting or selection fails here. The first test goes
 * through field definitions and stored properties, and ends with one appended header row to see
 * its defaults. The second commits the same ten rows to both tables and runs the master condition
 * of each form set over them, comparing row counts and codes. Each test owns its TestDatabase, so
 * neither depends on rows the other left.
 */
#include "shipments/ShipmentCodes.h"

#include "framework/expr/ExprFilter.h"
#include "framework/procs/IniString.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace platform;
using shipments::ShipmentCodes;

namespace {

// The settings a field comment gives a box, by name.
QHash<QString, QString> commentSettings(Database& db, const char* table, const char* field)
{
    // Keys are trimmed and lowercased, values only trimmed, so quotes inside the comment survive.
    // A line "Lookup_ID = 'CARINE'" becomes key "lookup_id" with value "'CARINE'", quotes
    // included, which is why the expected strings below carry an inner pair of quotes.
    QHash<QString, QString> out;
    const QString text = db.fieldProperty(QString::fromLatin1(table), QString::fromLatin1(field), u"COMMENT").text();
    for (const QString& line : framework::IniString::splitLines(text)) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" gives -1 and one starting with "=" gives 0; both are skipped. Only
        // the first "=" splits, so a value may contain more of them. A repeated key keeps its last
        // value.
        if (eq > 0)
            out.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return out;
}

} // namespace

// Both tables as the database keeps them: fields in order, captions, comments
// naming the lookups, defaults, tags.
TEST(ShipmentTables, FieldsCaptionsAndCommentsReadBack)
{
    testsupport::TestDatabase tdb;
    Database& db = tdb.db();
    auto z = db.table(u"zbpos_z");
    auto p = db.table(u"pojpos_z");
    ASSERT_TRUE(z && p);

    EXPECT_EQ(z->fields.first().name, QStringLiteral("uq_id"));
    EXPECT_EQ(z->fields.last().name, QStringLiteral("oznaka_provoznog_dokumenta"));
    // Neighbours are compared instead of fixed positions, so fields added before this pair don't
    // break the check, while one inserted between them does.
    EXPECT_EQ(z->fieldIndex(u"zbirpos_id") + 1, z->fieldIndex(u"pozicija"));
    EXPECT_EQ(p->fields.first().name, QStringLiteral("uq_id"));
    EXPECT_EQ(p->fieldIndex(u"uq_iduzbpos"), 1);
    EXPECT_EQ(p->fieldIndex(u"uq_idizbpos"), 2);
    EXPECT_EQ(p->fields.last().name, QStringLiteral("vozilo_regbr_prik"));

    struct Field {
        const char* table;
        const char* field;
        FieldType type;
        int width;
        int decimals;
        const char* caption;
    };
    // A null caption means only that some caption must exist; its text is then not compared. Width
    // counts for the Character and Numeric rows alone.
    const Field fields[] = {
        {"zbpos_z", "zbirpos_id", FieldType::Character, 20, 0, "Id pošiljke"},
        {"zbpos_z", "oper_id", FieldType::Character, 10, 0, "Smjer"},
        {"zbpos_z", "datum_izrade", FieldType::Date, 8, 0, "Datum_izrade"},
        {"zbpos_z", "inosped_tx", FieldType::Memo, 0, 0, nullptr},
        {"zbpos_z", "grsped_id", FieldType::Character, 40, 0, "Gran. šped."},
        {"zbpos_z", "pristiglo_brutto", FieldType::Numeric, 11, 2, "Pristiglo brutto"},
        {"zbpos_z", "pristiglo_posiljki", FieldType::Numeric, 6, 0, "Pristiglo pošiljki"},
        {"zbpos_z", "ci_gr_kontbr", FieldType::Character, 21, 0, nullptr},
        {"zbpos_z", "vozilo_vrsta_id", FieldType::Character, 2, 0, "Vrsta vozila"},
        {"pojpos_z", "id_pojpos", FieldType::Character, 20, 0, "Id_poš."},
        {"pojpos_z", "id_posilj", FieldType::Character, 40, 0, "Posiljalac"},
        {"pojpos_z", "brkoleta", FieldType::Numeric, 5, 0, "Kolete"},
        {"pojpos_z", "obr_kg", FieldType::Numeric, 11, 2, "Obr. kg."},
        {"pojpos_z", "obracun", FieldType::Memo, 0, 0, "Obračun"},
        {"pojpos_z", "fakvripos", FieldType::Memo, 0, 0, nullptr},
        {"pojpos_z", "adr", FieldType::Logical, 1, 0, "ADR"},
        {"pojpos_z", "id_schobr", FieldType::Character, 20, 0, "Schema_obr"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(std::string(f.table) + "." + f.field);
        const QString table = QString::fromLatin1(f.table), name = QString::fromLatin1(f.field);
        const FieldDef* fd = db.table(table)->field(name);
        ASSERT_TRUE(fd);
        EXPECT_EQ(fd->type, f.type);
        // For memo, date and logical fields the width in the list is not compared, so the 8 and
        // the 1 given there have no effect on the result.
        if (f.type != FieldType::Memo && f.type != FieldType::Date && f.type != FieldType::Logical)
            EXPECT_EQ(fd->width, f.width);
        EXPECT_EQ(fd->decimals, f.decimals);
        const QString caption = db.fieldProperty(table, name, u"CAPTION").text();
        if (f.caption)
            EXPECT_EQ(caption, QString::fromUtf8(f.caption));
        else
            EXPECT_FALSE(caption.isEmpty());
    }

    for (const char* partner : {"id_uvoz", "id_koris", "id_otpr", "id_posilj", "id_inootpr"}) {
        SCOPED_TRACE(partner);
        // All five partner fields must share one lookup setup, so a change to the lookup of one
        // has to be made to the others too.
        auto s = commentSettings(db, "pojpos_z", partner);
        EXPECT_EQ(s.value("lookup_id"), QStringLiteral("'UVOZNIK_ID'"));
        EXPECT_EQ(s.value("lookup_template"), QStringLiteral("'SVE_FIRM'"));
        EXPECT_EQ(s.value("lookup_retfld"), QStringLiteral("'skr_naziv'"));
        EXPECT_EQ(s.value("lookup_retmode"), QStringLiteral("'RC'"));
    }
    for (const char* partner : {"inosped_id", "prev_id", "grsped_id"})
        EXPECT_EQ(commentSettings(db, "zbpos_z", partner).value("lookup_id"), QStringLiteral("'UVOZNIK_ID'")) << partner;
    EXPECT_EQ(commentSettings(db, "zbpos_z", "ci_granica_id").value("lookup_id"), QStringLiteral("'CARINE'"));
    EXPECT_EQ(commentSettings(db, "pojpos_z", "id_ci_carin").value("lookup_id"), QStringLiteral("'CARINE'"));
    EXPECT_EQ(commentSettings(db, "pojpos_z", "id_parit").value("lookup_id"), QStringLiteral("'PARITET'"));
    EXPECT_EQ(commentSettings(db, "zbpos_z", "vozilo_vrsta_id").value("lookup_id"), QStringLiteral("'VRST_PRO'"));
    auto driver = commentSettings(db, "zbpos_z", "vozac_id");
    EXPECT_EQ(driver.value("lookup_id"), QStringLiteral("'VOZAC'"));
    EXPECT_EQ(driver.value("lookup_retmode"), QStringLiteral("'RC'"));
    auto scheme = commentSettings(db, "pojpos_z", "id_schobr");
    EXPECT_EQ(scheme.value("lookup_id"), QStringLiteral("'SCH_OBR'"));
    EXPECT_EQ(scheme.value("lookup_retfld"), QStringLiteral("'ozn_scheme'"));
    // The mask has one X per character: 20 of them, equal to the width of id_schobr in the list
    // above. Widening the field means lengthening the mask.
    EXPECT_EQ(scheme.value("inputmask"), QStringLiteral("'%1'").arg(QString(20, u'X')));
    auto mark = commentSettings(db, "pojpos_z", "id_pojpos");
    EXPECT_EQ(mark.value("lookup_id"), QStringLiteral("'POJPOS_ID'"));
    EXPECT_EQ(mark.value("lcanbeempty"), QStringLiteral(".T."));
    EXPECT_EQ(mark.value("lmustbeinlookup"), QStringLiteral(".F."));
    EXPECT_EQ(mark.value("lautocomplete"), QStringLiteral(".F."));
    // The mask has 5 + 3 + 6 + 4 places and three slashes, 21 characters in all, which is the
    // width of ci_gr_kontbr. The slashes therefore fit in the stored text.
    for (const char* number : {"ci_gr_kontbr", "ci_pr_kontbr"})
        EXPECT_EQ(commentSettings(db, "zbpos_z", number).value("inputmask"), QStringLiteral("'XXXXX/XXX/XXXXXX/XXXX'"));
    // Width 11 with 2 decimals leaves 8 digits before the point, and the mask offers 2 + 3 + 3 =
    // 8. Its commas only group digits and take no stored width.
    EXPECT_EQ(commentSettings(db, "zbpos_z", "pristiglo_brutto").value("inputmask"), QStringLiteral("'99,999,999.99'"));

    // Uppercased before comparing, so the letter case in which the default expression is stored
    // doesn't matter.
    EXPECT_EQ(z->field(u"uq_id")->defaultExpr.toUpper(), QStringLiteral("NEWID()"));
    EXPECT_EQ(p->field(u"uq_id")->defaultExpr.toUpper(), QStringLiteral("NEWID()"));
    for (const char* tag : {"uq_id", "pozicija"})
        EXPECT_TRUE(z->tag(QString::fromLatin1(tag))) << tag;
    for (const char* tag : {"uq_id", "uq_iduzbpos", "uq_idizbpos", "id_pojpos"})
        EXPECT_TRUE(p->tag(QString::fromLatin1(tag))) << tag;

    // a new header's counters start at 0, not empty
    DataSession s(db);
    ASSERT_TRUE(s.use(QStringLiteral("zbpos_z"), QString()));
    Cursor& c = *s.cursor(u"zbpos_z");
    ASSERT_TRUE(c.setBufferMode(5));
    // The row is read straight after the append and is not committed here, so the zeros have to
    // come from the append itself.
    ASSERT_TRUE(c.append());
    for (const char* counter : {"prijavljeno_posiljki", "pristiglo_koleta", "pristiglo_brutto", "sklbrkol", "sklbrutto"})
        EXPECT_EQ(c.value(QString::fromLatin1(counter)), Value(Decimal(0))) << counter;
}

// Each form set's selection takes its own kind and direction in full: "ZBPOS "
// selects "ZBPOS" and not "ZBPOSX", and the engine narrows by SQL.
TEST(ShipmentTables, FormSetSelectionsCompareTheWholeCode)
{
    testsupport::TestDatabase tdb;
    DataSession s(tdb.db());
    ASSERT_TRUE(s.use(QStringLiteral("zbpos_z"), QString()));
    ASSERT_TRUE(s.use(QStringLiteral("pojpos_z"), QString()));
    struct Row {
        const char* kind;
        const char* direction;
    };
    // Near misses surround the real codes: "ZBPOSX", "ULAZX" and "AWBPOSX" are longer, "ZB" is
    // shorter. A comparison by prefix in either direction would let one of them into a selection
    // and raise its count.
    const Row rows[] = {{"ZBPOS", "ULAZ"},   {"ZBPOSX", "ULAZ"},  {"ZBPOS", "IZLAZ"}, {"ZBPOS", "ULAZX"},
                        {"POJPOS", "ULAZ"},  {"POJPOS", "IZLAZ"}, {"AWBPOS", "ULAZ"}, {"AWBPOS", "IZLAZ"},
                        {"AWBPOSX", "ULAZ"}, {"ZB", "ULAZ"}};
    for (const char* table : {"zbpos_z", "pojpos_z"}) {
        Cursor& c = *s.cursor(QString::fromLatin1(table));
        c.setBufferMode(5);
        for (const Row& r : rows) {
            ASSERT_TRUE(c.append());
            c.setValue(u"item_id", Value(QString::fromLatin1(r.kind)));
            c.setValue(u"oper_id", Value(QString::fromLatin1(r.direction)));
        }
        // Ten appends go out in one commit per table. Without them the counts below mean nothing,
        // hence the fatal assertion.
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }
    // Expected rows out of the ten. "posiljke" takes them all; "awbposiljke" takes AWBPOS in both
    // directions, 2 rows, where a prefix match would also take AWBPOSX and give 3. An id not
    // listed here yields 0, so a new form set needs an entry unless it should show nothing.
    const QHash<QString, int> shown = {{"frmsetzbpos_z", 1}, {"izbpos_z", 1}, {"pojpos_ul", 1}, {"posiljke", 10},
                                       {"pojpos_iz", 1},     {"awbpos_uv", 1}, {"awbpos_iz", 1}, {"awbposiljke", 2}};
    for (const auto& fs : ShipmentCodes::formSets()) {
        SCOPED_TRACE(fs.id);
        const QString alias = QString::fromLatin1(fs.master).toLower();
        framework::ExprError err;
        auto f = framework::ExprFilter::forCursor(s, alias, fs.masterCondition(), &err);
        // Fatal, because the filter is dereferenced below.
        ASSERT_TRUE(f) << err.message.toStdString();
        if (!fs.masterCondition().isEmpty())
            EXPECT_TRUE(f->sql) << "a simple condition the engine runs as SQL";
        Cursor& c = *s.cursor(alias);
        c.setFilter(*f);
        // Going to the top after setting the filter puts the cursor on the first selected row,
        // where the loop below starts.
        c.goTop();
        EXPECT_EQ(c.count(), shown.value(QString::fromLatin1(fs.id)));
        for (; !c.eof(); c.skip()) {
            // The count alone could be right with the wrong rows, so each one's codes are checked
            // too. An empty kind or direction in the form set means no restriction, and its check
            // is skipped.
            if (*fs.masterKind)
                EXPECT_TRUE(ShipmentCodes::sameCode(c.value(u"item_id").text(), QString::fromLatin1(fs.masterKind)));
            if (*fs.masterDirection)
                EXPECT_TRUE(ShipmentCodes::sameCode(c.value(u"oper_id").text(), QString::fromLatin1(fs.masterDirection)));
        }
        // Form sets share these two cursors, so the filter is dropped before the next one uses the
        // same alias.
        c.clearFilter();
        // the child rows of the referential rule are selected by its condition
        auto child = framework::ExprFilter::forCursor(s, QString::fromLatin1(fs.ruleChild).toLower(),
                                                      QString::fromLatin1(fs.ruleCondition), &err);
        // Only checks that the condition can be turned into a filter for the child table; it is
        // not applied to any rows.
        EXPECT_TRUE(child) << err.message.toStdString();
    }
}
