// The VOLB items applied under their consolidated header in one transaction: all
// or nothing, numbered, with the parties' NAD texts and the header's totals.

#include "shipments/ShipmentCodes.h"
#include "shipments/volb_import/VolbApplication.h"

#include "tests/shipments/ShipmentDataFixture.h"
#include "tests/support/TestDatabase.h"

using namespace shipments;
using platform::Cursor;
using platform::DataSession;
using shiptest::addRow;
using shiptest::dec;

namespace {

// The description is made from the key, so a stored row can be traced back to its item: key "1"
// gives "Roba 1".
VolbItem item(const char* key, const char* importer, const char* sender, const char* gross, int packages)
{
    VolbItem i;
    i.key = QString::fromLatin1(key);
    i.uvoznik_id = QString::fromLatin1(importer);
    i.posiljalac_id = QString::fromLatin1(sender);
    i.opisrobe = QStringLiteral("Roba ") + i.key;
    i.brutto = dec(gross);
    i.brojkoleta = packages;
    return i;
}

// Sets up two headers, of which ZB-9 already has one shipment, and a session with both tables open
// and standing on ZB-9. The tests apply items through this session and read the outcome through
// separate ones, so what they compare is what was stored and not what is buffered.
class VolbApplicationTest : public ::testing::Test {
protected:
    VolbApplicationTest() : s(tdb.db())
    {
        platform::Database& db = tdb.db();
        // The importer's entry names DRAVA-SPED as its forwarder, which is where the forwarder of
        // an added shipment comes from. DRAVA-SPED's own entry names none, so a shipment imported
        // by it gets a blank forwarder.
        addRow(db, "imenik", {{"skr_naziv", "SAVA-UVOZ"}, {"naziv", "Sava Uvoz d.o.o."}, {"id_otpr", "DRAVA-SPED"}});
        addRow(db, "imenik", {{"skr_naziv", "DRAVA-SPED"}, {"naziv", "Drava Špedicija d.o.o."}});
        addRow(db, "imenik", {{"skr_naziv", "ALPEN-HANDEL"}, {"naziv", "Alpen Handel GmbH"}, {"sif_drzave", "040"}});
        // The totals start at one shipment, 10 kg and one package, in step with the single
        // shipment row added below. The expected sums build on this.
        headerId = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"pozicija", "ZB-9"},
                                          {"pristiglo_posiljki", 1}, {"pristiglo_brutto", dec("10")},
                                          {"pristiglo_koleta", 1}, {"sklbrutto", dec("10")}, {"sklbrkol", 1}});
        otherId = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"pozicija", "ZB-10"}});
        addRow(db, "pojpos_z", {{"uq_iduzbpos", headerId}, {"id_pojpos", "ZB-9/ 1"}, {"brutto", dec("10")},
                                {"brkoleta", 1}, {"sklbrutto", dec("10")}, {"sklbrkol", 1}});
        for (const char* t : {"zbpos_z", "pojpos_z"}) {
            EXPECT_TRUE(s.use(QString::fromLatin1(t), QString::fromLatin1(t)));
            s.cursor(QString::fromLatin1(t))->setBufferMode(5);
        }
        standOn(headerId);
        // The third decimal is there on purpose: 100.125 has to be stored as 100.13, and the
        // header's total has to use the rounded weight.
        goods = item("1", "SAVA-UVOZ", "ALPEN-HANDEL", "100.125", 2);
        goods.goodsvalue = dec("500");
        goods.goodsvaluecurr = QStringLiteral("EUR");
    }
    // Moves the header cursor to the given id and then narrows the shipments to that header. The
    // order matters, because the filter's key is read from the header row just reached. An id that
    // is not found leaves the header cursor at the end.
    void standOn(const QString& id)
    {
        Cursor& zb = *s.cursor(u"zbpos_z");
        for (zb.goTop(); !zb.eof() && zb.value(u"uq_id").text().trimmed() != id; zb.skip()) {
        }
        Cursor& poj = *s.cursor(u"pojpos_z");
        const int f = poj.def().fieldIndex(u"uq_iduzbpos");
        const QString key = zb.value(u"uq_id").text();
        // The field index and key are captured by value, since the filter is used after this
        // method has returned.
        poj.setFilter({[f, key](const platform::RowView& r) { return r.value(f).text() == key; }, nullptr});
        poj.goTop();
    }
    // readOn is the id of the header the file was read for; left empty it means ZB-9. A test
    // passes it explicitly when the cursor has moved to another header in the meantime.
    VolbApplication::Result apply(const QList<VolbItem>& items, const QString& readOn = QString())
    {
        return VolbApplication::apply(*s.cursor(u"zbpos_z"), *s.cursor(u"pojpos_z"),
                                      readOn.isEmpty() ? headerId : readOn, items,
                                      *ShipmentCodes::formSet(u"frmsetzbpos_z"));
    }
    // As another workstation reads them.
    QStringList stored(const char* table, const QStringList& fields)
    {
        // A new session for each call sees stored rows and none of the buffered changes in s.
        // Numbers are normalized and texts trimmed, so the comparisons do not depend on trailing
        // zeros or padding.
        DataSession o(tdb.db());
        o.use(QString::fromLatin1(table), QStringLiteral("t"));
        QStringList out;
        Cursor& c = *o.cursor(u"t");
        for (c.goTop(); !c.eof(); c.skip()) {
            QStringList v;
            for (const QString& f : fields) {
                const platform::Value x = c.value(f);
                v << (x.isNumber() ? x.number().normalized().toString() : x.text().trimmed());
            }
            out << v.join(u'|');
        }
        return out;
    }
    QStringList headers() { return stored("zbpos_z", {"pozicija", "pristiglo_posiljki", "pristiglo_brutto", "pristiglo_koleta", "sklbrutto", "sklbrkol"}); }

    // The session is built from this database, so tdb has to stay declared before s: members are
    // constructed in this order and destroyed in reverse.
    testsupport::TestDatabase tdb;
    DataSession s;
    QString headerId, otherId;
    VolbItem goods;
};

} // namespace

