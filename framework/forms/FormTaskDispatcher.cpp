/*
 * Carries out named tasks on a form. dispatch() compares the form with its set's frmBrowse and
 * frmData, then looks at its name, and hands the task to the matching dispatcher. These call the
 * form's own add, save, revert and delete, and on success setmode() writes the mode and the
 * navigation lock to the data source, and showinstead() swaps browse and data forms. Calls into a
 * form can release it, so the code holds QPointers across them and tests alive() before going on.
 */
#include "framework/forms/FormTaskDispatcher.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/core/HookCall.h"
#include "framework/core/Releasable.h"
#include "framework/forms/SearchPopupFactory.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"

#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>

using platform::Value;

namespace framework {

namespace {

bool multiform(const xfrmstd& form)
{
    const xfrmsetdatastd* fs = form.formset();
    return fs && fs->lmultiform;
}

// Two tests are needed: the QPointer turns null only when the object is destroyed, while a
// released form can still exist for a time.
bool alive(const QPointer<xfrmstd>& f)
{
    return f && !f->isreleased();
}

} // namespace

// --- helpers ------------------------------------------------------------------

QString FormTaskDispatcher::itemsuffix(const xfrmstd& form)
{
    // Anchored at both ends with at least one digit required: frmData12 gives "12", while frmData
    // and frmData1a give an empty string.
    static const QRegularExpression re(QStringLiteral("^frm(?:browse|data)(\\d+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(form.objectName());
    return m.hasMatch() ? m.captured(1) : QString();
}

xfrmstd* FormTaskDispatcher::itemdataof(const xfrmstd& itemBrowse)
{
    const QString n = itemsuffix(itemBrowse);
    const xfrmsetdatastd* fs = itemBrowse.formset();
    // The number joins the pair: frmBrowse2 leads to frmdata2 in the same form set. Without a
    // number there is no partner to look for.
    return fs && !n.isEmpty() ? fs->form(QStringLiteral("frmdata") + n) : nullptr;
}

xfrmstd* FormTaskDispatcher::itembrowseof(const xfrmstd& itemData)
{
    const QString n = itemsuffix(itemData);
    const xfrmsetdatastd* fs = itemData.formset();
    return fs && !n.isEmpty() ? fs->form(QStringLiteral("frmbrowse") + n) : nullptr;
}

QWidget* FormTaskDispatcher::focusedcontrol(const xfrmstd& form)
{
    if (QWidget* w = form.getactivecontrol())
        return w;
    // focusWidget() still names the last focused child while the window is inactive. The form
    // itself is excluded, so focus on the bare form counts as no control.
    QWidget* f = form.focusWidget();
    return f && f != &form && form.isAncestorOf(f) ? f : nullptr;
}

bool FormTaskDispatcher::isgrid(const QWidget* control)
{
    return qobject_cast<const QTableView*>(control) != nullptr;
}

// The callers pass 2 after an add and 1 for an edit, both with navigation off, and 0 with
// navigation on after a successful save or revert. A blank cdatasource on the form falls back to
// that of the set; a form without a set is left alone.
void FormTaskDispatcher::setmode(xfrmstd& form, int mode, bool canNavigate)
{
    xfrmsetdatastd* fs = form.formset();
    if (!fs)
        return;
    const QString alias = form.cdatasource.trimmed().isEmpty() ? fs->cdatasource : form.cdatasource;
    fs->setdatasourceprop(alias, QStringLiteral("NDATAMANMODE"), Value(mode));
    fs->setdatasourceprop(alias, QStringLiteral("LCANNAVIGATE"), Value(canNavigate));
}

void FormTaskDispatcher::showinstead(xfrmstd& shown, xfrmstd& hidden)
{
    shown.setvisible(true);
    // In a multiform set both forms stay visible. The identity test keeps a form that stands in
    // for itself from being hidden right after it was shown.
    if (!multiform(hidden) && &shown != &hidden)
        hidden.setvisible(false);
    focusbrowsegrid(shown);
}

void FormTaskDispatcher::focusbrowsegrid(xfrmstd& form)
{
    const QList<QTableView*> grids = form.findChildren<QTableView*>();
    for (QTableView* g : grids)
        if (g->objectName().compare(u"browsegrid", Qt::CaseInsensitive) == 0) {
            g->setFocus();
            return;
        }
}

void FormTaskDispatcher::addrow(xfrmstd& form, xfrmstd* dataForm)
{
    // Both pointers are taken before add(), which may release either form; the references alone
    // could not tell afterwards.
    QPointer<xfrmstd> self(&form);
    QPointer<xfrmstd> data(dataForm);
    // A refused add leaves the forms as they were.
    if (!form.add(form.cdatasource) || !alive(self))
        return;
    if (!multiform(form))
        form.setvisible(false);
    // The mode is set before the refreshes, so that both forms refresh with the new row's mode
    // already in the data source.
    setmode(form, 2, false);
    form.refreshform();
    if (alive(data)) {
        data->setlupdated(true);
        data->refreshform();
        data->setvisible(true);
    }
}

void FormTaskDispatcher::opensearch(xfrmstd& form)
{
    QWidget* grid = focusedcontrol(form);
    if (!isgrid(grid))
        return;
    // the popup reads the column by its display position
    auto* view = static_cast<QTableView*>(grid);
    const QModelIndex current = view->currentIndex();
    // A column dragged from logical index 3 to the front gives 0 here. Without a current cell the
    // popup gets -1.
    const int column = current.isValid() ? view->horizontalHeader()->visualIndex(current.column()) : -1;
    QObject* popup = SearchPopupFactory::create(grid, form.formset(), column);
    if (!popup)
        return;
    QObject* old = form.oSearchObject.data();
    form.oSearchObject = popup;
    // The new popup is stored before the old one is released, so oSearchObject does not point at a
    // released object. If the factory returns the popup already kept, it must survive.
    if (old && old != popup)
        Releasable::releaseobject(old);
    if (auto* w = qobject_cast<QWidget*>(popup))
        w->show();
}

// --- dispatchers ------------------------------------------------------------------

bool FormTaskDispatcher::dispatch(xfrmstd& form, const QString& task)
{
    xfrmsetdatastd* fs = form.formset();
    // A form that belongs to a set but has no set pointer ignores the task; only a truly
    // stand-alone form acts by itself.
    if (!fs)
        return form.linformset ? true : standalonetask(form, task);
    if (&form == fs->frmBrowse())
        return browsetask(form, task);
    if (&form == fs->frmData())
        return datatask(form, task);
    // Reached only after the set's main forms are ruled out. A number in the name means the form
    // is either frmbrowseN or frmdataN, so testing one prefix settles which.
    if (!itemsuffix(form).isEmpty()) {
        if (form.objectName().startsWith(u"frmbrowse", Qt::CaseInsensitive))
            return itembrowsetask(form, task, itemdataof(form), fs->frmData());
        return itemdatatask(form, task, itembrowseof(form));
    }
    return membertask(form, task);
}

bool FormTaskDispatcher::browsetask(xfrmstd& form, const QString& task)
{
    xfrmsetdatastd* fs = form.formset();
    if (!fs)
        return true;
    if (task == u"NEW") {
        addrow(form, fs->frmData());
    } else if (task == u"EDIT") {
        if (xfrmstd* d = fs->frmData())
            showinstead(*d, form);
    } else if (task == u"DELETE") {
        const int answer = FrameworkContext::instance().sink()->messageBox(
            QString::fromUtf8(DeleteQuestion), DeleteQuestionType, QString());
        // Any answer but Yes leaves the row. The question is asked in this branch only;
        // itembrowsetask() and membertask() go straight to deleteform().
        if (answer == AnswerYes)
            form.deleteform(form.cdatasource);
    } else if (task == u"EXIT") {
        // The release may take the form with it, so neither form nor fs may be used after this
        // call.
        fs->release();
    } else if (task == u"RETRESULT") {
        // Navigation is locked while the result is returned, so the row cannot move meanwhile.
        // returnresult() may close the set, hence the QPointer, and the alias is copied first
        // because the form may be gone by the time the lock is lifted.
        QPointer<xfrmsetdatastd> set(fs);
        const QString alias = form.cdatasource.trimmed().isEmpty() ? fs->cdatasource : form.cdatasource;
        fs->setdatasourceprop(alias, QStringLiteral("LCANNAVIGATE"), Value(false));
        HookCall::run([&] { fs->returnresult(); });
        if (set)
            set->setdatasourceprop(alias, QStringLiteral("LCANNAVIGATE"), Value(true));
    } else if (task == u"SEARCH") {
        opensearch(form);
    } else if (task == u"MOVEFIRST") {
        fs->movefirst();
    } else if (task == u"MOVEPREV") {
        fs->moveprev();
    } else if (task == u"MOVENEXT") {
        fs->movenext();
    } else if (task == u"MOVELAST") {
        fs->movelast();
    } else if (task == u"FINDNEXT") {
        fs->findnextdata();
    }
    return true;
}

bool FormTaskDispatcher::datatask(xfrmstd& form, const QString& task)
{
    xfrmsetdatastd* fs = form.formset();
    if (!fs || (task != u"SAVE" && task != u"REVERT"))
        return true;
    QPointer<xfrmstd> self(&form);
    const bool ok = task == u"SAVE" ? form.saveform(form.cdatasource) : form.revertform(form.cdatasource);
    // A failed save or revert leaves the data form open in its current mode, so the user can go on
    // with the same edits.
    if (!ok || !alive(self))
        return true;
    setmode(form, 0, true);
    if (xfrmstd* b = fs->frmBrowse())
        showinstead(*b, form);
    return true;
}

bool FormTaskDispatcher::itembrowsetask(xfrmstd& form, const QString& task, xfrmstd* itemData, xfrmstd* headerData)
{
    if (task == u"NEW") {
        addrow(form, itemData);
    } else if (task == u"EDIT") {
        if (itemData)
            showinstead(*itemData, form);
    } else if (task == u"DELETE") {
        form.deleteform(form.cdatasource);
    } else if (task == u"SEARCH") {
        opensearch(form);
    } else if (task == u"EXIT") {
        // The header form is shown before this one is hidden. The swap does not go through
        // showinstead(), so it hides the item form even in a multiform set and leaves the grid
        // focus alone.
        if (headerData)
            headerData->setvisible(true);
        form.setvisible(false);
    }
    return true;
}

bool FormTaskDispatcher::itemdatatask(xfrmstd& form, const QString& task, xfrmstd* itemBrowse)
{
    if (task != u"SAVE" && task != u"REVERT")
        return true;
    QPointer<xfrmstd> self(&form);
    // Saving can run code that releases the partner as well, so it is checked separately: the mode
    // is reset even when there is no browse form left to show.
    QPointer<xfrmstd> browse(itemBrowse);
    const bool ok = task == u"SAVE" ? form.saveform(form.cdatasource) : form.revertform(form.cdatasource);
    // A failed save or revert keeps the item in its mode with navigation locked,
    // so that its edits cannot be left behind by a move.
    if (!ok || !alive(self))
        return true;
    setmode(form, 0, true);
    if (alive(browse))
        showinstead(*browse, form);
    return true;
}

// A member form has no partner to swap with, so its tasks change only data and mode and it stays
// visible throughout.
bool FormTaskDispatcher::membertask(xfrmstd& form, const QString& task)
{
    xfrmsetdatastd* fs = form.formset();
    if (!fs)
        return true;
    QPointer<xfrmstd> self(&form);
    if (task == u"SAVE") {
        // The order within the condition matters: alive() has to be asked after saveform() has
        // run, since the save itself may release the form.
        if (form.saveform(form.cdatasource) && alive(self)) {
            form.releaselinkedobject();
            setmode(form, 0, true);
        }
    } else if (task == u"NEW") {
        if (form.add(form.cdatasource) && alive(self))
            setmode(form, 2, false);
    } else if (task == u"EDIT") {
        setmode(form, 1, false);
    } else if (task == u"DELETE") {
        form.deleteform(form.cdatasource);
    } else if (task == u"REVERT") {
        if (form.revertform(form.cdatasource) && alive(self))
            setmode(form, 0, true);
    } else if (task == u"EXIT") {
        fs->release();
    } else if (task == u"RETRESULT" || task == u"SEARCH" || task == u"MOVEFIRST" || task == u"MOVEPREV"
               || task == u"MOVENEXT" || task == u"MOVELAST" || task == u"FINDNEXT") {
        // These tasks act on the set or on the focused grid, not on a form pair, so the browse
        // form's code serves any member.
        return browsetask(form, task);
    }
    return true;
}

// There is no form set here, so no mode is written and the results of the calls are not needed.
// EXIT asks the form itself to unload, as there is no set to release.
bool FormTaskDispatcher::standalonetask(xfrmstd& form, const QString& task)
{
    if (task == u"SAVE")
        form.saveform(form.cdatasource);
    else if (task == u"NEW")
        form.add(form.cdatasource);
    else if (task == u"DELETE")
        form.deleteform(form.cdatasource);
    else if (task == u"REVERT")
        form.revertform(form.cdatasource);
    else if (task == u"EXIT")
        form.queryunload(true);
    return true;
}

} // namespace framework
