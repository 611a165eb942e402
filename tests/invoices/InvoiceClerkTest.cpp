// The kuna invoice the clerk's way: an invoice added from the navigator and saved,
// "Stavke", an item whose service is picked with F5, priced and saved with Ctrl+W,
// read back from the item list and the header's totals, and a delete that asks.

#include "app/demo/DemoData.h"
#include "framework/controls/xpgfstd.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "tests/invoices/InvoiceFixture.h"
#include "tests/support/ClerkSession.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

using testsupport::ClerkSession;

namespace {

// The header form's button of that text, whichever form is active.
QAbstractButton* headerButton(framework::xfrmstd* list, const char* text)
{
    // Reached through the form set, because after a save the list is the active form while the
    // header merely stays on view.
    framework::xfrmstd* header = list->formset()->frmData();
    // Hidden buttons are passed over, and the ampersand that marks a shortcut letter is taken out
    // of a copy of the text before comparing.
    for (QAbstractButton* b : header->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text().remove(u'&') == QString::fromUtf8(text))
            return b;
    return nullptr;
}

// A field of a table's rows as the session shows it.
QStringList stored(testsupport::TestDatabase& tdb, const char* table, const char* field)
{
    // A session of its own reads the tables afresh, so the result shows what was saved and not
    // what a form's cursor still holds. Numbers come out in the session's format, such as 62,50.
    platform::DataSession s(tdb.db());
    const QString t = QString::fromLatin1(table);
    s.use(t, t);
    QStringList out;
    platform::Cursor& c = *s.cursor(t);
    for (c.goTop(); !c.eof(); c.skip())
        out << s.settings().toText(c.value(QString::fromLatin1(field))).trimmed();
    return out;
}

// F5 on the item's service box: the services; the row of that code clicked and taken by
// Enter. False when the picker does not list it.
bool pickService(ClerkSession& clerk, QStringView code)
{
    // Remembered to tell the outcome: if F5 leaves the same form active no picker has opened, and
    // after Enter this form must be the active one again.
    framework::xfrmstd* item = clerk.form();
    clerk.clickBox(u"Šifra:");
    clerk.key(Qt::Key_F5);
    if (clerk.form() == item)
        return false;
    int row = -1;
    // The code is looked for under each caption, so the test need not know which column holds it;
    // the outer loop ends once a row is found.
    for (int r = 0; r < clerk.rows() && row < 0; ++r)
        for (const QString& caption : clerk.captions())
            if (clerk.cell(r, caption).trimmed() == code)
                row = r;
    // Returns with the picker still open, so a caller must not go on typing as if the item form
    // were active. The callers stop with ASSERT_TRUE.
    if (row < 0)
        return false;
    clerk.clickRow(row);
    clerk.key(Qt::Key_Return);
    return clerk.form() == item;
}

// Each label's box clicked, emptied and typed into.
void fill(ClerkSession& clerk, std::initializer_list<std::pair<const char16_t*, const char16_t*>> boxes)
{
    // Ctrl+A selects the old content, so the typing replaces it. A box is left when the next one
    // is clicked; the last box of the list keeps the focus.
    for (const auto& [label, typed] : boxes) {
        clerk.clickBox(label);
        clerk.key(Qt::Key_A, Qt::ControlModifier);
        clerk.type(typed);
    }
}

// The window of a laptop's screen, the invoices' list opened from the navigator.
framework::xfrmstd* openInvoices(ClerkSession& clerk)
{
    // The size is fixed because the check that the item form leaves the totals in view depends on
    // the room there is. The resize is allowed to settle before the list opens.
    clerk.window().resize(1366, 768);
    ClerkSession::settle();
    return clerk.open(u"Kunska faktura");
}

} // namespace

