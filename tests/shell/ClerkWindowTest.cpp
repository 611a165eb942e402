// The clerk's window: the program started as a clerk starts it, forms opened from
// the navigator and driven only by keys and mouse clicks; what the clerk sees and
// what the database holds afterwards.

#include "framework/controls/xtbrbuttstd.h"
#include "framework/controls/xtbrstdmanagednav.h"
#include "framework/forms/xfrmstd.h"
#include "shell/NavigatorWidget.h"
#include "tests/shell/ShellTestUsers.h"
#include "tests/support/ClerkSession.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::ClerkSession;

namespace {

const QColor Black(0, 0, 0), Blue(0, 0, 255);

class ClerkWindowTest : public ::testing::Test {
protected:
    void addBranch(const QString& id, const QString& naziv)
    {
        shelltest::addRows(tdb.db(), "poslovnice", {{{"posl_id", id}, {"naziv", naziv}}});
    }
    QLineEdit* edit(QStringView label) { return qobject_cast<QLineEdit*>(clerk.box(label)); }

    // Dark pixels in the text part of a box: whether it shows any text.
    static int inked(QWidget* w)
    {
        const QImage img = w->grab().toImage();
        int dark = 0;
        for (int y = 4; y < img.height() - 4; ++y)
            for (int x = 4; x < img.width() - 4; ++x)
                if (qGray(img.pixel(x, y)) < 110)
                    ++dark;
        return dark;
    }

    testsupport::TestDatabase tdb;
    ClerkSession clerk{tdb};
};

// A box shows and edits a text field without the blanks that pad it: typed text
// stands where the clerk typed it, the caret enters after the text, the box takes
// no more characters than the field holds, and a wide value shows its beginning.
TEST_F(ClerkWindowTest, BoxesShowAndEditTheTextWithoutItsPadding)
{
    clerk.run([&] {
        clerk.open(u"Poslovnice");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        clerk.clickBox(u"Naziv:");
        clerk.type(u"Zagreb centar");
        EXPECT_EQ(clerk.boxText(u"Naziv:"), u"Zagreb centar");
        EXPECT_EQ(clerk.boxColor(u"Naziv:"), Blue);
        // Tab: the next box, its (empty) text not selected, the caret at its end
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(clerk.focused(), clerk.box(u"Adresa:"));
        clerk.type(u"Ilica 1");
        EXPECT_EQ(clerk.boxText(u"Adresa:"), u"Ilica 1");
        // a field of ten characters takes ten, silently
        clerk.clickBox(u"Šifra:");
        clerk.type(u"ZG-CENTAR-1234");
        EXPECT_EQ(clerk.boxText(u"Šifra:"), u"ZG-CENTAR-");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.stored("poslovnice", "posl_id"), QStringList{"ZG-CENTAR-"});
        EXPECT_EQ(clerk.stored("poslovnice", "naziv"), QStringList{"Zagreb centar"});

        // a stored value comes back without its blanks; tabbing in leaves the caret after it
        clerk.clickRow(0);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Adresa:"), u"Ilica 1");
        clerk.clickBox(u"Naziv:");
        clerk.key(Qt::Key_Tab);
        ASSERT_NE(edit(u"Adresa:"), nullptr);
        EXPECT_FALSE(edit(u"Adresa:")->hasSelectedText());
        EXPECT_EQ(edit(u"Adresa:")->cursorPosition(), 7);
        clerk.type(u" b");
        EXPECT_EQ(clerk.boxText(u"Adresa:"), u"Ilica 1 b");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.stored("poslovnice", "adresa"), QStringList{"Ilica 1 b"});
    });
    // the file of a layout: 254 characters wide, its name at the beginning of the box
    clerk.run([&] {
        clerk.open(u"Oblici obrazaca");
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Report (xml)"), u"reports/etalon1.xml");
        QWidget* rpt = clerk.box(u"Report (xml)");
        ASSERT_NE(rpt, nullptr);
        EXPECT_GT(inked(rpt), 30) << "the box shows the beginning of its value";
    });
}

