/*
 * Builds a toolbar from a static table and turns each click into a task for the active form. The
 * constructor makes one button per table row and binds the row's task and flags to sendtask().
 * That method finds the form anew on each click, optionally has the focused control process its
 * entry, runs the task and optionally refreshes the form. Buttons and separators refuse the focus,
 * because the check depends on the focus still being in the form.
 */
#include "framework/controls/xtbrstdmanagednav.h"

#include "framework/core/DataEntryControl.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/core/HookCall.h"
#include "framework/forms/xfrmstd.h"
#include "framework/controls/xsepstd.h"
#include "framework/controls/xtbrbuttstd.h"

#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>

namespace framework {

const QList<xtbrstdmanagednav::ButtonDef>& xtbrstdmanagednav::buttondefs()
{
    // Row order is button order. The three flags are check, refresh and separatorAfter: cmdNext
    // (false, true, false) sends MOVENEXT without a check and then refreshes.
    static const QList<ButtonDef> defs{
        {"Xtbrbuttstd1", "fileopen.ico", "Ispravak", "EDIT", true, false, false},
        {"cmdAdd", "filenew.bmp", "Novi", "NEW", true, false, false},
        {"cmdSave", "filesave.png", "", "SAVE", true, false, false},
        {"cmdUndo", "revert.png", "", "REVERT", true, false, true},
        {"cmdDelete", "cancel.bmp", "Brisanje", "DELETE", true, false, true},
        {"cmdFind", "pr_search.bmp", "", "SEARCH", false, false, true},
        {"Xtbrbuttstd3", "pr_top.bmp", "Prvi", "MOVEFIRST", false, false, false},
        {"cmdBack", "pr_previous.bmp", "", "MOVEPREV", false, true, false},
        {"cmdNext", "pr_next.bmp", "", "MOVENEXT", false, true, false},
        {"Xtbrbuttstd2", "pr_bottom.bmp", "Zadnji", "MOVELAST", false, true, true},
        {"cmdSetStatus", "db_status.png", "Postavi status", "SETSTATUS", false, false, true},
        {"cmdImport", "download.png", "Učitaj podatke", "IMPORTDATA", false, false, false},
    };
    return defs;
}

// The button's picture from the resources, else the style's icon for its task.
QIcon xtbrstdmanagednav::icon(const QString& picture, const QString& task) const
{
    const QString path = QStringLiteral(":/images/") + picture;
    if (QFileInfo::exists(path))
        return QIcon(path);
    static const QHash<QString, QStyle::StandardPixmap> standard{
        {QStringLiteral("EDIT"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("NEW"), QStyle::SP_FileIcon},
        {QStringLiteral("SAVE"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("REVERT"), QStyle::SP_DialogResetButton},
        {QStringLiteral("DELETE"), QStyle::SP_TrashIcon},
        {QStringLiteral("SEARCH"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("MOVEFIRST"), QStyle::SP_MediaSkipBackward},
        {QStringLiteral("MOVEPREV"), QStyle::SP_MediaSeekBackward},
        {QStringLiteral("MOVENEXT"), QStyle::SP_MediaSeekForward},
        {QStringLiteral("MOVELAST"), QStyle::SP_MediaSkipForward},
        {QStringLiteral("SETSTATUS"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("IMPORTDATA"), QStyle::SP_ArrowDown},
    };
    const auto it = standard.constFind(task);
    // A task without an entry gets an empty icon; the button is still created.
    return it == standard.cend() ? QIcon() : style()->standardIcon(*it);
}

xtbrstdmanagednav::xtbrstdmanagednav(QWidget* parent) : xtbrstdmanaged(parent)
{
    setObjectName(QStringLiteral("xtbrstdmanagednav"));
    setWindowTitle(QStringLiteral("Navigation"));
    setFocusPolicy(Qt::NoFocus);
    for (const ButtonDef& d : buttondefs()) {
        auto* b = new xtbrbuttstd(this);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setText(QString());
        // The tooltips go through UTF-8 because "Učitaj podatke" has a letter outside Latin-1; the
        // other table strings are plain ASCII.
        b->setToolTip(QString::fromUtf8(d.tooltip));
        b->setIcon(icon(QString::fromLatin1(d.picture), QString::fromLatin1(d.task)));
        b->setProperty("picture", QString::fromLatin1(d.picture));
        b->setFocusPolicy(Qt::NoFocus);
        const QString task = QString::fromLatin1(d.task);
        const bool check = d.check;
        const bool refresh = d.refresh;
        // The task and flags are captured by value, since these locals end with each pass of the
        // loop while the connection lives on.
        connect(b, &QToolButton::clicked, this, [this, task, check, refresh] { sendtask(task, check, refresh); });
        addWidget(b);
        if (d.separatorAfter) {
            auto* s = new xsepstd(this);
            s->setFocusPolicy(Qt::NoFocus);
            addWidget(s);
        }
    }
    // With any other parent the toolbar is only a child widget, and docking is left to the caller.
    if (auto* mw = qobject_cast<QMainWindow*>(parent))
        mw->addToolBar(Qt::TopToolBarArea, this);
}

xtbrbuttstd* xtbrstdmanagednav::button(const QString& name) const
{
    return findChild<xtbrbuttstd*>(name);
}

bool xtbrstdmanagednav::sendtask(const QString& task, bool check, bool refresh)
{
    // The cast gives null for an active form that is not an xfrmstd, which ends the call like no
    // form at all. The QPointer notices if the form is deleted during the calls below.
    QPointer<xfrmstd> form(qobject_cast<xfrmstd*>(FrameworkContext::instance().activeForm()));
    if (!form || form->isreleased())
        return false;
    if (check) {
        // As leaving the control would: an edited value is checked; the task goes
        // whatever the check says.
        if (auto* c = dynamic_cast<DataEntryControl*>(FormTaskDispatcher::focusedcontrol(*form)))
            if (c->lUpdated())
                HookCall::run([c] { c->procdataentry(); });
        // Processing the entry can run code that closes the form, so it is tested again before it
        // is used.
        if (!form || form->isreleased())
            return false;
    }
    HookCall::run([&] { form->exectask(task); });
    // The task itself may have closed or deleted the form, hence the third test. The result stays
    // true in that case, because the task was sent.
    if (refresh && form && !form->isreleased())
        form->refreshform();
    return true;
}

} // namespace framework
