/*
 * An event filter on the application offers a key press to the form first. When the form leaves
 * the key, the filter sends it to the control by a nested sendEvent, with the event listed in
 * delivering_ so that it gets through the filter and previewed() can report it as seen. If that
 * delivery leaves it unaccepted, passed_ and passNext_ make the platform's own climb through the
 * parents an empty one. Shortcut overrides take a separate path through claimingform.
 */
#include "framework/forms/KeyPreview.h"

#include "framework/forms/xfrmstd.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace framework {

namespace {

QPointer<KeyPreview> theFilter;

} // namespace

KeyPreview::KeyPreview(QObject* parent) : QObject(parent)
{
}

void KeyPreview::install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (theFilter || !app)
        return;
    theFilter = new KeyPreview(app);
    app->installEventFilter(theFilter);
}

xfrmstd* KeyPreview::previewingform(QWidget* receiver)
{
    if (!receiver || receiver->isWindow() || !receiver->isEnabled() || qobject_cast<xfrmstd*>(receiver))
        return nullptr;
    for (QWidget* w = receiver->parentWidget(); w; w = w->parentWidget()) {
        // The nearest form decides alone: one with keypreview off ends the search, even if a form
        // further out has it on.
        if (auto* form = qobject_cast<xfrmstd*>(w))
            return form->keypreview ? form : nullptr;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

bool KeyPreview::previewed(const QKeyEvent* event, const xfrmstd* form)
{
    if (!theFilter || !event)
        return false;
    for (const Delivery& d : theFilter->delivering_)
        if (d.event == event && d.form.data() == form)
            return true;
    return false;
}

bool KeyPreview::passover(QObject* watched, QEvent* event)
{
    // The pointers serve only for identity. A different event, or the same one at another widget,
    // means the climb is over, so the state is dropped and the event is handled normally.
    if (event != passed_ || watched != passNext_.data()) {
        passed_ = nullptr;
        passNext_.clear();
        return false;
    }
    QWidget* w = passNext_.data();
    passNext_ = w->isWindow() ? nullptr : w->parentWidget();
    if (!passNext_)
        passed_ = nullptr;
    // Ignored but filtered, the key moves on to the next parent without any handler running.
    event->ignore();
    return true;
}

xfrmstd* KeyPreview::claimingform(QWidget* receiver)
{
    for (QWidget* w = receiver; w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<xfrmstd*>(w))
            return form;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (passed_ && passover(watched, event))
        return true;
    // A key that the form's key table names is the form's: accepting the override
    // keeps every shortcut (a subwindow's Ctrl+W or Ctrl+F4, a menu's) from taking it,
    // and the key comes as a key press.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        xfrmstd* form = claimingform(static_cast<QWidget*>(watched));
        if (form && form->isEnabled() && form->claimskey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // The nested sendEvent below comes back through this filter; without this check the key would
    // be previewed again without end.
    for (const Delivery& d : delivering_)
        if (d.event == event)
            return false;
    auto* receiver = static_cast<QWidget*>(watched);
    xfrmstd* form = previewingform(receiver);
    if (!form)
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    QPointer<QWidget> target(receiver);
    QPointer<xfrmstd> owner(form);
    // The form's handler may destroy the receiver; the key then counts as taken, so that it goes
    // no further.
    if (form->previewkey(key, receiver) || !target) {
        key->accept();
        return true;
    }
    // The form left the key: the control gets it, and from there its parents as usual.
    delivering_.append({event, owner});
    QCoreApplication::sendEvent(target.data(), key);
    delivering_.removeLast();
    if (!key->isAccepted() && target && target->parentWidget()) {
        passed_ = event;
        passNext_ = target->parentWidget();
    }
    return true;
}

} // namespace framework