// The key table holds in the real window whatever control has the focus: Ctrl+W
// saves, Esc reverts, F2 prints, F5 opens the lookup; no subwindow shortcut takes them.
TEST_F(ClerkWindowTest, TheKeyTableHoldsInTheRealWindow)
{
    addBranch(QStringLiteral("ZG"), QStringLiteral("Zagreb"));
    clerk.run([&] {
        framework::xfrmstd* browse = clerk.open(u"Poslovnice");
        ASSERT_NE(browse, nullptr);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        framework::xfrmstd* data = clerk.form();
        ASSERT_NE(data, browse);
        clerk.clickBox(u"Naziv:");
        clerk.type(u" grad");
        EXPECT_TRUE(clerk.marked(data));
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.stored("poslovnice", "naziv"), QStringList{"Zagreb grad"});
        EXPECT_FALSE(clerk.marked(data));
        EXPECT_EQ(clerk.form(), browse) << "saved: the browse form comes to the front";
        ASSERT_TRUE(data->subwindow());
        EXPECT_TRUE(data->subwindow()->isVisible());

        // Ctrl+W on an unedited data form is a save too: no subwindow closes
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        clerk.clickBox(u"Naziv:");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.form(), browse);
        EXPECT_EQ(clerk.mdi()->subWindowList().size(), 2);

        // Esc reverts the edit
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        clerk.clickBox(u"Adresa:");
        clerk.type(u"Trg 1");
        clerk.key(Qt::Key_Escape);
        EXPECT_FALSE(clerk.marked(data));
        EXPECT_EQ(clerk.stored("poslovnice", "adresa"), QStringList{""});

        // F2 on the grid opens the print manager; Esc there is "Izlaz"
        EXPECT_EQ(clerk.form(), browse);
        clerk.key(Qt::Key_F2);
        framework::xfrmstd* pm = clerk.form();
        ASSERT_NE(pm, nullptr);
        EXPECT_EQ(pm->objectName(), u"printman");
        clerk.key(Qt::Key_Escape);
        EXPECT_NE(clerk.form(), pm);
        for (QMdiSubWindow* sw : clerk.mdi()->subWindowList())
            EXPECT_NE(framework::xfrm::formin(sw), pm);
    });
    // F5 in a box with a lookup opens its code list, Enter takes the row
    clerk.run([&] {
        clerk.open(u"Parametri štampanja obrazaca");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        clerk.clickBox(u"Obrazac:");
        clerk.key(Qt::Key_F5);
        framework::xfrmstd* picker = clerk.form();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(clerk.title(picker), u"Obrasci - pregled");
        EXPECT_TRUE(clerk.area().contains(clerk.geometry(picker))) << "the picker opens inside the MDI area";
        EXPECT_EQ(clerk.cell(0, u"ID Obrasca"), u"DEFAULT");
        clerk.key(Qt::Key_Return);
        EXPECT_EQ(clerk.boxText(u"Obrazac:"), u"DEFAULT");
        EXPECT_EQ(clerk.focused(), clerk.box(u"Obrazac:")) << "back in the box that asked";
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.stored("prn_path", "id_obr"), QStringList{"DEFAULT"});
    });
}

// Every data task leaves the grid showing what the alias holds, current row included.
TEST_F(ClerkWindowTest, TheGridShowsWhatTheAliasHoldsAfterEveryTask)
{
    addBranch(QStringLiteral("OS"), QStringLiteral("Osijek"));
    clerk.run([&] {
        clerk.open(u"Poslovnice");
        ASSERT_EQ(clerk.rows(), 1);
        // a new row saved shows its values
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        clerk.clickBox(u"Šifra:");
        clerk.type(u"ZG");
        clerk.clickBox(u"Naziv:");
        clerk.type(u"Zagreb");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        ASSERT_EQ(clerk.rows(), 2);
        EXPECT_EQ(clerk.cell(1, u"Šifra"), u"ZG");
        EXPECT_EQ(clerk.cell(1, u"Naziv"), u"Zagreb");
        EXPECT_EQ(clerk.grid()->currentIndex().row(), 1);

        // an edit saved shows at once
        clerk.clickRow(0);
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Naziv:"), u"Osijek");
        clerk.clickBox(u"Naziv:");
        clerk.type(u" 2");
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(clerk.cell(0, u"Naziv"), u"Osijek 2");
        EXPECT_EQ(clerk.grid()->currentIndex().row(), 0);

        // a move from the toolbar takes the grid's current row along
        clerk.click(clerk.window().toolbar()->button(QStringLiteral("Xtbrbuttstd2")));   // "Zadnji"
        EXPECT_EQ(clerk.grid()->currentIndex().row(), 1);
        clerk.click(clerk.window().toolbar()->button(QStringLiteral("Xtbrbuttstd3")));   // "Prvi"
        EXPECT_EQ(clerk.grid()->currentIndex().row(), 0);

        // a deleted row goes
        const ClerkSession::Box asked =
            clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_D);
        EXPECT_EQ(asked.text, u"Želite obrisati podatak ?");
        ASSERT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Šifra"), u"ZG");
        EXPECT_EQ(clerk.stored("poslovnice", "posl_id"), QStringList{"ZG"});
    });
}