TEST(InvoiceClerkTest, AnInvoiceAndAnItemFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    invtest::prepareInvoiceData(tdb.db());
    ClerkSession clerk(tdb);
    // A failed ASSERT in here leaves this lambda alone, which gtest allows because the lambda
    // returns nothing.
    clerk.run([&] {
        framework::xfrmstd* list = openInvoices(clerk);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(clerk.title(), u"Kunska faktura - pregled");
        EXPECT_EQ(clerk.rows(), 0);

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* header = clerk.form();
        ASSERT_NE(header, list);
        // The asterisk in the title stands for an unsaved record; after Ctrl+W the header must no
        // longer be marked.
        EXPECT_EQ(clerk.title(), u"* Kunska faktura - unos/izmjena");
        EXPECT_EQ(clerk.boxText(u"Rok :").trimmed(), u"10");
        EXPECT_EQ(clerk.boxText(u"Način plaćanja:"), u"TRANSAKCIJSKI RAČUN");
        EXPECT_EQ(clerk.boxText(u"Fakturirao:").trimmed(), u"Ana Horvat");
        fill(clerk, {{u"Broj fakture:", u"5-2013"}, {u"Kupac:", u"SAVA-UVOZ"}, {u"Valuta:", u"hrk"},
                     {u"Datum računa:", u"04.03.2013"}});
        // The date box, filled last, still has the focus, and Tab leaves it. The currency typed as
        // "hrk" must by then read HRK.
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(clerk.boxText(u"Valuta:").trimmed(), u"HRK");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), list);
        EXPECT_FALSE(clerk.marked(header));
        EXPECT_TRUE(header->visible()) << "the header form stays on view";
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Broj fakture"), u"5-2013");
        EXPECT_EQ(clerk.stored("faktura_z", "item_id"), QStringList({"SPEDFAKT"}));

        // The list is active after the save, so the button is sought on the header form itself.
        QAbstractButton* stavke = headerButton(list, "Stavke");
        ASSERT_NE(stavke, nullptr);
        clerk.click(stavke);
        framework::xfrmstd* items = clerk.form();
        ASSERT_NE(items, header);
        EXPECT_EQ(clerk.title(), u"Pregled stavki fakture");
        EXPECT_EQ(clerk.rows(), 0);

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* item = clerk.form();
        ASSERT_NE(item, items);
        EXPECT_EQ(clerk.title(), u"* Unos / Ispravak  stavke");
        // the item form leaves the invoice's totals in view
        for (const char16_t* total : {u"Izn. bez por.:", u"Izn. por.:", u"Izn. sa por.:", u"Uplaćeno:", u"Za platiti:"}) {
            QWidget* b = clerk.box(total);
            ASSERT_NE(b, nullptr);
            // The box is mapped into the coordinates of the widget that holds the header's
            // subwindow, so that its rectangle can be compared with the item form's geometry and
            // with the area of the forms.
            const QRect shown(b->mapTo(header->subwindow()->parentWidget(), QPoint()), b->size());
            EXPECT_FALSE(clerk.geometry(item).intersects(shown)) << QString::fromUtf16(total).toStdString();
            EXPECT_TRUE(clerk.area().contains(shown));
        }
        // F5 on the service box: the services; the customs clearance clicked and taken by Enter
        ASSERT_TRUE(pickService(clerk, u"CARINJENJE")) << "the picker lists the service";
        EXPECT_EQ(clerk.boxText(u"Šifra:").trimmed(), u"CARINJENJE");
        EXPECT_EQ(clerk.boxText(u"Tekst:").trimmed(), u"Carinsko posredovanje");
        EXPECT_EQ(clerk.boxText(u"Por. tar.:").trimmed(), u"PDV25");
        EXPECT_EQ(clerk.boxText(u"bez poreza").trimmed(), u"45,00") << "the service's amount";
        // The typed price and quantity take the place of the service's own 45,00: 12,50 times 4 is
        // 50,00, the tax of 25 percent is 12,50, and the item comes to 62,50.
        fill(clerk, {{u"Cijena:", u"12,50"}, {u"Kolicina:", u"4"}});
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), items);
        EXPECT_FALSE(item->visible());
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Šifra"), u"CARINJENJE");
        EXPECT_EQ(clerk.cell(0, u"Iznos bez poreza"), u"50,00");
        EXPECT_EQ(clerk.cell(0, u"Porez"), u"12,50");
        EXPECT_EQ(clerk.cell(0, u"Iznos"), u"62,50");
        EXPECT_EQ(clerk.boxText(u"Izn. sa por.:").trimmed(), u"62,50");
        EXPECT_EQ(clerk.boxText(u"Za platiti:").trimmed(), u"62,50");
        // The header was saved before it had any items, so this total was written by the saving of
        // the item.
        EXPECT_EQ(stored(tdb, "faktura_z", "uk_iznfak"), QStringList({"62,50"}));

        // Ctrl+B asks before the item goes
        const ClerkSession::Box asked = clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_N);
        EXPECT_EQ(asked.text, u"Želite obrisati podatak ?");
        EXPECT_EQ(clerk.rows(), 1);
        EXPECT_EQ(stored(tdb, "faktura_s", "iznos"), QStringList({"62,50"}));
        // D confirms it. The stored total falls from 62,50 to 0,00 without the header being saved
        // by hand.
        clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_D);
        EXPECT_EQ(clerk.rows(), 0);
        EXPECT_EQ(stored(tdb, "faktura_z", "uk_iznfak"), QStringList({"0,00"}));
        EXPECT_EQ(clerk.boxText(u"Za platiti:").trimmed(), u"0,00");

        // back to the header form, then to the list
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), header);
        EXPECT_FALSE(items->visible());
    });
}

