/*
 * Checks the record providers against rows written straight into a fresh test database, with the
 * ids returned by addRow as the expected answers. A test first makes a record active by its key,
 * then fetches it as an XML buffer or as a record object, and compares field by field. Buffers are
 * loaded back through a cursor, so the comparison covers the round trip and not just the text. The
 * rows are chosen so that a prefix match, a wrong row among duplicates or a record left over from
 * the previous search gives a different id.
 */
#include "framework/procs/XmlDataBuffer.h"
#include "masterdata/DPImenik.h"
#include "masterdata/DPPosiljka.h"
#include "masterdata/schemeobracuna.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/support/TestDatabase.h"

using namespace masterdata;
using mdtest::addRow;
using platform::Value;

namespace {

// The rows of a buffer, as a cursor gives them back: the values of one field.
QStringList bufferColumn(platform::Database& db, const QString& buffer, QStringView field)
{
    // The session is local, so each call opens "natrag" afresh and nothing of one buffer remains
    // for the next.
    platform::DataSession s(db);
    QString why;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and does not compile in a
    // function that returns a list.
    EXPECT_TRUE(framework::XmlDataBuffer::toCursor(s, buffer, QStringLiteral("natrag"), &why)) << why.toStdString();
    QStringList out;
    platform::Cursor* c = s.cursor(u"natrag");
    for (c->goTop(); c && !c->eof(); c->skip())
        out << c->value(field).text().trimmed();
    return out;
}

} // namespace

// The cases run over whatever family() lists, so a new kind is tested without a change here,
// provided its table has a field "tekst" or gets its own branch in the choice of the second field.
TEST(RecordProviders, KeysAreMatchedWholeInEveryMember)
{
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    for (const RecordProviderKind& kind : RecordProvider::family()) {
        SCOPED_TRACE(kind.className);
        const char* key = kind.keyField;
        // A text field apart from the key is needed to tell the two "K1" rows from each other. The
        // literals are wrapped in QByteArray so that == compares characters; two plain char
        // pointers would be compared by address.
        const QString other = kind.table == QByteArray("imenik") ? QStringLiteral("naziv")
                              : kind.table == QByteArray("pojpos_z") ? QStringLiteral("inosped_pozicija")
                              : kind.table == QByteArray("sch_knj")  ? QStringLiteral("izn_konto1")
                              : kind.table == QByteArray("por_tarifa") ? QStringLiteral("sifra_por")
                                                                     : QStringLiteral("tekst");
        const QByteArray otherName = other.toLatin1();
        // "K10" is stored ahead of "K1" on purpose: a search that matched by prefix would stop at
        // this row when asked for "K1".
        const QString longer = addRow(db, kind.table, {{key, "K10"}, {otherName.constData(), "dulji"}});
        // Two rows share the key "K1" and just the id of the first is kept, so a search that ends
        // on the second one fails.
        const QString first = addRow(db, kind.table, {{key, "K1"}, {otherName.constData(), "prvi"}});
        addRow(db, kind.table, {{key, "K1"}, {otherName.constData(), "drugi"}});

        auto p = RecordProvider::create(QString::fromLatin1(kind.className), db);
        ASSERT_TRUE(p);
        struct Case {
            const char* given;
            QString found;
        };
        // Blanks around a key do not count, but its letters, their case and its whole length do:
        // "K" begins both stored keys and finds nothing, and so does "k1". An empty or blank key
        // is a miss too.
        const QList<Case> cases = {
            {"K1", first}, {"K1     ", first}, {" K1", first}, {"K10", longer}, {"K", QString()}, {"", QString()},
            {"   ", QString()}, {"k1", QString()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.given);
            // One provider goes through all the cases, so the misses that follow "K10" also show
            // that a failed search clears the id and the mark left by the hit before it.
            EXPECT_EQ(p->PostaviAktivniZapis(QString::fromLatin1(c.given)), c.found);
            EXPECT_EQ(p->zapisid, c.found);
            EXPECT_EQ(p->zapisozn, c.found.isEmpty() ? QString() : QString::fromLatin1(c.given).trimmed());
            // The old text catches a call that returns without touching the buffer, since "staro"
            // holds no <data>.
            QString buffer = QStringLiteral("staro");
            EXPECT_EQ(p->UzmiZapis(buffer), c.found.isEmpty() ? 0 : 1);
            EXPECT_TRUE(buffer.contains(QStringLiteral("<data>"))) << "a buffer also without a record";
            EXPECT_EQ(bufferColumn(db, buffer, u"uq_id"), c.found.isEmpty() ? QStringList() : QStringList{c.found});
        }
        // The last case was a miss, so a record has to be made active again before its fields can
        // be checked.
        p->PostaviAktivniZapis(QStringLiteral("K1"));
        QString buffer;
        p->UzmiZapis(buffer);
        EXPECT_EQ(bufferColumn(db, buffer, other), QStringList{QStringLiteral("prvi")}) << "the first stored";
        EXPECT_TRUE(buffer.contains(QStringLiteral("<czapis>")));
        EXPECT_EQ(framework::XmlDataBuffer::fields(buffer)->size(), db.table(QString::fromLatin1(kind.table))->fields.size())
            << "every field travels";

        p->release();
        EXPECT_FALSE(p->session().isOpen(u"zapisi")) << "release closes what it opened";
        EXPECT_FALSE(p->session().isOpen(u"zapisi_zagl"));
    }
    // An unknown class name gives a null pointer, which callers have to test before use.
    EXPECT_FALSE(RecordProvider::create(u"DPNepoznat", db));
}

