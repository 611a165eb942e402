// The import dialog and the mapping dialog of the VOLB import, driven by the mouse
// and keys: what "Učitaj datoteku", "Odaberi datoteku", "Snimi" and closing the
// window answer, and that Tab skips the partner's read-only boxes.

#include "shipments/zbirna/frmvolbcodeadjust.h"
#include "shipments/zbirna/frmzbposimp.h"

#include "framework/binding/xtxtbase.h"
#include "framework/forms/FrameworkContext.h"
#include "tests/masterdata/RatesFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using shipments::frmvolbcodeadjust;
using shipments::frmzbposimp;

// Exposure is required, but the result of waiting for activation is dropped, so a window that does
// not become active within a second does not fail the test here.
template <class D>
void show(D& d)
{
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    (void)QTest::qWaitForWindowActive(&d, 1000);
}

QPushButton* button(QWidget& d, const char* name)
{
    return d.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(VolbDialogs, TheImportDialogAnswersTheFormatAndTheFile)
{
    // The sink lives on this stack while the context holds a pointer to it. The dialogs are
    // therefore scoped in inner blocks, and the pointer is cleared at the end before the sink goes
    // away.
    mdtest::AnsweringSink sink;
    framework::FrameworkContext::instance().setSink(&sink);
    {
        frmzbposimp d{QString(), QString()};
        show(d);
        EXPECT_EQ(d.windowTitle(), u"Učitavanje podataka");
        EXPECT_EQ(d.ctlpacketformat()->currentIndex(), -1) << "no format until the clerk picks one";
        bool greyed = false;
        // Replaces the system's file dialog. It runs in the middle of the click, the only moment
        // at which the button can be seen disabled, so the state is noted here and checked
        // afterwards.
        d.choosefile = [&] {
            greyed = !button(d, "cmdchoose")->isEnabled();
            return QStringLiteral("/tmp/posiljke.txt");
        };
        QTest::mouseClick(button(d, "cmdchoose"), Qt::LeftButton);
        EXPECT_TRUE(greyed);
        EXPECT_TRUE(button(d, "cmdchoose")->isEnabled());
        EXPECT_EQ(d.filename(), u"/tmp/posiljke.txt");
        d.ctlpacketformat()->setCurrentIndex(d.ctlpacketformat()->findText(QStringLiteral("VOLB")));
        QTest::mouseClick(button(d, "cmdload"), Qt::LeftButton);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.format(), u"VOLB");
    }
    {
        // a cancelled file dialog empties the box; closing the window answers nothing
        frmzbposimp d(QStringLiteral("VOLB"), QStringLiteral("stara.txt"));
        show(d);
        EXPECT_EQ(d.format(), u"VOLB");
        // An empty path stands for a cancelled choice; it has to replace the name "stara.txt"
        // given at the start.
        d.choosefile = [] { return QString(); };
        QTest::mouseClick(button(d, "cmdchoose"), Qt::LeftButton);
        EXPECT_EQ(d.filename(), u"");
        d.close();
        EXPECT_FALSE(d.ok);
    }
    framework::FrameworkContext::instance().setSink(nullptr);
}

TEST(VolbDialogs, TheMappingDialogWritesOurKeyIntoTheParty)
{
    mdtest::AnsweringSink sink;
    framework::FrameworkContext::instance().setSink(&sink);
    shipments::VolbParty party;
    party.id = QStringLiteral("4711-ABC");
    party.name = QStringLiteral("Alpen Handel GmbH");
    party.city = QStringLiteral("Graz");
    party.postcode = QStringLiteral("8010");
    {
        // The dialog works on the caller's party, so the answer is read from party.ok and
        // party.ourid and not from the dialog.
        frmvolbcodeadjust d(party);
        show(d);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtid"))->text(), u"4711-ABC");
        // Postcode and city share one box, in that order.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtcity"))->text(), u"8010 Graz");
        EXPECT_EQ(d.ctlourid()->lookup_id, u"UVOZNIK_ID");
        EXPECT_EQ(QApplication::focusWidget(), d.ctlourid());
        QTest::keyClick(d.ctlourid(), Qt::Key_Tab);
        // Holds also when the focus lands on something that is not a line edit, as the cast then
        // gives null; it fails only for a read-only line edit.
        EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget())
                     && qobject_cast<QLineEdit*>(QApplication::focusWidget())->isReadOnly())
            << "Tab skips the partner's boxes";
        d.close();
        // Closing leaves ok false, so the same party can serve the second dialog and a true value
        // there can come only from "Snimi".
        EXPECT_FALSE(party.ok);
    }
    {
        frmvolbcodeadjust d(party);
        show(d);
        d.ctlourid()->setText(QStringLiteral("ALPEN-HANDEL"));
        QTest::mouseClick(button(d, "cmdsnimi"), Qt::LeftButton);
        EXPECT_TRUE(party.ok);
        EXPECT_EQ(party.ourid, u"ALPEN-HANDEL");
    }
    framework::FrameworkContext::instance().setSink(nullptr);
}

} // namespace
