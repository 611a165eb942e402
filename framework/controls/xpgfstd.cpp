/*
 * Passes the release of linked objects and the refresh down the pages in index order, and handles
 * the frame itself last. A page that implements the interface is called directly; for other pages
 * a static helper is given the page.
 */
#include "framework/controls/xpgfstd.h"

#include "framework/core/Releasable.h"

namespace framework {

void xpgfstd::releaselinkedobject()
{
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        if (auto* h = dynamic_cast<LinkedObjectHolder*>(page))
            h->releaselinkedobject();
        else
            LinkedObjectHolder::eachinside(page, [](LinkedObjectHolder* c) { c->releaselinkedobject(); });
    }
    // The QPointer reads null once its object is destroyed, so that case is skipped.
    if (QObject* o = oLinkedObject.data())
        Releasable::releaseobject(o);
}

void xpgfstd::refreshme()
{
    for (int i = 0; i < count(); ++i) {
        QWidget* page = widget(i);
        if (!page)
            continue;
        if (auto* r = dynamic_cast<Refreshable*>(page))
            r->refreshme();
        else
            Refreshable::refreshtree(page);
        page->update();
        Q_EMIT pagerefreshed(i);
    }
    update();
}

QPointer<QObject>* xpgfstd::linkslot(const QString& mode)
{
    return mode == u"LINKED" ? &oLinkedObject : nullptr;
}

} // namespace framework
