// The shipment and the credited invoice picked the clerk's way: F5 on the mark or the
// number, Enter on the demo row, Ctrl+W, the items of the take-over under "Stavke",
// F2 and the preview; on the kuna and foreign invoices and the credit note, with
// pictures of the foreign invoice's pages, the credit note's header and the kuna
// invoice's print preview.

#include "app/demo/DemoData.h"
#include "framework/controls/xpgfstd.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "tests/invoices/InvoiceFixture.h"
#include "tests/support/ClerkSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTabBar>

using testsupport::ClerkSession;

namespace {

// Plays the take-over as key presses and mouse clicks against a database the constructor fills
// with lookups, pickers and demo rows, so every ClerkSession starts on finished data. Each test
// runs its steps inside clerk.run: it opens a list by caption, starts a new header with Ctrl+N,
// lets pick choose the source row and saves with Ctrl+W. It then reads the result back from boxes,
// grid cells and stored columns. The form pointers kept in list and header tell which window is in
// front, and printPreview has to be called with the list in front.
class TakeOverClerkTest : public ::testing::Test {
protected:
    TakeOverClerkTest()
    {
        invtest::preparePickers(tdb.db());
        mdtest::registerPicker(R"({"form": "testposiljke", "table": "pojpos_z", "caption": "Pošiljke",
                                   "boxes": [{"field": "id_pojpos"}, {"field": "id_uvoz"}]})");
        // The lookup row ties the shipment box to the picker form registered just above, by the
        // form's name; the two strings have to stay equal.
        invtest::ensureLookup(tdb.db(), "POJPOS_ID", "testposiljke");
        invtest::ensureLookup(tdb.db(), "LANGUAGE", "testjezici");
        mdtest::registerPicker(R"({"form": "testjezici", "table": "language", "caption": "Jezici",
                                   "boxes": [{"field": "lang_id"}, {"field": "naziv"}]})");
        // The tests name demo rows by their marks, such as ALPE-23-0001, OTP-23-0001 and
        // DEMO-1/2023, so a failed apply would make every pick fail; err carries the cause into
        // the message.
        QString err;
        EXPECT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
        // The folder hangs on the program's own directory and not on the working directory: a
        // binary in build/bin writes to build/screenshots. absolutePath also folds the ".." away,
        // which keeps the printed paths short.
        folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
        // mkpath also succeeds when the folder exists. Its result is not looked at here, as a
        // missing folder shows up as a failed image.save.
        QDir().mkpath(folder);
    }
    void save(const QImage& image, const char* name)
    {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        EXPECT_TRUE(image.save(file, "PNG")) << name;
        // Reading the file back shows that it decodes as a picture, which the result of the write
        // alone does not tell.
        EXPECT_FALSE(QImage(file).isNull());
        std::printf("screenshot: %s\n", qPrintable(file));
    }
    // F5 on the box, the row whose column holds the value chosen with Enter; the picker
    // lists no row whose column begins with `absent`.
    void pick(ClerkSession& clerk, QStringView label, QStringView column, QStringView value, QStringView absent = {})
    {
        // The form in front is remembered before F5, so that both the opening of the picker and
        // the return from it can be told by comparing pointers.
        framework::xfrmstd* form = clerk.form();
        clerk.clickBox(label);
        clerk.key(Qt::Key_F5);
        // A failed ASSERT leaves only pick, not the calling test, which goes on with its next
        // step.
        ASSERT_NE(clerk.form(), form) << "the picker";
        int row = -1;
        // The loop runs over all rows even after a match, because the check for `absent` has to
        // see each of them. With duplicates the first match stays chosen, since row is set only
        // while it is negative.
        for (int r = 0; r < clerk.rows(); ++r) {
            if (row < 0 && clerk.cell(r, column) == value)
                row = r;
            if (!absent.isEmpty())
                EXPECT_FALSE(clerk.cell(r, column).startsWith(absent)) << clerk.cell(r, column).toStdString();
        }
        // Row is still -1 when nothing matched. The captions go into the message so that a renamed
        // column can be told from a missing row.
        ASSERT_GE(row, 0) << value.toString().toStdString() << " in " << clerk.captions().join(u'|').toStdString();
        clerk.clickRow(row);
        clerk.key(Qt::Key_Return);
        // Enter must both take the row and close the picker, leaving the same header in front as
        // before F5.
        EXPECT_EQ(clerk.form(), form);
    }
    // F2 on the list, the previews of its print forms in their order.
    QList<ClerkSession::Preview> printPreview(ClerkSession& clerk, int forms = 1)
    {
        // F2 acts on the current row of the list, so the invoice to be printed must be the one the
        // list stands on.
        clerk.key(Qt::Key_F2);
        EXPECT_EQ(clerk.form()->objectName(), u"printman");
        clerk.clickButton(u"Pregled prije ispisa");
        // The preview choice is clicked before the print button. That second click is passed in as
        // a callable together with the number of print forms expected, one preview for each.
        const QList<ClerkSession::Preview> p = clerk.previews([&] { clerk.clickButton(u"Ispis"); }, forms);
        clerk.key(Qt::Key_Escape);
        return p;
    }

    // GoogleTest builds a new fixture for each test, so an invoice saved in one test is not there
    // in the next.
    testsupport::TestDatabase tdb;
    QString folder;
};

