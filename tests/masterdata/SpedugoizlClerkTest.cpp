// The customer contracts the clerk's way: a contract entered from the navigator, its
// item with a zone, a row and an amount typed into the matrix, read back from the
// grids and priced by the calculator, the contract printed with F2; and pictures of
// a contract's item form with its matrix.

#include "framework/forms/xfrmstd.h"
#include "masterdata/spedugocalc.h"
#include "tests/masterdata/ContractsFixture.h"
#include "tests/support/ClerkSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QTableView>

using testsupport::ClerkSession;

namespace {

// Clicks the cell of a row and a zone heading of the matrix grid on view.
void clickCell(ClerkSession& clerk, int row, QStringView heading)
{
    // Fetched on every call, because the grid in view changes as the session moves from one form
    // to the next.
    QTableView* g = clerk.grid();
    ASSERT_NE(g, nullptr);
    // The zone is sought by the heading shown, so a renamed one answers only to its new name:
    // after the rename below, "Austrija" finds the first zone and "ZONA01" would find none. Hidden
    // columns are passed over, as they cannot be clicked.
    for (int s = 0; s < g->model()->columnCount(); ++s)
        if (!g->isColumnHidden(s) && g->model()->headerData(s, Qt::Horizontal).toString() == heading) {
            const QModelIndex at = g->model()->index(row, s);
            // Scrolling has to come first: visualRect() gives viewport coordinates, and the centre
            // of a cell scrolled out of view would lie outside the viewport that gets the click.
            g->scrollTo(at);
            clerk.click(g->viewport(), g->visualRect(at).center());
            return;
        }
    // Reached when no visible column has that heading; the failure is recorded without a click and
    // the calling test goes on.
    ADD_FAILURE() << "no column " << heading.toString().toStdString();
}

QString rowName(ClerkSession& clerk, int row)
{
    // Model column 0 carries the row names, which are read from the model and not from a visible
    // cell. Without a grid the name is empty, so a comparison fails instead of crashing.
    QTableView* g = clerk.grid();
    return g ? g->model()->index(row, 0).data().toString().trimmed() : QString();
}

// Into the box a label names, its old text replaced.
void fill(ClerkSession& clerk, QStringView label, QStringView text)
{
    clerk.clickBox(label);
    // Selecting everything first lets the typed text replace what the box holds; a renamed zone
    // would otherwise be mixed with its old name. The Tab at the end leaves the box, which is when
    // an entry such as "eur" turns into "EUR".
    clerk.key(Qt::Key_A, Qt::ControlModifier);
    clerk.type(text);
    clerk.key(Qt::Key_Tab);
}

} // namespace

