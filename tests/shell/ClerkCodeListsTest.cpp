// Every code list of the shell the clerk's way: opened from its navigator button,
// a row added with Ctrl+N and typed into its boxes, saved with Ctrl+W, changed,
// deleted with Ctrl+B and Alt+D, the list left with Esc.

#include "framework/forms/xfrmstd.h"
#include "tests/support/ClerkCodeList.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

using testsupport::ClerkSession;

namespace {

using CodeList = testsupport::ClerkCodeList;

const QList<CodeList> Lists = {
    {"Korisnici aplikacije", "operateri",
     {{"Ime :", 0, "Iva"}, {"Prezime :", 0, "Kovač"}, {"Tel :", 0, "01 555"}, {"Fax :", 0, "01 556"},
      {"e-mail :", 0, "iva@primjer.hr"}, {"Posl :", 0, "ZG"}, {"OIB :", 0, "12345678901"}},
     "Prezime", "prezime", "Kovač", "Ime :", "ime"},
    {"Profili", "profiles",
     {{"ID profila :", 0, "P1"}, {"Tip profila :", 0, "U"}, {"Tip vlasnika:", 0, "K"}, {"ID vlasnika :", 0, "1"}},
     "ID profila", "profile_id", "P1", "Tip profila :", "profile_type"},
    {"Poslovnice", "poslovnice",
     {{"Šifra:", 0, "RI"}, {"Naziv:", 0, "Rijeka"}, {"Adresa:", 0, "Korzo 1"}, {"Mjesto:", 0, "Rijeka"},
      {"Mjesto:", 1, "51000"}, {"Tel.:", 0, "051 1"}, {"Fax.:", 0, "051 2"}, {"Rač. oznaka:", 0, "R1"}},
     "Šifra", "posl_id", "RI", "Naziv:", "naziv"},
    {"Obrasci", "obrasci",
     {{"ID Obrasca :", 0, "PROBA"}, {"Naziv :", 0, "Probni obrazac"}, {"Grupa :", 0, "OPCENITO"},
      {"Tip :", 0, "POPIS"}, {"Broj primjeraka :", 0, "2"}},
     "ID Obrasca", "id_obr", "PROBA", "Naziv :", "naziv"},
    {"Oblici obrazaca", "obl_obr",
     {{"ID obrasca :", 0, "PROBA"}, {"ID oblika :", 0, "ETALON1"}, {"Report (xml)", 0, "reports/etalon1.xml"},
      {"Tip :", 0, "GREPORT"}},
     "ID obrasca", "id_obr", "PROBA", "ID oblika :", "id_obl"},
    {"Parametri štampanja obrazaca", "prn_path",
     {{"ID :", 0, "WS2"}, {"Obrazac:", 0, "DEFAULT"}, {"Oblik:", 0, "ETALON1"}},
     "ID", "owner_id", "WS2", "Obrazac:", "id_obr"},
};

class ClerkCodeListsTest : public ::testing::Test {
protected:
    testsupport::TestDatabase tdb;
    ClerkSession clerk{tdb};
};

TEST_F(ClerkCodeListsTest, AddChangeAndDeleteARow)
{
    for (const CodeList& list : Lists)
        list.addChangeDelete(clerk);
}

// The users list: id, login name and password cannot be typed over; the password
// shows as stars only.
TEST_F(ClerkCodeListsTest, UsersKeepTheirIdLoginAndPassword)
{
    clerk.run([&] {
        clerk.open(u"Korisnici aplikacije");
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"ID korisnika :"), u"1");
        EXPECT_EQ(clerk.boxText(u"Ime za prijavu :"), u"ana");
        EXPECT_EQ(clerk.boxText(u"Šifra :"), u"********");
        for (const char16_t* label : {u"ID korisnika :", u"Ime za prijavu :"}) {
            clerk.clickBox(label);
            clerk.type(u"x");
        }
        EXPECT_EQ(clerk.boxText(u"ID korisnika :"), u"1");
        EXPECT_EQ(clerk.boxText(u"Ime za prijavu :"), u"ana");
        EXPECT_FALSE(clerk.marked());
        EXPECT_FALSE(clerk.captions().contains(u"Šifra"));
    });
    EXPECT_EQ(clerk.stored("operateri", "loginname"), QStringList{"ana"});
}

// The printers of this workstation: a list to pick from, left with Esc.
TEST_F(ClerkCodeListsTest, PrintersListTheInstalledOnes)
{
    clerk.run([&] {
        clerk.open(u"Štampači");
        EXPECT_EQ(clerk.title(), u"Štampači - pregled");
        EXPECT_EQ(clerk.captions(), QStringList({"Štampač", "Port"}));
        clerk.click(clerk.grid()->viewport());
        clerk.key(Qt::Key_Escape);
        ClerkSession::settle(50);
        for (QMdiSubWindow* sw : clerk.mdi()->subWindowList())
            EXPECT_FALSE(sw->isVisible());
    });
}

} // namespace
