#pragma once
// A control that shows data again when its form is refreshed: a bound box
// re-reads its field, a page frame refreshes its pages. A form's refresh walks
// its controls; a Refreshable handles what it contains itself.

#include <QObject>

namespace framework {

class Refreshable {
public:
    virtual ~Refreshable() = default;
    virtual void refreshme() = 0;

    // Refreshes every Refreshable among the descendants of `root`, in child order,
    // without descending into them.
    static void refreshtree(QObject* root)
    {
        if (!root)
            return;
        const QObjectList children = root->children();
        for (QObject* child : children) {
            if (!child->isWidgetType())
                continue; // controls are widgets, and only widgets hold widgets
            if (auto* r = dynamic_cast<Refreshable*>(child))
                r->refreshme();
            else
                refreshtree(child);
        }
    }
};

} // namespace framework