// One session runs through the whole test, and each step works on the form the step before left in
// front. The pointers list, contract, items and item are kept to tell whether a key opened a
// further form or led back to an earlier one.
TEST(SpedugoizlClerkTest, AContractWithItsMatrixFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    mdtest::prepareContracts(tdb.db());
    ClerkSession clerk(tdb);
    // The steps run inside a lambda, so a failed ASSERT there leaves the lambda and not directly
    // the test body.
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Izlazni ugovori");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(clerk.title(), u"Izlazni ugovori - pregled");
        EXPECT_TRUE(clerk.captions().contains(u"Broj ugovora"));

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* contract = clerk.form();
        ASSERT_NE(contract, list);
        EXPECT_EQ(clerk.title(), u"* Izlazni ugovori - unos/izmjena");
        // The first entry spells out std::pair to fix the element type; the bare braces after it
        // are converted to that type.
        for (const auto& [label, typed] : {std::pair{u"Broj ugovora:", u"U-77"}, {u"Kupac:", u"SAVA-UVOZ"},
                                          {u"Valuta:", u"eur"}, {u"Vrijedi za države:", u"040, 191"}})
            fill(clerk, label, typed);
        EXPECT_EQ(clerk.boxText(u"Valuta:").trimmed(), u"EUR");

        // No save key is pressed before this button. The stored number and item_id checked below
        // show that the button itself writes the contract, and item_id was typed nowhere, so the
        // form fills it in.
        clerk.clickButton(u"Stavke");
        framework::xfrmstd* items = clerk.form();
        ASSERT_NE(items, contract);
        EXPECT_EQ(clerk.title(), u"Pregled stavki ugovora");
        EXPECT_EQ(clerk.rows(), 0);
        EXPECT_EQ(clerk.stored("ugo_zagl", "ozn_ugo"), QStringList({"U-77"}));
        EXPECT_EQ(clerk.stored("ugo_zagl", "item_id"), QStringList({"SPEDUGOIZL"}));

        // a new item with its matrix, which fits the window
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* item = clerk.form();
        ASSERT_NE(item, items);
        EXPECT_EQ(clerk.title(), u"* Unos / Ispravak  stavke ugovora");
        EXPECT_EQ(clerk.captions(), QStringList({"ZONA01", "ZONA02", "ZONA03", "ZONA04", "ZONA05", "ZONA06",
                                                 "ZONA07", "ZONA08", "ZONA09", "ZONA10"}));
        EXPECT_TRUE(clerk.area().contains(clerk.geometry())) << "the item form is all in view";
        EXPECT_EQ(clerk.boxText(u"Naziv zone:").trimmed(), u"ZONA01");

        fill(clerk, u"Opis usluge:", u"Prijevoz iz Austrije");
        // The zone and row boxes edit whatever the matrix cursor stands on. In a new item that is
        // the first row and first zone, so these entries go there without a click into the matrix.
        fill(clerk, u"Naziv zone:", u"Austrija");
        EXPECT_EQ(clerk.captions().value(0), u"Austrija") << "the renamed zone heads its column";
        fill(clerk, u"Usluga:", u"PRIJEVOZ");
        fill(clerk, u"Pravilo zone:", u"#DRZ# = '040'");
        fill(clerk, u"Naziv retka:", u"do 100 kg");
        EXPECT_EQ(rowName(clerk, 0), u"do 100 kg");
        fill(clerk, u"Pravilo retka:", u"#KG# <= 100");
        fill(clerk, u"Formula cijene:", u"#IZNOS#");
        clickCell(clerk, 0, u"Austrija");
        clerk.type(u"55");
        clerk.key(Qt::Key_Return);
        EXPECT_EQ(clerk.cell(0, u"Austrija"), u"55,0000");

        // the second row: its rule row comes with it
        clickCell(clerk, 1, u"Austrija");
        // The empty box proves that it now belongs to the second row; had it stayed with the
        // first, it would still read "do 100 kg".
        EXPECT_TRUE(clerk.boxText(u"Naziv retka:").trimmed().isEmpty());
        fill(clerk, u"Naziv retka:", u"do 1000 kg");
        fill(clerk, u"Pravilo retka:", u"#KG# <= 1000");
        fill(clerk, u"Formula cijene:", u"#IZNOS# * #KG# / 100");
        // Filling the boxes took the focus out of the matrix, so the cell is clicked again before
        // the amount is typed.
        clickCell(clerk, 1, u"Austrija");
        clerk.type(u"48");
        clerk.key(Qt::Key_Return);
        // Row and zone change in one click, and both groups of boxes have to follow: the row name
        // goes back to that of the first row while the zone name moves on to the second column.
        clickCell(clerk, 0, u"ZONA02");
        EXPECT_EQ(clerk.boxText(u"Naziv retka:").trimmed(), u"do 100 kg");
        EXPECT_EQ(clerk.boxText(u"Naziv zone:").trimmed(), u"ZONA02");

        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), items);
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Opis usluge"), u"Prijevoz iz Austrije");
        // The matrix is stored whole, with 60 tariff rows, 60 rule rows and 10 zone columns,
        // although only two rows and one zone were filled in.
        EXPECT_EQ(clerk.stored("ugo_val", "uq_id").size(), 60);
        EXPECT_EQ(clerk.stored("ugo_row", "uq_id").size(), 60);
        EXPECT_EQ(clerk.stored("ugo_col", "uq_id").size(), 10);

        // what the calculator makes of it
        masterdata::spedugocalc calc(tdb.db());
        calc.cIDFirme = QStringLiteral("SAVA-UVOZ");
        calc.cInDRZ = QStringLiteral("040");
        calc.sif_sta = QStringLiteral("PRIJEVOZ");
        EXPECT_TRUE(calc.SetActiveContract());
        EXPECT_EQ(calc.ozn_ugo, u"U-77");
        // The weight is set after the contract is chosen and may change between prices. 90 kg
        // meets "<= 100" and "<= 1000" alike, and the first row wins with its plain amount of 55.
        calc.nInBto = mdtest::dec("90");
        EXPECT_EQ(calc.calcprice(), mdtest::dec("55"));
        // 200 kg fails the first row's rule and meets the second's, so the price is 48 * 200 / 100
        // = 96.
        calc.nInBto = mdtest::dec("200");
        EXPECT_EQ(calc.calcprice(), mdtest::dec("96"));

        // back to the contract, then to the contracts
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), contract);
        // The contract form is unmarked, because "Stavke" had already saved what was typed into
        // it.
        EXPECT_FALSE(clerk.marked());
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), list);
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Broj ugovora"), u"U-77");

        // F2 prints the contract with its item
        clerk.key(Qt::Key_F2);
        ASSERT_EQ(clerk.form()->objectName(), u"printman");
        clerk.clickButton(u"Pregled prije ispisa");
        const ClerkSession::Preview p = clerk.preview([&] { clerk.clickButton(u"Ispis"); });
        for (const char* want : {"Ugovor s kupcem", "U-77", "SAVA-UVOZ", "040, 191", "Prijevoz iz Austrije"})
            EXPECT_TRUE(p.text.contains(QString::fromUtf8(want))) << want << " in " << p.text.toStdString();
        clerk.key(Qt::Key_Escape);
    });
}

