// The two books the clerk's way: opened from the navigator, the period typed, a
// box ticked by a click, "Kreiraj izvještaj" clicked, the grid read, F2 and
// "Pregled prije ispisa" and the preview's text; and pictures of both books and
// their previews over the demo rows.

#include "app/demo/DemoData.h"
#include "framework/forms/xfrmstd.h"
#include "tests/interchange/registers/RegisterFixture.h"
#include "tests/support/ClerkSession.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using testsupport::ClerkSession;

namespace {

// Clicks into the box that the label names, selects what it holds so that the typed date replaces
// it (an opened window already shows today in both boxes), and leaves with Tab. Leaving is what
// makes the box take the text and redraw it: 1.3.2024 becomes 01-03-2024.
void typeDate(ClerkSession& clerk, QStringView label, QStringView date)
{
    clerk.clickBox(label);
    clerk.key(Qt::Key_A, Qt::ControlModifier);
    clerk.type(date);
    clerk.key(Qt::Key_Tab);
}

// Clicks the first check box of the current form whose caption equals the given text in full. A
// click toggles, so a second call with the same caption would clear the box again.
void tick(ClerkSession& clerk, const QString& caption)
{
    for (QCheckBox* b : clerk.form()->findChildren<QCheckBox*>())
        if (b->text() == caption) {
            clerk.click(b);
            return;
        }
    // A missing caption marks the test as failed but does not stop it, so the steps after it still
    // run against an unticked box.
    ADD_FAILURE() << "no box " << caption.toStdString();
}

// F2, then "Pregled prije ispisa" and "Ispis" in the print manager: the preview.
ClerkSession::Preview printPreview(ClerkSession& clerk)
{
    clerk.key(Qt::Key_F2);
    // The print manager has to be the current form before its buttons are looked up by caption.
    EXPECT_EQ(clerk.form()->objectName(), u"printman");
    clerk.clickButton(u"Pregled prije ispisa");
    // The click on "Ispis" goes in as a callable, so that preview() itself sets off the printing
    // whose result it returns.
    ClerkSession::Preview p = clerk.preview([&] { clerk.clickButton(u"Ispis"); });
    EXPECT_TRUE(p.opened);
    // Escape leaves the print manager, and the register is the current form again for the caller's
    // next clicks.
    clerk.key(Qt::Key_Escape);
    return p;
}

QString screenshots()
{
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    // mkpath also succeeds when the folder is there already, so repeated runs write into the same
    // one.
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder;
}

} // namespace