// Esc on the data form puts the stored values back into every box, in black.
TEST_F(ClerkWindowTest, RevertShowsTheStoredValuesInBlack)
{
    addBranch(QStringLiteral("ZG"), QStringLiteral("Zagreb"));
    clerk.run([&] {
        clerk.open(u"Poslovnice");
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        clerk.clickBox(u"Naziv:");
        clerk.type(u" jug");
        clerk.clickBox(u"Mjesto:");
        clerk.type(u"Lučko");
        EXPECT_EQ(clerk.boxColor(u"Mjesto:"), Blue);
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.boxText(u"Naziv:"), u"Zagreb");
        EXPECT_EQ(clerk.boxText(u"Mjesto:"), u"");
        EXPECT_EQ(clerk.boxColor(u"Naziv:"), Black);
        EXPECT_EQ(clerk.boxColor(u"Mjesto:"), Black);
        EXPECT_EQ(clerk.cell(0, u"Naziv"), u"Zagreb");
        // shown again, the data form still shows what is stored
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(clerk.boxText(u"Naziv:"), u"Zagreb");
        EXPECT_FALSE(clerk.marked());
    });
    EXPECT_EQ(clerk.stored("poslovnice", "naziv"), QStringList{"Zagreb"});
}

// A new row that is reverted leaves no row in the grid.
TEST_F(ClerkWindowTest, ARevertedNewRowVanishes)
{
    addBranch(QStringLiteral("ZG"), QStringLiteral("Zagreb"));
    clerk.run([&] {
        clerk.open(u"Poslovnice");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        clerk.clickBox(u"Naziv:");
        clerk.type(u"Split");
        clerk.key(Qt::Key_Escape);
        EXPECT_EQ(clerk.rows(), 1);
        EXPECT_EQ(clerk.cell(0, u"Naziv"), u"Zagreb");
        EXPECT_EQ(clerk.boxText(u"Naziv:"), u"Zagreb") << "the data form shows the current row again";
    });
    EXPECT_EQ(clerk.stored("poslovnice", "naziv"), QStringList{"Zagreb"});
}

// F2 on the users list previews what its grid shows: its captions, never the hash.
TEST_F(ClerkWindowTest, TheGenericPrintListsWhatTheGridShows)
{
    clerk.run([&] {
        clerk.open(u"Korisnici aplikacije");
        const QStringList shown = clerk.captions();
        ASSERT_FALSE(shown.contains(u"Šifra"));
        clerk.key(Qt::Key_F2);
        ASSERT_EQ(clerk.form()->objectName(), u"printman");
        clerk.clickButton(u"Pregled prije ispisa");
        const ClerkSession::Preview p = clerk.preview([&] { clerk.clickButton(u"Ispis"); });
        ASSERT_TRUE(p.opened);
        EXPECT_FALSE(p.text.contains(u"$argon2")) << p.text.toStdString();
        EXPECT_FALSE(p.text.contains(u"SIFRA"));
        EXPECT_FALSE(p.text.contains(u"Šifra"));
        EXPECT_TRUE(p.text.contains(u"Horvat"));
        // the grid's captions, whole and in the grid's order
        qsizetype at = 0;
        for (const QString& caption : {QStringLiteral("ID korisnika"), QStringLiteral("Ime za prijavu"),
                                       QStringLiteral("Prezime"), QStringLiteral("Poslovnica")}) {
            ASSERT_TRUE(shown.contains(caption));
            const qsizetype next = p.text.indexOf(caption, at);
            EXPECT_GE(next, at) << caption.toStdString() << "\n" << p.text.toStdString();
            at = std::max(next, at);
        }
        EXPECT_FALSE(p.text.contains(u"LOGINNAME"));
        // Qt's own texts are Croatian
        EXPECT_TRUE(p.toolTips.contains(u"Sljedeća stranica")) << p.toolTips.join(u", ").toStdString();
        EXPECT_FALSE(p.toolTips.contains(u"Next page"));
    });
}