namespace {

// A contract as the demo has it: a customer's for "040" in EUR, its item pricing
// PRIJEVOZ by weight in three named zones.
void demoContract(platform::Database& db)
{
    // No tariff rows are passed, yet the item gets its matrix rows; the code below writes over
    // those and appends none.
    const QString contract = mdtest::saveContract(db, "DEMO-UG-001", "SAVA-UVOZ", "040", "PRIJEVOZ", "#DRZ# = '040'", {});
    platform::DataSession s(db);
    for (const char* t : {"ugo_sta", "ugo_val", "ugo_row", "ugo_col"}) {
        s.use(QString::fromLatin1(t), QString::fromLatin1(t));
        // In this buffer mode the edits of many rows wait for commit(), so the cursors can move
        // from row to row before anything is written.
        s.cursor(QString::fromLatin1(t))->setBufferMode(5);
    }
    platform::Cursor& item = *s.cursor(u"ugo_sta");
    item.goTop();
    item.setValue(u"tekst", QStringLiteral("Prijevoz iz Austrije (demo)"));
    platform::Cursor& col = *s.cursor(u"ugo_col");
    const QStringList zones{"Austrija", "Slovenija", "Njemačka"};
    int z = 0;
    // Stops at the third name or at the last column, whichever comes first; the zones after that
    // keep their default names.
    for (col.goTop(); !col.eof() && z < zones.size(); col.skip(), ++z)
        col.setValue(u"col_name", zones[z]);
    struct Row {
        const char* name;
        const char* rule;
        const char* formula;
        int amounts[3];
    };
    // The order matters, as the first row whose rule holds gives the price: 90 kg meets all four
    // rules. The limits therefore rise and the ".T." row, which takes any weight, stands last.
    const Row rows[] = {{"do 100 kg", "#KG# <= 100", "#IZNOS#", {55, 60, 75}},
                        {"do 500 kg", "#KG# <= 500", "#IZNOS# * #KG# / 100", {52, 57, 70}},
                        {"do 1000 kg", "#KG# <= 1000", "#IZNOS# * #KG# / 100", {48, 53, 66}},
                        {"preko 1000 kg", ".T.", "#IZNOS# * #KG# / 100", {45, 50, 62}}};
    platform::Cursor& val = *s.cursor(u"ugo_val");
    platform::Cursor& rule = *s.cursor(u"ugo_row");
    val.goTop();
    rule.goTop();
    // The tariff and rule cursors advance together, so the nth rule row must belong to the nth
    // tariff row. Skipping only one would pair amounts with another row's formula.
    for (const Row& r : rows) {
        val.setValue(u"row_name", QString::fromUtf8(r.name));
        // The amount fields are numbered with two digits from 01: i = 0 writes iznos01, i = 2
        // writes iznos03.
        for (int i = 0; i < 3; ++i)
            val.setValue(QStringLiteral("iznos%1").arg(i + 1, 2, 10, QChar(u'0')), platform::Value(r.amounts[i]));
        rule.setValue(u"row_name", QString::fromUtf8(r.name));
        rule.setValue(u"sel_rules", QString::fromUtf8(r.rule));
        rule.setValue(u"calc_formula", QString::fromUtf8(r.formula));
        val.skip();
        rule.skip();
    }
    // One transaction spans the four tables, so the contract is never stored with names but
    // without its amounts or rules.
    ASSERT_TRUE(s.begin());
    for (const char* t : {"ugo_sta", "ugo_val", "ugo_row", "ugo_col"})
        ASSERT_TRUE(s.cursor(QString::fromLatin1(t))->commit()) << t;
    ASSERT_TRUE(s.commitTransaction());
    (void)contract;
}

} // namespace

