/*
 * Lays out the period row, the options and the grid, and runs the register on request. A derived
 * window adds its boxes with addoption() while it is built; initsect1() then makes the cursor
 * through createregister() and places the grid under them. Each press of the button goes to run(),
 * which checks both dates, lets fillregister() refill the cursor and rebuilds the grid's columns
 * from it. Once anchorgrid() has noted the grid's margins, resizeEvent() keeps them.
 */
#include "interchange/registers/RegisterWindow.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"
#include "framework/session/ControlProfile.h"

#include <QResizeEvent>
#include <QShowEvent>

namespace interchange {

namespace {

constexpr int Margin = 12;
constexpr int RowHeight = 24;
constexpr int PeriodTop = 12;
// 12 + 24 + 8 = 44, the row under the period.
constexpr int OptionsTop = PeriodTop + RowHeight + 8;

} // namespace

RegisterWindow::RegisterWindow(const Setup& setup, QWidget* parent)
    : xfrmreport(parent),
      startdate(new PeriodDateBox(this)),
      enddate(new PeriodDateBox(this)),
      Label1(new framework::xlblstd(this)),
      Label2(new framework::xlblstd(this)),
      runquery(new framework::xcmdstddisable(this)),
      browsegrid1(new framework::xgrdstd(this)),
      alias_(setup.alias),
      caption_(setup.caption)
{
    setObjectName(setup.name);
    setcaption(setup.caption);
    cobrasci = setup.printForms;
    cdatasource = setup.alias;
    startdate->setObjectName(QStringLiteral("startdate"));
    enddate->setObjectName(QStringLiteral("enddate"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    runquery->setObjectName(QStringLiteral("runquery"));
    browsegrid1->setObjectName(QStringLiteral("browsegrid1"));

    Label1->setText(setup.periodLabel);
    Label2->setText(QStringLiteral("do"));
    runquery->setText(QStringLiteral("Kreiraj izvještaj"));
    runquery->setaction([this] { return run(); });
    const QDate today = QDate::currentDate();
    startdate->setdate(today);
    enddate->setdate(today);
    Label1->setBuddy(startdate);
    Label2->setBuddy(enddate);

    // one row: label, first date, "do", last date, the button
    const int boxWidth = startdate->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 16;
    // The left edge of the next control: place() moves it on by the control's width and a gap of
    // 8, so the order of the calls below is the order on screen.
    int x = Margin;
    auto place = [&](QWidget* w, int width) {
        w->setGeometry(x, PeriodTop, width, RowHeight);
        x += width + 8;
    };
    place(Label1, Label1->fontMetrics().horizontalAdvance(Label1->text()) + 4);
    place(startdate, boxWidth);
    place(Label2, Label2->fontMetrics().horizontalAdvance(Label2->text()) + 4);
    place(enddate, boxWidth);
    x += 8;
    place(runquery, runquery->fontMetrics().horizontalAdvance(runquery->text()) + 32);

    browsegrid1->recordsource = setup.alias;
    browsegrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // At least 960 wide, and more when a long period label pushes the button further right.
    resize(std::max(960, x + Margin), 560);
}

framework::xchkstd* RegisterWindow::addoption(const QString& name, const QString& caption)
{
    auto* box = new framework::xchkstd(this);
    box->setObjectName(name);
    box->setText(caption);
    // The first option starts at Margin; if it is 100 wide, the next one starts at 12 + 100 + 16 =
    // 128.
    const int left = optionsRight_ > 0 ? optionsRight_ : Margin;
    const int width = box->sizeHint().width();
    box->setGeometry(left, OptionsTop, width, RowHeight);
    optionsRight_ = left + width + 16;
    return box;
}

void RegisterWindow::initsect1()
{
    QString error;
    // A failure is told and the opening goes on, so the grid still gets its place. Without a
    // session createregister() is not called and the reason stays empty.
    if (platform::DataSession* s = datasession(); !s || !createregister(*s, &error))
        tell(QStringLiteral("Knjiga se ne može pripremiti: %1").arg(error));
    // The grid starts at 44 + 24 + 10 = 78 with options and at 12 + 24 + 10 = 46 without, so
    // options have to be added before this runs.
    const int top = (optionsRight_ > 0 ? OptionsTop : PeriodTop) + RowHeight + 10;
    browsegrid1->setGeometry(Margin, top, width() - 2 * Margin, height() - top - Margin);
    browsegrid1->parseparam(framework::ControlProfile::read(browsegrid1));
    // Taken after the saved settings are applied, so that the margins kept on resizing are those
    // of the grid's final place.
    anchorgrid();
    browsegrid1->Init();
    fitcolumns();
}

void RegisterWindow::anchorgrid()
{
    // QRect::right() is left + width - 1, so this is one more than the visible gap, and
    // resizeEvent() adds the 1 back. A grid at 12, 936 wide, in a window of 960 gives 960 - 947 =
    // 13; at 1000 the grid becomes 1000 - 13 - 12 + 1 = 976 and the gap is still 12.
    rightMargin_ = width() - browsegrid1->geometry().right();
    bottomMargin_ = height() - browsegrid1->geometry().bottom();
    anchored_ = true;
}

void RegisterWindow::fitcolumns()
{
    constexpr int Widest = 320;
    const QAbstractItemModel* m = browsegrid1->model();
    const QFontMetrics cells = browsegrid1->fontMetrics();
    // Measuring stops at 200 rows, which bounds the work on a long register; a wider value further
    // down does not count.
    const int rows = std::min(m->rowCount(), 200);
    for (int c = 0; c < m->columnCount(); ++c) {
        int wanted = browsegrid1->captionwidth(m->headerData(c, Qt::Horizontal).toString());
        // Once a column has reached the limit, its remaining rows need no measuring.
        for (int r = 0; r < rows && wanted < Widest; ++r)
            wanted = std::max(wanted, cells.horizontalAdvance(m->index(r, c).data().toString().trimmed()) + 12);
        wanted = std::min(wanted, Widest);
        if (browsegrid1->columnWidth(c) < wanted)
            browsegrid1->setColumnWidth(c, wanted);
    }
}

void RegisterWindow::resizeEvent(QResizeEvent* event)
{
    xfrmreport::resizeEvent(event);
    // Before initsect1() the margins are still 0, and resizing by them would stretch the grid to
    // the window's edges.
    if (!anchored_)
        return;
    const QRect g = browsegrid1->geometry();
    browsegrid1->resize(std::max(40, width() - rightMargin_ - g.left() + 1),
                        std::max(40, height() - bottomMargin_ - g.top() + 1));
}

void RegisterWindow::showEvent(QShowEvent* event)
{
    xfrmreport::showEvent(event);
    setMinimumSize(runquery->geometry().right() + Margin, browsegrid1->geometry().top() + 120);
}

bool RegisterWindow::run()
{
    for (PeriodDateBox* box : {startdate, enddate}) {
        if (!box->date()) {
            tell(QStringLiteral("\"%1\" nije datum. Upišite datum u obliku dd-mm-gggg.").arg(box->text().trimmed()));
            box->setFocus();
            return false;
        }
    }
    platform::DataSession* s = datasession();
    if (!s)
        return false;
    // The columns are taken off before the cursor is emptied and refilled; setgrid() below makes
    // them anew.
    browsegrid1->removecolumns();
    QString error;
    const bool ok = fillregister(*s, *startdate->date(), *enddate->date(), &error);
    // Done after a failed fill too, as the grid has lost its columns by now; it then shows
    // whatever rows the cursor holds.
    if (s->cursor(alias_)) {
        browsegrid1->setgrid();
        browsegrid1->refreshgrid();
        fitcolumns();
    }
    if (!ok)
        tell(QStringLiteral("Knjiga se nije mogla izraditi: %1").arg(error));
    return ok;
}

void RegisterWindow::tell(const QString& text) const
{
    framework::FrameworkContext::instance().sink()->messageBox(text, framework::MessageSink::IconExclamation,
                                                               caption_);
}

} // namespace interchange