TEST(RegisterClerkTest, ArrivalsBookFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    // The rows go in before the session starts. The database is declared before the clerk and is
    // therefore destroyed after it.
    ictest::addArrivals(tdb.db());
    ClerkSession clerk(tdb);
    // A failing ASSERT in this lambda returns from the lambda only; the check on the stored
    // settings after it is still made.
    clerk.run([&] {
        framework::xfrmstd* book = clerk.open(u"Knjiga prispjeća");
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(clerk.title(), u"Knjiga prispjeća");
        EXPECT_TRUE(clerk.area().contains(clerk.geometry()));
        const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
        EXPECT_EQ(clerk.boxText(u"Obuhvaćene pošiljke u periodu od"), today);
        EXPECT_EQ(clerk.boxText(u"do"), today);
        // Opening runs nothing by itself: the grid has its columns, as the next check shows, but
        // no rows until the button is clicked.
        EXPECT_EQ(clerk.rows(), 0);
        EXPECT_TRUE(clerk.captions().contains(QStringLiteral("registracija")));

        // Typed with dots and without leading zeros on purpose; the next check reads the form the
        // box gives it after Tab.
        typeDate(clerk, u"Obuhvaćene pošiljke u periodu od", u"1.3.2024");
        EXPECT_EQ(clerk.boxText(u"Obuhvaćene pošiljke u periodu od"), u"01-03-2024");
        typeDate(clerk, u"do", u"31-03-2024");
        clerk.clickButton(u"Kreiraj izvještaj");
        // The headers of 5 and 31 March, so the last day belongs to the period. The outgoing and
        // the air header of 6 March and the header of 1 April stay out.
        ASSERT_EQ(clerk.rows(), 2);
        EXPECT_EQ(clerk.cell(0, u"datum_izrade"), u"05.03.2024");
        // The header holds ZG-24-0012 and the book shows 0012, while PJ-7 of the second row stays
        // whole.
        EXPECT_EQ(clerk.cell(0, u"pozicija"), u"0012");
        EXPECT_EQ(clerk.cell(0, u"registracija"), u"ZG-1234-AB/ZG-55-P");
        // The grid writes the decimal comma without a thousands point; the same weight is printed
        // below as 1.500,25.
        EXPECT_EQ(clerk.cell(0, u"pristiglo_brutto"), u"1500,25");
        EXPECT_EQ(clerk.cell(0, u"zuq"), u"1");
        EXPECT_EQ(clerk.cell(0, u"ddu"), u"1");
        EXPECT_EQ(clerk.cell(1, u"pozicija"), u"PJ-7");
        EXPECT_EQ(clerk.cell(1, u"daf"), u"1");
        // Typing dates and running the report leave the window unmarked, unlike ticking a box in
        // the invoice book.
        EXPECT_FALSE(clerk.marked());

        // the dates changed after the run: the book printed is the run's
        typeDate(clerk, u"do", u"01-03-2024");
        // Had the print read the boxes again, the period would be 1 March alone and neither header
        // would be in it.
        const ClerkSession::Preview p = printPreview(clerk);
        // The text is simplified first, because the spacing and line breaks of the printed page
        // would otherwise split the phrases.
        for (const char* want : {"Knjiga prispjeća", "05.03.2024", "0012", "Alpen Spedition GmbH", "ZG-1234-AB/ZG-55-P",
                                 "1.500,25", "PJ-7", "Ukupno pošiljki:"})
            EXPECT_TRUE(p.text.simplified().contains(QString::fromUtf8(want))) << want << " in " << p.text.toStdString();
        // After the print the clerk is back in the same window object, not in a newly opened one.
        EXPECT_EQ(clerk.form(), book);

        // a start after the end: an empty list
        clerk.clickButton(u"Kreiraj izvještaj");
        // The end box still holds 01-03-2024 from the step before the print, so this start lies
        // one day after it.
        typeDate(clerk, u"Obuhvaćene pošiljke u periodu od", u"02-03-2024");
        clerk.clickButton(u"Kreiraj izvještaj");
        EXPECT_EQ(clerk.rows(), 0);
    });
    // left open, the window went with the program and kept its grid's geometry
    EXPECT_TRUE(clerk.stored("settings", "obj_id").contains(QStringLiteral("knjprisp.browsegrid1")))
        << clerk.stored("settings", "obj_id").join(u' ').toStdString();
}

TEST(RegisterClerkTest, BookOfIssuedInvoicesFromTheNavigator)
{
    testsupport::TestDatabase tdb;
    ictest::addInvoices(tdb.db());
    ClerkSession clerk(tdb);
    clerk.run([&] {
        framework::xfrmstd* book = clerk.open(u"Knjiga izdanih računa");
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(clerk.title(), u"Knjiga izdanih računa");
        typeDate(clerk, u"Obuhvaćene fakture u periodu od", u"01-03-2024");
        typeDate(clerk, u"do", u"31.03.2024");
        clerk.clickButton(u"Kreiraj izvještaj");
        // Four of the five invoices: DRUGA-1 has a key of another installation and is left out
        // until "sve poslovnice" is ticked.
        ASSERT_EQ(clerk.rows(), 4);
        EXPECT_EQ(clerk.cell(1, u"ozn_dok"), u"ODO-1");
        // The credit note is stored as 40 and 10 with the sign -1, and the book shows -(40 + 10).
        EXPECT_EQ(clerk.cell(1, u"iznos"), u"-50,00");
        // The order is by currency before date: the euro invoice of 4 March (978) comes after the
        // dollar invoice of 5 March (840).
        EXPECT_EQ(clerk.cell(3, u"ozn_dok"), u"A-1");
        // The item carries the exemption IZV, which the fixture enters in osl_dav; its whole
        // amount of 10 therefore stands in this column.
        EXPECT_EQ(clerk.cell(3, u"oslpdvizv"), u"10,00");

        tick(clerk, QStringLiteral("sve poslovnice"));
        EXPECT_TRUE(clerk.marked()) << "a ticked box marks the window";
        tick(clerk, QStringLiteral("za ostale prijevoze i usluge"));
        clerk.clickButton(u"Kreiraj izvještaj");
        // One kind ticked drops the air and sea invoices and also the credit note; the branch box
        // adds DRUGA-1.
        ASSERT_EQ(clerk.rows(), 2);
        EXPECT_EQ(clerk.cell(0, u"ozn_dok"), u"1-24");
        EXPECT_EQ(clerk.cell(1, u"ozn_dok"), u"DRUGA-1");

        const ClerkSession::Preview p = printPreview(clerk);
        // The kuna total of this run is 125 + 7 = 132,00, with no credit note taken off.
        for (const char* want : {"Knjiga izdanih računa", "Razdoblje: 01.03.2024 - 31.03.2024", "Valuta: 191 kn",
                                 "Sava Uvoz d.o.o.", "12345678901", "DRUGA-1", "Ukupno 191 kn:", "132,00"})
            EXPECT_TRUE(p.text.simplified().contains(QString::fromUtf8(want))) << want << " in " << p.text.toStdString();
        // The print follows the narrowed run, so the credit note is missing there as it is in the
        // grid.
        EXPECT_FALSE(p.text.contains(QStringLiteral("ODO-1")));

        // an edited register window closes at the first request
        QPointer<framework::xfrmstd> guard(book);
        // Closing may delete the window, so from here it is reached through the guard, which turns
        // null by itself; the bare pointer is only compared, not followed.
        clerk.key(Qt::Key_F4, Qt::ControlModifier);
        ClerkSession::settle();
        EXPECT_TRUE(!guard || guard->isreleased());
        EXPECT_NE(clerk.form(), book);
    });
}