TEST(RecordProviders, PartnerAsAnObject)
{
    testsupport::TestDatabase tdb;
    addRow(tdb.db(), "imenik", {{"skr_naziv", "SAVA-UVOZ"}, {"osoba_1", "Ivana Horvat"}, {"sjedadr", "Savska 1\r\nZagreb"}});
    DPImenik p(tdb.db());
    // Without an active partner the object is empty, which differs from an object with every field
    // present but blank.
    EXPECT_EQ(p.UzmiObjekt().size(), 0) << "no active partner: no members";
    ASSERT_FALSE(p.PostaviAktivniZapis(QStringLiteral("SAVA-UVOZ                ")).isEmpty());
    const platform::Record r = p.UzmiObjekt();
    EXPECT_EQ(r.size(), tdb.db().table(u"imenik")->fields.size());
    // The field is asked for in capitals although the table names it in small letters: names are
    // matched without regard to case.
    EXPECT_EQ(r.get(u"OSOBA_1").text().trimmed(), QStringLiteral("Ivana Horvat"));
    EXPECT_EQ(r.get(u"sjedadr").text(), QStringLiteral("Savska 1\r\nZagreb")) << "memo fields too";
    // "SAVA" is only the beginning of the stored mark. The miss also drops the partner found
    // before, so the object after it is empty again.
    EXPECT_TRUE(p.PostaviAktivniZapis(QStringLiteral("SAVA")).isEmpty());
    EXPECT_EQ(p.UzmiObjekt().size(), 0);
}

TEST(RecordProviders, ShipmentMergedWithItsHeader)
{
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    // The header and its shipment both have "inosped_pozicija", here with different values. The
    // merged record keeps the header's "INO-HDR" under that name and carries the shipment's
    // "INO-POS" as "pozicija_kupca".
    const QString received = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"pozicija", "P-1"},
                                                    {"inosped_pozicija", "INO-HDR"}, {"prev_tx", "NAZIV=Prijevoz"}});
    // This header has no "inosped_pozicija", so the merged field must stay blank and not be filled
    // from the shipment.
    const QString dispatched = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "IZLAZ"}, {"pozicija", "P-2"}});
    struct Case {
        const char* mark;
        QString uzbpos;
        QString izbpos;
        QString header;   // "" no object
        const char* oper;
    };
    // The header comes from the received link when there is one, otherwise from the dispatched
    // link. "P-9/ 1" shows there is no second try: its received link names no row, and the valid
    // dispatched one is not used instead.
    const QList<Case> cases = {
        {"P-1/ 1", received, QString(), received, "ULAZ"},
        {"P-2/ 1", QString(), dispatched, dispatched, "IZLAZ"},
        {"P-1/ 2", received, dispatched, received, "ULAZ"},          // the received link wins
        {"P-9/ 1", QStringLiteral("NEMA000001"), dispatched, QString(), ""},   // its header is missing
        {"P-0/ 1", QString(), QString(), QString(), ""},
    };
    // Each shipment has "POJ" as its own direction, so reading "ULAZ" or "IZLAZ" later proves that
    // the header's value won.
    for (const Case& c : cases)
        addRow(db, "pojpos_z", {{"id_pojpos", c.mark}, {"uq_iduzbpos", c.uzbpos}, {"uq_idizbpos", c.izbpos},
                                {"item_id", "ZBPOS"}, {"oper_id", "POJ"}, {"id_uvoz", "SAVA-UVOZ"},
                                {"inosped_pozicija", "INO-POS"}, {"fakvripos", "      100,00/EUR/\r"}});
    DPPosiljka p(db);
    EXPECT_EQ(p.UzmiObjekt().size(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        ASSERT_FALSE(p.PostaviAktivniZapis(QString::fromLatin1(c.mark)).isEmpty());
        const platform::Record r = p.UzmiObjekt();
        // The shipment itself was found, yet without a header the object is empty; callers cannot
        // count on the shipment's own fields in that case.
        if (c.header.isEmpty()) {
            EXPECT_EQ(r.size(), 0);
            continue;
        }
        EXPECT_EQ(r.get(u"uq_id").text().trimmed(), c.header) << "the header's key";
        EXPECT_EQ(r.get(u"oper_id").text().trimmed(), QString::fromLatin1(c.oper)) << "the header's direction";
        EXPECT_EQ(r.get(u"inosped_pozicija").text().trimmed(), c.header == received ? "INO-HDR" : "");
        EXPECT_EQ(r.get(u"pozicija_kupca").text().trimmed(), QStringLiteral("INO-POS"));
        EXPECT_EQ(r.get(u"id_pojpos").text().trimmed(), QString::fromLatin1(c.mark)) << "the shipment's own fields";
        // Compared untrimmed, because the leading blanks and the closing carriage return must
        // survive the merge.
        EXPECT_EQ(r.get(u"fakvripos").text(), QStringLiteral("      100,00/EUR/\r"));
        EXPECT_EQ(r.names().first(), QStringLiteral("uq_id"));
        EXPECT_EQ(r.names().last(), QStringLiteral("pozicija_kupca"));
    }
    EXPECT_TRUE(p.PostaviAktivniZapis(QStringLiteral("P-1")).isEmpty()) << "a shorter mark is another shipment";
    p.release();
    EXPECT_FALSE(p.session().isOpen(u"zapisi"));
    EXPECT_FALSE(p.session().isOpen(u"zapisi_zagl"));
}