TEST_F(VolbApplicationTest, ItemsNumberedWithPartiesAndTheHeadersTotals)
{
    // The second item has no importer and the third no sender, so the blanks expected below show
    // that a missing party leaves its fields empty.
    const auto r = apply({goods, item("2", "", "ALPEN-HANDEL", "5", 1), item("3", "DRAVA-SPED", "", "0.5", 3)});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.added, 3);
    // The importer fills both id_uvoz and id_koris, and the gross weight and packages are stored
    // twice, in the sklbrutto and sklbrkol fields as well. Numbering goes on from the existing
    // "ZB-9/ 1", whose row stays as it was.
    EXPECT_EQ(stored("pojpos_z", {"id_pojpos", "item_id", "oper_id", "logstatcode", "id_uvoz", "id_koris", "id_otpr",
                                  "id_posilj", "brutto", "sklbrutto", "brkoleta", "sklbrkol", "opirobe"})
                  .join(u'\n')
                  .toStdString(),
              QStringList({"ZB-9/ 1||||||||10|10|1|1|",
                           "ZB-9/ 2|ZBPOS|ULAZ|010|SAVA-UVOZ|SAVA-UVOZ|DRAVA-SPED|ALPEN-HANDEL|100.13|100.13|2|2|Roba 1",
                           "ZB-9/ 3|ZBPOS|ULAZ|010||||ALPEN-HANDEL|5|5|1|1|Roba 2",
                           "ZB-9/ 4|ZBPOS|ULAZ|010|DRAVA-SPED|DRAVA-SPED|||0.5|0.5|3|3|Roba 3"})
                  .join(u'\n')
                  .toStdString());
    // Gross is 10 + 100.13 + 5 + 0.5 = 115.63 and packages are 1 + 2 + 1 + 3 = 7. ZB-10 must stay
    // at zero.
    EXPECT_EQ(headers().join(u' ').toStdString(), "ZB-9|4|115.63|7|115.63|7 ZB-10|0|0|0|0|0");
    const QStringList texts = stored("pojpos_z", {"tx_uvoz", "tx_koris", "tx_otpr", "tx_posilj", "fakvripos", "uq_iduzbpos"});
    // Index 1 is the first added shipment. The joined row begins with tx_uvoz and ends with
    // uq_iduzbpos, which is what startsWith here and endsWith below depend on.
    EXPECT_TRUE(texts[1].startsWith(u"SKR_NAZIV=SAVA-UVOZ")) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(u"NAZIV=Drava Špedicija d.o.o.")) << "the forwarder's NAD text";
    EXPECT_TRUE(texts[1].contains(u"SIF_DRZAVE=040")) << "the sender's NAD text";
    EXPECT_TRUE(texts[1].contains(u"500,00/EUR/")) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith(headerId));
    EXPECT_FALSE(s.cursor(u"pojpos_z")->hasPendingChanges());
    EXPECT_FALSE(s.cursor(u"zbpos_z")->hasPendingChanges());
}

TEST_F(VolbApplicationTest, AFailingItemOrAStaleHeaderKeepsNothing)
{
    const QStringList items0 = stored("pojpos_z", {"id_pojpos"});
    const QStringList headers0 = headers();
    // the third item's packages do not fit
    auto r = apply({goods, item("2", "", "", "5", 1), item("X7", "", "", "1", 123456)});
    ASSERT_FALSE(r.ok());
    // The message gives both the item's place in the list, 3, and its key in the file, X7. The two
    // items before it are acceptable, so the unchanged tables below prove that they were taken
    // back.
    EXPECT_TRUE(r.error.startsWith(u"Pošiljka 3 (stavka \"X7\" u datoteci)")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(u"Nijedna pošiljka"));
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(stored("pojpos_z", {"id_pojpos"}), items0);
    EXPECT_EQ(headers(), headers0);
    EXPECT_FALSE(s.cursor(u"pojpos_z")->hasPendingChanges()) << "the buffers as they were";
    EXPECT_FALSE(s.cursor(u"zbpos_z")->hasPendingChanges());
    EXPECT_EQ(s.cursor(u"zbpos_z")->value(u"pozicija").text().trimmed(), "ZB-9");

    // the header changed on another workstation: refused whole
    {
        auto other = tdb.openAnother();
        DataSession o(*other);
        o.use(QStringLiteral("zbpos_z"), QStringLiteral("zbpos_z"));
        Cursor& c = *o.cursor(u"zbpos_z");
        c.setBufferMode(5);
        // The first header is ZB-9, the same row that s still holds as it was before this change.
        // The commit makes the copy in s stale.
        c.goTop();
        c.setValue(u"vozilo_regbr", QStringLiteral("ZG-1"));
        ASSERT_TRUE(c.commit());
    }
    r = apply({goods});
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(u"drugoj radnoj stanici")) << r.error.toStdString();
    EXPECT_EQ(stored("pojpos_z", {"id_pojpos"}), items0);
    EXPECT_FALSE(s.cursor(u"pojpos_z")->hasPendingChanges());

    // read on another header: said, nothing applied
    s.cursor(u"zbpos_z")->refresh();
    // The refresh above takes in the other session's change, so the refusal below comes from the
    // differing header ids and not from a stale row.
    standOn(otherId);
    r = apply({goods}, headerId);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(u"drugu zbirnu pošiljku")) << r.error.toStdString();
    EXPECT_EQ(stored("pojpos_z", {"id_pojpos"}), items0);
}
