/*
 * Implements the popup that searches a grid while the user types. install() hands
 * SearchPopupFactory a maker that creates, shows, places and focuses a popup for a grid, its form
 * set and a column. prepare() reads the table alias and field from the grid once; after that each
 * edit runs search(), which writes the criteria into the form set, calls its finddata() and brings
 * the grid to the record found. Grid and form set are held by guarded pointers, so either may be
 * destroyed while the popup is open.
 */
#include "framework/lookup/xfrmsrch.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/forms/SearchPopupFactory.h"
#include "framework/core/SearchableGrid.h"
#include "framework/session/env.h"
#include "framework/forms/xfrmsetdatastd.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace framework {

xfrmsrch::xfrmsrch(QWidget* caller, xfrmsetdatastd* provider, int column, QWidget* parent)
    : xfrm(parent), ocaller(caller), oprovider(provider), nactivecolumn(column)
{
    setcaption(QStringLiteral("Traženje"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    txt_ = new QLineEdit(this);
    txt_->setObjectName(QStringLiteral("txtsearch"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txt_);
    // textEdited fires for the user's typing only, not for setText().
    connect(txt_, &QLineEdit::textEdited, this, [this] { search(); });
    const QRect area = uiarea();
    // A zero width or height from uiarea() means no known limit, so that direction gets Qt's
    // largest size instead of zero.
    setMaximumSize(area.width() > 0 ? area.width() : QWIDGETSIZE_MAX,
                   area.height() > 0 ? area.height() : QWIDGETSIZE_MAX);
    prepare();
}

xfrmsrch::~xfrmsrch() = default;

void xfrmsrch::install()
{
    // A maker that is already registered stays, whoever set it.
    if (SearchPopupFactory::hasMaker())
        return;
    SearchPopupFactory::setMaker([](QWidget* grid, xfrmsetdatastd* provider, int column) -> QObject* {
        auto* popup = new xfrmsrch(grid, provider, column);
        popup->setvisible(true);
        popup->keepinsidearea();
        popup->txtsearch()->setFocus();
        return popup;
    });
}

void xfrmsrch::prepare()
{
    // The caller must be both a SearchableGrid and an item view. For any other widget cmode stays
    // empty, which makes every later search() return false.
    auto* grid = dynamic_cast<SearchableGrid*>(ocaller.data());
    if (!grid || !qobject_cast<QAbstractItemView*>(ocaller.data()))
        return;
    calias = grid->gridrecordsource().trimmed();
    cmode = QStringLiteral("PART");
    cfield = grid->columnsource(nactivecolumn).trimmed();
}

bool xfrmsrch::search()
{
    xfrmsetdatastd* p = oprovider.data();
    if (!p)
        return false;
    // The mode is written to the form set even when the search stops right after it.
    p->searchmode = cmode;
    if (cmode != u"PART")
        return false;
    p->searchfld = cfield;
    QString typed = txt_->text();
    qsizetype n = typed.size();
    // Only trailing blanks are dropped: "AB  " searches for "AB", while a leading blank stays part
    // of the value. Text of blanks alone becomes an empty value and is still searched.
    while (n > 0 && typed[n - 1] == u' ')
        --n;
    typed.truncate(n);
    p->searchval = platform::Value(typed);
    if (!p->finddata(calias))
        return false;
    if (QWidget* grid = ocaller.data()) {
        if (auto* g = dynamic_cast<SearchableGrid*>(grid))
            g->showcurrentrecord();
        grid->setFocus();
        // Focus must end on the text box, or the next typed character would go to the grid.
        txt_->setFocus();
        if (auto* view = qobject_cast<QAbstractItemView*>(grid))
            view->viewport()->update();
        grid->update();
    }
    return true;
}

QRect xfrmsrch::uiarea()
{
    const FrameworkContext& ctx = FrameworkContext::instance();
    QRect area(ctx.uiLeft(), ctx.uiTop(), 0, 0);
    if (const env* e = env::current()) {
        area.setWidth(e->nUIWidth);
        area.setHeight(e->nUIHeight);
    }
    // inside the main window the popup is a subwindow: it cannot leave the MDI area
    if (QMdiArea* mdi = ctx.mdiArea()) {
        const QRect room(QPoint(0, 0), mdi->viewport()->size());
        // If either side of the area is empty, the whole MDI room from the area's top left corner
        // is used; otherwise the two rectangles are intersected.
        area = area.isEmpty() ? QRect(area.topLeft(), room.bottomRight()) & room : area & room;
    }
    return area;
}

void xfrmsrch::keepinsidearea()
{
    // Inside the MDI area it is the surrounding subwindow that has to move, not this widget.
    QWidget* w = subwindow();
    if (!w)
        w = this;
    const QRect area = uiarea();
    // a window's frame counts: it is the frame that must stay inside
    const QRect outer = w->frameGeometry();
    // resize() takes a size without the frame, so the frame's share is subtracted again. With a
    // frame 20 wide and an area 600 wide, an outer width of 820 is cut to 600 and the window
    // resized to 580.
    const QSize frame = outer.size() - w->size();
    QSize size = outer.size();
    if (area.width() > 0)
        size.setWidth(std::min(size.width(), area.width()));
    if (area.height() > 0)
        size.setHeight(std::min(size.height(), area.height()));
    if (size != outer.size())
        w->resize(size - frame);
    int x = outer.x();
    int y = outer.y();
    // The right edge is pulled in first: in an area from 0 to 800, a window 300 wide at x 700
    // moves to 500. The left and top limits are applied last, so they win.
    if (area.width() > 0)
        x = std::min(x, area.left() + area.width() - size.width());
    if (area.height() > 0)
        y = std::min(y, area.top() + area.height() - size.height());
    x = std::max(x, area.left());
    y = std::max(y, area.top());
    if (x != outer.x() || y != outer.y())
        w->move(x, y);
}

void xfrmsrch::typetext(const QString& text)
{
    // setText() does not emit textEdited, so the search has to be started by hand.
    txt_->setText(text);
    search();
}

void xfrmsrch::closepopup()
{
    // Closing can be asked for by a key, by code and by closeEvent(); the flag lets the window be
    // destroyed once only.
    if (closing_)
        return;
    closing_ = true;
    setvisible(false);
    destroywindow();
}

void xfrmsrch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter searches once more before closing, so text that was set without an edit signal is
        // looked up too.
        search();
        closepopup();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        closepopup();
        return;
    }
    xfrm::keyPressEvent(event);
}

void xfrmsrch::showEvent(QShowEvent* event)
{
    xfrm::showEvent(event);
    keepinsidearea();
}

void xfrmsrch::closeEvent(QCloseEvent* event)
{
    event->accept();
    closepopup();
}

} // namespace framework
