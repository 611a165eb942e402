// The two register windows over a fixture of headers and invoices: the grid after
// a run, the printed rows of the run whatever the dates say afterwards, an empty
// list for a start after the end, a box that holds no date, the kinds and
// branches of the invoice book and the grid's geometry kept between openings.

#include "framework/core/ProfileStore.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"
#include "interchange/registers/ArrivalsBook.h"
#include "interchange/registers/ArrivalsBookWindow.h"
#include "interchange/registers/IssuedInvoicesBook.h"
#include "interchange/registers/IssuedInvoicesWindow.h"
#include "interchange/registers/PeriodDateBox.h"
#include "tests/interchange/registers/RegisterFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QStyle>
#include <gtest/gtest.h>

using namespace interchange;
using ictest::gridRows;

namespace {

// A profile store held in memory, so that a test can close a window, look at what it saved, and
// open the window again from it.
class KeptProfile : public framework::ProfileStore {
public:
    // A path that was never saved gives an empty string.
    QString get(const QString& path) override { return saved.value(path); }
    bool put(const QString& path, const QString& ini) override
    {
        // A later save under the same path replaces the earlier one.
        saved.insert(path, ini);
        return true;
    }
    QHash<QString, QString> saved;
};

// Runs windows without the program around them: the framework's shared context is pointed at this
// fixture's database, message sink and profile for one test and cleared again afterwards. The
// context holds plain pointers to members, so no window may outlive the fixture.
class RegisterWindowsTest : public ::testing::Test {
protected:
    RegisterWindowsTest()
    {
        // The configuration rows go in before any window is opened over the database.
        shiptest::applyConfigRows(tdb.db());
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
        ctx.setProfileStore(&profile);
    }
    ~RegisterWindowsTest() override
    {
        // A window that a test has released and deleted itself shows up here as a null pointer and
        // is passed over.
        for (const QPointer<framework::xfrmreport>& w : opened)
            if (w && !w->isreleased())
                w->release();
        // No event loop runs in these tests, so the deferred deletions are carried out here by
        // hand, while the context still points at living objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto& ctx = framework::FrameworkContext::instance();
        // Set back to null because the context is a singleton and would otherwise carry pointers
        // to destroyed members into the next test.
        ctx.setProfileStore(nullptr);
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
    }

    // Creates a window and initialises it. The window is noted for the destructor before Init(),
    // so it is released even when Init() fails; that failure is recorded, but the window is
    // returned all the same.
    template <class W>
    W* open()
    {
        auto* w = new W;
        opened << w;
        EXPECT_TRUE(w->Init());
        return w;
    }

    // Puts both texts straight into the boxes, with no keys typed. They need not be dates: the
    // tests also pass 31-02-2024 and an empty text.
    static void period(RegisterWindow& w, const char* from, const char* to)
    {
        w.startdate->setText(QString::fromLatin1(from));
        w.enddate->setText(QString::fromLatin1(to));
    }

    // The header texts in the order of the model's columns, to be compared as a whole with the
    // register's column names.
    static QStringList captions(const framework::xgrdstd& grid)
    {
        QStringList out;
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            out << grid.model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }

    // Prints the report named by the window's cobrasci from the window's own data session, so the
    // text shows the rows of its last run. Line breaks are kept, as one caller searches line by
    // line.
    QString printed(RegisterWindow& w)
    {
        QString error;
        const QString text = shiptest::printedText(*w.datasession(), w.cobrasci, &error);
        EXPECT_FALSE(text.isEmpty()) << error.toStdString();
        return text;
    }

    // The context points at this member and the two after it. Members are destroyed only after the
    // destructor's body, which by then has released the windows and cleared the context.
    testsupport::TestDatabase tdb;
    framework::MessageSink sink;
    KeptProfile profile;
    QList<QPointer<framework::xfrmreport>> opened;
};

} // namespace