// A second item and a changed one: the totals move by the new item and by the change's
// difference alone; while an item is edited the forms beside it are off, and the item
// form, hidden between items, shows ready for typing.
TEST(InvoiceClerkTest, ASecondItemAndAChangedOneMoveTheTotalsByTheirDifference)
{
    testsupport::TestDatabase tdb;
    invtest::prepareInvoiceData(tdb.db());
    ClerkSession clerk(tdb);
    clerk.run([&] {
        // Sends the key to the widget that has the focus and lets the forms settle, so that the
        // next check sees the result.
        const auto press = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(clerk.focused(), k, m);
            ClerkSession::settle();
        };
        framework::xfrmstd* list = openInvoices(clerk);
        ASSERT_NE(list, nullptr);
        press(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* header = clerk.form();
        fill(clerk, {{u"Broj fakture:", u"6-2013"}, {u"Kupac:", u"SAVA-UVOZ"}, {u"Valuta:", u"hrk"},
                     {u"Datum računa:", u"05.03.2013"}});
        press(Qt::Key_W, Qt::ControlModifier);
        ASSERT_EQ(clerk.form(), list);
        QAbstractButton* stavke = headerButton(list, "Stavke");
        ASSERT_NE(stavke, nullptr);
        QTest::mouseClick(stavke, Qt::LeftButton);
        ClerkSession::settle();
        framework::xfrmstd* items = clerk.form();

        // Adds one item from Ctrl+N to Ctrl+W and checks on the way that the item list and the
        // header are off during the edit and on again after it. It expects the item list to be the
        // active form when called.
        const auto addItem = [&](const char16_t* price, const char16_t* quantity) {
            press(Qt::Key_N, Qt::ControlModifier);
            framework::xfrmstd* item = clerk.form();
            ASSERT_NE(item, items);
            EXPECT_TRUE(item->isEnabled()) << "shown ready for typing";
            EXPECT_FALSE(items->isEnabled());
            EXPECT_FALSE(header->isEnabled());
            ASSERT_TRUE(pickService(clerk, u"CARINJENJE"));
            fill(clerk, {{u"Cijena:", price}, {u"Kolicina:", quantity}});
            press(Qt::Key_W, Qt::ControlModifier);
            EXPECT_EQ(clerk.form(), items);
            EXPECT_FALSE(item->visible());
            EXPECT_TRUE(items->isEnabled());
            EXPECT_TRUE(header->isEnabled());
        };
        // 12,50 times 4 is 50,00 and 10,00 times 2 is 20,00: together 70,00 before tax and 87,50
        // with the 25 percent added.
        addItem(u"12,50", u"4");
        addItem(u"10,00", u"2");
        ASSERT_EQ(clerk.rows(), 2);
        EXPECT_EQ(clerk.cell(1, u"Iznos"), u"25,00");
        EXPECT_EQ(clerk.boxText(u"Izn. bez por.:").trimmed(), u"70,00");
        EXPECT_EQ(clerk.boxText(u"Izn. sa por.:").trimmed(), u"87,50");
        EXPECT_EQ(stored(tdb, "faktura_z", "uk_iznfak"), QStringList({"87,50"}));

        // the first item's quantity from 4 to 6: 25,00 more before tax
        QTableView* grid = clerk.grid();
        ASSERT_NE(grid, nullptr);
        // Clicks the first row to choose the first item. The column shown first is asked of the
        // header view, because its place on screen can differ from its number in the model.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(0, grid->horizontalHeader()->logicalIndex(0))).center());
        ClerkSession::settle();
        press(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Kolicina:").trimmed(), u"4,00");
        clerk.clickBox(u"Kolicina:");
        press(Qt::Key_A, Qt::ControlModifier);
        // The old 4,00 is selected, so the 6 replaces it instead of being added to it.
        QTest::keyClicks(clerk.focused(), QStringLiteral("6"));
        ClerkSession::settle();
        press(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), items);
        ASSERT_EQ(clerk.rows(), 2);
        // 12,50 times 6 is 75,00, and with 18,75 of tax 93,75.
        EXPECT_EQ(clerk.cell(0, u"Iznos"), u"93,75");
        // The earlier 70,00 plus the difference of 25,00. Adding the changed item's whole 75,00
        // again would give 145,00.
        EXPECT_EQ(clerk.boxText(u"Izn. bez por.:").trimmed(), u"95,00");
        EXPECT_EQ(clerk.boxText(u"Izn. por.:").trimmed(), u"23,75");
        EXPECT_EQ(clerk.boxText(u"Za platiti:").trimmed(), u"118,75");
        EXPECT_EQ(stored(tdb, "faktura_z", "uk_iznbp"), QStringList({"95,00"}));
        EXPECT_EQ(stored(tdb, "faktura_z", "uk_iznfak"), QStringList({"118,75"}));
        EXPECT_EQ(stored(tdb, "faktura_s", "iznos"), QStringList({"93,75", "25,00"}));
    });
}

