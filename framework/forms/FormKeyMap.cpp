/*
 * Turns a key press on a standard form into an action. handle() has contextof() take a snapshot of
 * the form and its focus, gives that to map(), which touches no form, and carries out the Action
 * returned. Most actions are task names passed to the form's exectask(); the others print, read a
 * template, open a lookup or hide the search box. An empty Action means the key is not taken.
 */
#include "framework/forms/FormKeyMap.h"

#include "framework/core/DataEntryControl.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/core/HookCall.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"

#include <QKeyEvent>
#include <QPointer>

namespace framework {

namespace {

// Modifiers outside this mask, such as the keypad flag, are dropped before comparing. Otherwise
// Ctrl with a flagged key would not equal ControlModifier and the shortcut would fail.
constexpr Qt::KeyboardModifiers ModMask = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

FormKeyMap::Action task(const char* name)
{
    return {FormKeyMap::Action::Task, QString::fromLatin1(name)};
}

} // namespace

FormKeyMap::Action FormKeyMap::map(const Context& c, int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers m = modifiers & ModMask;
    const bool ctrlAlone = m == Qt::ControlModifier;
    // Meta is left out of this test, so Meta+F5 still counts as plain, while Ctrl+F5 does not.
    const bool plain = (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    const bool browse = c.kind == FormKind::Browse;
    const bool data = c.kind == FormKind::Data;
    // Without key preview a data form sees its keys only when no control has the focus.
    const bool dataKeys = data && (c.keyPreview || c.focusNone);

    // Must come before the switch: on a browse form the Escape case there gives EXIT, which would
    // leave the form instead of closing the search box.
    if (key == Qt::Key_Escape && c.focusSearchbox)
        return {Action::HideSearchbox, {}};

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (browse && c.focusBrowseGrid && c.hasCaller)
            return task("RETRESULT");
        break;
    case Qt::Key_I:
        if (browse && ctrlAlone)
            return task("EDIT");
        break;
    case Qt::Key_N:
        // With statusKeys on, the case falls to the empty Action, so handle() answers false and
        // the key is not taken.
        if (browse && ctrlAlone && !c.statusKeys)
            return task("NEW");
        break;
    case Qt::Key_B:
        if (browse && ctrlAlone && !c.statusKeys)
            return task("DELETE");
        break;
    case Qt::Key_W:
        if (dataKeys && ctrlAlone)
            return task("SAVE");
        break;
    case Qt::Key_Space:
        if (browse && c.statusKeys)
            return task("SETSTATUS");
        break;
    case Qt::Key_Escape:
        if (browse)
            return task("EXIT");
        if (dataKeys && m == Qt::NoModifier)
            return task("REVERT");
        break;
    case Qt::Key_F2:
        if (plain)
            return {Action::Print, {}};
        break;
    case Qt::Key_F4:
        if (plain)
            return {Action::ReadTemplate, {}};
        break;
    case Qt::Key_F5:
        if (plain)
            return {Action::Lookup, {}};
        break;
    case Qt::Key_F7:
        if (plain && c.focusGrid)
            return task("SEARCH");
        break;
    case Qt::Key_F8:
        if (plain)
            return task("FINDNEXT");
        break;
    default:
        break;
    }
    return {};
}

// A form without a form set is Other whatever its name. Within a set, frmBrowse and frmBrowse2 are
// both Browse, but frmBrowseOld is Other, because its ending is not a number.
FormKeyMap::FormKind FormKeyMap::kindof(const xfrmstd& form)
{
    if (!form.formset())
        return FormKind::Other;
    const QString n = form.objectName();
    if (n.compare(u"frmBrowse", Qt::CaseInsensitive) == 0
        || (n.startsWith(u"frmbrowse", Qt::CaseInsensitive) && !FormTaskDispatcher::itemsuffix(form).isEmpty()))
        return FormKind::Browse;
    if (n.compare(u"frmData", Qt::CaseInsensitive) == 0
        || (n.startsWith(u"frmdata", Qt::CaseInsensitive) && !FormTaskDispatcher::itemsuffix(form).isEmpty()))
        return FormKind::Data;
    return FormKind::Other;
}

FormKeyMap::Context FormKeyMap::contextof(const xfrmstd& form)
{
    Context c;
    c.kind = kindof(form);
    c.statusKeys = form.lstatuskeys;
    c.keyPreview = form.keypreview;
    const xfrmsetdatastd* fs = form.formset();
    c.hasCaller = fs && fs->caller_id;
    QWidget* f = FormTaskDispatcher::focusedcontrol(form);
    c.focusNone = f == nullptr;
    c.focusGrid = FormTaskDispatcher::isgrid(f);
    // f is not null on the right of the &&, since isgrid() answers false for a null control.
    c.focusBrowseGrid = c.focusGrid && f->objectName().compare(u"browsegrid", Qt::CaseInsensitive) == 0;
    c.focusSearchbox = f && f->objectName().compare(u"searchbox", Qt::CaseInsensitive) == 0;
    return c;
}

bool FormKeyMap::handle(xfrmstd& form, QKeyEvent* event)
{
    if (!event)
        return false;
    // The action is decided in full before anything runs, so a task that moves the focus or hides
    // the form cannot change which action is taken.
    const Action a = map(contextof(form), event->key(), event->modifiers());
    switch (a.kind) {
    case Action::None:
        return false;
    case Action::Task:
        form.exectask(a.task);
        break;
    case Action::Print:
        form.printform(form.cobrasci);
        break;
    case Action::ReadTemplate:
        HookCall::run([&] { form.readTemplate(); });
        break;
    case Action::Lookup:
        if (auto* c = dynamic_cast<DataEntryControl*>(FormTaskDispatcher::focusedcontrol(form)))
            HookCall::run([&] { c->openlookup(); });
        break;
    case Action::HideSearchbox:
        if (QWidget* f = FormTaskDispatcher::focusedcontrol(form))
            f->hide();
        break;
    }
    // The key counts as taken even when the action found nothing to do, for example F5 on a
    // control that is no DataEntryControl.
    return true;
}

} // namespace framework