// Covers the parser by itself first, then what the box does with its text when editing ends.
TEST(PeriodDateBoxTest, DatesItTakesAndRefuses)
{
    // An empty date marks a text that must be refused. 29 February passes in the leap year 2024
    // and not in 2023; a two-digit year and year-first order are refused, while eight digits
    // without separators are taken.
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {
        {"05-03-2024", {2024, 3, 5}}, {"5-3-2024", {2024, 3, 5}},   {"05.03.2024", {2024, 3, 5}},
        {"05/03/2024", {2024, 3, 5}}, {"05032024", {2024, 3, 5}},   {" 29-02-2024 ", {2024, 2, 29}},
        {"29-02-2023", {}},           {"31-04-2024", {}},           {"05-03-24", {}},
        {"2024-03-05", {}},           {"", {}},                     {"jučer", {}},
    };
    for (const auto& c : cases) {
        const auto d = PeriodDateBox::parse(QString::fromUtf8(c.typed));
        // A refusal comes back as an empty optional and is turned into an invalid QDate, so both
        // outcomes fit one comparison.
        EXPECT_EQ(d.value_or(QDate()), c.date) << c.typed;
    }
    PeriodDateBox box;
    box.setText(QStringLiteral("5.3.2024"));
    // The signal is sent by hand, as no focus change takes place here to raise it.
    Q_EMIT box.editingFinished();
    EXPECT_EQ(box.text(), QStringLiteral("05-03-2024")) << "redrawn as dd-mm-yyyy";
    box.setText(QStringLiteral("31-02-2024"));
    Q_EMIT box.editingFinished();
    EXPECT_EQ(box.text(), QStringLiteral("31-02-2024")) << "kept as typed";
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(Qt::red));
    // The text stays in the box, in red, but it yields no date; that is how a run can tell that
    // the period is incomplete.
    EXPECT_FALSE(box.date());
}

