// The special entry controls as a clerk meets them: no form of the program places
// them, so the test places a time spinner, a time box and a grid with a search
// column on a form of its own in the real main window and drives them by keys and
// mouse only.

#include "framework/binding/xspntime.h"
#include "framework/binding/xtxttime.h"
#include "framework/controls/xlblstd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/messages/WaitWindow.h"
#include "framework/procs/DataFunc.h"
#include "tests/shell/ShellTestUsers.h"
#include "tests/support/ClerkSession.h"

#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

using testsupport::ClerkSession;

namespace {

class ClerkSpecialControlsTest : public ::testing::Test {
protected:
    ClerkSpecialControlsTest()
    {
        shelltest::addRows(tdb.db(), "poslovnice",
                           {{{"posl_id", "ZG"}, {"naziv", "Zagreb"}},
                            {{"posl_id", "SPLIT"}, {"naziv", "Split"}},
                            {{"posl_id", "ST"}, {"naziv", "Stari Grad"}},
                            {{"posl_id", "OS"}, {"naziv", "Osijek"}}});
    }

    // The test's form: a spinner and a time box over an in-memory row, a grid over
    // the branches whose code column searches as the clerk types.
    framework::xfrmstd* placeForm()
    {
        auto* f = new framework::xfrmstd;
        f->setObjectName(QStringLiteral("frmposebne"));
        f->setcaption(QStringLiteral("Posebne kontrole"));
        f->useprivatesession();
        platform::DataSession& s = *f->datasession();
        platform::FieldDef satnica, vrijeme;
        satnica.name = QStringLiteral("satnica");
        satnica.type = platform::FieldType::Character;
        satnica.width = 8;
        vrijeme.name = QStringLiteral("vrijeme");
        vrijeme.type = platform::FieldType::Character;
        vrijeme.width = 4;
        EXPECT_TRUE(s.createCursor(QStringLiteral("TERMIN"), {satnica, vrijeme}));
        termin = s.cursor(u"TERMIN");
        termin->append();
        termin->setValue(u"satnica", platform::Value(QStringLiteral("23:59")));
        EXPECT_TRUE(framework::DataFunc::DBOpenAlias(s, QStringLiteral("data!poslovnice"), QStringLiteral("POSL")));
        s.cursor(u"POSL")->setOrder(QStringLiteral("posl_id"));
        s.cursor(u"POSL")->goTop();

        const auto label = [f](const char* text, int y) {
            auto* l = new framework::xlblstd(f);
            l->setText(QString::fromUtf8(text));
            l->setGeometry(10, y, 80, 22);
        };
        label("Satnica:", 10);
        spinner = new framework::xspntime(f);
        spinner->cControlSource = QStringLiteral("TERMIN.satnica");
        spinner->setGeometry(100, 10, 90, 22);
        spinner->setup();
        label("Vrijeme:", 40);
        auto* time = new framework::xtxttime(f);
        time->controlsource = QStringLiteral("TERMIN.vrijeme");
        time->setGeometry(100, 40, 90, 22);
        time->Init();
        grid = new framework::xgrdstd(f);
        grid->recordsource = QStringLiteral("POSL");
        grid->setGeometry(10, 80, 480, 200);
        grid->setTabKeyNavigation(false);
        grid->Init();
        for (framework::xclmnstd* c : grid->columns())
            if (c->controlsource.endsWith(u"posl_id", Qt::CaseInsensitive))
                c->cellclass = QStringLiteral("xtxtsearchgrid");
        f->resize(500, 300);
        f->Init();
        ClerkSession::settle();
        return f;
    }
    QString stored(QStringView field) const { return termin->value(field).text().trimmed(); }
    QString currentCode() const
    {
        return clerk.cell(clerk.grid()->currentIndex().row(), u"Šifra");
    }

