// The calculation sheet, the delivery note and the transport order the clerk's way,
// from the navigator, by keys and clicks; and pictures of the demo documents.

#include "app/demo/DemoData.h"
#include "framework/controls/xpgfstd.h"
#include "framework/forms/xfrmstd.h"
#include "tests/invoices/DocumentFixture.h"
#include "tests/support/ClerkSession.h"

#include <QDir>
#include <QImage>

using testsupport::ClerkSession;

namespace {

// Selects all of a box and types over it.
void retype(ClerkSession& clerk, const char16_t* label, const char16_t* text, int n = 0)
{
    // The value counts as entered only once the box is left, so after the last retype a test
    // presses Tab, or moves on to another box, before it reads what the entry filled in.
    clerk.clickBox(label, n);
    // Without select-all the text would be added to what the box already holds, such as a default
    // or a picked value.
    clerk.key(Qt::Key_A, Qt::ControlModifier);
    clerk.type(text);
}

// Pages count from 0. A failed assertion leaves only this helper, as gtest's ASSERT macros return
// from the function they stand in; the calling test goes on.
void page(ClerkSession& clerk, framework::xfrmstd* form, int index)
{
    auto* pages = form->findChild<framework::xpgfstd*>(QStringLiteral("pageframe1"));
    ASSERT_NE(pages, nullptr);
    clerk.click(pages->tabBar(), pages->tabBar()->tabRect(index).center());
}

} // namespace

TEST(DocumentClerkTest, ACalculationSheetAndItsLinesFromTheNavigator)
{
    // Declared before the clerk who works on it, so it is destroyed after him.
    testsupport::TestDatabase tdb;
    invtest::prepareDocumentData(tdb.db());
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Obračun pozicije");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(clerk.title(), u"Obračun pozicije - pregled");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        // The pointer is kept because later steps compare it with clerk.form() to tell which form
        // is in front.
        framework::xfrmstd* header = clerk.form();
        EXPECT_EQ(clerk.title(), u"* Obračun pozicije - unos/izmjena");
        retype(clerk, u"Oznaka obračuna:", u"OB-1");
        // PJ-24-7 is a shipment of the fixture. Its id_posilj ALPEN-HANDEL and id_schobr SCH-UVOZ
        // must show up in the two boxes checked below, which nobody types into.
        retype(clerk, u"Ozn. poš.:", u"PJ-24-7");
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(clerk.boxText(u"Posiljalac:").trimmed(), u"ALPEN-HANDEL");
        EXPECT_EQ(clerk.boxText(u"Oznaka sheme:").trimmed(), u"SCH-UVOZ");
        // The header has not been saved by hand at this point. Opening its lines has to store it
        // first, which the check on obracun_z confirms.
        clerk.clickButton(u"Stavke");
        framework::xfrmstd* lines = clerk.form();
        ASSERT_NE(lines, header);
        EXPECT_EQ(clerk.title(), u"Pregled stavki");
        EXPECT_EQ(clerk.stored("obracun_z", "ozn_obrac"), QStringList{"OB-1"});
        EXPECT_TRUE(header->visible()) << "the header form stays open beside the lines";

        clerk.key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(clerk.title(), u"* Unos / Ispravak  podataka ");
        retype(clerk, u"ID stranke", u"SAVA-UVOZ");
        retype(clerk, u"Šifra", u"CARINJENJE");
        retype(clerk, u"bez por. - stvarni", u"10,01");
        clerk.key(Qt::Key_Tab);
        // Tax and total are filled in when Tab leaves the net amount: 10,01 + 2,50 = 12,51.
        EXPECT_EQ(clerk.boxText(u"Porez").trimmed(), u"2,50");
        EXPECT_EQ(clerk.boxText(u"Iznos").trimmed(), u"12,51");
        // Ctrl+W from a box of the line form
        clerk.clickBox(u"Tekst");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), lines);
        // Asserted rather than expected, since the next check reads row 0.
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Šifra"), u"CARINJENJE");
        EXPECT_EQ(clerk.stored("obracun_s", "iznos"), QStringList{"12,51"});

        // Ctrl+B asks before the line goes
        const ClerkSession::Box asked = clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_N);
        // The lambda raises the question and the key passed after it answers. N refuses, so the
        // amount must still be stored; D in the next call agrees, and the line must go from both
        // the grid and the table.
        EXPECT_EQ(asked.text, u"Želite obrisati podatak ?");
        EXPECT_EQ(clerk.stored("obracun_s", "iznos"), QStringList{"12,51"});
        clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_D);
        EXPECT_EQ(clerk.rows(), 0);
        EXPECT_TRUE(clerk.stored("obracun_s", "iznos").isEmpty());
        // Escape leads back to the header that opened the lines. The lines pointer is still read
        // afterwards, so the test relies on a closed form being hidden and not deleted.
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.form(), header);
        EXPECT_FALSE(lines->visible());
    });
}

