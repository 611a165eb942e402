// The master-data lists the clerk's way: opened from their navigator buttons, a
// row added with Ctrl+N and typed, saved with Ctrl+W, changed, deleted with Ctrl+B
// and Alt+D; the partner's rules, the country picked with F5, the foreign texts and
// exemption rows typed into their grids, the posting scheme's lists and its
// account of seven characters, and the delivery terms refusing a move while edited.

#include "framework/controls/xtbrbuttstd.h"
#include "framework/controls/xtbrstdmanagednav.h"
#include "framework/forms/xfrmstd.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/support/ClerkCodeList.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

using platform::Value;
using testsupport::ClerkSession;

namespace {

using CodeList = testsupport::ClerkCodeList;

const QList<CodeList>& lists()
{
    static const QList<CodeList> all = {
        {"Valute", "valuta", {{"Sifra:", 0, "999"}, {"Tekst:", 0, "XYZ"}, {"Imeval:", 0, "Proba"}, {"Kom. oznaka:", 0, "pr"}},
         "Sifra", "sifra", "999", "Imeval:", "imeval"},
        {"Carinarnice", "carine", {{"Šifra:", 0, "99999"}, {"Naziv:", 0, "Proba"}, {"Carinarnica:", 0, "Carinarnica Proba"}},
         "Šifra", "sifra", "99999", "Naziv:", "tekst"},
        {"Pariteti", "parit", {{"Šifra:", 0, "CIF"}, {"Opis:", 0, "Cijena, osiguranje i vozarina"}},
         "Šifra", "sifra", "CIF", "Opis:", "tekst"},
        {"Vrste prijevoza", "vrst_pro", {{"Šifra", 0, "CES"}, {"Opis", 0, "Cestovni"}}, "Šifra", "sifra", "CES", "Opis", "tekst"},
        {"Vozači", "vozac", {{"Ime i prezime :", 0, "Ivo Ivić"}, {"Jmbg :", 0, "0101990330001"}, {"Mjesto :", 0, "Zagreb"}},
         "Ime i prezime", "vozac", "Ivo Ivić", "Mjesto :", "mjesto"},
        {"Države", "drzave", {{"Šifra", 0, "999"}, {"Naziv", 0, "Država Proba"}, {"Naziv", 1, "Proba"}},
         "Šifra", "sifra", "999", "Naziv", "tekst"},
        {"Jedinice mjere", "jedmje", {{"Šifra:", 0, "M3"}, {"Opis:", 0, "Kubični metar"}, {"Broj decimala :", 0, "3"}},
         "Šifra", "sifra", "M3", "Opis:", "puni_tekst"},
        {"Osnovice", "osnovice", {{"Sifra:", 0, "BTO"}, {"Tekst:", 0, "Bruto masa"}}, "Sifra", "sifra", "BTO", "Tekst:", "opis"},
        {"Banke", "banke", {{"Šifra:", 0, "ZABA"}, {"Naziv:", 0, "Zagrebačka banka"}, {"Napomena:", 0, "Glavna"}},
         "Šifra", "sifra", "ZABA", "Naziv:", "tekst"},
        {"Mjesta", "mjesta", {{"Naziv:", 0, "Karlovac"}, {"Pokrajina:", 0, "Karlovačka"}, {"Poštanski broj:", 0, "47000"}},
         "Naziv", "naziv", "Karlovac", "Pokrajina:", "pokrajina"},
        {"Distance", "distance",
         {{"Mjesto polaska:", 0, "Zagreb"}, {"Mjesto dolaska:", 0, "Split"}, {"Udaljenost (km) :", 0, "410"}},
         "Mjesto polaska", "mjesto_s", "Zagreb", "Mjesto dolaska:", "mjesto_d"},
        {"Jezici", "language", {{"Šifra:", 0, "276"}, {"Naziv:", 0, "Njemački"}}, "Šifra", "lang_id", "276", "Naziv:", "naziv"},
        {"Mjesto troška", "costcenter", {{"Šifra", 0, "MT1"}, {"Naziv", 0, "Uprava"}}, "Šifra", "id", "MT1", "Naziv", "name"},
        {"Adrese dostave", "dostadr", {{"Šifra:", 0, "ADR1"}, {"Naziv:", 0, "Skladište"}, {"Mjesto:", 0, "Zagreb"}},
         "Šifra", "skr_naziv", "ADR1", "Naziv:", "naziv"},
        {"Vrste poreza", "porezi", {{"Sifra:", 0, "PP"}, {"Tekst:", 0, "Porez na potrošnju"}, {"Napomena :", 0, "Bilješka"}},
         "Sifra", "sifra", "PP", "Tekst:", "tekst"},
        {"Porezna tarifa", "por_tarifa", {{"Šifra:", 0, "PDV13"}, {"Stopa", 0, "13"}, {"Napomena :", 0, "Snižena"}},
         "Šifra", "sifra", "PDV13", "Napomena :", "napomena"},
    };
    return all;
}

class ClerkMasterDataTest : public ::testing::Test {
protected:
    // The box beside the n-th label of that text on the active form (0 the first).
    QWidget* labelled(QStringView label, int n)
    {
        int seen = 0;
        for (QLabel* l : clerk.form()->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == label && seen++ == n)
                return l->buddy();
        return nullptr;
    }
    // A memo grid of the active form by its name, and a click into one of its cells.
    QTableView* memogrid(const char* name) { return clerk.form()->findChild<QTableView*>(QString::fromLatin1(name)); }
    void clickCell(QTableView* g, int row, int column)
    {
        clerk.click(g->viewport(), g->visualRect(g->model()->index(row, column)).center());
    }
    static QString cellOf(QTableView* g, int row, int column)
    {
        return g->model()->data(g->model()->index(row, column)).toString().trimmed();
    }