// <build>/screenshots/register-zbirknjprisp.png and register-knjizdfakt.png: both books after
// a run over the demo period; register-zbirknjprisp-preview.png and
// register-knjizdfakt-preview.png their previews.
TEST(RegisterClerkTest, ScreenshotsOfBothBooksOverTheDemoRows)
{
    testsupport::TestDatabase tdb;
    QString error;
    // A negative result means that the demo rows could not be applied; the test stops there, as
    // every count below rests on them.
    ASSERT_GE(DemoData::apply(tdb.db(), &error), 0) << error.toStdString();
    const QString folder = screenshots();
    ClerkSession clerk(tdb);
    clerk.run([&] {
        clerk.open(u"Knjiga prispjeća");
        typeDate(clerk, u"Obuhvaćene pošiljke u periodu od", u"01-01-2023");
        typeDate(clerk, u"do", u"31-01-2023");
        clerk.clickButton(u"Kreiraj izvještaj");
        EXPECT_EQ(clerk.rows(), 3) << "the demo's received headers of January";
        EXPECT_TRUE(clerk.window().grab().save(QDir(folder).filePath(QStringLiteral("register-zbirknjprisp.png")), "PNG"));
        ClerkSession::Preview p = printPreview(clerk);
        EXPECT_TRUE(p.text.contains(QStringLiteral("Alpen Handel GmbH (demo)"))) << p.text.toStdString();
        EXPECT_TRUE(p.image.save(QDir(folder).filePath(QStringLiteral("register-zbirknjprisp-preview.png")), "PNG"));

        clerk.open(u"Knjiga izdanih računa");
        typeDate(clerk, u"Obuhvaćene fakture u periodu od", u"01-01-2023");
        typeDate(clerk, u"do", u"31-01-2023");
        // With this box ticked the run is not limited to the invoices of the own installation.
        tick(clerk, QStringLiteral("sve poslovnice"));
        clerk.clickButton(u"Kreiraj izvještaj");
        EXPECT_EQ(clerk.rows(), 8) << "the demo's invoices and credit note of January";
        EXPECT_TRUE(clerk.window().grab().save(QDir(folder).filePath(QStringLiteral("register-knjizdfakt.png")), "PNG"));
        p = printPreview(clerk);
        // the credit note negative, the exempt storage of the first invoice as exempt for export
        for (const char* want : {"Sava Uvoz d.o.o. (demo)", "Valuta: 191 kn", "DEMO-O1/2023", "-3.706,98",
                                 "Ukupno 191 kn: 3.570,85 0,00 180,00", "Valuta: 978 EUR"})
            EXPECT_TRUE(p.text.simplified().contains(QString::fromUtf8(want))) << want << " in " << p.text.toStdString();
        EXPECT_TRUE(p.image.save(QDir(folder).filePath(QStringLiteral("register-knjizdfakt-preview.png")), "PNG"));
    });
    // Each picture is read back from disk after the session: a null image means that the file is
    // missing or cannot be decoded, which a successful save alone would not show.
    for (const char* name : {"register-zbirknjprisp.png", "register-knjizdfakt.png", "register-zbirknjprisp-preview.png", "register-knjizdfakt-preview.png"}) {
        EXPECT_FALSE(QImage(QDir(folder).filePath(QString::fromLatin1(name))).isNull()) << name;
        std::printf("screenshot: %s\n", qPrintable(QDir(folder).filePath(QString::fromLatin1(name))));
    }
}