TEST(DocumentClerkTest, ADeliveryNoteFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    invtest::prepareDocumentData(tdb.db());
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Dostavnica");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(clerk.title(), u"Dostavnica - pregled");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* note = clerk.form();
        EXPECT_EQ(clerk.title(), u"* Dostavnica - unos/izmjena");
        retype(clerk, u"Broj dostavnice:", u"D-1");
        retype(clerk, u"Pozicija:", u"PJ-24-7");
        retype(clerk, u"Id pošiljke:", u"PJ-24-7");
        // Typed after the shipment, whose importer SAVA-UVOZ has an address and a contact of its
        // own; those of the delivery partner have to replace them.
        retype(clerk, u"Adresa isporuke:", u"MARJAN-LOG");
        clerk.key(Qt::Key_Tab);
        // The shipment has an empty id_koris, so its importer steps in as consignee. The delivery
        // partner comes later and finds the box filled.
        EXPECT_EQ(clerk.boxText(u"Korisnik:").trimmed(), u"SAVA-UVOZ");
        // Two boxes share this caption: index 0 takes the partner's key, index 1 shows the
        // address. It is made of name, street and place with blanks between them; the postcode
        // 21000 is left out.
        EXPECT_EQ(clerk.boxText(u"Adresa isporuke:", 1).trimmed(), u"Marjan Logistika d.d. Put Brodarice 6 Split");
        EXPECT_EQ(clerk.boxText(u"Kontakt:").trimmed(), u"Ana Marić");
        page(clerk, note, 1);
        EXPECT_FALSE(clerk.box(u"Paritet:")->isEnabled());
        page(clerk, note, 0);
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), list);
        EXPECT_FALSE(clerk.marked(note));
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.stored("dostav_z", "adresaisporuke"), QStringList{"Marjan Logistika d.d. Put Brodarice 6 Split"});
        // Never typed in this test; the form set supplies it for a new note.
        EXPECT_EQ(clerk.stored("dostav_z", "item_id"), QStringList{"SPEDDOST"});
    });
}

TEST(DocumentClerkTest, ATransportOrderFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    invtest::prepareDocumentData(tdb.db());
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* list = clerk.open(u"Nalog za prijevoz");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(clerk.title(), u"Nalog za prijevoz - pregled");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* order = clerk.form();
        EXPECT_EQ(clerk.title(), u"* Nalog za prijevoz - unos/izmjena");
        retype(clerk, u"Broj naloga:", u"N-1");
        retype(clerk, u"Primatelj:", u"SAVA-UVOZ");
        clerk.key(Qt::Key_Tab);
        // Unlike the delivery note, the order separates the parts with semicolons and includes the
        // postcode.
        EXPECT_EQ(clerk.boxText(u"Adresa isporuke:", 1).trimmed(), u"Sava Uvoz d.o.o.; Savska 5; 10000; Zagreb");
        // Comes from id_otpr in the consignee's partner record, which the fixture sets for
        // SAVA-UVOZ.
        EXPECT_EQ(clerk.boxText(u"Uvozno carinjenje:").trimmed(), u"DRAVA-SPED");
        page(clerk, order, 1);
        // Filled in from the user when the order is created, not typed.
        EXPECT_EQ(clerk.boxText(u"Nalog izradio:").trimmed(), u"Ana Horvat");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), list);
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.stored("nalprev_z", "id_otpr"), QStringList{"DRAVA-SPED"});
        EXPECT_EQ(clerk.stored("nalprev_z", "rep_name"), QStringList{"Ana Horvat"});
        const ClerkSession::Box asked = clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_D);
        EXPECT_EQ(asked.text, u"Želite obrisati podatak ?");
        // An empty list means that the row itself is gone, not just that its field is blank.
        EXPECT_TRUE(clerk.stored("nalprev_z", "uq_id").isEmpty());
    });
}

// <build>/screenshots/form-obracun.png: the demo sheet's header beside its lines;
// form-speddost-osnovni.png and form-speddost-ostali.png, form-nalprev-osnovni.png and
// form-nalprev-ostali.png: both pages of the demo delivery note and transport order.
TEST(DocumentClerkTest, ScreenshotsOfTheDemoDocuments)
{
    testsupport::TestDatabase tdb;
    // Only the pickers are prepared, not the fixture's shipments and partners; the documents come
    // from the demo data, one of each kind.
    invtest::preparePickers(tdb.db());
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    // Also succeeds when the folder exists, so a repeated run writes over the earlier pictures.
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList written;
    ClerkSession clerk(tdb);
    // A picture that fails to save is still listed in written, so the check at the end reports it
    // by its path, and the remaining pictures are attempted all the same.
    const auto save = [&](const char* name) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        EXPECT_TRUE(clerk.window().grab().save(file, "PNG"));
        written << file;
    };
    clerk.run([&] {
        // a workstation's screen, wide enough for the forms side by side
        clerk.window().resize(1280, 900);
        ClerkSession::settle();
        ASSERT_NE(clerk.open(u"Obračun pozicije"), nullptr);
        ASSERT_EQ(clerk.rows(), 1);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Oznaka obračuna:").trimmed(), u"DEMO-OB-1/2023");
        clerk.clickButton(u"Stavke");
        EXPECT_EQ(clerk.rows(), 3);
        save("form-obracun");
        // The first Escape closes the lines, the second the header.
        clerk.key(Qt::Key_Escape);
        clerk.key(Qt::Key_Escape);

        // Only the first row spells out std::tuple. Its type is deduced with plain pointers for
        // the texts, so the second row converts to it although its texts differ in length.
        for (const auto& [caption, number, name] :
             {std::tuple{u"Dostavnica", u"Broj dostavnice:", "speddost"}, {u"Nalog za prijevoz", u"Broj naloga:", "nalprev"}}) {
            ASSERT_NE(clerk.open(caption), nullptr);
            ASSERT_EQ(clerk.rows(), 1);
            clerk.key(Qt::Key_I, Qt::ControlModifier);
            framework::xfrmstd* data = clerk.form();
            EXPECT_TRUE(clerk.boxText(number).trimmed().startsWith(u"DEMO-"));
            save((std::string("form-") + name + "-osnovni").c_str());
            page(clerk, data, 1);
            save((std::string("form-") + name + "-ostali").c_str());
            page(clerk, data, 0);
            clerk.key(Qt::Key_Escape);
            clerk.key(Qt::Key_Escape);
        }
    });
    // Each file is read back from disk, because an image that cannot be decoded loads as null.
    for (const QString& file : std::as_const(written)) {
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
    }
}