    testsupport::TestDatabase tdb;
    ClerkSession clerk{tdb};
};

TEST_F(ClerkMasterDataTest, AddChangeAndDeleteARow)
{
    for (const CodeList& list : lists())
        list.addChangeDelete(clerk);
}

// A new partner: the seat's place fills the premises' place as the clerk leaves
// it; F5 on the country picks it from the countries list and brings its name; a
// change of the OIB alone marks the form and is saved.
TEST_F(ClerkMasterDataTest, APartnersSeatCountryAndOib)
{
    mdtest::addRow(tdb.db(), "drzave", {{"sifra", Value(QStringLiteral("191"))}, {"imedrz", Value(QStringLiteral("Hrvatska"))}});
    mdtest::addRow(tdb.db(), "drzave", {{"sifra", Value(QStringLiteral("040"))}, {"imedrz", Value(QStringLiteral("Austrija"))}});
    clerk.run([&] {
        clerk.open(u"Imenik");
        EXPECT_EQ(clerk.title(), u"Imenik - pregled");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        clerk.clickBox(u"Šifra:");
        clerk.type(u"NOVI");
        clerk.clickBox(u"Naziv:");
        clerk.type(u"Novi d.o.o.");
        clerk.clickBox(u"Mjesto:");   // the seat's
        clerk.type(u"Zagreb");
        QWidget* premises = labelled(u"Mjesto:", 1);
        ASSERT_NE(premises, nullptr);
        EXPECT_EQ(premises->property("text").toString(), QString()) << "nothing before the box is left";
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(premises->property("text").toString(), u"Zagreb");

        clerk.clickBox(u"Država:", 1);
        clerk.type(u"Nešto");
        clerk.clickBox(u"Država:");
        clerk.key(Qt::Key_F5);
        framework::xfrmstd* picker = clerk.form();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(clerk.title(picker), u"Države - pregled");
        EXPECT_TRUE(clerk.area().contains(clerk.geometry(picker)));
        const int austria = [&] {
            for (int r = 0; r < clerk.rows(); ++r)
                if (clerk.cell(r, u"Šifra") == u"040")
                    return r;
            return -1;
        }();
        ASSERT_GE(austria, 0);
        clerk.clickRow(austria);
        clerk.key(Qt::Key_Return);
        EXPECT_EQ(clerk.boxText(u"Država:"), u"040");
        EXPECT_EQ(clerk.boxText(u"Država:", 1), u"Austrija") << "the picked country's name over the typed one";
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked());
        EXPECT_EQ(clerk.stored("imenik", "dostmje"), QStringList{"Zagreb"});
        EXPECT_EQ(clerk.stored("imenik", "sif_drzave"), QStringList{"040"});
        EXPECT_EQ(clerk.stored("imenik", "drzava"), QStringList{"Austrija"});

        clerk.clickRow(0);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        clerk.clickBox(u"OIB:");
        clerk.type(u"12345678901");
        EXPECT_TRUE(clerk.marked());
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked());
    });
    EXPECT_EQ(clerk.stored("imenik", "oib"), QStringList{"12345678901"});
}

