#pragma once
// The data-entry controls below a form in the order a walk of its widgets meets them
// (the controls inside a widget before the widget itself), found by one walk and kept
// until a child comes to or leaves one of the form's widgets: a save clears and checks
// a few dozen controls instead of walking every widget of every page twice.

#include <QObject>
#include <QPointer>
#include <vector>

namespace framework {

class DataEntryControl;

class FormControls : public QObject {
public:
    struct Entry {
        QPointer<QObject> widget;        // null once it is gone
        DataEntryControl* control = nullptr;
    };

    // The controls below `root` as a walk finds them now; those of a form (xfrmstd)
    // kept between calls.
    static std::vector<Entry> of(QObject* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormControls() = default;
    // Walks below root; `watcher`, when given, watches every widget passed.
    static void walk(QObject* root, std::vector<Entry>* out, QObject* watcher);

    bool stale_ = true;
    std::vector<Entry> entries_;
};

} // namespace framework