TEST_F(TakeOverClerkTest, ScreenshotsOfAKunaInvoiceFromTheDemoShipmentItsItemsAndItsPreview)
{
    ClerkSession clerk(tdb);
    // The ASSERT macros return from the enclosing function, here the lambda, so a fatal failure
    // ends the clerk's steps but still comes back through run.
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Kunska faktura");
        ASSERT_NE(list, nullptr);
        // Counted before Ctrl+N, since the demo data may already hold invoices of this kind; the
        // check after the save is for one row more.
        const int before = clerk.rows();
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* header = clerk.form();
        pick(clerk, u"Id pošiljke:", u"Id_poš.", u"ALPE-23-0001");
        EXPECT_EQ(clerk.boxText(u"Id pošiljke:").trimmed(), u"ALPE-23-0001");
        EXPECT_EQ(clerk.boxText(u"Kupac:").trimmed(), u"SAVA-UVOZ");
        EXPECT_EQ(clerk.boxText(u"Mjesto troška:").trimmed(), u"168012AALP");
        // The pick alone has to mark the header as changed, and the save has to clear that mark
        // again. The header pointer is used after the list is back in front, so the form must
        // outlive its closing.
        EXPECT_TRUE(clerk.marked(header));
        clerk.clickBox(u"Broj fakture:");
        clerk.type(u"7-2023");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), list);
        EXPECT_FALSE(clerk.marked(header));
        ASSERT_EQ(clerk.rows(), before + 1);
        EXPECT_EQ(clerk.boxText(u"Izn. sa por.:").trimmed(), u"3.948,23") << "the taken-over lines";
        // The invoice's position in the column of numbers is used as an index into a second
        // column, so both reads must give the rows in the same order. An unsaved invoice gives -1,
        // and value(-1) is an empty string that fails the next check.
        const qsizetype saved = clerk.stored("faktura_z", "ozn_dok").indexOf(u"7-2023");
        EXPECT_TRUE(clerk.stored("faktura_z", "fakvripos").value(saved).contains(u"2400,00/EUR/")) << "the goods values";

        clerk.key(Qt::Key_I, Qt::ControlModifier);
        clerk.clickButton(u"Stavke");
        EXPECT_EQ(clerk.title(), u"Pregled stavki fakture");
        ASSERT_EQ(clerk.rows(), 5);
        EXPECT_EQ(clerk.cell(0, u"Šifra"), u"PRIJEVOZ");
        // Grid cells show amounts without the thousands separator, 3706,98, while the boxes show
        // it, as in 3.948,23.
        EXPECT_EQ(clerk.cell(0, u"Iznos"), u"3706,98");
        // One Escape leaves the items and the next the header, which brings the list back for F2.
        clerk.key(Qt::Key_Escape);
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), list);

        // value(0) gives a default preview when the list is empty, where an index would run past
        // its end.
        const ClerkSession::Preview p = printPreview(clerk).value(0);
        ASSERT_TRUE(p.opened);
        for (const char* want : {"Račun br. 7-2023", "Sava Uvoz", "Prijevoz", "3.948,23"})
            EXPECT_TRUE(p.text.contains(QString::fromUtf8(want))) << want << " in " << p.text.toStdString();
        save(p.image, "form-spedfakt-ispis");
    });
}

