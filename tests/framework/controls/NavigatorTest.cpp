// The record navigator: the positions its moves leave on tables of no, one and
// several rows, the buttons by position, and its moves on a form set's data source.

#include "tests/framework/FormSetFixture.h"

#include "framework/binding/xtxtbase.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xcntstdnav.h"

#include <QTest>

using framework::xcmdstd;
using framework::xcntstdnav;
using platform::Value;

namespace formsettest {
namespace {

class NavigatorTest : public FormSetTest {
protected:
    // The enabled buttons, "F P N L" with a dash for a disabled one.
    static QString enabled(const xcntstdnav& nav)
    {
        QString out;
        // Each caption has its mnemonic sign first, so the letter is at index 1: "&First" gives F.
        for (const xcmdstd* b : {nav.cmdFirst, nav.cmdPrev, nav.cmdNext, nav.cmdLast})
            out += b->isEnabled() ? b->text().at(1) : u'-';
        return out;
    }
};

// The move is a static function on a cursor, so the positions can be checked without buttons or a
// form.
TEST_F(NavigatorTest, PositionsOnNoOneAndSeveralRows)
{
    // The position is a null pointer where the move is refused, which the check below turns into
    // the same mark as an empty result.
    struct Step {
        const char* target;
        const char* position;   // nothing: refused
        const char* row;
    };
    struct Table {
        QStringList rows;
        QList<Step> steps;
    };
    // A move past the end stays on the last row and answers LAST; one past the beginning answers
    // FIRST. On a single row the direction decides the answer while the row stays A. With A, B and
    // C, NEXT passes from MID on B to LAST on C. Case and surrounding blanks do not matter, and a
    // refused target leaves the row where it was.
    const Table tables[] = {
        {{},
         {{"NEXT", "LAST", ""}, {"PREV", "FIRST", ""}, {"FIRST", "FIRST", ""}, {"LAST", "LAST", ""}}},
        {{"A"},
         {{"NEXT", "LAST", "A"}, {"NEXT", "LAST", "A"}, {"PREV", "FIRST", "A"}, {"LAST", "LAST", "A"}}},
        {{"A", "B", "C"},
         {{"NEXT", "MID", "B"},
          {"next row", "LAST", "C"},   // recognised by its beginning
          {"NEXT", "LAST", "C"},
          {" prev ", "MID", "B"},
          {"PREV", "FIRST", "A"},
          {"PREV", "FIRST", "A"},
          {"last", "LAST", "C"},
          {"X", nullptr, "C"},
          {"FIRST", "FIRST", "A"}}},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.rows.size());
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
        platform::Cursor& c = *s.cursor(u"hdr");
        // The rows of the previous table were committed, so they are cleared before the next set
        // is added.
        c.zap();
        c.setBufferMode(5);
        for (const QString& b : t.rows) {
            c.append();
            c.setValue(u"broj", b);
        }
        ASSERT_TRUE(c.commit());
        // The rows are walked in the order of broj, which makes first and last well defined.
        c.setOrder(QStringLiteral("broj"));
        c.goTop();
        for (const Step& st : t.steps) {
            const std::optional<QString> got = xcntstdnav::move(c, QString::fromLatin1(st.target));
            EXPECT_EQ(got.value_or(QStringLiteral("<refused>")),
                      st.position ? QString::fromLatin1(st.position) : QStringLiteral("<refused>"))
                << st.target;
            // At the end of an empty table there is no row to read, so it counts as an empty text.
            EXPECT_EQ(c.eof() ? QString() : text(c, u"broj"), QString::fromLatin1(st.row)) << st.target;
        }
    }
}

TEST_F(NavigatorTest, ButtonsFollowThePosition)
{
    xcntstdnav nav;
    EXPECT_EQ(enabled(nav), "FPNL") << "all four until the first move";
    EXPECT_EQ(nav.cmdFirst->text(), "&First");
    EXPECT_EQ(nav.cmdNext->toolTip(), "slijedeci zapis");
    EXPECT_EQ(nav.cmdLast->toolTip(), "zadnji zapis u datoteci");
    struct Case {
        Value position;
        bool answer;
        const char* buttons;
    };
    // The cases run in order on one navigator, so a case that changes nothing shows the buttons of
    // the one before: 9 keeps the "FP--" that 3 set. Text is matched by its beginning, so
    // "lastone" counts as last.
    const Case cases[] = {
        {Value(1), true, "--NL"},
        {Value(2), true, "FPNL"},
        {Value(3), true, "FP--"},
        {Value(9), false, "FP--"},   // another number changes nothing
        {Value(QStringLiteral("MID")), true, "FPNL"},
        {Value(QStringLiteral(" first ")), true, "--NL"},
        {Value(QStringLiteral("X")), false, "FPNL"},   // another text: all four enabled
        {Value(QStringLiteral("lastone")), true, "FP--"},
        {Value(true), false, "FP--"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nav.setbuttons(c.position), c.answer);
        EXPECT_EQ(enabled(nav), QString::fromLatin1(c.buttons));
    }
}

// A control of the form that counts the form's refreshes.
class Counter : public QWidget, public framework::Refreshable {
public:
    using QWidget::QWidget;
    // Stands in for any bound control on the form and shows how often a move refreshed it.
    void refreshme() override { ++refreshed; }
    int refreshed = 0;
};

// On a form the navigator moves the selected data source, and the child rows, the buttons and the
// form's controls follow.
TEST_F(NavigatorTest, MovesTheSelectedDataSourceWithItsChildren)
{
    seed({{QStringLiteral("A"), {QStringLiteral("a1")}},
          {QStringLiteral("B"), {QStringLiteral("b1"), QStringLiteral("b2")}}});
    TestFormSet* fs = open();
    fs->setdatasourceprop(QStringLiteral("HDR"), QStringLiteral("nDataManMode"), Value(0));
    // The navigator is given no alias, so the selected work area decides what it moves.
    fs->datasession()->select(u"HDR");
    auto* nav = new xcntstdnav(fs->frmData());
    auto* counter = new Counter(fs->frmData());
    QTest::mouseClick(nav->cmdNext, Qt::LeftButton);
    EXPECT_EQ(text(fs->hdr(), u"broj"), "B");
    EXPECT_EQ(walk(fs->stavka(), u"opis"), (QStringList{"b1", "b2"}));
    // With two rows, one step from A already reaches the last, so Next and Last are disabled.
    EXPECT_EQ(enabled(*nav), "FP--");
    EXPECT_EQ(counter->refreshed, 1) << "the form is refreshed";
    EXPECT_TRUE(nav->navigate(QStringLiteral("FIRST")));
    EXPECT_EQ(walk(fs->stavka(), u"opis"), QStringList{"a1"});

    // a row with pending edits stays current until the form set saves or reverts it
    auto* box = new framework::xtxtbase(fs->frmData());
    box->controlsource = QStringLiteral("HDR.naziv");
    box->Init(QString());
    // Typing leaves an unsaved change in the row. The next move is refused, the cursor stays on A,
    // and the stored name is still the old one.
    box->typetext(QStringLiteral("promijenjen"));
    EXPECT_FALSE(nav->navigate(QStringLiteral("NEXT")));
    EXPECT_EQ(text(fs->hdr(), u"broj"), "A");
    EXPECT_EQ(stored("hdr", "naziv", "broj").first(), "Naziv A");
    EXPECT_EQ(enabled(*nav), "--NL") << "the buttons as the last move left them";
    // An unknown direction is refused as well.
    EXPECT_FALSE(nav->navigate(QStringLiteral("SIDEWAYS")));
}

} // namespace
} // namespace formsettest
