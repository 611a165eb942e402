// The print data of the invoice family rendered through the report engine to PDF:
// what the text of each print form shows, the order of the items, an invoice
// without items or never saved, ids the form set does not build, a print form
// that needs an HNB rate the lists lack, and two print forms in one print run.

#include "tests/invoices/InvoiceFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"

#include "framework/controls/xcmdstddisable.h"
#include "framework/core/CallerLink.h"
#include "framework/core/PrintEngine.h"
#include "framework/print/xfrmstdprint.h"
#include "invoices/InvoicePrintData.h"

#include <QScopeGuard>

using namespace invtest;
using invoices::InvoicePrintData;
using platform::Record;
using platform::Value;

namespace {

// Tests take one of two routes to the print data: through the form set `fs` and its own session,
// or straight through InvoicePrintData over the separate session that fs_session() returns.
class InvoicePrintTest : public InvoiceTest {
protected:
    InvoicePrintTest()
    {
        // A constructor cannot use the ASSERT macros, so a missing tool is recorded as a nonfatal
        // failure: the test still runs, but it cannot pass.
        if (!shiptest::havePdfToText())
            ADD_FAILURE() << "pdftotext is needed (poppler-utils)";
    }
    // The text the print form prints over the cursors the form set built for it.
    QString print(const char* id)
    {
        QString error;
        const QString text = shiptest::printedText(*fs->datasession(), QString::fromLatin1(id), &error);
        // An empty text fails the test with the engine's error and is still returned, so the
        // caller's own checks then run on it.
        EXPECT_FALSE(text.isEmpty()) << id << ": " << error.toStdString();
        return text;
    }
    // The lines of the text in which each needle first appears, -1 for none.
    static QList<int> linesOf(const QString& text, const QStringList& needles)
    {
        const QStringList lines = text.split(u'\n');
        QList<int> out;
        for (const QString& n : needles) {
            // The inner loop ends at the first hit, because `at` is then no longer negative. The
            // result has one entry per needle in the order given, so entry i belongs to needle i.
            int at = -1;
            for (int i = 0; i < lines.size() && at < 0; ++i)
                if (lines[i].contains(n))
                    at = i;
            out << at;
        }
        return out;
    }
    // Made on the first call and kept for the rest of the test, so each call gives the same
    // session. Whatever print data one step opens in it stays there until InvoicePrintData::close.
    platform::DataSession* fs_session()
    {
        if (!work)
            work = std::make_unique<platform::DataSession>(tdb.db());
        return work.get();
    }
    // A member of this class is destroyed before the members of InvoiceTest, so the session goes
    // before anything the base fixture holds.
    std::unique_ptr<platform::DataSession> work;
    // The header totals match the three items: 100 + 40 + 40 = 180 base, 25 tax, 180 + 25 = 205 to
    // pay. Returns the key that the items carry in id_parent. The number 12-2013 is the same on
    // each call.
    QString invoiceWithItems(const char* kind = "SPEDFAKT")
    {
        // The rate 7.5 gives the kuna amounts expected of SPECDEVFAKT: 205 x 7.5 = 1.537,50 for
        // the total and 125 x 7.5 = 937,50 for the taxed item. fakvripos is stored with leading
        // blanks and a carriage return around the text the print is searched for.
        const QString inv = addInvoice(tdb.db(), {{"ozn_dok", "12-2013"}, {"datum_dok", QDate(2013, 3, 4)},
                                                  {"id_kupca", "SAVA-UVOZ"}, {"tx_kupca", nadOf("SAVA-UVOZ", "10000", "191")},
                                                  {"cid_val", "EUR"}, {"nid_val", "978"}, {"tecaj", dec("7.5")},
                                                  {"lang_id", "826"}, {"pozicija", "3-0042"},
                                                  {"fakvripos", "     1200,00/EUR/\r"}, {"fispaycode", "T"},
                                                  {"uk_iznbp", dec("180")}, {"uk_iznpor", dec("25")},
                                                  {"uk_iznfak", dec("205")}, {"uk_iznpla", dec("205")}},
                                           kind);
        // The items are stored in the reverse of the order they must print in: taxed, TROSARINA,
        // IZVOZ. A print in stored order would therefore fail the order check.
        addRow(tdb.db(), "faktura_s", {{"id_parent", inv}, {"sifra", "CARINJENJE"}, {"tekst", "Carinsko posredovanje"},
                                       {"por_stopa", dec("25")}, {"iznbp", dec("100")}, {"iznpor", dec("25")},
                                       {"iznos", dec("125")}});
        addRow(tdb.db(), "faktura_s", {{"id_parent", inv}, {"sifra", "TROSARINSKO"}, {"tekst", "Trošarinsko skladište"},
                                       {"id_porosl", "TROSARINA"}, {"osl_stopa", dec("100")}, {"iznbp", dec("40")},
                                       {"iznos", dec("40")}});
        addRow(tdb.db(), "faktura_s", {{"id_parent", inv}, {"sifra", "SKLADISTE"}, {"tekst", "Skladištenje"},
                                       {"id_porosl", "IZVOZ"}, {"osl_stopa", dec("100")}, {"iznbp", dec("40")},
                                       {"iznos", dec("40")}});
        return inv;
    }
};

// Runs itemOrder on records in memory, without a database. The result holds source positions in
// print order: {2, 0, 1} in the first case puts the third record (IZVOZ) first, then the first
// (TROSARINA), and the taxed one last.
TEST(InvoicePrintData, ExemptItemsFirstByTheirExemptionThenAsStored)
{
    // A record here has just the two fields that the cases vary, the exempt share and the
    // exemption code.
    const auto item = [](const char* share, const char* code) {
        Record r;
        r.add(QStringLiteral("osl_stopa"), mdtest::dec(share));
        r.add(QStringLiteral("id_porosl"), Value(QString::fromLatin1(code)));
        return r;
    };
    struct Case {
        const char* name;
        // Three items with equal fields must come out as 0, 1, 2, which needs a stable order, and
        // an empty list must give an empty order.
        QList<Record> items;
        QList<int> order;
    } cases[] = {
        {"100, 0, 100 under two exemptions", {item("100", "TROSARINA"), item("0", ""), item("100", "IZVOZ")}, {2, 0, 1}},
        {"a partial exemption between", {item("0", ""), item("50", "POLA"), item("100", "IZVOZ")}, {2, 1, 0}},
        {"equal items keep their order", {item("0", ""), item("0", ""), item("0", "")}, {0, 1, 2}},
        {"none", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvoicePrintData::itemOrder(c.items), c.order) << c.name;
}

TEST_F(InvoicePrintTest, TheKunaInvoicePrintsItsNumberCustomerItemsInOrderAndTotals)
{
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    // The rows are stored before open(), so the form set finds both invoices when it loads.
    const QString inv = invoiceWithItems();
    // another invoice and an unsaved change do not print
    addInvoice(tdb.db(), {{"ozn_dok", "13-2013"}, {"uk_iznfak", dec("999")}});
    open();
    goTo(inv);
    // This change stays in the buffer and is not saved. The print must still show 205,00, which
    // proves that the print data is read from the stored row and not from the form's cursor.
    cursor("FAKTURA_Z").setValue(u"uk_iznfak", dec("1"));
    // The id comes padded with blanks here and is closed without them below, so both spellings
    // have to name the same print form.
    ASSERT_TRUE(fs->openprintdata(QStringLiteral("SPEDFAKT            ")));
    const QString text = print("SPEDFAKT");
    ASSERT_TRUE(fs->closeprintdata(QStringLiteral("SPEDFAKT")));
    // Closing must take both cursors out of the session, or the next print form could meet the
    // data of this one.
    EXPECT_FALSE(fs->datasession()->isOpen(u"zaglavlje"));
    EXPECT_FALSE(fs->datasession()->isOpen(u"stavke"));
    for (const char* shown : {"Račun br. 12-2013", "04.03.2013", "SAVA-UVOZ d.o.o.", "10000", "1200,00/EUR/",
                              "Transakcijski račun (T)", "205,00", "180,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    // 999,00 is the total of the other invoice, and Odobrenje is the heading of a credit note,
    // which this layout prints for a SPEDODO invoice.
    EXPECT_FALSE(text.contains(u"999,00"));
    EXPECT_FALSE(text.contains(u"Odobrenje"));
    // The needles are given in the expected print order. Since a missing one counts as -1, testing
    // the first for >= 0 and then for strictly rising lines also proves that all three were found.
    const QList<int> at = linesOf(text, {"Skladištenje", "Trošarinsko skladište", "Carinsko posredovanje"});
    EXPECT_TRUE(at[0] >= 0 && at[0] < at[1] && at[1] < at[2]) << "IZVOZ, TROSARINA, then the taxed item\n"
                                                              << text.toStdString();
}

TEST_F(InvoicePrintTest, NoItemsNeverSavedAndOtherIdsPrintWhatTheyHave)
{
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    const QString empty = addInvoice(tdb.db(), {{"ozn_dok", "14-2013"}, {"uk_iznfak", dec("0")}});
    open();
    goTo(empty);
    // An invoice without items is no reason to refuse: the header cursor has its one record, the
    // item cursor is open with none, and the form prints from that.
    ASSERT_TRUE(fs->openprintdata(QStringLiteral("SPEDFAKT")));
    EXPECT_EQ(cursor("zaglavlje").count(), 1);
    EXPECT_EQ(cursor("stavke").count(), 0);
    const QString text = print("SPEDFAKT");
    EXPECT_TRUE(text.contains(u"Račun br. 14-2013")) << text.toStdString();
    fs->closeprintdata(QStringLiteral("SPEDFAKT"));

    // The new record has no stored row to read. The form set still reports success and opens both
    // cursors, so code that follows can rely on them being there.
    browse()->exectask(QStringLiteral("NEW"));
    ASSERT_TRUE(fs->openprintdata(QStringLiteral("SPEDFAKT"))) << "never saved: both cursors, empty";
    EXPECT_EQ(cursor("zaglavlje").count(), 0);
    EXPECT_EQ(cursor("stavke").count(), 0);
    fs->closeprintdata(QStringLiteral("SPEDFAKT"));
    // Drops the unsaved record so that the last part starts from a form set with nothing pending.
    data()->exectask(QStringLiteral("REVERT"));

    // For an id it does not build, the form set answers true and opens nothing, and closing that
    // id succeeds as well. A false here would count as a failure to build.
    for (const char* other : {"DEFAULT", "SDEVFAKT"}) {
        EXPECT_TRUE(fs->openprintdata(QString::fromLatin1(other))) << other;
        EXPECT_FALSE(fs->datasession()->isOpen(u"zaglavlje")) << other << " builds nothing here";
        EXPECT_TRUE(fs->closeprintdata(QString::fromLatin1(other)));
    }
}

// Works on InvoicePrintData directly, so one stored invoice can go through several print forms,
// then through another language and another kind, without a form set for each.
TEST_F(InvoicePrintTest, TheForeignPrintFormsShowTheRatesAndTheLanguageOfTheInvoice)
{
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    const QString inv = invoiceWithItems("SDEVFAKT");
    platform::DataSession& s = *fs_session();
    struct Case {
        const char* id;
        // The SDEVFAKT case expects two rates: the invoice's own tecaj and the HNB middle rate.
        // Both are 7,500000 here, so the labels are what tells them apart.
        QStringList shown;
    } cases[] = {
        {"SDEVFAKT", {"Invoice No. 12-2013", "Customer", "HAWB / MAWB:", "Exchange rate EUR: 7,500000", "HNB middle rate: 7,500000",
                      "Amount due EUR:", "205,00"}},
        {"SDEVFAKTAVIO", {"Invoice No. 12-2013", "HAWB / MAWB:"}},
        {"SDEVFAKTBROD", {"Invoice No. 12-2013"}},
        {"SPECDEVFAKT", {"računa br. 12-2013 u kunama", "EUR 7,500000", "1.537,50", "937,50"}},
    };
    for (const Case& c : cases) {
        QString why;
        // Asserted, since without the cursors there is nothing to print; the reason goes into the
        // failure message.
        ASSERT_TRUE(InvoicePrintData::open(s, QString::fromLatin1(c.id), inv, &why)) << c.id << why.toStdString();
        QString error;
        const QString text = shiptest::printedText(s, QString::fromLatin1(c.id), &error);
        for (const QString& shown : c.shown)
            EXPECT_TRUE(text.contains(shown)) << c.id << ": " << shown.toStdString() << "\n" << text.toStdString();
        // Each case opens cursors of the same names in the same session, so they are closed before
        // the next one.
        InvoicePrintData::close(s);
    }

    // in Croatian
    setField(tdb.db(), "faktura_z", "uq_id", inv.toLatin1().constData(), "lang_id", Value(QStringLiteral("191")));
    // The reason is optional: a null pointer may be passed for it.
    ASSERT_TRUE(InvoicePrintData::open(s, QStringLiteral("SDEVFAKT"), inv, nullptr));
    QString error;
    const QString text = shiptest::printedText(s, QStringLiteral("SDEVFAKT"), &error);
    for (const char* shown : {"Račun br. 12-2013", "Kupac", "Srednji tečaj HNB: 7,500000", "Za platiti EUR:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    InvoicePrintData::close(s);

    // the credit note on the kuna layout
    setField(tdb.db(), "faktura_z", "uq_id", inv.toLatin1().constData(), "item_id", Value(QStringLiteral("SPEDODO")));
    setField(tdb.db(), "faktura_z", "uq_id", inv.toLatin1().constData(), "vez_ozn_dok", Value(QStringLiteral("11-2013")));
    ASSERT_TRUE(InvoicePrintData::open(s, QStringLiteral("SPEDODO"), inv, nullptr));
    const QString note = shiptest::printedText(s, QStringLiteral("SPEDODO"), &error);
    for (const char* shown : {"Odobrenje br. 12-2013", "Odobrenje uz račun 11-2013", "Carinsko posredovanje", "205,00"})
        EXPECT_TRUE(note.contains(QString::fromUtf8(shown))) << shown << "\n" << note.toStdString();
    InvoicePrintData::close(s);
}

TEST_F(InvoicePrintTest, WithoutAnHnbRateAPrintFormThatShowsItIsSkippedAndTold)
{
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    // The invoice has a rate of its own, 5.8, but that does not stand in for the missing HNB rate
    // of USD.
    const QString usd = addInvoice(tdb.db(), {{"ozn_dok", "15-2013"}, {"datum_dok", QDate(2013, 3, 4)}, {"cid_val", "USD"},
                                              {"nid_val", "840"}, {"tecaj", dec("5.8")}}, "SDEVFAKT");
    // EUR has a rate on 04.03.2013, as the test above shows, but none for 01.02.2013. The lookup
    // thus depends on the invoice date as well as on the currency.
    const QString early = addInvoice(tdb.db(), {{"ozn_dok", "16-2013"}, {"datum_dok", QDate(2013, 2, 1)},
                                                {"cid_val", "EUR"}, {"nid_val", "978"}}, "SDEVFAKT");
    platform::DataSession& s = *fs_session();
    struct Case {
        QString invoice;
        const char* why;
    } cases[] = {
        {usd, "Ispis SDEVFAKT preskočen: nema tečaja za USD na tečajnoj listi banke HNB na dan 04.03.2013"},
        {early, "Ispis SDEVFAKT preskočen: nema tečaja za EUR na tečajnoj listi banke HNB na dan 01.02.2013"},
    };
    for (const Case& c : cases) {
        QString why;
        // A refused open must name the form, the currency and the date in `why`, and must leave no
        // header cursor behind.
        EXPECT_FALSE(InvoicePrintData::open(s, QStringLiteral("SDEVFAKT"), c.invoice, &why));
        EXPECT_TEXT(why, QString::fromUtf8(c.why));
        EXPECT_FALSE(s.isOpen(u"zaglavlje"));
        // the kuna breakdown prints no HNB rate and goes on
        ASSERT_TRUE(InvoicePrintData::open(s, QStringLiteral("SPECDEVFAKT"), c.invoice, &why));
        // Where the form does not show the HNB rate, a missing one does not stop the print: the
        // field is still in the header and holds 1.
        EXPECT_EQ(s.cursor(u"zaglavlje")->value(u"hnbtecaj").number(), platform::Decimal(1));
        InvoicePrintData::close(s);
    }
}

} // namespace

namespace {

TEST_F(InvoicePrintTest, TheWaybillInvoicesPrintTheirHouseAndMasterBillsWithoutTheHnbRate)
{
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    struct Case {
        // `kind` is what the invoice is stored as and `id` the form it is printed with. They
        // differ in the last case, where a WWBDEVFAKT invoice is printed as its kuna breakdown.
        const char* kind;
        const char* id;
        QStringList shown;
    } cases[] = {
        {"AWBFAKT", "AWBFAKT", {"Račun br. 12-2013", "HAWB / MAWB:", "HAWB-77 / 235 12345675", "205,00"}},
        {"AWBDEVFAKT", "AWBDEVFAKT", {"Invoice No. 12-2013", "HAWB / MAWB:", "HAWB-77 / 235 12345675", "205,00"}},
        {"WWBDEVFAKT", "WWBDEVFAKT", {"Invoice No. 12-2013", "HBL / MBL:", "HAWB-77 / 235 12345675", "205,00"}},
        {"WWBDEVFAKT", "SPECDEVFAKT", {"računa br. 12-2013 u kunama", "EUR 7,500000", "1.537,50"}},
    };
    platform::DataSession& s = *fs_session();
    for (const Case& c : cases) {
        const QString inv = invoiceWithItems(c.kind);
        // The house bill is one field and the master bill is joined from two: HAWB-77, then 235
        // and 12345675 with a blank between, print as "HAWB-77 / 235 12345675".
        for (const auto& [field, value] : {std::pair{"inosped_pozicija", "HAWB-77"}, {"vozilo_regbr", "235"},
                                           {"vozilo_regbr_prik", "12345675"}})
            setField(tdb.db(), "faktura_z", "uq_id", inv.toLatin1().constData(), field, Value(QString::fromLatin1(value)));
        QString why;
        // The last argument, false, leaves the HNB rate out: the header then has no hnbtecaj field
        // at all, unlike the value 1 it holds when the rate is merely missing.
        ASSERT_TRUE(InvoicePrintData::open(s, QString::fromLatin1(c.id), inv, &why, false)) << c.id << why.toStdString();
        // A negative index means that the cursor has no such field.
        EXPECT_LT(s.cursor(u"zaglavlje")->def().fieldIndex(u"hnbtecaj"), 0) << c.id;
        QString error;
        const QString text = shiptest::printedText(s, QString::fromLatin1(c.id), &error);
        for (const QString& shown : c.shown)
            EXPECT_TRUE(text.contains(shown)) << c.id << ": " << shown.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(u"HNB")) << c.id;
        InvoicePrintData::close(s);
        // Every case stores its invoice as 12-2013, so the used one is renamed and the number
        // stays with the invoice of the current case.
        setField(tdb.db(), "faktura_z", "uq_id", inv.toLatin1().constData(), "ozn_dok", Value(QStringLiteral("x")));
    }
}

} // namespace

namespace {

// Stands in for the report engine: notes the print form and the print data it was
// opened over, and marks the header printed.
class DataEngine : public QObject, public framework::PrintEngine {
public:
    // Logs one entry per engine, such as "WWBDEVFAKT: 12-2013 1/3": form id, invoice number,
    // header records and items. If either cursor is closed, the entry ends at the colon. The
    // request must hold a Caller_ID row, through which the engine links itself to the print
    // manager.
    DataEngine(framework::CtrlArray& p, platform::DataSession& s, QStringList* log) : s_(s)
    {
        const framework::CtrlRow* id = p.find(u"cID_Obr");
        QString seen = (id ? framework::PropertyBag::toText(id->value).trimmed() : QString()) + u':';
        if (s.isOpen(u"zaglavlje") && s.isOpen(u"stavke"))
            seen += QStringLiteral(" %1 %2/%3")
                        .arg(s.cursor(u"zaglavlje")->value(u"ozn_dok").text().trimmed())
                        .arg(s.cursor(u"zaglavlje")->count())
                        .arg(s.cursor(u"stavke")->count());
        *log << seen;
        framework::CallerLink::registerin(p.find(u"Caller_ID")->object.data(), QStringLiteral("LINKED"), this);
    }
    // Overwrites the invoice number in the header cursor. If the second form reused these cursors,
    // its entry would read "SPECDEVFAKT: ispisano 1/3" and the comparison of the log would fail.
    bool printdocument(QString*) override
    {
        // a print form after this one must build its own data
        if (platform::Cursor* h = s_.cursor(u"zaglavlje"))
            h->setValue(u"ozn_dok", Value(QStringLiteral("ispisano")));
        return true;
    }

private:
    // Borrowed, not owned: it must outlive the engine, as printdocument still uses it.
    platform::DataSession& s_;
};

TEST_F(InvoicePrintTest, TwoPrintFormsOfOneRunEachBuildAndCloseTheirOwnData)
{
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    QStringList log;
    // Installed in the one shared context, so printform gets this manager. It is a real
    // xfrmstdprint with two replacements: the engine it creates and the name of the default
    // printer.
    framework::FrameworkContext::instance().setPrintManagerFactory(
        [&](framework::CtrlArray& request, platform::DataSession& s) -> QObject* {
            auto* pm = framework::xfrmstdprint::open(
                request, s,
                [&](framework::CtrlArray& p, platform::DataSession& es) -> QObject* { return new DataEngine(p, es, &log); },
                QStringLiteral("WS1"));
            if (pm)
                pm->defaultprinter = [] { return QStringLiteral("Zadani"); };
            return pm;
        });
    // Declared after `log`, which the factory holds by reference, so it runs before `log` is
    // destroyed. It also runs when an ASSERT leaves the test early.
    const auto reset = qScopeGuard([] { framework::FrameworkContext::instance().setPrintManagerFactory({}); });
    struct Case {
        const char* form;
        const char* kind;
        QStringList printed;
    } cases[] = {
        {"wwbdevfakt", "WWBDEVFAKT", {"WWBDEVFAKT: 12-2013 1/3", "SPECDEVFAKT: 12-2013 1/3"}},
        {"awbdevfakt", "AWBDEVFAKT", {"AWBDEVFAKT: 12-2013 1/3", "SPECDEVFAKT: 12-2013 1/3"}},
    };
    for (const Case& c : cases) {
        const QString inv = invoiceWithItems(c.kind);
        // The form sets differ per case, so each is opened by name from the registry into the
        // fixture's `fs`, which goTo() and browse() are then used with.
        fs = qobject_cast<invoices::InvoiceFormSet*>(
            framework::FormSetRegistry::instance().open(QString::fromLatin1(c.form)));
        ASSERT_NE(fs, nullptr) << c.form;
        goTo(inv);
        // The entries of the previous case must go, since the whole log is compared below.
        log.clear();
        ASSERT_TRUE(fs->printform(browse()->cobrasci)) << c.form;
        // printform leaves the manager in oprintobject, and the click on its print button then
        // starts the run.
        auto* pm = qobject_cast<framework::xfrmstdprint*>(fs->oprintobject.data());
        ASSERT_NE(pm, nullptr) << c.form;
        pm->printbutton()->click();
        // Comparing the whole list checks that two forms ran, in this order, each with one header
        // and three items under the original number.
        EXPECT_EQ(log, c.printed) << c.form;
        EXPECT_TRUE(pm->failures().isEmpty()) << pm->failures().join(u'\n').toStdString();
        EXPECT_FALSE(fs->datasession()->isOpen(u"zaglavlje")) << c.form;
        EXPECT_FALSE(fs->datasession()->isOpen(u"stavke")) << c.form;
        // The manager is released before the form set, and `fs` is cleared so that the fixture
        // does not keep a released one.
        pm->release();
        fs->release();
        fs = nullptr;
        setField(tdb.db(), "faktura_z", "uq_id", inv.toLatin1().constData(), "ozn_dok", Value(QStringLiteral("x")));
    }
}

} // namespace
