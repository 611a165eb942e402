// The data-bound option group and drop-down list: what they show for the field's
// value, what choosing stores, and the edit state a choice leaves.

#include "tests/framework/FormSetFixture.h"

#include "framework/binding/xcbobase.h"
#include "framework/binding/xopgbase.h"

#include <QRadioButton>
#include <QTest>

using framework::xcbobase;
using framework::xopgbase;
using platform::Decimal;
using platform::Value;

namespace formsettest {
namespace {

// Seeds the headers A and B before the form set is opened, so HDR stands on A and a bound control
// has a record to show and change.
class BoundChoiceTest : public FormSetTest {
protected:
    BoundChoiceTest()
    {
        seed({{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}});
        fs = open();
    }
    TestFormSet* fs = nullptr;
};

TEST_F(BoundChoiceTest, OptionGroupHoldsTheNumberOfTheChosenButton)
{
    // The form is the parent and so owns the control; the test does not delete it.
    auto* g = new xopgbase(fs->frmData());
    g->controlsource = QStringLiteral("HDR.iznos");
    g->Init();
    g->setoptions({QStringLiteral("Ne podliježe oporezivanju"), QStringLiteral("Oslobođeno poreza - izvoz"),
                   QStringLiteral("Nije porezni element")});
    EXPECT_EQ(g->options().size(), 3);
    EXPECT_EQ(g->chosen(), 0) << "a field holding 0: no button is chosen";

    // Buttons count from 1, which leaves 0 for no choice. With three buttons, 2 and 3 show
    // themselves, while 7 and -1 name no button and come back as 0 instead of keeping the button
    // shown before.
    struct Case {
        int shown;      // the field's value
        int chosen;     // the button that shows it
    } cases[] = {{2, 2}, {3, 3}, {0, 0}, {7, 0}, {-1, 0}};
    for (const Case& c : cases) {
        fs->hdr().setValue(u"iznos", Value(c.shown));
        g->refreshme();
        EXPECT_EQ(g->chosen(), c.chosen) << c.shown;
    }

    // a click stores the button's number, marks the form and is checked at once
    fs->hdr().setValue(u"iznos", Value(0));
    g->refreshme();
    auto* second = g->findChild<QRadioButton*>(QStringLiteral("opt2"));
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(g->chosen(), 2);
    EXPECT_EQ(fs->hdr().value(u"iznos").number(), Decimal(2));
    EXPECT_TRUE(fs->frmData()->lupdated());
    EXPECT_EQ(g->textcolor(), QColor(Qt::black));
    EXPECT_FALSE(g->lUpdated());
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("NDATAMANMODE")).number(), Decimal(1));

    // Clearing the choice is stored as well: the field goes from 2 back to 0.
    g->choose(0);
    EXPECT_EQ(g->chosen(), 0);
    EXPECT_EQ(fs->hdr().value(u"iznos").number(), Decimal(0));
}

// Each item pairs a caption with a code; the box shows the caption while the field holds the code.
TEST_F(BoundChoiceTest, DropDownShowsTheCaptionOfTheStoredCode)
{
    auto* b = new xcbobase(fs->frmData());
    b->controlsource = QStringLiteral("HDR.broj");
    b->Init();
    b->setitems({{QStringLiteral("GOTOVINA"), Value(QStringLiteral("G"))},
                 {QStringLiteral("KARTICA"), Value(QStringLiteral("K"))},
                 {QStringLiteral("TRANSAKCIJSKI RAČUN"), Value(QStringLiteral("T"))}});
    ASSERT_EQ(b->count(), 3);
    // Both positions count from 0, so this is the code of the second item, KARTICA.
    EXPECT_EQ(b->aItems.at(1, 1).text(), QStringLiteral("K"));

    // A code outside the list, X, shows an empty text just as an empty field does, so the box does
    // not fall back to its first item or keep the last caption.
    struct Case {
        const char* stored;
        QString shown;
    } cases[] = {{"K", "KARTICA"}, {"T", "TRANSAKCIJSKI RAČUN"}, {"X", ""}, {"", ""}};
    for (const Case& c : cases) {
        fs->hdr().setValue(u"broj", QString::fromLatin1(c.stored));
        b->refreshme();
        EXPECT_EQ(b->currentText(), c.shown) << c.stored;
    }

    // Starts on the first item, so that one press of the down key has to land on the second, K.
    fs->hdr().setValue(u"broj", QStringLiteral("G"));
    b->refreshme();
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Down);
    EXPECT_EQ(b->currentText(), QStringLiteral("KARTICA"));
    EXPECT_EQ(fs->hdr().value(u"broj").text().trimmed(), QStringLiteral("K")) << "the code is stored";
    EXPECT_TRUE(fs->frmData()->lupdated());
    EXPECT_EQ(b->textcolor(), QColor(Qt::black));
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("LCANNAVIGATE")).logical(), false)
        << "the row is being edited";
}

} // namespace
} // namespace formsettest