// <build>/screenshots/form-spedugoizl-stavka.png: the item form of a contract with its
// matrix, the cursor on the second row of the second zone; form-spedugoizl-ugovor.png
// its contract form.
TEST(SpedugoizlClerkTest, ScreenshotOfAContractItemWithItsMatrix)
{
    testsupport::TestDatabase tdb;
    mdtest::prepareContracts(tdb.db());
    demoContract(tdb.db());
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    // Saving an image does not create folders, so the folder is made first.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("form-spedugoizl-stavka.png"));
    ClerkSession clerk(tdb);
    clerk.run([&] {
        clerk.open(u"Izlazni ugovori");
        ASSERT_EQ(clerk.rows(), 1);
        clerk.clickRow(0);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Broj ugovora:").trimmed(), u"DEMO-UG-001");
        EXPECT_TRUE(clerk.window().grab().save(QDir(folder).filePath(QStringLiteral("form-spedugoizl-ugovor.png")), "PNG"));
        clerk.clickButton(u"Stavke");
        ASSERT_EQ(clerk.rows(), 1);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.title(), u"Unos / Ispravak  stavke ugovora");
        // Row index 1 and the second zone select "do 500 kg" and its amounts {52, 57, 70}, hence
        // the 57,0000 checked below.
        clickCell(clerk, 1, u"Slovenija");
        EXPECT_EQ(rowName(clerk, 1), u"do 500 kg");
        EXPECT_EQ(clerk.boxText(u"Naziv zone:").trimmed(), u"Slovenija");
        EXPECT_EQ(clerk.boxText(u"Formula cijene:").trimmed(), u"#IZNOS# * #KG# / 100");
        EXPECT_EQ(clerk.cell(1, u"Slovenija"), u"57,0000");
        EXPECT_TRUE(clerk.area().contains(clerk.geometry()));
        EXPECT_TRUE(clerk.window().grab().save(file, "PNG"));
        clerk.clickButton(u"Vrati");
        EXPECT_EQ(clerk.title(), u"Pregled stavki ugovora");
    });
    // The picture is read back from disk, which shows that the file exists and can be decoded as
    // an image.
    EXPECT_FALSE(QImage(file).isNull());
    std::printf("screenshot: %s\n", qPrintable(file));
}