TEST_F(TakeOverClerkTest, ScreenshotsOfAForeignInvoiceFromTheDispatchedDemoShipment)
{
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Devizna faktura");
        ASSERT_NE(list, nullptr);
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* header = clerk.form();
        // Read before the pick, so these two values are the defaults of a new foreign invoice and
        // do not come from the shipment.
        EXPECT_EQ(clerk.boxText(u"Oznaka jezika:").trimmed(), u"826");
        EXPECT_EQ(clerk.boxText(u"Valuta:").trimmed(), u"EUR");
        pick(clerk, u"Id pošiljke:", u"Id_poš.", u"OTP-23-0001");
        EXPECT_EQ(clerk.boxText(u"Kupac:").trimmed(), u"SAVA-UVOZ");
        // Ctrl+A selects what the box holds, so that the typed text replaces a default instead of
        // being added to it. The first entry spells out std::pair because the list's element type
        // is deduced from it.
        for (const auto& [label, typed] : {std::pair{u"Broj fakture:", u"D-7/2023"}, {u"Datum računa:", u"06.01.2023"}}) {
            clerk.clickBox(label);
            clerk.key(Qt::Key_A, Qt::ControlModifier);
            clerk.type(typed);
        }
        clerk.key(Qt::Key_Tab);
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), list);
        EXPECT_FALSE(clerk.marked(header));
        // filter matches parts of strings, so the size of 1 also rules out a second number
        // containing this one.
        EXPECT_EQ(clerk.stored("faktura_z", "ozn_dok").filter(u"D-7/2023").size(), 1);
        EXPECT_EQ(clerk.boxText(u"Izn. bez por.:").trimmed(), u"420,80") << "kuna lines in euros";

        clerk.key(Qt::Key_I, Qt::ControlModifier);
        save(clerk.window().grab().toImage(), "form-sdevfakt-zaglavlje");
        auto* pages = header->findChild<framework::xpgfstd*>(QStringLiteral("pageframe1"));
        ASSERT_NE(pages, nullptr);
        // tabRect is in the tab bar's own coordinates, so the click has to be aimed at the tab bar
        // and not at the page frame.
        clerk.click(pages->tabBar(), pages->tabBar()->tabRect(1).center());
        EXPECT_EQ(clerk.boxText(u"Posiljalac:").trimmed(), u"SAVA-UVOZ") << "the dispatched shipment's consignee";
        save(clerk.window().grab().toImage(), "form-sdevfakt-roba");
        // Back to the first page before the items button is clicked.
        clerk.click(pages->tabBar(), pages->tabBar()->tabRect(0).center());
        clerk.clickButton(u"Stavke");
        ASSERT_EQ(clerk.rows(), 5);
        EXPECT_EQ(clerk.cell(0, u"Iznos bez poreza"), u"393,60");
        clerk.key(Qt::Key_Escape);
        clerk.key(Qt::Key_Escape);

        // the invoice, then its kuna breakdown
        const QList<ClerkSession::Preview> p = printPreview(clerk, 2);
        ASSERT_TRUE(p[0].opened && p[1].opened);
        for (const char* want : {"Invoice No. D-7/2023", "Amount due EUR:", "HNB middle rate: 7,534500"})
            EXPECT_TRUE(p[0].text.contains(QString::fromUtf8(want))) << want << " in " << p[0].text.toStdString();
        for (const char* want : {"računa br. D-7/2023 u kunama", "EUR 7,534500 (HNB)"})
            EXPECT_TRUE(p[1].text.contains(QString::fromUtf8(want))) << want << " in " << p[1].text.toStdString();
        save(p[0].image, "form-sdevfakt-ispis");
        save(p[1].image, "form-sdevfakt-specifikacija");
    });
}

TEST_F(TakeOverClerkTest, ScreenshotsOfACreditNoteOfTheDemoInvoice)
{
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Kunsko odobrenje");
        ASSERT_NE(list, nullptr);
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* header = clerk.form();
        // Here the row is found by invoice number, not by shipment mark; the customer and the
        // shipment checked below come along from the picked invoice.
        pick(clerk, u"Račun broj:", u"Broj fakture", u"DEMO-1/2023");
        EXPECT_EQ(clerk.boxText(u"Račun broj:").trimmed(), u"DEMO-1/2023");
        EXPECT_EQ(clerk.boxText(u"Kupac:").trimmed(), u"SAVA-UVOZ");
        EXPECT_EQ(clerk.boxText(u"Pozicija:").trimmed(), u"ALPE-23-0001");
        clerk.clickBox(u"Broj odobrenja:");
        clerk.type(u"O-7/2023");
        // Taken before the save, while the header is still in front.
        save(clerk.window().grab().toImage(), "form-spedodo-zaglavlje");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), list);
        EXPECT_FALSE(clerk.marked(header));
        // On a string list contains compares whole entries, so the credited number must stand
        // alone in the stored column.
        EXPECT_TRUE(clerk.stored("faktura_z", "vez_ozn_dok").contains(u"DEMO-1/2023"));

        const ClerkSession::Preview p = printPreview(clerk).value(0);
        ASSERT_TRUE(p.opened);
        for (const char* want : {"Odobrenje br.", "Odobrenje uz račun"})
            EXPECT_TRUE(p.text.contains(QString::fromUtf8(want))) << want << " in " << p.text.toStdString();
    });
}

} // namespace

