// Two workstations on one invoice: the other one is a worker process of this test
// program that saves an item through its own invoice form set, posts the invoice or
// changes a row and commits. A write that meets the other's change fails whole, is
// told and keeps the clerk's edits; an item saved again after it counts once.

#include "tests/invoices/InvoiceFixture.h"

#include "invoices/InvoiceVariant.h"

#include <QProcess>

using namespace invtest;
using platform::Value;

namespace {

// The other workstation's database.
std::unique_ptr<platform::Database> openOther(const QString& config)
{
    // The error text is dropped: a failed open is a null result, which both workers turn into exit
    // code 2.
    platform::EngineError e;
    return platform::Database::open(testsupport::TestDatabase::configFromText(config), testsupport::catalogWith({}), &e);
}

// args: config, invoice, service, base, tax, total: an item saved through the form set.
int saveItem(const QStringList& a)
{
    // Exit codes: 2 when the database does not open, 3 when the form set does not start, 4 when
    // the item is still pending after the save, 0 when it is stored.
    auto db = openOther(a.value(0));
    if (!db)
        return 2;
    auto& ctx = framework::FrameworkContext::instance();
    // The context takes plain pointers to the database and the sink, both local here, so they are
    // taken out again before the return.
    ctx.setDatabase(db.get());
    framework::MessageSink sink;
    ctx.setSink(&sink);
    int rc = 0;
    auto* fs = new invoices::InvoiceFormSet(*invoices::InvoiceVariant::find(QStringLiteral("SPEDFAKT")));
    if (!fs->Init()) {
        rc = 3;
    } else {
        platform::Cursor* h = fs->header();
        // Walks to the invoice with the given uq_id and stops on it; the empty body is intended,
        // as the condition does the search.
        for (h->goTop(); !h->eof() && h->value(u"uq_id").text().trimmed() != a.value(1); h->skip()) {
        }
        // The clerk's path to a new item: edit the invoice, open its items, add one.
        fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        fs->frmData()->exectask(QStringLiteral("STAVKE"));
        fs->itembrowse()->exectask(QStringLiteral("NEW"));
        platform::Cursor* i = fs->items();
        // The amounts go straight into the cursor as given, so the caller knows the exact figures
        // that the header totals must rise by.
        i->setValue(u"sifra", a.value(2));
        i->setValue(u"iznbp", dec(a.value(3).toLatin1().constData()));
        i->setValue(u"iznpor", dec(a.value(4).toLatin1().constData()));
        i->setValue(u"iznos", dec(a.value(5).toLatin1().constData()));
        fs->itemdata()->exectask(QStringLiteral("SAVE"));
        rc = fs->items()->hasPendingChanges() ? 4 : 0;
        fs->release();
    }
    // No event loop runs in the worker, so objects waiting for deferred deletion are destroyed
    // here, while the database and the sink still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ctx.setSink(nullptr);
    ctx.setDatabase(nullptr);
    return rc;
}

// args: config, table, uq_id, field, value (".T." a logical, else a text or a number):
// the row changed and committed.
int changeRow(const QStringList& a)
{
    // Exit codes: 2 when the database does not open, 3 when the table does not, 4 when the commit
    // fails, 5 when no row has the uq_id.
    auto db = openOther(a.value(0));
    if (!db)
        return 2;
    platform::DataSession s(*db);
    const QString table = a.value(1);
    if (!s.use(table, table))
        return 3;
    platform::Cursor& c = *s.cursor(table);
    c.setBufferMode(5);
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(u"uq_id").text().trimmed() == a.value(2)) {
            const QString v = a.value(4);
            // Text unless shown otherwise: ".T." becomes a logical, and a value that parses as a
            // number becomes one if the field is numeric. Digits meant for a text field thus stay
            // text.
            Value value(v);
            if (v == u".T.")
                value = Value(true);
            else if (auto d = platform::Decimal::parse(v); d && c.def().field(a.value(3))->type == platform::FieldType::Numeric)
                value = Value(*d);
            c.setValue(a.value(3), value);
            return c.commit() ? 0 : 4;
        }
    return 5;
}

// Initialised before main runs, so a copy of the program started with --worker already knows both
// names.
const bool registered = [] {
    testsupport::registerWorker(QStringLiteral("invoice-save-item"), saveItem);
    testsupport::registerWorker(QStringLiteral("invoice-change-row"), changeRow);
    return true;
}();