    testsupport::TestDatabase tdb;
    ClerkSession clerk{tdb};
    platform::Cursor* termin = nullptr;
    framework::xspntime* spinner = nullptr;
    framework::xgrdstd* grid = nullptr;
};

TEST_F(ClerkSpecialControlsTest, SpinnerTimeBoxAndSearchColumnByKeys)
{
    clerk.run([&] {
        framework::xfrmstd* f = placeForm();
        EXPECT_EQ(clerk.form(), f);
        EXPECT_EQ(clerk.title(), "Posebne kontrole");

        // the spinner: a click on the hours selects them, the arrows step them
        QWidget* hours = clerk.box(u"Satnica:");
        ASSERT_NE(hours, nullptr);
        clerk.click(hours, QPoint(6, hours->height() / 2));
        EXPECT_EQ(clerk.boxText(u"Satnica:"), "23:59");
        clerk.key(Qt::Key_Up);
        EXPECT_EQ(clerk.boxText(u"Satnica:"), "00:59") << "the hours wrap, the minutes stay";
        clerk.key(Qt::Key_Right);
        clerk.key(Qt::Key_Down);
        EXPECT_EQ(clerk.boxText(u"Satnica:"), "00:58");
        // a digit that makes the minutes 78: refused, and the spinner keeps the focus
        const ClerkSession::Box said = clerk.answer([&] { clerk.type(u"7"); }, Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(said.text, "Minutes must be between 0 and 59");
        EXPECT_EQ(said.caption, "Invalid Time");
        EXPECT_EQ(clerk.boxText(u"Satnica:"), "00:78");
        clerk.key(Qt::Key_Tab);
        ClerkSession::settle(50);
        EXPECT_EQ(clerk.focused(), spinner) << "the focus stays until the minutes are mended";
        EXPECT_EQ(stored(u"satnica"), "23:59");
        EXPECT_FALSE(clerk.marked());
        clerk.key(Qt::Key_Down);
        EXPECT_EQ(clerk.boxText(u"Satnica:"), "00:59");
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(stored(u"satnica"), "00:59");
        EXPECT_TRUE(clerk.marked()) << "the form holds an edit";

        // the time box, entered by Tab: a short time is completed as it is left
        EXPECT_EQ(clerk.focused(), clerk.box(u"Vrijeme:"));
        clerk.type(u"930");
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(clerk.boxText(u"Vrijeme:"), "09:30");
        EXPECT_EQ(stored(u"vrijeme"), "0930");
        clerk.key(Qt::Key_Backtab);
        clerk.type(u"1260");
        clerk.key(Qt::Key_Tab);
        ClerkSession::settle(50);
        ASSERT_NE(framework::WaitWindow::shown(), nullptr);
        EXPECT_EQ(framework::WaitWindow::shown()->text(), "Invalid Time Entered");
        EXPECT_EQ(clerk.focused(), clerk.box(u"Vrijeme:")) << "the box keeps the focus";
        EXPECT_EQ(qobject_cast<QLineEdit*>(clerk.box(u"Vrijeme:"))->displayText(), "  :  ") << "emptied";
        clerk.type(u"1745");
        clerk.key(Qt::Key_Tab);
        EXPECT_EQ(stored(u"vrijeme"), "1745");

        // the grid: letters typed into the code column find the branch
        EXPECT_EQ(clerk.focused(), grid);
        int code = -1;
        for (framework::xclmnstd* c : grid->columns())
            if (c->cellclass == u"xtxtsearchgrid")
                code = c->section();
        clerk.click(grid->viewport(), grid->visualRect(grid->model()->index(0, code)).center());
        EXPECT_EQ(currentCode(), "OS");
        clerk.type(u"s");
        EXPECT_EQ(currentCode(), "SPLIT");
        clerk.type(u"t");
        EXPECT_EQ(currentCode(), "ST");
        clerk.key(Qt::Key_Backspace);
        EXPECT_EQ(currentCode(), "SPLIT");
        clerk.type(u"x");
        EXPECT_EQ(currentCode(), "SPLIT") << "nothing found: the row stays";
    });
}

} // namespace
