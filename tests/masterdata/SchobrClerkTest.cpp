// The calculation schemes the clerk's way: a scheme entered from the navigator,
// "Stavke", its items entered, undone and deleted, all read back from the grids
// and the database; and a picture of the demo scheme beside its items.

#include "framework/forms/xfrmstd.h"
#include "tests/masterdata/SchemesFixture.h"
#include "tests/support/ClerkSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRadioButton>

using testsupport::ClerkSession;

namespace {

// The option button of that caption on the active form.
QRadioButton* option(const ClerkSession& clerk, const char* caption)
{
    // Hidden buttons are passed over, so a button that is returned can be clicked. Null means no
    // match, and the caller has to check for it.
    for (QRadioButton* b : clerk.form()->findChildren<QRadioButton*>())
        if (b->isVisible() && b->text() == QString::fromUtf8(caption))
            return b;
    return nullptr;
}

} // namespace

// The steps build on each other: the scheme entered first is the one the item belongs to, and the
// grid counts go 0, 1, 1, 0 as the item is added, a second given up and the first deleted.
TEST(SchobrClerkTest, ASchemeAndItsItemsFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    mdtest::prepareSchemes(tdb.db());
    ClerkSession clerk(tdb);
    // A failed ASSERT in here leaves the lambda only, not the whole test.
    clerk.run([&] {
        framework::xfrmstd* schemes = clerk.open(u"Sheme obračuna");
        ASSERT_NE(schemes, nullptr);
        EXPECT_EQ(clerk.title(), u"Sheme obračuna - pregled");
        EXPECT_EQ(clerk.captions(), QStringList({"Oznaka sheme"}));

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* scheme = clerk.form();
        ASSERT_NE(scheme, schemes);
        EXPECT_EQ(clerk.title(), u"* Sheme obračuna - unos/izmjena");
        // Typing goes to the box that has the focus, so each box is clicked before its text is
        // typed.
        clerk.clickBox(u"Oznaka sheme:");
        clerk.type(u"ZRAK-UVOZ");

        // The button saves the new scheme before it shows the items, so that there is a stored row
        // whose uq_id an item can name.
        clerk.clickButton(u"Stavke");
        framework::xfrmstd* items = clerk.form();
        ASSERT_NE(items, scheme);
        EXPECT_EQ(clerk.title(), u"Pregled stavki");
        EXPECT_EQ(clerk.rows(), 0);
        EXPECT_FALSE(clerk.marked(scheme)) << "the scheme is saved";
        EXPECT_EQ(clerk.stored("schobr_z", "ozn_scheme"), QStringList({"ZRAK-UVOZ"}));
        EXPECT_TRUE(scheme->visible()) << "the scheme form stays on view";
        EXPECT_FALSE(clerk.geometry(items).intersects(clerk.geometry(scheme))) << "beside the items";
        EXPECT_TRUE(clerk.area().contains(clerk.geometry(items)));

        // an item by contract
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* item = clerk.form();
        ASSERT_NE(item, items);
        EXPECT_EQ(clerk.title(), u"* Unos / Ispravak  podataka ");
        clerk.clickBox(u"Šifra");
        clerk.type(u"PRIJEVOZ");
        clerk.clickBox(u"Tip stranke");
        clerk.type(u"#UVOZNIK#");
        QRadioButton* byContract = option(clerk, "Po ugovoru");
        ASSERT_NE(byContract, nullptr);
        // Choosing this option stores 2, its place in the group, and that number is what the grid
        // shows later under "Način obračuna".
        clerk.click(byContract, QPoint(8, byContract->height() / 2));   // on its text
        clerk.clickBox(u"Iznos za obračunati");
        // Selecting everything first makes the typed 150 replace what the box already holds
        // instead of being added to it.
        clerk.key(Qt::Key_A, Qt::ControlModifier);
        clerk.type(u"150");
        // Ctrl+W saves the item and goes back to the list in one step.
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), items);
        EXPECT_FALSE(clerk.marked(item));
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Šifra"), u"PRIJEVOZ");
        EXPECT_EQ(clerk.cell(0, u"Tip stranke"), u"#UVOZNIK#");
        EXPECT_EQ(clerk.cell(0, u"Način obračuna"), u"2");
        EXPECT_EQ(clerk.cell(0, u"Iznos"), u"150,00");
        // Each table holds one row here, so equal lists mean that the item names this very scheme.
        EXPECT_EQ(clerk.stored("schobr_s", "uq_idschobr"), clerk.stored("schobr_z", "uq_id"));

        // one begun and given up
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        // The item form is used again for the second item, not created anew, so nothing of the
        // first one may block it.
        EXPECT_EQ(clerk.form(), item);
        clerk.clickBox(u"Šifra");
        clerk.type(u"CARINJENJE");
        // Escape drops the new row: the grid still has just the item saved before.
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), items);
        EXPECT_EQ(clerk.rows(), 1);

        // and the first one deleted after the question
        const ClerkSession::Box asked = clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_D);
        // The key was sent inside answer(), which also pressed D in the box that came up; the
        // checks below show that D means yes.
        EXPECT_EQ(asked.text, u"Želite obrisati podatak ?");
        EXPECT_EQ(clerk.rows(), 0);
        EXPECT_TRUE(clerk.stored("schobr_s", "ozn_stavke").isEmpty());

        // back to the scheme, then to the list
        clerk.key(Qt::Key_Escape);
        // Escape closes one form at a time: from the items to the scheme, then to the list of
        // schemes.
        EXPECT_EQ(clerk.form(), scheme);
        EXPECT_FALSE(items->visible());
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), schemes);
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Oznaka sheme"), u"ZRAK-UVOZ");
    });
}