// <build>/screenshots/form-spedfakt.png: the list of the demo invoices;
// form-spedfakt-zaglavlje.png and form-spedfakt-roba.png the two pages of the first
// one, form-spedfakt-stavka.png the form of its transport item beside its items.
TEST(InvoiceClerkTest, ScreenshotsOfTheDemoInvoices)
{
    testsupport::TestDatabase tdb;
    // Prepares the pickers alone; the invoices shown come from the demo data applied next.
    invtest::preparePickers(tdb.db());
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
    // Taken from the place of the test program and not from the working directory, so the pictures
    // land in the same folder wherever the test is started.
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList written;
    ClerkSession clerk(tdb);
    // Takes a picture of the whole window. The name is noted even when writing fails, so the check
    // at the end looks at that file too.
    const auto save = [&](const char* name) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        EXPECT_TRUE(clerk.window().grab().save(file, "PNG"));
        written << file;
    };
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Kunska faktura");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(clerk.rows(), 3) << "with the one taken over from the demo shipment";
        EXPECT_EQ(clerk.cell(0, u"Broj fakture"), u"DEMO-1/2023");
        EXPECT_EQ(clerk.cell(1, u"Proknjižen"), u".T.");
        save("form-spedfakt");
        clerk.clickRow(0);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        framework::xfrmstd* header = clerk.form();
        EXPECT_EQ(clerk.boxText(u"Broj fakture:").trimmed(), u"DEMO-1/2023");
        EXPECT_EQ(clerk.boxText(u"Izn. sa por.:").trimmed(), u"2.376,60");
        save("form-spedfakt-zaglavlje");
        auto* pages = header->findChild<framework::xpgfstd*>(QStringLiteral("pageframe1"));
        ASSERT_NE(pages, nullptr);
        // Clicks the middle of the second tab, as a user would, to bring up the goods page; the
        // tab with index 0 leads back.
        clerk.click(pages->tabBar(), pages->tabBar()->tabRect(1).center());
        EXPECT_EQ(clerk.boxText(u"Posiljalac:").trimmed(), u"ALPEN-HANDEL");
        save("form-spedfakt-roba");
        clerk.click(pages->tabBar(), pages->tabBar()->tabRect(0).center());
        clerk.clickButton(u"Stavke");
        EXPECT_EQ(clerk.title(), u"Pregled stavki fakture");
        ASSERT_EQ(clerk.rows(), 3);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.title(), u"Unos / Ispravak  stavke");
        EXPECT_EQ(clerk.boxText(u"Šifra:").trimmed(), u"PRIJEVOZ");
        save("form-spedfakt-stavka");
        // Nothing was changed in the item, so the button leads straight back to the item list.
        clerk.clickButton(u"Vrati");
        EXPECT_EQ(clerk.title(), u"Pregled stavki fakture");
    });
    // Each file is loaded again to show that it holds a readable picture, and its path is printed
    // so that it can be found. The as_const keeps the loop from detaching the Qt list.
    for (const QString& file : std::as_const(written)) {
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
    }
}