// The main window opens maximised and remembers its geometry per settings profile;
// forms, the print manager and pickers open wholly inside the visible MDI area.
TEST_F(ClerkWindowTest, WindowsOpenMaximisedAndInsideTheVisibleArea)
{
    clerk.run([&] {
        EXPECT_TRUE(clerk.window().isMaximized());
        EXPECT_EQ(clerk.window().frameGeometry().size(),
                  clerk.window().screen()->availableGeometry().size());
        // the branches' grid is wider than the area: shrunk to it
        framework::xfrmstd* branches = clerk.open(u"Poslovnice");
        EXPECT_TRUE(clerk.area().contains(clerk.geometry(branches)))
            << clerk.geometry(branches).x() << "+" << clerk.geometry(branches).width();
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(clerk.area().contains(clerk.geometry()));
        clerk.key(Qt::Key_Escape);
        // the print manager: wholly inside, its buttons on view
        clerk.key(Qt::Key_F2);
        framework::xfrmstd* pm = clerk.form();
        ASSERT_EQ(pm->objectName(), u"printman");
        EXPECT_TRUE(clerk.area().contains(clerk.geometry(pm)));
        for (QPushButton* b : pm->findChildren<QPushButton*>()) {
            const QRect inArea(b->mapTo(clerk.mdi()->viewport(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
            EXPECT_TRUE(clerk.geometry(pm).contains(inArea)) << b->text().toStdString();
            EXPECT_TRUE(b->visibleRegion().boundingRect().size() == b->size()) << b->text().toStdString();
        }
        clerk.key(Qt::Key_Escape);
        // a position saved outside the area is moved back in
        branches->subwindow()->move(clerk.area().width() - 40, clerk.area().height() - 30);
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        clerk.key(Qt::Key_Escape);
        EXPECT_TRUE(clerk.area().contains(clerk.geometry(branches)));

        // in a small window a data form that cannot fit is shrunk and scrolls
        clerk.window().showNormal();
        clerk.window().setGeometry(40, 50, 560, 330);
        ClerkSession::settle();
        clerk.open(u"Korisnici aplikacije");
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        framework::xfrmstd* data = clerk.form();
        EXPECT_TRUE(clerk.area().contains(clerk.geometry(data)));
        QScrollArea* frame = nullptr;
        for (QWidget* w = data->parentWidget(); w && !frame; w = w->parentWidget())
            frame = qobject_cast<QScrollArea*>(w);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->verticalScrollBar()->isVisible());
        clerk.key(Qt::Key_Escape);

        // the clerk leaves the window smaller
        clerk.window().setGeometry(40, 50, 700, 500);
        ClerkSession::settle();
    });
    clerk.run([&] {
        EXPECT_FALSE(clerk.window().isMaximized());
        EXPECT_EQ(clerk.window().geometry(), QRect(40, 50, 700, 500));
        clerk.window().showMaximized();
        ClerkSession::settle();
    });
    clerk.run([&] { EXPECT_TRUE(clerk.window().isMaximized()); });
}

// Closing the main window with unsaved edits names the form that holds them and
// brings it to the front; nothing is hidden.
TEST_F(ClerkWindowTest, ClosingWithUnsavedEditsNamesTheForm)
{
    clerk.run([&] {
        framework::xfrmstd* browse = clerk.open(u"Poslovnice");
        clerk.key(Qt::Key_N, Qt::ControlModifier);
        framework::xfrmstd* data = clerk.form();
        clerk.clickBox(u"Naziv:");
        clerk.type(u"Rijeka");
        clerk.open(u"Profili");   // another form in front
        bool closed = true;
        const ClerkSession::Box said =
            clerk.answer([&] { closed = clerk.closeWindow(); }, Qt::Key_Return, Qt::NoModifier);
        EXPECT_FALSE(closed);
        EXPECT_TRUE(said.text.contains(u"\"Poslovnice - unos/izmjena\"")) << said.text.toStdString();
        EXPECT_TRUE(clerk.window().isVisible());
        EXPECT_EQ(clerk.form(), data);
        EXPECT_TRUE(browse->subwindow()->isVisible());
        EXPECT_TRUE(data->subwindow()->isVisible());
        EXPECT_EQ(clerk.boxText(u"Naziv:"), u"Rijeka");
        // saved, the window closes
        clerk.key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(clerk.closeWindow());
    });
    EXPECT_EQ(clerk.stored("poslovnice", "naziv"), QStringList{"Rijeka"});
}

// "Prijava i šifra..." on a user with unsaved edits refuses before it asks anything.
TEST_F(ClerkWindowTest, SetLoginRefusesAnEditedRowBeforeAsking)
{
    clerk.run([&] {
        clerk.open(u"Korisnici aplikacije");
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        clerk.clickBox(u"Tel :");
        clerk.type(u"01 234");
        const ClerkSession::Box said =
            clerk.answer([&] { clerk.clickButton(u"Prijava i šifra..."); }, Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(said.text, u"Najprije spremite ili poništite izmjene korisnika.");
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->windowTitle() == u"Prijava i šifra") << "no dialog asks";
        EXPECT_EQ(clerk.boxText(u"Tel :"), u"01 234");
    });
}

// The program's own look: its icon on the subwindows, a delete question without a
// caption, whole captions in the navigator's tool tips and the grids' headers, the
// same password echo in every dialog.
TEST_F(ClerkWindowTest, TheProgramsOwnLook)
{
    addBranch(QStringLiteral("ZG"), QStringLiteral("Zagreb"));
    clerk.run([&] {
        framework::xfrmstd* f = clerk.open(u"Poslovnice");
        const QImage icon = QIcon(QStringLiteral(SOURCE_DIR "/resources/images/spedicija.png")).pixmap(16, 16).toImage();
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(f->subwindow()->windowIcon().pixmap(16, 16).toImage(), icon);

        const ClerkSession::Box asked = clerk.answer([&] { clerk.key(Qt::Key_B, Qt::ControlModifier); }, Qt::Key_N);
        EXPECT_EQ(asked.text, u"Želite obrisati podatak ?");
        EXPECT_TRUE(asked.caption.trimmed().isEmpty()) << asked.caption.toStdString();
        EXPECT_EQ(clerk.stored("poslovnice", "posl_id"), QStringList{"ZG"});

        // a caption cut in the navigator is whole in its tool tip
        int cut = 0;
        for (shell::NavigatorWidget* nav : clerk.window().navigators())
            for (const QString& folder : nav->folderNames())
                for (const QString& caption : nav->buttonCaptions(folder)) {
                    QToolButton* b = nav->button(folder, caption);
                    if (b->text() == caption)
                        continue;
                    ++cut;
                    EXPECT_TRUE(b->toolTip().contains(caption)) << caption.toStdString();
                }
        EXPECT_GT(cut, 0);

        // every header shows its caption whole
        for (const char16_t* list : {u"Poslovnice", u"Profili", u"Korisnici aplikacije", u"Obrasci",
                                     u"Oblici obrazaca", u"Parametri štampanja obrazaca"}) {
            clerk.open(list);
            QTableView* g = clerk.grid();
            ASSERT_NE(g, nullptr);
            const QHeaderView* h = g->horizontalHeader();
            for (int s = 0; s < h->count(); ++s) {
                const QString caption = g->model()->headerData(s, Qt::Horizontal).toString();
                EXPECT_FALSE(caption.trimmed().isEmpty()) << QString::fromUtf16(list).toStdString();
                EXPECT_GE(h->sectionSize(s), h->fontMetrics().horizontalAdvance(caption)
                                                 + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h))
                    << caption.toStdString();
            }
        }

        // the new password shows "*" for every character, as in the login dialog
        clerk.open(u"Korisnici aplikacije");
        clerk.key(Qt::Key_I, Qt::ControlModifier);
        clerk.clickButton(u"Prijava i šifra...");
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        int boxes = 0;
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
            if (e->echoMode() == QLineEdit::Password) {
                ++boxes;
                EXPECT_EQ(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e), int(u'*'));
            }
        EXPECT_EQ(boxes, 2);
        clerk.key(Qt::Key_Escape);
    });
}

} // namespace
