/*
 * A small window that searches a grid's data while the user types. install registers the function
 * that makes it; prepare takes the record source and the column's field from the grid; search then
 * hands mode, field and text to the provider and lets it find the row. Grid and provider are
 * checked for null at each search.
 */
#include "framework/xfrmsrch.h"

#include "framework/FrameworkContext.h"
#include "framework/SearchPopupFactory.h"
#include "framework/SearchableGrid.h"
#include "framework/xfrmsetdatastd.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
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
    // textEdited fires for the user's typing but not for setText, which is why typetext calls
    // search itself.
    connect(txt_, &QLineEdit::textEdited, this, [this] { search(); });
    if (QMdiArea* area = FrameworkContext::instance().mdiArea())
        setMaximumSize(area->size());
    prepare();
}

xfrmsrch::~xfrmsrch() = default;

void xfrmsrch::install()
{
    // A maker that is already set stays, so calling this again changes nothing.
    if (SearchPopupFactory::hasMaker())
        return;
    SearchPopupFactory::setMaker([](QWidget* grid, xfrmsetdatastd* provider, int column) -> QObject* {
        auto* popup = new xfrmsrch(grid, provider, column);
        popup->setvisible(true);
        popup->txtsearch()->setFocus();
        return popup;
    });
}

void xfrmsrch::prepare()
{
    auto* grid = dynamic_cast<SearchableGrid*>(ocaller.data());
    // The caller must be both a SearchableGrid and an item view; otherwise alias, mode and field
    // stay as they were.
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
    p->searchmode = cmode;
    if (cmode != u"PART")
        return false;
    p->searchfld = cfield;
    QString typed = txt_->text();
    // Only trailing spaces go: " ab  " is searched as " ab", and a text of spaces alone as an
    // empty one.
    qsizetype n = typed.size();
    while (n > 0 && typed[n - 1] == u' ')
        --n;
    typed.truncate(n);
    p->searchval = platform::Value(typed);
    if (!p->finddata(calias))
        return false;
    if (QWidget* grid = ocaller.data()) {
        // The focus visits the grid and comes back, so the user can go on typing.
        grid->setFocus();
        txt_->setFocus();
        if (auto* view = qobject_cast<QAbstractItemView*>(grid))
            view->viewport()->update();
        grid->update();
    }
    return true;
}

void xfrmsrch::typetext(const QString& text)
{
    txt_->setText(text);
    search();
}

void xfrmsrch::closepopup()
{
    // closeEvent calls this method too, so a close event raised while the window is going down
    // must not destroy it again.
    if (closing_)
        return;
    closing_ = true;
    setvisible(false);
    destroywindow();
}

void xfrmsrch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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

void xfrmsrch::closeEvent(QCloseEvent* event)
{
    event->accept();
    closepopup();
}

} // namespace framework
