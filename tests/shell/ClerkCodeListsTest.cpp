// Every code list of the shell the clerk's way: opened from its navigator button,
// a row added with Ctrl+N and typed into its boxes, saved with Ctrl+W, changed,
// deleted with Ctrl+B and Alt+D, the list left with Esc.

#include "framework/forms/xfrmstd.h"
#include "tests/support/ClerkSession.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

using testsupport::ClerkSession;

namespace {

struct Entry {
    QString label;
    int n;          // the n-th box of the label's row
    QString typed;  // typed into the box after selecting what it shows
};

struct CodeList {
    QString caption;      // the navigator button and the form set's caption
    QString table;
    QList<Entry> entries;
    QString keyCaption;   // the grid column that finds the new row ...
    QString keyField;     // ... its field ...
    QString keyValue;     // ... and the value typed into it
    QString edited;       // the label whose box gets " 2" when the row is changed
    QString editedField;
};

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
    // The row of the grid whose key column shows the text; -1 for none.
    int rowOf(const QString& caption, const QString& text)
    {
        for (int r = 0; r < clerk.rows(); ++r)
            if (clerk.cell(r, caption) == text)
                return r;
        return -1;
    }

    testsupport::TestDatabase tdb;
    ClerkSession clerk{tdb};
};

TEST_F(ClerkCodeListsTest, AddChangeAndDeleteARow)
{
    for (const CodeList& list : Lists) {
        SCOPED_TRACE(list.caption.toStdString());
        clerk.run([&] {
            framework::xfrmstd* browse = clerk.open(list.caption);
            ASSERT_NE(browse, nullptr);
            EXPECT_EQ(clerk.title(), list.caption + QStringLiteral(" - pregled"));
            const int before = clerk.rows();

            clerk.key(Qt::Key_N, Qt::ControlModifier);
            EXPECT_EQ(clerk.title(), QStringLiteral("* ") + list.caption + QStringLiteral(" - unos/izmjena"));
            for (const Entry& e : list.entries) {
                SCOPED_TRACE(e.label.toStdString());
                clerk.clickBox(e.label, e.n);
                clerk.key(Qt::Key_A, Qt::ControlModifier);
                clerk.type(e.typed);
                EXPECT_EQ(clerk.boxText(e.label, e.n).trimmed(), e.typed);
            }
            clerk.key(Qt::Key_W, Qt::ControlModifier);
            EXPECT_FALSE(clerk.marked(browse));
            EXPECT_EQ(clerk.form(), browse);
            EXPECT_EQ(clerk.rows(), before + 1);
            const int row = rowOf(list.keyCaption, list.keyValue);
            ASSERT_GE(row, 0) << "the new row in the grid";
            EXPECT_EQ(clerk.grid()->currentIndex().row(), row);
            EXPECT_TRUE(clerk.stored(list.table, list.keyField.toLatin1().constData()).contains(list.keyValue));

            // changed in its data form
            clerk.clickRow(row);
            clerk.key(Qt::Key_I, Qt::ControlModifier);
            clerk.clickBox(list.edited);
            clerk.type(u" 2");
            const QString changed = clerk.boxText(list.edited);
            clerk.key(Qt::Key_W, Qt::ControlModifier);
            EXPECT_TRUE(clerk.stored(list.table, list.editedField.toLatin1().constData()).contains(changed))
                << changed.toStdString();

            // deleted after the question
            const int rowNow = rowOf(list.keyCaption, list.keyValue);
            ASSERT_GE(rowNow, 0);
            clerk.clickRow(rowNow);
            const ClerkSession::Box asked =
                clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_D);
            EXPECT_EQ(asked.text, u"Želite obrisati podatak ?");
            EXPECT_EQ(clerk.rows(), before);
            EXPECT_FALSE(clerk.stored(list.table, list.editedField.toLatin1().constData()).contains(changed));

            // Esc on the browse form ends the list
            if (clerk.rows() > 0)
                clerk.clickRow(0);
            else
                clerk.click(clerk.grid()->viewport());
            clerk.key(Qt::Key_Escape);
            ClerkSession::settle(50);
            for (QMdiSubWindow* sw : clerk.mdi()->subWindowList())
                EXPECT_FALSE(sw->isVisible()) << sw->windowTitle().toStdString();
        });
    }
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