// <build>/screenshots/form-sch_obr-stavke.png: the demo scheme "DEMO-UVOZ" beside its
// items; form-sch_obr-stavka.png the form of its first item.
TEST(SchobrClerkTest, ScreenshotOfTheDemoSchemeBesideItsItems)
{
    testsupport::TestDatabase tdb;
    mdtest::prepareSchemes(tdb.db());
    // The checks below rest on these rows: one scheme, with at least three items, the first of
    // them "PRIJEVOZ" with the way 2. A change of the demo data has to keep to that.
    for (const char* table : {"schobr_z", "schobr_s"})
        mdtest::addDemo(tdb.db(), table);
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    // mkpath also succeeds when the folder is already there, so repeated runs pass.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("form-sch_obr-stavke.png"));
    ClerkSession clerk(tdb);
    clerk.run([&] {
        clerk.open(u"Sheme obračuna");
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Oznaka sheme"), u"DEMO-UVOZ");
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Oznaka sheme:").trimmed(), u"DEMO-UVOZ");
        clerk.clickButton(u"Stavke");
        EXPECT_EQ(clerk.title(), u"Pregled stavki");
        ASSERT_GE(clerk.rows(), 3);
        EXPECT_EQ(clerk.cell(0, u"Šifra"), u"PRIJEVOZ");
        EXPECT_EQ(clerk.cell(0, u"Način obračuna"), u"2");
        // Taken while the scheme and its items are both on view; opening the item form first would
        // change the picture.
        EXPECT_TRUE(clerk.window().grab().save(file, "PNG"));
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        // The title has no asterisk, unlike that of a new item, because a row merely opened for
        // editing has no changes yet.
        EXPECT_EQ(clerk.title(), u"Unos / Ispravak  podataka ");
        EXPECT_EQ(clerk.boxText(u"Šifra").trimmed(), u"PRIJEVOZ");
        EXPECT_TRUE(clerk.window().grab().save(QDir(folder).filePath(QStringLiteral("form-sch_obr-stavka.png")), "PNG"));
        clerk.clickButton(u"Vrati");
        EXPECT_EQ(clerk.title(), u"Pregled stavki");
    });
    // The picture is read back, so a file that was written but cannot be decoded fails as well.
    EXPECT_FALSE(QImage(file).isNull());
    std::printf("screenshot: %s\n", qPrintable(file));
}