// A service's texts in foreign languages typed into its grid: the code in upper
// case, a text without a code kept, a row without a text left out.
TEST_F(ClerkMasterDataTest, AServicesForeignTexts)
{
    mdtest::addRow(tdb.db(), "usluge", {{"sifra", Value(QStringLiteral("PRIJEVOZ"))}, {"tekst", Value(QStringLiteral("Prijevoz"))}});
    clerk.run([&] {
        clerk.open(u"Usluge");
        clerk.clickRow(0);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.title(), u"Usluge - unos/izmjena");
        QTableView* g = memogrid("ino_txt");
        ASSERT_NE(g, nullptr);
        clickCell(g, 0, 0);
        clerk.type(u"en");
        clerk.key(Qt::Key_Tab);
        clerk.type(u"Transport");
        clerk.key(Qt::Key_Down);   // a new row below the last, in the same column
        clerk.type(u"Bez jezika");
        clerk.key(Qt::Key_Down);   // and one more, left empty
        EXPECT_EQ(cellOf(g, 0, 0), u"EN");
        EXPECT_EQ(cellOf(g, 0, 1), u"Transport");
        EXPECT_EQ(cellOf(g, 1, 1), u"Bez jezika");
        EXPECT_EQ(g->model()->rowCount(), 3);
        EXPECT_TRUE(clerk.marked());
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked());
    });
    EXPECT_EQ(mdtest::firstStored(tdb.db(), "usluge", "ino_txt"),
              QStringLiteral("EN        /") + QStringLiteral("Transport").leftJustified(80) + QStringLiteral("/\r")
                  + QString(10, u' ') + u'/' + QStringLiteral("Bez jezika").leftJustified(80) + QStringLiteral("/\r"));
}

// An exemption: its heading chosen, its tax type completed from a letter, a share
// over 100 refused with a message and typed again.
TEST_F(ClerkMasterDataTest, AnExemptionsRows)
{
    mdtest::addRow(tdb.db(), "porezi", {{"sifra", Value(QStringLiteral("PDV"))}, {"tekst", Value(QStringLiteral("PDV"))}});
    clerk.run([&] {
        clerk.open(u"Oslobođenja od davanja");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        clerk.clickBox(u"Šifra:");
        clerk.type(u"izvoz");
        clerk.clickBox(u"Naziv:");
        clerk.type(u"Izvoz");
        QAbstractButton* izvoz = nullptr;
        for (QAbstractButton* b : clerk.form()->findChildren<QAbstractButton*>())
            if (b->text() == u"Oslobođeno poreza - izvoz")
                izvoz = b;
        ASSERT_NE(izvoz, nullptr);
        clerk.click(izvoz);
        QTableView* g = memogrid("osl_dav");
        ASSERT_NE(g, nullptr);
        clickCell(g, 0, 0);
        clerk.type(u"p");
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(cellOf(g, 0, 0), u"PDV");
        clerk.type(u"150");
        const ClerkSession::Box said = clerk.answer([&] { clerk.key(Qt::Key_Tab); }, Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(said.text, u"Postotak oslobođenja mora biti između 0 i 100.");
        EXPECT_EQ(cellOf(g, 0, 1), u"0,00") << "the share put back";
        clickCell(g, 0, 1);
        clerk.type(u"100");
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(cellOf(g, 0, 1), u"100,00");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked());
    });
    EXPECT_EQ(clerk.stored("osl_dav", "sifra"), QStringList{"IZVOZ"});
    EXPECT_EQ(mdtest::firstStored(tdb.db(), "osl_dav", "knjfaktpoz"), u"2");
    EXPECT_EQ(mdtest::firstStored(tdb.db(), "osl_dav", "osl_dav"),
              QStringLiteral("PDV       /100,00/            0,00/\r"));
}