class InvoiceWorkstationsTest : public InvoiceTest {
protected:
    // Waits for the worker to end, so its commit is complete before the test goes on and the order
    // of the two writes is fixed. A failed ASSERT leaves this method, not the test that called it.
    void other(const QString& worker, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The database config is put in front of the arguments, which is why a worker finds it at
        // position 0 and the caller's first argument at 1.
        p.start(testsupport::selfExecutable(), QStringList{QStringLiteral("--worker"), worker, tdb.configText()} + args);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << worker.toStdString();
    }
    // Looks for one part of the message, so its other words may vary.
    bool toldConflict() const
    {
        for (const QString& t : texts())
            if (t.contains(u"na drugoj radnoj stanici"))
                return true;
        return false;
    }
    // A new item of 50,00 + 12,50 typed here and not yet saved.
    void typeItem()
    {
        // The price and quantity give the base, 12,50 x 4 = 50,00; with the tax of 12,50 the item
        // comes to 62,50.
        itemlist()->exectask(QStringLiteral("NEW"));
        type("FAKTURA_S", "sifra", QStringLiteral("CARINJENJE"));
        type("FAKTURA_S", "cijena", QStringLiteral("12,50"));
        type("FAKTURA_S", "kolicina", QStringLiteral("4"));
    }
};

TEST_F(InvoiceWorkstationsTest, BothSaveItemsOfOneInvoiceAndTheSecondCountsOnceAfterItIsTold)
{
    const QString inv = addInvoice(tdb.db(), {{"ozn_dok", "1-2013"}});
    open();
    openItems(inv);
    typeItem();

    // Commits after this workstation has loaded the header and typed its item, so the header it
    // holds is now out of date.
    other(QStringLiteral("invoice-save-item"), {inv, QStringLiteral("PAUSAL"), QStringLiteral("40"),
                                                 QStringLiteral("10"), QStringLiteral("50")});
    EXPECT_EQ(totals(inv), QStringList({"40,00", "10,00", "50,00", "0,00", "50,00"}));

    sink.clear();
    // Item and header totals are written together. The header no longer matches the stored one, so
    // the item is not stored either.
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(toldConflict()) << texts().join(u'|').toStdString();
    EXPECT_EQ(totals(inv), QStringList({"40,00", "10,00", "50,00", "0,00", "50,00"})) << "nothing of this save";
    EXPECT_EQ(stored("faktura_s", "iznos", "id_parent", inv), QStringList({"50,00"}));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1", "frmdata1"}));
    EXPECT_EQ(mode("FAKTURA_S"), 2);
    EXPECT_EQ(current("FAKTURA_S", "iznos"), "62,50") << "the edits stay";
    // The fresh header is what lets the second save succeed: it adds to the stored 50,00 and not
    // to the total first loaded.
    EXPECT_EQ(shownText("FAKTURA_Z", "uk_iznfak"), "50,00") << "the stored header is read again";

    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1"}));
    // The sums are 40 + 50 = 90, 10 + 12,50 = 22,50 and 50 + 62,50 = 112,50. Had the failed save
    // left its amounts in the totals, the base would be 140.
    EXPECT_EQ(totals(inv), QStringList({"90,00", "22,50", "112,50", "0,00", "112,50"}));
    EXPECT_EQ(stored("faktura_s", "iznos", "id_parent", inv).size(), 2);
}

TEST_F(InvoiceWorkstationsTest, AnInvoicePostedElsewhereMeanwhileTakesNoItemSaveOrDelete)
{
    const QString first = addInvoice(tdb.db(), {{"ozn_dok", "1-2013"}});
    const QString second = addInvoice(tdb.db(), {{"ozn_dok", "2-2013"}, {"uk_iznbp", dec("40")}, {"uk_iznpor", dec("10")},
                                                 {"uk_iznfak", dec("50")}, {"uk_iznpla", dec("50")}});
    addItem(tdb.db(), second, "PAUSAL", "40", "10", "50");
    open();
    openItems(first);
    typeItem();
    // Posted after the item was typed, so the form set does not know of it yet and the first save
    // runs into the conflict.
    other(QStringLiteral("invoice-change-row"), {QStringLiteral("faktura_z"), first, QStringLiteral("accounted"),
                                                  QStringLiteral(".T.")});
    sink.clear();
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(toldConflict());
    EXPECT_TRUE(stored("faktura_s", "iznos", "id_parent", first).isEmpty());
    // From here the form set knows, and the next save is refused with the posted message instead
    // of a conflict.
    EXPECT_TRUE(fs->posted()) << "the header read again";
    sink.clear();
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(texts(), QStringList({invoices::InvoiceFormSet::PostedMessage}));
    EXPECT_TRUE(stored("faktura_s", "iznos", "id_parent", first).isEmpty());
    EXPECT_EQ(totals(first), QStringList({"0,00", "0,00", "0,00", "0,00", "0,00"}));
    // The refused item is still being edited; it and the header are reverted before the second
    // invoice is opened.
    item()->exectask(QStringLiteral("REVERT"));

    // a delete
    itemlist()->exectask(QStringLiteral("EXIT"));
    data()->exectask(QStringLiteral("REVERT"));
    openItems(second);
    other(QStringLiteral("invoice-change-row"), {QStringLiteral("faktura_z"), second, QStringLiteral("accounted"),
                                                  QStringLiteral(".T.")});
    // This answer holds for both deletes. The question is asked before the posted check, so the
    // second attempt gives the question first and then the refusal.
    sink.answer = 6;
    sink.clear();
    itemlist()->exectask(QStringLiteral("DELETE"));
    EXPECT_TRUE(toldConflict());
    EXPECT_EQ(stored("faktura_s", "iznos", "id_parent", second), QStringList({"50,00"}));
    EXPECT_EQ(totals(second), QStringList({"40,00", "10,00", "50,00", "0,00", "50,00"}));
    // The failed delete must restore the row in the grid as well as leave it stored.
    EXPECT_EQ(fs->itemgrid()->model()->rowCount(), 1) << "the item is back";
    sink.clear();
    itemlist()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(texts(), QStringList({"Želite obrisati podatak ?", invoices::InvoiceFormSet::PostedMessage}));
    EXPECT_EQ(stored("faktura_s", "iznos", "id_parent", second), QStringList({"50,00"}));
}

