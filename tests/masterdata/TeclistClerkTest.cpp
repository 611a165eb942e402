// The exchange-rate lists the clerk's way: a list entered from the navigator, its
// rates entered after "Tečaji", both read back from the grids, the list printed
// with F2; and a picture of the rates of a demo list.

#include "framework/forms/xfrmstd.h"
#include "tests/masterdata/RatesFixture.h"
#include "tests/support/ClerkSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

using testsupport::ClerkSession;

// Follows one list through five screens and back. Values are checked both on screen and in the
// tables, so a form that merely displays what was typed would not pass.
TEST(TeclistClerkTest, AListAndItsRatesFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    mdtest::prepareRates(tdb.db());
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* lists = clerk.open(u"Tečajne liste");
        ASSERT_NE(lists, nullptr);
        EXPECT_EQ(clerk.title(), u"Tečajne liste - pregled");
        EXPECT_EQ(clerk.captions(), QStringList({"Banka", "Broj liste", "Datum", "Valuta"}));

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        // The form in front is fetched again after a key or click that opens another one, and
        // compared with the one before, so later input is known to go to the new form.
        framework::xfrmstd* list = clerk.form();
        ASSERT_NE(list, lists);
        EXPECT_EQ(clerk.title(), u"* Tečajne liste - unos/izmjena");
        for (const auto& [label, typed] : {std::pair{u"Banka:", u"hnb"}, {u"Broj liste:", u"77"},
                                          {u"Datum:", u"03.03.2023"}, {u"Valuta:", u"eur"}}) {
            clerk.clickBox(label);
            // Ctrl+A selects what the box already holds, so the typed text replaces it instead of
            // being added to it.
            clerk.key(Qt::Key_A, Qt::ControlModifier);
            clerk.type(typed);
        }
        // Leaving the last box makes its input count: the typed eur then reads EUR. Without the
        // Tab the focus would still be in that box.
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(clerk.boxText(u"Valuta:").trimmed(), u"EUR");

        clerk.clickButton(u"Tečaji");
        framework::xfrmstd* rates = clerk.form();
        ASSERT_NE(rates, list);
        EXPECT_EQ(clerk.title(), u"Pregled tečaja");
        EXPECT_EQ(clerk.rows(), 0) << "a new list has no rates";
        // The row is already in the table here, so the button saved the list before showing its
        // rates. The code 978 was never typed; it came with the choice of EUR.
        EXPECT_EQ(clerk.stored("teclist", "nid_val"), QStringList({"978"}));

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* rate = clerk.form();
        ASSERT_NE(rate, rates);
        EXPECT_EQ(clerk.title(), u"* Unos / Ispravak  tečaja");
        // Two boxes carry the label Valuta, so the number picks one of them: 0 takes the numeric
        // code 840 and 1 the letter code usd.
        for (const auto& [label, n, typed] : {std::tuple{u"Valuta", 0, u"840"}, {u"Valuta", 1, u"usd"},
                                             {u"Jed.", 0, u"1"}, {u"Srednji", 0, u"7,06"}}) {
            clerk.clickBox(label, n);
            clerk.key(Qt::Key_A, Qt::ControlModifier);
            clerk.type(typed);
        }
        // the rate form does not read keys typed into its boxes
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        // Ctrl+W leaves the rate form in front, which is why the save below goes through the
        // button.
        EXPECT_EQ(clerk.form(), rate);
        clerk.clickButton(u"Spremi");
        EXPECT_EQ(clerk.form(), rates);
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Jed."), u"1");
        // Rates are shown with eight decimals, so the typed 7,06 comes back as 7,06000000.
        EXPECT_EQ(clerk.cell(0, u"Srednji"), u"7,06000000");
        EXPECT_EQ(clerk.stored("tecaji", "cid_val"), QStringList({"USD"}));
        // The key of the list was not entered anywhere on the rate form; the two columns can agree
        // only if the form set filled it in.
        EXPECT_EQ(clerk.stored("tecaji", "id_liste"), clerk.stored("teclist", "uq_id"));

        // back to the list, then to the lists
        clerk.key(Qt::Key_Escape);
        // Escape goes back one form at a time, so it takes two to get from the rates to the lists.
        EXPECT_EQ(clerk.form(), list);
        EXPECT_FALSE(clerk.marked());
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), lists);
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Broj liste"), u"77");
        EXPECT_EQ(clerk.cell(0, u"Datum"), u"03.03.2023");

        // F2 prints the list with its rates
        clerk.key(Qt::Key_F2);
        ASSERT_EQ(clerk.form()->objectName(), u"printman");
        clerk.clickButton(u"Pregled prije ispisa");
        // The click that prints is passed in as a callback, and the text of the resulting preview
        // comes back for the search below.
        const ClerkSession::Preview p = clerk.preview([&] { clerk.clickButton(u"Ispis"); });
        for (const char* want : {"Tečajna lista", "77", "HNB", "03.03.2023", "USD", "7,06000000"})
            EXPECT_TRUE(p.text.contains(QString::fromUtf8(want))) << want << " in " << p.text.toStdString();
        clerk.key(Qt::Key_Escape);
    });
}

// <build>/screenshots/form-teclist-tecaji.png: the rates of the demo list of 30.12.2022;
// form-teclist-data.png its list form and form-teclist-tecaj.png the form of its first rate.
TEST(TeclistClerkTest, ScreenshotOfTheRatesOfADemoList)
{
    testsupport::TestDatabase tdb;
    mdtest::prepareRates(tdb.db());
    for (const char* table : {"teclist", "tecaji"})
        mdtest::addDemo(tdb.db(), table);
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    // The folder must exist before the first picture is saved, because saving an image does not
    // create directories.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("form-teclist-tecaji.png"));
    ClerkSession clerk(tdb);
    clerk.run([&] {
        clerk.open(u"Tečajne liste");
        // Stays -1 when no row carries the number, and the assertion below then ends the run
        // before a click on a row that is not there.
        int row = -1;
        for (int r = 0; r < clerk.rows(); ++r)
            if (clerk.cell(r, u"Broj liste") == u"DEMO-252")
                row = r;
        ASSERT_GE(row, 0);
        clerk.clickRow(row);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Broj liste:").trimmed(), u"DEMO-252");
        EXPECT_TRUE(clerk.window().grab().save(QDir(folder).filePath(QStringLiteral("form-teclist-data.png")), "PNG"));
        clerk.clickButton(u"Tečaji");
        EXPECT_EQ(clerk.title(), u"Pregled tečaja");
        EXPECT_EQ(clerk.rows(), 4);
        EXPECT_EQ(clerk.cell(0, u"Srednji"), u"7,53450000");
        EXPECT_TRUE(clerk.window().grab().save(file, "PNG"));
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        // An existing rate opened without a change has no star in the title, unlike the new one in
        // the test above.
        EXPECT_EQ(clerk.title(), u"Unos / Ispravak  tečaja");
        EXPECT_EQ(clerk.boxText(u"Valuta", 1).trimmed(), u"EUR");
        EXPECT_TRUE(clerk.window().grab().save(QDir(folder).filePath(QStringLiteral("form-teclist-tecaj.png")), "PNG"));
        clerk.clickButton(u"Vrati");
        EXPECT_EQ(clerk.title(), u"Pregled tečaja");
    });
    // The picture is read back from disk. An ASSERT inside the lambda leaves only the lambda, so
    // this check runs even after such a failure.
    EXPECT_FALSE(QImage(file).isNull());
    std::printf("screenshot: %s\n", qPrintable(file));
}