// A posting scheme: the browse fills the work area; the scope and the kind picked
// from their lists by keys; an account takes seven characters.
TEST_F(ClerkMasterDataTest, APostingScheme)
{
    clerk.run([&] {
        framework::xfrmstd* browse = clerk.open(u"Sheme knjiženja dokumenata");
        ASSERT_NE(browse, nullptr);
        EXPECT_EQ(clerk.geometry(browse), clerk.area()) << "opened maximised";
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        clerk.clickBox(u"Šifra:");
        clerk.type(u"usl");
        clerk.key(Qt::Key_Tab);    // into the scope's list, which Down steps through
        clerk.key(Qt::Key_Down);
        clerk.key(Qt::Key_Down);
        EXPECT_EQ(clerk.boxText(u"Područje primjene:"), u"Račun - stavka");
        clerk.key(Qt::Key_Tab);    // the kind shows its blank item, the last one
        EXPECT_EQ(clerk.boxText(u"Vrsta iznosa:"), QString());
        clerk.key(Qt::Key_Home);
        clerk.key(Qt::Key_Down);
        EXPECT_EQ(clerk.boxText(u"Vrsta iznosa:"), u"Iznos bez poreza");
        clerk.clickBox(u"Konto:");
        clerk.type(u"12345678");
        EXPECT_EQ(clerk.boxText(u"Konto:"), u"1234567");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(clerk.marked());
        EXPECT_EQ(clerk.cell(0, u"Područje primjene"), u"FAKSTA");
    });
    EXPECT_EQ(clerk.stored("sch_knj", "id_scheme"), QStringList{"USL"});
    EXPECT_EQ(clerk.stored("sch_knj", "sch_scope"), QStringList{"FAKSTA"});
    EXPECT_EQ(clerk.stored("sch_knj", "izn_tip1"), QStringList{"IZNBP"});
    EXPECT_EQ(clerk.stored("sch_knj", "izn_konto1"), QStringList{"1234567"});
    clerk.run([&] {
        clerk.open(u"Sheme knjiženja dokumenata");
        clerk.clickRow(0);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Područje primjene:"), u"Račun - stavka");
    });
}

// The delivery terms while a row is being edited: the toolbar's move is refused and
// nothing is written; the save writes, and the move goes on.
TEST_F(ClerkMasterDataTest, DeliveryTermsRefuseAMoveWhileEdited)
{
    mdtest::addRow(tdb.db(), "parit", {{"sifra", Value(QStringLiteral("EXW"))}, {"tekst", Value(QStringLiteral("Franko tvornica"))}});
    mdtest::addRow(tdb.db(), "parit", {{"sifra", Value(QStringLiteral("FCA"))}, {"tekst", Value(QStringLiteral("Franko prijevoznik"))}});
    clerk.run([&] {
        framework::xfrmstd* browse = clerk.open(u"Pariteti");
        clerk.clickRow(0);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        clerk.clickBox(u"Opis:");
        clerk.type(u" x");
        EXPECT_TRUE(clerk.marked());
        QWidget* next = clerk.window().toolbar()->button(QStringLiteral("cmdNext"));
        ASSERT_NE(next, nullptr);
        clerk.click(next);
        EXPECT_EQ(clerk.boxText(u"Šifra:"), u"EXW");
        EXPECT_EQ(clerk.stored("parit", "tekst"), QStringList({"Franko tvornica", "Franko prijevoznik"}));
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.stored("parit", "tekst"), QStringList({"Franko tvornica x", "Franko prijevoznik"}));
        clerk.click(next);
        EXPECT_EQ(clerk.boxText(u"Šifra:"), u"FCA");
        EXPECT_EQ(browse->findChild<QTableView*>(QStringLiteral("browsegrid"))->currentIndex().row(), 1);
    });
}

} // namespace