TEST_F(RegisterWindowsTest, ArrivalsBookRunShownAndPrinted)
{
    ictest::addArrivals(tdb.db());
    auto* w = open<ArrivalsBookWindow>();
    EXPECT_EQ(w->caption(), QStringLiteral("Knjiga prispjeća"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Obuhvaćene pošiljke u periodu od"));
    EXPECT_EQ(w->runquery->text(), QStringLiteral("Kreiraj izvještaj"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(w->startdate->text(), today);
    EXPECT_EQ(w->enddate->text(), today);
    // before a run: the register's columns, headed by their names, and no rows
    QStringList names;
    for (const auto& f : ArrivalsBook::columns())
        names << f.name;
    // The grid is headed by the field names in the register's own order, already before the first
    // run. The same list is compared again after each run below, so a run must not rebuild the
    // columns differently.
    EXPECT_EQ(captions(*w->browsegrid1), names);
    EXPECT_EQ(w->browsegrid1->model()->rowCount(), 0);

    period(*w, "01-03-2024", "31-03-2024");
    w->runquery->click();
    // The button must be usable again once the run is over.
    EXPECT_TRUE(w->runquery->isEnabled());
    EXPECT_EQ(captions(*w->browsegrid1), names);
    // The grid shows two decimals, so the 0.50 of the second header reads 0,50 here.
    EXPECT_EQ(gridRows(*w->browsegrid1, {"datum_izrade", "pozicija", "registracija", "napomena", "pristiglo_brutto",
                                         "zuq", "exw", "daf", "ddu", "avio"})
                  .join(u'\n'),
              QStringLiteral("05.03.2024|0012|ZG-1234-AB/ZG-55-P|treća|1500,25|1|1|0|1|1\n"
                             "31.03.2024|PJ-7|/||0,50|0|0|1|0|0"));

    // every cell of the run shown whole, however narrow its field
    const QFontMetrics fm = w->browsegrid1->fontMetrics();
    // The room an item view leaves beside a cell's text, on both sides; without it a column could
    // be as wide as the text and still cut it off.
    const int margins = 2 * (w->browsegrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    // Column 1 has to hold a whole date and column 0 ten digits, measured in the grid's own font.
    for (const auto& [column, text] : {std::pair{1, "05.03.2024"}, {0, "0000000000"}})
        EXPECT_GE(w->browsegrid1->columnWidth(column), fm.horizontalAdvance(QString::fromLatin1(text)) + margins)
            << text;

    // dates changed after the run print the run's rows
    period(*w, "01-04-2024", "30-04-2024");
    // Only the printed part depends on pdftotext; the checks after it are made without the tool
    // too.
    if (shiptest::havePdfToText()) {
        const QString text = printed(*w).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("05.03.2024 0012 Alpen Spedition GmbH"))) << text.toStdString();
        // A new run over April would have found the single header of 1 April; the count of 2 is
        // that of the March run.
        EXPECT_TRUE(text.contains(QStringLiteral("Ukupno pošiljki: 2"))) << text.toStdString();
    }
    // a start after the end: an empty list
    period(*w, "31-03-2024", "01-03-2024");
    w->runquery->click();
    EXPECT_EQ(w->browsegrid1->model()->rowCount(), 0);
    EXPECT_EQ(captions(*w->browsegrid1), names);
    // A reversed period is a valid request with an empty answer, so no message is shown.
    EXPECT_TRUE(sink.entries().isEmpty());
}

// A good run comes first, because the point is what stays behind when the next one is refused.
TEST_F(RegisterWindowsTest, ABoxWithoutADateRunsNothing)
{
    ictest::addArrivals(tdb.db());
    auto* w = open<ArrivalsBookWindow>();
    period(*w, "01-03-2024", "31-03-2024");
    w->runquery->click();
    ASSERT_EQ(w->browsegrid1->model()->rowCount(), 2);
    // A day that does not exist in the start box, then nothing in the end box: either one alone
    // stops the run.
    for (const auto& [from, to] : {std::pair{"31-02-2024", "31-03-2024"}, {"01-03-2024", ""}}) {
        // Emptied in each round, so that the count of 1 belongs to this attempt alone.
        sink.clear();
        period(*w, from, to);
        // Called directly instead of by the button, since its result tells that nothing was run.
        EXPECT_FALSE(w->run());
        ASSERT_EQ(sink.entries().size(), 1) << from << " " << to;
        EXPECT_TRUE(sink.entries()[0].text.contains(QStringLiteral("dd-mm-gggg"))) << sink.entries()[0].text.toStdString();
        EXPECT_EQ(w->browsegrid1->model()->rowCount(), 2) << "the last run stays";
        EXPECT_EQ(w->startdate->text(), QString::fromLatin1(from)) << "nothing typed is lost";
    }
}

TEST_F(RegisterWindowsTest, IssuedInvoicesByBoxesAndBranch)
{
    ictest::addInvoices(tdb.db());
    auto* w = open<IssuedInvoicesWindow>();
    EXPECT_EQ(w->caption(), QStringLiteral("Knjiga izdanih računa"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Obuhvaćene fakture u periodu od"));
    QStringList names;
    for (const auto& f : IssuedInvoicesBook::columns())
        names << f.name;
    EXPECT_EQ(captions(*w->browsegrid1), names) << "the book exists before the first run";
    // With no kind ticked the run below lists all kinds, credit notes among them; the boxes only
    // narrow the list.
    for (framework::xchkstd* box : {w->xchksveposl, w->Xchkavio, w->Xchksped, w->Xchkbrod})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(QStringList({w->xchksveposl->text(), w->Xchkavio->text(), w->Xchksped->text(), w->Xchkbrod->text()}),
              QStringList({"sve poslovnice", "za avio prijevoz", "za ostale prijevoze i usluge", "za brodski prijevoz"}));

    const QStringList cols = {"ozn_dok", "nid_val", "iznos", "oslpdvizv", "osnovica", "iznpor", "period_od"};
    period(*w, "01-03-2024", "31-03-2024");
    w->runquery->click();
    // The currencies follow each other as 191, 840, 978, so W-1 of 5 March stands before A-1 of 4
    // March. W-1 is 20 + 5 = 25,00, and A-1 stands whole in the exempt column.
    EXPECT_EQ(gridRows(*w->browsegrid1, cols).join(u'\n'),
              QStringLiteral("1-24|191|125,00|0,00|100,00|25,00|01.03.2024\n"
                             "ODO-1|191|-50,00|0,00|-40,00|-10,00|01.03.2024\n"
                             "W-1|840|25,00|0,00|20,00|5,00|01.03.2024\n"
                             "A-1|978|10,00|10,00|0,00|0,00|01.03.2024"));

    // The credit note appears only in the first case, where no kind is ticked. The third case
    // shows that two kinds add up, and the last that the branch box works together with a kind.
    const struct {
        bool all, air, other, sea;
        QStringList numbers;
    } cases[] = {
        {true, false, false, false, {"1-24", "DRUGA-1", "ODO-1", "W-1", "A-1"}},
        {false, false, false, true, {"W-1"}},
        {false, true, false, true, {"W-1", "A-1"}},
        {false, false, true, false, {"1-24"}},
        {true, false, true, false, {"1-24", "DRUGA-1"}},
    };
    // All four boxes are set in every round, so no case inherits a tick from the one before.
    for (const auto& c : cases) {
        w->xchksveposl->tick(c.all);
        w->Xchkavio->tick(c.air);
        w->Xchksped->tick(c.other);
        w->Xchkbrod->tick(c.sea);
        w->runquery->click();
        QStringList numbers = gridRows(*w->browsegrid1, {"ozn_dok"});
        EXPECT_EQ(numbers, c.numbers) << c.all << c.air << c.other << c.sea;
    }
    // The last case leaves two boxes ticked, and the mark shows in the caption as a leading
    // asterisk.
    EXPECT_TRUE(w->lupdated()) << "a ticked box marks the window";
    EXPECT_TRUE(w->caption().startsWith(QStringLiteral("* ")));
    EXPECT_TRUE(sink.entries().isEmpty());
}

TEST_F(RegisterWindowsTest, IssuedInvoicesPrintTheRunBeforeAndAfter)
{
    ictest::addInvoices(tdb.db());
    if (!shiptest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    auto* w = open<IssuedInvoicesWindow>();
    // Printing works straight after opening, because the empty book exists before the first run.
    QString text = printed(*w).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Ukupno računa: 0"))) << text.toStdString();
    period(*w, "01-03-2024", "31-03-2024");
    w->runquery->click();
    // The dates and the box are both changed after the run and no new run is made. A print that
    // read them again would find nothing in January 2025.
    period(*w, "01-01-2025", "02-01-2025");
    w->Xchkbrod->tick(true);
    text = printed(*w);
    for (const char* want : {"Razdoblje: 01.03.2024 - 31.03.2024", "ODO-1 Sava Uvoz d.o.o. -50,00",
                             "Ukupno 191 kn: 75,00", "Ukupno 978 EUR: 10,00", "Ukupno 840 USD: 25,00"})
        EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // the count of the book, and no amount added over currencies
    QString last;
    // The last such line of the whole text is kept, and it is compared in full: an amount printed
    // behind the count would break the equality.
    for (const QString& line : text.split(u'\n'))
        if (line.trimmed().startsWith(QStringLiteral("Ukupno računa:")))
            last = line.simplified();
    EXPECT_EQ(last, QStringLiteral("Ukupno računa: 4"));
}

// Opens, moves, closes and reopens each of the two windows; the profile member is the only thing
// that carries the geometry from one window to the next.
TEST_F(RegisterWindowsTest, TheGridKeepsItsGeometryBetweenOpenings)
{
    for (const bool invoices : {false, true}) {
        // The casts give both branches the common base type, without which the conditional
        // expression has none.
        RegisterWindow* w = invoices ? static_cast<RegisterWindow*>(open<IssuedInvoicesWindow>())
                                     : static_cast<RegisterWindow*>(open<ArrivalsBookWindow>());
        // The path under which the grid is saved is built from the window's object name, so the
        // two registers do not overwrite each other.
        const QString path = w->objectName() + QStringLiteral(".browsegrid1");
        const QRect first = w->browsegrid1->geometry();
        EXPECT_GT(first.top(), w->runquery->geometry().bottom()) << "under the period";
        if (invoices)
            EXPECT_GT(first.top(), static_cast<IssuedInvoicesWindow*>(w)->Xchkbrod->geometry().bottom());
        // Position and size all differ from the opening ones, so a grid that came back at its
        // default place could not pass.
        const QRect moved(first.left() + 10, first.top() + 5, first.width() - 200, first.height() - 100);
        w->browsegrid1->setGeometry(moved);
        w->release();
        // The release leaves the deletion to a posted event; handling it here makes sure that the
        // first window is gone before the saved value is read and a second one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(profile.saved.contains(path)) << path.toStdString();

        RegisterWindow* again = invoices ? static_cast<RegisterWindow*>(open<IssuedInvoicesWindow>())
                                         : static_cast<RegisterWindow*>(open<ArrivalsBookWindow>());
        EXPECT_EQ(again->browsegrid1->geometry(), moved) << path.toStdString();
        // it follows the window's right and bottom edges
        again->resize(again->width() + 40, again->height() + 30);
        // The event is sent by hand with the old size, 40 by 30 smaller, so that the grid adapts
        // at once even if the window is not on the screen.
        QResizeEvent grow(again->size(), again->size() - QSize(40, 30));
        QCoreApplication::sendEvent(again, &grow);
        // The top left corner stays and only the right and bottom edges move: the width is now the
        // first width - 200 + 40.
        EXPECT_EQ(again->browsegrid1->geometry(), moved.adjusted(0, 0, 40, 30)) << path.toStdString();
    }
}