TEST_F(InvoiceWorkstationsTest, AHeaderSavedWithItsItemsOverAnItemChangedElsewhereRollsBackWhole)
{
    const QString inv = addInvoice(tdb.db(), {{"ozn_dok", "1-2013"}, {"uk_iznbp", dec("40")}, {"uk_iznpor", dec("10")},
                                              {"uk_iznfak", dec("50")}, {"uk_iznpla", dec("50")}});
    const QString line = addItem(tdb.db(), inv, "PAUSAL", "40", "10", "50");
    open();
    browse()->exectask(QStringLiteral("EDIT"));
    type("FAKTURA_Z", "ozn_dok", QStringLiteral("1-2013/A"));
    // an item row changed in this workstation's buffer, saved with the header
    cursor("FAKTURA_S").goTop();
    // The item is doubled from 40 + 10 = 50 to 80 + 20 = 100, so a save that went through would
    // show in the totals.
    cursor("FAKTURA_S").setValue(u"iznbp", Value(dec("80")));
    cursor("FAKTURA_S").setValue(u"iznpor", Value(dec("20")));
    cursor("FAKTURA_S").setValue(u"iznos", Value(dec("100")));
    // The other side changes tekst, which is not edited here. It still counts as a conflict, so a
    // change to any part of the row matters and not just to the same field.
    other(QStringLiteral("invoice-change-row"), {QStringLiteral("faktura_s"), line, QStringLiteral("tekst"),
                                                  QStringLiteral("tuđa izmjena")});
    sink.clear();
    // One save covers header and items: the conflict on the item also undoes the new invoice
    // number and the totals.
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(toldConflict());
    EXPECT_EQ(stored("faktura_z", "ozn_dok"), QStringList({"1-2013"}));
    EXPECT_EQ(totals(inv), QStringList({"40,00", "10,00", "50,00", "0,00", "50,00"}));
    EXPECT_EQ(stored("faktura_s", "iznos"), QStringList({"50,00"}));
    EXPECT_TRUE(data()->lupdated());
    EXPECT_EQ(shownText("FAKTURA_Z", "ozn_dok"), "1-2013/A") << "the edits stay";
    // The two buffers differ on purpose: the header total returns to the stored 50,00, while the
    // item keeps the typed 100,00 for another try.
    EXPECT_EQ(current("FAKTURA_Z", "uk_iznfak"), "50,00") << "the buffered totals are back";
    EXPECT_EQ(current("FAKTURA_S", "iznos"), "100,00");
}

TEST_F(InvoiceWorkstationsTest, AStatusWrittenOverAChangeElsewhereIsTold)
{
    const QString inv = addInvoice(tdb.db(), {{"ozn_dok", "1-2013"}});
    open();
    // The other workstation changes the number, not the status, and writing the status must still
    // fail.
    other(QStringLiteral("invoice-change-row"), {QStringLiteral("faktura_z"), inv, QStringLiteral("ozn_dok"),
                                                  QStringLiteral("1-2013/B")});
    sink.answer = 6;
    sink.clear();
    clickStatus([&] { browse()->exectask(QStringLiteral("SETSTATUS")); });
    EXPECT_TRUE(toldConflict()) << texts().join(u'|').toStdString();
    EXPECT_EQ(stored("faktura_z", "accounted"), QStringList({".F."}));
    // The other's number survives, so the older copy of the row was not written over it.
    EXPECT_EQ(stored("faktura_z", "ozn_dok"), QStringList({"1-2013/B"}));
}

} // namespace