namespace {

TEST_F(TakeOverClerkTest, ScreenshotsOfTheAirAndSeaInvoicesWithTheirWaybills)
{
    for (const char* id : {"AWBPOS_ID", "WWBPOS_ID"}) {
        invtest::ensureLookup(tdb.db(), id, "testposiljke");
        // Writes the form name into the lookup row itself, so both ids open the picker registered
        // in the constructor whatever the row held before.
        invtest::setField(tdb.db(), "lookup", "lookup_id", id, "formsetname",
                          platform::Value(QStringLiteral("testposiljke")));
    }
    struct Case {
        const char* caption;
        const char* mark;
        // An empty currency leaves the currency box untouched, as for the kuna invoice.
        const char* currency;
        const char* hawb;
        const char* mawb;
        const char* net;   // of the first item
        const char* picture;
    } cases[] = {
        {"Kunska faktura za AWB pošiljke", "ALP-23-00001-I", "", "HAWB-0001", "157", "55,00", "form-awbfakt-zaglavlje"},
        {"Devizna faktura za AWB pošiljke", "ALP-23-00002-E", "EUR", "HAWB-0002", "157", "7,30",
         "form-awbdevfakt-zaglavlje"},
        {"Devizna faktura za vodene pošiljke", "7-23-0001", "EUR", "HBL-0001", "MSCU", "240,00",
         "form-wwbdevfakt-zaglavlje"},
    };
    ClerkSession clerk(tdb);
    clerk.run([&] {
        for (const Case& c : cases) {
            framework::xfrmstd* list = clerk.open(QString::fromUtf8(c.caption));
            ASSERT_NE(list, nullptr) << c.caption;
            clerk.key(Qt::Key_N, Qt::ControlModifier);
            framework::xfrmstd* header = clerk.form();
            QList<std::pair<QString, QString>> typed = {{QStringLiteral("Broj fakture:"), QStringLiteral("W-1/2023")},
                                                        {QStringLiteral("Datum računa:"), QStringLiteral("06.01.2023")}};
            // Tests the first character: an empty string starts with the terminating zero and adds
            // no step.
            if (*c.currency)
                typed.append({QStringLiteral("Valuta:"), QString::fromLatin1(c.currency)});
            for (const auto& [label, text] : typed) {
                clerk.clickBox(label);
                clerk.key(Qt::Key_A, Qt::ControlModifier);
                clerk.type(text);
                // Tab leaves each box before the next one is clicked, so the date and currency are
                // entered before the shipment is picked.
                clerk.key(Qt::Key_Tab);
            }
            // the sea invoice's picker offers the sea positions only
            pick(clerk, u"Id pošiljke:", u"Id_poš.", QString::fromLatin1(c.mark),
                 c.mark[0] == '7' ? QStringView(u"ALP") : QStringView());
            EXPECT_EQ(clerk.boxText(u"HAWB:").trimmed(), QString::fromLatin1(c.hawb)) << c.caption;
            EXPECT_EQ(clerk.boxText(u"MAWB:").trimmed(), QString::fromLatin1(c.mawb)) << c.caption;
            EXPECT_EQ(clerk.boxText(u"Kupac:").trimmed(), u"SAVA-UVOZ") << c.caption;
            clerk.key(Qt::Key_W, Qt::ControlModifier);
            EXPECT_EQ(clerk.form(), list) << c.caption;
            EXPECT_FALSE(clerk.marked(header)) << c.caption;

            clerk.key(Qt::Key_I, Qt::ControlModifier);
            save(clerk.window().grab().toImage(), c.picture);
            clerk.clickButton(u"Stavke");
            ASSERT_GE(clerk.rows(), 1) << c.caption;
            EXPECT_EQ(clerk.cell(0, u"Iznos bez poreza"), QString::fromLatin1(c.net)) << c.caption;
            // Three Escapes, one more than in the tests above, since the list has to close too
            // before the next case opens its own.
            clerk.key(Qt::Key_Escape);
            clerk.key(Qt::Key_Escape);
            clerk.key(Qt::Key_Escape);
        }
    });
    // All three cases type the same number, so the three invoice kinds must each have kept their
    // own W-1/2023.
    EXPECT_EQ(clerk.stored("faktura_z", "ozn_dok").filter(u"W-1/2023").size(), 3);
}

} // namespace
