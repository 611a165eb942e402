// The transport order through the framework's calls: the clerk of a new order, the
// consignee with its unloading party and forwarder, the currency's codes, a delete
// of one order and the print of the current order alone.

#include "invoices/TransportOrderFormSet.h"
#include "tests/invoices/DocumentFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"

using namespace invtest;
using invoices::TransportOrderFormSet;
using platform::Value;

namespace {

// Calls the form set's tasks directly, without key presses. SetUp puts the clerk's contact data
// and two rows in place before open, because the form set reads them from then on. The tests type
// into the boxes of frmData, read the cursor's current row through now and the database through
// stored; the two agree only after save. NEW, EDIT and DELETE go to frmBrowse, SAVE to frmData.
class TransportOrderTest : public DocumentTest<TransportOrderFormSet> {
protected:
    TransportOrderTest() : DocumentTest("nalprev") {}

    void SetUp() override
    {
        // The blanks around the number are deliberate test data: the new order is expected to hold
        // it trimmed, as 01 555 1234.
        clerk->a.cCurrentUserTel = QStringLiteral(" 01 555 1234 ");
        clerk->a.cCurrentUserEmail = QStringLiteral("ana@sped.hr");
        addRow(tdb.db(), "nalprev_z", {{"item_id", "NALPREV"}, {"ozn_dok", "N-1"}, {"rep_name", "Marko Perić"}});
        // A row of another item_id in the same table. It must stay out of the list, survive the
        // delete and not be printed.
        addRow(tdb.db(), "nalprev_z", {{"item_id", "DRUGO"}, {"ozn_dok", "X-1"}});
        ASSERT_NE(open(), nullptr);
    }
    QString now(const char* field) const { return current("NALPREV_Z", field); }
    void save() { ASSERT_TRUE(form("frmData")->exectask(QStringLiteral("SAVE"))); }
};

TEST_F(TransportOrderTest, ANewOrderTakesTheClerkAnOlderOneKeepsItsOwn)
{
    EXPECT_EQ(now("ozn_dok"), u"N-1") << "the transport orders only";
    form("frmBrowse")->exectask(QStringLiteral("EDIT"));
    // Changes a field that has nothing to do with the clerk, so the save really writes the old
    // order and could overwrite its rep_name.
    type("frmData", "pozicija", QStringLiteral("P-9"));
    save();
    EXPECT_EQ(stored("nalprev_z", "rep_name", "ozn_dok", QStringLiteral("N-1")), QStringList{"Marko Perić"});

    form("frmBrowse")->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(now("item_id"), u"NALPREV");
    EXPECT_EQ(now("rep_name"), u"Ana Horvat");
    EXPECT_EQ(now("rep_tel"), u"01 555 1234");
    EXPECT_EQ(now("rep_email"), u"ana@sped.hr");
    // SetUp gives the clerk a phone and an e-mail address but no fax, and a missing value has to
    // arrive as empty text.
    EXPECT_TRUE(now("rep_fax").isEmpty());
    // Either the box or the whole form may carry the pending change; one of them is enough for the
    // defaults to count as unsaved.
    EXPECT_TRUE(bound("frmData", "rep_name")->lUpdated() || form("frmData")->lupdated());
    type("frmData", "ozn_dok", QStringLiteral("N-2"));
    save();
    EXPECT_EQ(stored("nalprev_z", "rep_gsm", "ozn_dok", QStringLiteral("N-2")), QStringList{""});
    EXPECT_EQ(stored("nalprev_z", "item_id", "ozn_dok", QStringLiteral("N-2")), QStringList{"NALPREV"});
    EXPECT_TRUE(form("frmBrowse")->visible());
}

TEST_F(TransportOrderTest, TheConsigneeUnloadsAtItsAddressAndClearsThroughItsForwarder)
{
    struct Step {
        const char* box;
        const char* value;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        // The expected id_istov, not an input: picking a consignee empties it, and only an
        // unloading party typed afterwards remains.
        const char* istov;
        const char* address;
        const char* otpr;
    };
    // The order of steps decides the result. With MARJAN-LOG typed first and SAVA-UVOZ second,
    // id_istov ends empty and the address is Savska 5; the other way round MARJAN-LOG and its
    // address stay. Emptying the consignee clears both but leaves the forwarder DRAVA-SPED, while
    // a consignee without a forwarder clears an earlier one. Missing address parts are left out,
    // as in "Jadran Trans d.o.o.; Rijeka".
    const QList<Case> cases = {
        {"a consignee", {{"id_primat", "SAVA-UVOZ"}}, "", "Sava Uvoz d.o.o.; Savska 5; 10000; Zagreb", "DRAVA-SPED"},
        {"an unloading party picked before is replaced",
         {{"id_istov", "MARJAN-LOG"}, {"id_primat", "SAVA-UVOZ"}},
         "", "Sava Uvoz d.o.o.; Savska 5; 10000; Zagreb", "DRAVA-SPED"},
        {"an unloading party afterwards", {{"id_primat", "SAVA-UVOZ"}, {"id_istov", "MARJAN-LOG"}}, "MARJAN-LOG",
         "Marjan Logistika d.d.; Put Brodarice 6; 21000; Split", "DRAVA-SPED"},
        {"a consignee without forwarder", {{"id_otpr", "SAVA-UVOZ"}, {"id_primat", "JADRAN-TRANS"}}, "",
         "Jadran Trans d.o.o.; Rijeka", ""},
        {"the consignee emptied", {{"id_primat", "SAVA-UVOZ"}, {"id_istov", "MARJAN-LOG"}, {"id_primat", ""}}, "", "",
         "DRAVA-SPED"},
    };
    form("frmBrowse")->exectask(QStringLiteral("NEW"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one new order, so the boxes are emptied first. The forwarder needs its
        // own turn, because emptying the consignee does not clear it.
        for (const char* f : {"id_primat", "id_istov", "id_otpr"})
            type("frmData", f, QString());
        for (const Step& s : c.steps)
            type("frmData", s.box, QString::fromUtf8(s.value));
        EXPECT_EQ(now("id_istov"), QString::fromLatin1(c.istov));
        EXPECT_EQ(now("adresaistovara"), QString::fromUtf8(c.address));
        EXPECT_EQ(now("id_otpr"), QString::fromLatin1(c.otpr));
        // The text must be there exactly when a forwarder is expected, so an emptied id_otpr may
        // not leave the old party's text behind.
        EXPECT_EQ(now("tx_otpr").contains(u"NAZIV="), *c.otpr != 0) << "the forwarder's NAD text";
    }

    type("frmData", "id_utov", QStringLiteral("ALPEN-HANDEL"));
    EXPECT_EQ(now("adresautovara"), u"Alpen Handel GmbH");
    // Checked before the second party is typed: the first has no contact to offer, the second
    // fills the same field.
    EXPECT_TRUE(now("ref_utov").isEmpty());
    type("frmData", "id_utov", QStringLiteral("MARJAN-LOG"));
    EXPECT_EQ(now("ref_utov"), u"Ana Marić");
    type("frmData", "id_prev", QStringLiteral("JADRAN-TRANS"));
    EXPECT_TRUE(now("tx_prev").contains(u"NAZIV=Jadran Trans d.o.o."));
}

TEST_F(TransportOrderTest, TheCurrencysCodesStayWhenItIsEmptiedAndADeleteTakesOneOrder)
{
    form("frmBrowse")->exectask(QStringLiteral("NEW"));
    type("frmData", "ozn_dok", QStringLiteral("N-2"));
    type("frmData", "cid_val", QStringLiteral("EUR"));
    EXPECT_EQ(now("nid_val"), u"978");
    EXPECT_EQ(now("kid_val"), u"EUR");
    type("frmData", "iznprev", QStringLiteral("450"));
    // Emptying the box must not reach the two code fields, which keep the values set by EUR.
    type("frmData", "cid_val", QString());
    EXPECT_EQ(now("nid_val"), u"978");
    EXPECT_EQ(now("kid_val"), u"EUR");
    EXPECT_EQ(now("iznprev"), u"450,00") << "the price is never converted";
    save();

    fs->movefirst();
    ASSERT_EQ(now("ozn_dok"), u"N-1");
    // Set before DELETE, because the question is put and answered within that call.
    sink.answer = 6;
    form("frmBrowse")->exectask(QStringLiteral("DELETE"));
    EXPECT_TRUE(sink.texts().contains(u"Želite obrisati podatak ?"));
    // The whole column is compared, so this shows both that N-1 is gone and that neither the other
    // order nor the row of the other item_id went with it.
    EXPECT_EQ(stored("nalprev_z", "ozn_dok"), (QStringList{"X-1", "N-2"}));
}

TEST_F(TransportOrderTest, PrintsTheCurrentOrderOnly)
{
    if (!shiptest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    form("frmBrowse")->exectask(QStringLiteral("NEW"));
    type("frmData", "ozn_dok", QStringLiteral("N-2"));
    type("frmData", "id_prev", QStringLiteral("JADRAN-TRANS"));
    save();
    // From the first order one step on leads from N-1 to the new N-2, so the order printed is not
    // simply the first in the list.
    fs->movefirst();
    fs->movenext();
    ASSERT_EQ(now("ozn_dok"), u"N-2");
    EXPECT_TRUE(fs->openprintdata(QStringLiteral("NALPREV")));
    QString error;
    const QString text = shiptest::printedText(*fs->datasession(), QStringLiteral("NALPREV"), &error);
    EXPECT_TRUE(text.contains(u"N-2")) << error.toStdString();
    EXPECT_TRUE(text.contains(u"Jadran Trans d.o.o."));
    EXPECT_TRUE(text.contains(u"Ana Horvat"));
    EXPECT_FALSE(text.contains(u"N-1"));
    EXPECT_FALSE(text.contains(u"X-1"));
    // The heading once means one printed order, even if a further one carried none of the numbers
    // checked above.
    EXPECT_EQ(text.count(u"Nalog za prijevoz"), 1);
}

} // namespace
