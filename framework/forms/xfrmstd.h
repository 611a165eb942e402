#pragma once
// The standard data form: the window of every member form of a form set, of the
// print manager and of the report windows. Its data wrappers (saveform,
// revertform, add, deleteform, printform) run the form's hooks around the work,
// which a member form hands to its form set and a stand-alone form does on its
// own tables. It carries the unsaved-changes flag with its caption mark, the close
// guard, the callee side of the caller link, its geometry in the settings profile
// and its memo grids.

#include "framework/core/CallerLink.h"
#include "framework/core/CtrlArray.h"
#include "framework/core/PrintCaller.h"
#include "framework/core/PropertyTable.h"
#include "framework/forms/DataTask.h"
#include "framework/forms/PropertyHost.h"
#include "framework/core/Releasable.h"
#include "framework/core/ResizeModeSetting.h"
#include "framework/core/xParameters.h"
#include "framework/forms/xfrm.h"
#include "platform/db/DataSession.h"

#include <QPointer>
#include <memory>
#include <functional>
#include <optional>

namespace framework {

class xfrmsetdata;
class xfrmsetdatastd;
class xtimerstdresizeform;

class xfrmstd : public xfrm, public ResizeModeSetting, public CallerLink, public Releasable, public PrintCaller,
               public PropertyHost {
    Q_OBJECT
public:
    explicit xfrmstd(QWidget* parent = nullptr);
    ~xfrmstd() override;

    // --- life -----------------------------------------------------------------
    // Initialisation: geometry from the settings profile, the stage hooks and, for a
    // stand-alone form, its parameters, start mode and registration in its caller.
    bool Init(CtrlArray* taCtrlArray = nullptr);
    // End of life: geometry saved, linked objects released, caller's slot emptied;
    // the window goes later.
    void release() override;
    bool isreleased() const { return released_; }
    // The user asks the window to close: refused while it holds unsaved changes; a
    // member form hides (and its form set goes when nothing of it stays shown and it
    // has no caller); a stand-alone form is released. True when granted.
    virtual bool queryunload(bool fromUser = true);

    // --- properties -------------------------------------------------------------
    QString cdatasource;
    bool linformset = false;
    QString cobrasci;
    QString startmode;
    QString cLinkMode;
    QPointer<QObject> caller_id;
    QPointer<QObject> olinkedobject;
    QPointer<QObject> oPrintObject;
    QPointer<QObject> oSearchObject;
    QPointer<QObject> oLookUpObject;
    QPointer<QObject> oUnderlayObject;
    // Key preview: on, the form's keys are handled before its control gets them; off,
    // the form gets only what the control leaves, and Ctrl+W and Esc of a data form
    // act only while no control has the focus.
    bool keypreview = true;
    // A shipment browser: Space sends SETSTATUS, Ctrl+N and Ctrl+B do nothing.
    bool lstatuskeys = false;

    bool lupdated() const { return lupdated_; }
    // Caption mark "* " and, in a multi-form form set, the siblings disabled while
    // set and enabled again when cleared; on every assignment.
    void setlupdated(bool value);

    // The form's resize timer (20 ms), never started.
    xtimerstdresizeform* resizeTimer;

    // Memo grids register here when created; elements that went are skipped.
    QList<QPointer<QObject>> aMemoGrids;
    void addmemogrid(QObject* grid) { aMemoGrids.append(grid); }

    // The form set this form belongs to; nullptr for a stand-alone form.
    xfrmsetdatastd* formset() const;
    // The data session the form works in: its form set's, its own private one, or
    // the context's default one.
    platform::DataSession* datasession() const;
    // Gives a stand-alone form a private data session (SET block, `data` current).
    void useprivatesession();
    // A stand-alone form that works in another's data session (its caller's); the
    // session must outlive the form.
    void usesession(platform::DataSession* session) { borrowedSession_ = session; }
    // The containership path of the form in the settings profile.
    QString objectpath() const;

    // --- data wrappers ----------------------------------------------------------
    // A null alias list means "not given": the form's cdatasource.
    bool saveform(const QString& tcAlias = QString());
    bool revertform(const QString& tcAlias = QString());
    bool add(const QString& tcAlias = QString());
    bool deleteform(const QString& tcAlias = QString(), const QString& tcControlExp = QString());
    bool printform(const QString& tcObrasci = QString());
    bool refreshform();
    // The controls of a hidden form show the data again once it is shown: a hidden
    // form is not read for nothing.
    void showdatawhenshown();

    // Stand-alone data operations (no referential rules).
    bool datasave(const QString& tcAlias);
    bool datarevert(const QString& tcAlias);
    bool datadelete(const QString& tcAlias, const QString& tcControlExp = QString());

    void releaselinkedobject();
    virtual bool setstartmode();
    std::optional<QString> getitem(const QString& tcList, int tnItem = 1) const;
    int getbuffermode(const QString& tcAlias = QString()) const;
    QString getallused() const;
    // The focused control; while the form previews a key, the control the key is for.
    QWidget* getactivecontrol() const;
    // Key preview: the form's key handling of a key meant for `receiver`, one of its
    // controls, before the control gets it. True when the form took the key.
    bool previewkey(QKeyEvent* event, QWidget* receiver);
    // True when the form's key handling takes this key (its key table names it for
    // the form and its focused control): no shortcut may have it first.
    virtual bool claimskey(const QKeyEvent* event) const;

    // The form's task dispatcher: the framework's answers by the form's place (browse
    // form, data form, item form of a form set, or a stand-alone form); true.
    virtual bool exectask(const QString& tcTaskName, const xParameters& taTaskParam = xParameters());

    QPointer<QObject>* linkslot(const QString& mode) override;

    // --- hooks ------------------------------------------------------------------
    virtual bool beforesave(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool aftersave(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual void afterfailsave(const QString& tcAlias) { (void)tcAlias; }
    virtual bool beforerevert(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool afterrevert(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool AddBefore(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual void adddataprepare(const QString& tcAlias, platform::Record& toRecord)
    {
        (void)tcAlias;
        (void)toRecord;
    }
    virtual bool addafterbeforesuccess(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual void addafterbeforefailed(const QString& tcAlias) { (void)tcAlias; }
    virtual bool beforedelete(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool afterdelete(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual void afterfaildelete(const QString& tcAlias) { (void)tcAlias; }
    virtual bool BeforePrint(const QString& tcObrasci) { (void)tcObrasci; return true; }
    virtual void afterprint(const QString& tcObrasci) { (void)tcObrasci; }
    virtual bool BeforeRefresh() { return true; }
    virtual void AfterRefresh() {}
    virtual void initsect1() {}
    virtual void initsect2() {}
    virtual void initsect3() {}
    virtual void initsect4() {}
    virtual void readTemplate() {}
    // The anchored resize of the form's controls: nothing by default. Called once as
    // the form starts, after its saved geometry.
    virtual void resizeme() {}
    bool openprintdata(const QString& tcIdObr) override { (void)tcIdObr; return true; }
    bool closeprintdata(const QString& tcIdObr) override { (void)tcIdObr; return true; }
    // Empties oPrintObject.
    void printmanagerclosed(QObject* printManager) override;

protected:
    // Key handling of the form: the standard key map; true when the key was taken.
    virtual bool keypress(QKeyEvent* event);
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The declared properties by name.
    static const PropertyTable<xfrmstd>& properties();
    bool settypedproperty(const QString& upperName, const platform::Value& value, QObject* object) override;
    // The object slot of an object property's upper-case name; nullptr for another name.
    const QPointer<QObject>* objectslot(const QString& upperName) const;
    QPointer<QObject>* objectslot(const QString& upperName);
    std::optional<platform::Value> gettypedproperty(const QString& upperName) const override;
    platform::DataSession* templatesession() const override { return datasession(); }
    void aboutToShow() override;

private:
    // One transaction over the items of an alias list; rolled back when any item fails.
    bool intransaction(const QString& tcAlias, const DataTask::AliasWork& perItem);
    friend class xfrmsetdata;
    void attachtoformset(xfrmsetdata* formset);
    void readprofile();
    void writeprofile();
    void readmemogrids();
    // False at the first memo grid that refuses its rows.
    bool writememogrids();
    void cleareditedcontrols();
    void reporterror(const platform::EngineError& e) const;
    // Enables or disables the form; a hidden one takes the state when it shows.
    void setformenabled(bool on);

    QPointer<xfrmsetdata> formset_;
    std::unique_ptr<platform::DataSession> ownSession_;
    platform::DataSession* borrowedSession_ = nullptr;
    bool lupdated_ = false;
    bool stale_ = false;   // hidden while the data it shows changed
    std::optional<bool> enableWhenShown_;
    bool released_ = false;
    QPointer<QWidget> keyreceiver_;
};

} // namespace framework
