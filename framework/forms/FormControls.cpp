/*
 * Collects the data-entry controls below a widget by recursion, and keeps the list for roots that
 * are an xfrmstd. of() looks up the form's index, walks again only if it is stale, and returns a
 * copy of the entries. The index is also the event filter on the widgets it walked, so a child
 * added or removed marks it stale.
 */
#include "framework/forms/FormControls.h"

#include "framework/core/DataEntryControl.h"
#include "framework/forms/xfrmstd.h"

#include <QChildEvent>
#include <QHash>

namespace framework {

namespace {

// the index of each form walked, dropped with the form (kept past the statics, as a
// form may outlive them)
QHash<QObject*, FormControls*>& indexes()
{
    static auto* map = new QHash<QObject*, FormControls*>;
    return *map;
}

} // namespace

std::vector<FormControls::Entry> FormControls::of(QObject* root)
{
    if (!root)
        return {};
    if (!qobject_cast<xfrmstd*>(root)) {
        std::vector<Entry> out;
        walk(root, &out, nullptr);
        return out;
    }
    FormControls*& index = indexes()[root];
    if (!index) {
        index = new FormControls;
        // Dropping the index with the form matters because the key is an address: a later form at
        // the same address must start with an index of its own.
        QObject::connect(root, &QObject::destroyed, [root] { delete indexes().take(root); });
    }
    if (index->stale_) {
        index->entries_.clear();
        root->installEventFilter(index);
        walk(root, &index->entries_, index);
        index->stale_ = false;
    }
    return index->entries_;
}

void FormControls::walk(QObject* root, std::vector<Entry>* out, QObject* watcher)
{
    for (QObject* child : root->children()) {
        if (!child->isWidgetType())
            continue; // controls are widgets, and only widgets hold widgets
        if (watcher)
            child->installEventFilter(watcher);
        walk(child, out, watcher);
        if (auto* d = dynamic_cast<DataEntryControl*>(child))
            out->push_back({child, d});
    }
}

bool FormControls::eventFilter(QObject* watched, QEvent* event)
{
    // Only the flag is set here; the walk waits for the next of(), because a ChildAdded event can
    // arrive before the child is fully constructed.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        stale_ = true;
    return QObject::eventFilter(watched, event);
}

} // namespace framework