TEST(SchemeProvider, ItemsOfTheActiveSchemeInStoredOrder)
{
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    // Stored first and beginning with the mark looked for, so a prefix match on "DEMO-UVOZ" would
    // pick this scheme and list its items.
    const QString other = addRow(db, "schobr_z", {{"ozn_scheme", "DEMO-UVOZNI"}});
    const QString scheme = addRow(db, "schobr_z", {{"ozn_scheme", "DEMO-UVOZ"}});
    addRow(db, "schobr_z", {{"ozn_scheme", "DEMO-UVOZ"}});
    const char* services[] = {"PRIJEVOZ", "CARINJENJE", "SKLADISTE"};
    // The items of the two schemes alternate in the table, and the services are not in
    // alphabetical order, so both a missing filter and a sorted result would show.
    for (const char* s : services) {
        // The note holds "]]>", which would end a CDATA section, and a bare carriage return, which
        // an XML parser turns into a line feed unless it is escaped.
        addRow(db, "schobr_s", {{"uq_idschobr", scheme}, {"ozn_stavke", s}, {"tip_stranke", "#UVOZNIK#"},
                                {"obr_type", 1}, {"osn_izn", mdtest::dec("12.5")}, {"napomena", "a ]]> b\r"}});
        addRow(db, "schobr_s", {{"uq_idschobr", other}, {"ozn_stavke", "TUDJA"}});
    }
    schemeobracuna p(db);
    QString buffer = QStringLiteral("staro");
    EXPECT_EQ(p.getallschsta(buffer), 0) << "no active scheme";
    EXPECT_EQ(bufferColumn(db, buffer, u"ozn_stavke"), QStringList());
    // The closing blank is dropped before the search, and the trimmed mark is what scheme_ozn
    // keeps.
    EXPECT_EQ(p.setactivescheme(QStringLiteral("DEMO-UVOZ ")), scheme);
    EXPECT_EQ(p.scheme_ozn, QStringLiteral("DEMO-UVOZ"));
    EXPECT_EQ(p.getallschsta(buffer), 3);
    EXPECT_EQ(bufferColumn(db, buffer, u"ozn_stavke"), (QStringList{"PRIJEVOZ", "CARINJENJE", "SKLADISTE"}));
    {
        platform::DataSession s(db);
        ASSERT_TRUE(framework::XmlDataBuffer::toCursor(s, buffer, QStringLiteral("cstavke")));
        platform::Cursor& c = *s.cursor(u"cstavke");
        EXPECT_EQ(c.value(u"osn_izn").number(), mdtest::dec("12.5")) << "numbers come back as numbers";
        EXPECT_EQ(c.value(u"obr_type").number(), mdtest::dec("1"));
        EXPECT_EQ(c.value(u"napomena").text(), QStringLiteral("a ]]> b\r"));
        // Character values come back padded to the field's width: "#UVOZNIK#" has 9 characters and
        // gets 11 blanks to make 20.
        EXPECT_EQ(c.value(u"tip_stranke").text(), QStringLiteral("#UVOZNIK#").leftJustified(20, u' '));
    }
    EXPECT_TRUE(buffer.contains(QStringLiteral("<cstavke>")));
    EXPECT_EQ(p.setactivescheme(QStringLiteral("DEMO")), QString()) << "a prefix is no mark";
    EXPECT_EQ(p.schemeid, QString());
    EXPECT_EQ(p.getallschsta(buffer), 0);
    EXPECT_EQ(p.setactivescheme(QString()), QString());
}
