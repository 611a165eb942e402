// The rules of the partner and delivery-address forms: a seat value accepted in
// its box fills the empty premises box (place, postcode, region, and the street
// when its edit box is left), never a filled one and never with an empty value; a
// country picked from the countries list brings its name, a code accepted without
// a pick leaves the name; the OIB box marks the form like the others.

#include "tests/masterdata/CodeListFixture.h"

#include "framework/binding/xedtstd.h"
#include "framework/binding/xtxtbase.h"
#include "masterdata/PartnerFormSet.h"

#include <functional>

using framework::xedtstd;
using framework::xtxtbase;
using masterdata::PartnerFormSet;
using platform::Value;

namespace {

// Opens the partner forms on a database that already holds two countries. Values go in through
// enter(), so the boxes' own acceptance runs the rules and a test never sets a premises box
// itself.
class PartnerRulesTest : public mdtest::CodeListTest {
protected:
    PartnerRulesTest()
    {
        // Committed before a form opens, so the countries list can find 191 and 040. Code 999
        // stays out on purpose: a test below needs a code that finds no country.
        mdtest::addRow(tdb.db(), "drzave", {{"sifra", Value(QStringLiteral("191"))}, {"imedrz", Value(QStringLiteral("Hrvatska"))}});
        mdtest::addRow(tdb.db(), "drzave", {{"sifra", Value(QStringLiteral("040"))}, {"imedrz", Value(QStringLiteral("Austrija"))}});
    }
    // Null when the control is missing or is not an xtxtbase; the edit boxes need a cast to
    // xedtstd instead.
    static xtxtbase* text(PartnerFormSet* fs, const char* field)
    {
        return qobject_cast<xtxtbase*>(fs->control(QString::fromLatin1(field)));
    }
    // Typed into the box and the box left, as Tab would.
    static void enter(PartnerFormSet* fs, const char* field, const QString& typed)
    {
        // The two kinds of box are cast separately to reach their typetext(). A control of neither
        // kind gets no text, and valid() is still called.
        QWidget* w = fs->control(QString::fromLatin1(field));
        if (auto* t = qobject_cast<xtxtbase*>(w))
            t->typetext(typed);
        else if (auto* e = qobject_cast<xedtstd*>(w))
            e->typetext(typed);
        // Leaving the box is what starts the fill rules. The street case below shows that text
        // typed into sjedadr changes nothing in the premises until this call.
        bound(fs, field)->valid();
    }
};

// Each case stores one partner, edits it, checks the boxes before saving and the table after it,
// then deletes the row. The deletion matters because the next case expects to find its own partner
// alone in the table.
TEST_F(PartnerRulesTest, SeatFillsTheEmptyPremises)
{
    using Step = std::function<void(PartnerFormSet*)>;
    struct Case {
        const char* name;
        mdtest::Fields row;              // the partner as stored
        Step step;
        // Compared twice, with the boxes and with the saved row, so the names must be both
        // controls of the form and columns of imenik.
        QList<std::pair<const char*, const char*>> shown;   // boxes after the step
    };
    const auto v = [](const char* s) { return Value(QString::fromUtf8(s)); };
    const QList<Case> cases = {
        {"the place into empty premises",
         {},
         [](PartnerFormSet* fs) { enter(fs, "sjedmje", QStringLiteral("Zagreb")); },
         {{"sjedmje", "Zagreb"}, {"dostmje", "Zagreb"}, {"dostpb", ""}}},
        {"postcode and region as well",
         {},
         [](PartnerFormSet* fs) {
             // A seat box fills its own counterpart and no other: dostpb and dostpokr take their
             // values while dostmje stays empty.
             enter(fs, "sjedpb", QStringLiteral("10000"));
             enter(fs, "sjedpokr", QStringLiteral("Grad Zagreb"));
         },
         {{"dostpb", "10000"}, {"dostpokr", "Grad Zagreb"}, {"dostmje", ""}}},
        {"filled premises keep their value",
         {{"dostmje", v("Split")}, {"dostpb", v("21000")}},
         [](PartnerFormSet* fs) {
             // Both premises boxes hold a value already, so Split and 21000 must survive the new
             // seat and be saved again unchanged.
             enter(fs, "sjedmje", QStringLiteral("Zagreb"));
             enter(fs, "sjedpb", QStringLiteral("10000"));
         },
         {{"dostmje", "Split"}, {"dostpb", "21000"}}},
        {"a seat cleared leaves the premises",
         {{"sjedmje", v("Zagreb")}, {"dostmje", v("Zagreb")}},
         [](PartnerFormSet* fs) { enter(fs, "sjedmje", QString()); },
         {{"sjedmje", ""}, {"dostmje", "Zagreb"}}},
        {"an empty seat fills nothing",
         {{"sjedmje", v("Zagreb")}},
         [](PartnerFormSet* fs) { enter(fs, "sjedmje", QString()); },
         {{"dostmje", ""}}},
        {"a seat left unchanged copies nothing",
         {{"sjedmje", v("Zagreb")}, {"sjedadr", v("Ilica 1")}},
         [](PartnerFormSet* fs) {
             // Left without typing. The premises are empty and the seat is not, yet nothing is
             // copied: the rule needs a changed value, so passing through the boxes of an old
             // partner does not alter it.
             bound(fs, "sjedmje")->valid();
             bound(fs, "sjedadr")->valid();
         },
         {{"dostmje", ""}, {"dostadr", ""}}},
        {"the street when its box is left after a change",
         {},
         [](PartnerFormSet* fs) {
             // Typed without enter(), which would leave the box at once and hide the state between
             // typing and leaving.
             qobject_cast<xedtstd*>(fs->control(QStringLiteral("sjedadr")))->typetext(QStringLiteral("Ilica 1"));
             EXPECT_EQ(shown(fs, "dostadr"), QString()) << "nothing before the box is left";
             bound(fs, "sjedadr")->valid();
         },
         {{"dostadr", "Ilica 1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mdtest::Fields row = c.row;
        // Added to a copy, as the cases are const; they list just the fields that matter to the
        // rule.
        row.append({"skr_naziv", Value(QStringLiteral("P1"))});
        mdtest::addRow(tdb.db(), "imenik", row);
        auto* fs = open<PartnerFormSet>(QStringLiteral("imenik"));
        ASSERT_NE(fs, nullptr);
        fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        c.step(fs);
        for (const auto& [field, want] : c.shown)
            EXPECT_EQ(shown(fs, field), QString::fromUtf8(want)) << field;
        // what the rule filled is saved with the row
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        EXPECT_FALSE(fs->frmData()->lupdated());
        // The comparison is with a list of one value, so it also fails if saving appended a second
        // partner instead of updating the stored one.
        for (const auto& [field, want] : c.shown)
            EXPECT_EQ(stored("imenik", field), QStringList({QString::fromUtf8(want)})) << field;
        // The form set is closed before another session deletes the partner it was editing.
        fs->release();
        flush();
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("imenik"), QStringLiteral("imenik"));
        platform::Cursor& cur = *s.cursor(u"imenik");
        cur.setBufferMode(5);
        cur.goTop();
        cur.deleteCurrent();
        // Stops the test here, because a partner left behind would give stored() two values in the
        // next case and blur the real cause.
        ASSERT_TRUE(cur.commit());
    }
}

// A box filled by the rule must behave like one typed into: the form counts as changed, the box is
// checked, and the value reaches the cursor.
TEST_F(PartnerRulesTest, ThePremisesBoxMarksItselfWhenFilled)
{
    mdtest::addRow(tdb.db(), "imenik", {{"skr_naziv", Value(QStringLiteral("P1"))}});
    auto* fs = open<PartnerFormSet>(QStringLiteral("imenik"));
    ASSERT_NE(fs, nullptr);
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    enter(fs, "sjedmje", QStringLiteral("Zagreb"));
    EXPECT_TRUE(fs->frmData()->lupdated());
    EXPECT_EQ(fs->getdatasourceprop(QString(), QStringLiteral("NDATAMANMODE")).number().toInt64(), 1);
    // checked at once and accepted: black
    EXPECT_EQ(bound(fs, "dostmje")->textcolor(), QColor(0, 0, 0));
    // Read from the form's own session with no SAVE before it, so the value is in the row buffer
    // and not just on display.
    EXPECT_EQ(fs->datasession()->cursor(u"imenik")->value(u"dostmje").text().trimmed(), QStringLiteral("Zagreb"));
}

// Follows a code from typing to the name beside it, for a code that is found, one that is unknown
// and an empty one. An unknown or empty code is no error: the box turns black and the typed name
// stays.
TEST_F(PartnerRulesTest, ACountryPickedBringsItsName)
{
    struct Case {
        const char* form;
        const char* name;       // the country name typed before
        const char* code;       // the code typed then
        const char* shownName;  // the name after the code was accepted
    };
    const Case cases[] = {
        {"imenik", "Nešto", "191", "Hrvatska"},     // found by the hidden picker
        {"imenik", "Nešto", "040", "Austrija"},
        {"imenik", "Nešto", "999", "Nešto"},        // accepted without a pick
        {"imenik", "Nešto", "", "Nešto"},           // an empty code: no pick
        {"dostadr", "", "040", "Austrija"},
        {"dostadr", "Nešto", "999", "Nešto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.code);
        // Both registered names open a PartnerFormSet, so one table of cases serves the partner
        // and the delivery address.
        auto* fs = open<PartnerFormSet>(QString::fromLatin1(c.form));
        ASSERT_NE(fs, nullptr);
        fs->frmBrowse()->exectask(QStringLiteral("NEW"));
        enter(fs, "skr_naziv", QStringLiteral("P1"));
        // The name goes in before the code. In the other order the typed name would replace the
        // picked one, and the check could not tell a pick from no pick.
        enter(fs, "drzava", QString::fromUtf8(c.name));
        enter(fs, "sif_drzave", QString::fromLatin1(c.code));
        EXPECT_EQ(bound(fs, "sif_drzave")->textcolor(), QColor(0, 0, 0)) << "accepted";
        EXPECT_EQ(shown(fs, "drzava"), QString::fromUtf8(c.shownName));
        if (framework::xfrmsetdatastd* picker = bound(fs, "sif_drzave")->picker())
            EXPECT_FALSE(picker->lvisible) << "the countries list looked the code up hidden";
        // Drops the new row, so no case leaves a partner or a pending change to the next.
        fs->frmData()->exectask(QStringLiteral("REVERT"));
        fs->release();
        flush();
    }
}

TEST_F(PartnerRulesTest, AnOibChangeMarksTheForm)
{
    mdtest::addRow(tdb.db(), "imenik", {{"skr_naziv", Value(QStringLiteral("P1"))}});
    auto* fs = open<PartnerFormSet>(QStringLiteral("imenik"));
    ASSERT_NE(fs, nullptr);
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    // The starting point: opening a partner for editing does not by itself count as a change.
    EXPECT_FALSE(fs->frmData()->lupdated());
    // No valid() follows, so the checks below show that the form is marked while typing, before
    // the box is left.
    text(fs, "oib")->typetext(QStringLiteral("12345678901"));
    EXPECT_TRUE(fs->frmData()->lupdated());
    EXPECT_TRUE(fs->frmData()->caption().startsWith(u"* "));
    EXPECT_EQ(fs->getdatasourceprop(QString(), QStringLiteral("NDATAMANMODE")).number().toInt64(), 1);
    EXPECT_FALSE(fs->frmData()->queryunload()) << "the close guard keeps the change";
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    // The test never left the box itself, yet SAVE must store what was typed.
    EXPECT_EQ(stored("imenik", "oib"), QStringList({"12345678901"}));
}

} // namespace
