#pragma once
// The browse/data form set on which every business window is built. It ties the
// aliases of its private data session together (aDataSources, the referential
// rules aRefIntRules), runs the data tasks under its busy lock (save, revert, add,
// delete, refresh, find, print), moves its aliases with their children, searches,
// hands the current row back to a lookup caller and opens the print manager.
// Business form sets derive from it, open their tables in load(), close them in
// unload() and override the hooks; a hook that is not overridden allows.

#include "framework/core/CallerLink.h"
#include "framework/core/CtrlArray.h"
#include "framework/core/PrintCaller.h"
#include "framework/core/PropertyTable.h"
#include "framework/forms/DataTask.h"
#include "framework/forms/PropertyHost.h"
#include "framework/core/Releasable.h"
#include "framework/core/ValueArray.h"
#include "framework/forms/xfrmsetdata.h"
#include "platform/script/ScriptHost.h"

#include <functional>
#include <optional>

namespace framework {

class xfrmsetdatastd : public xfrmsetdata,
                       public CallerLink,
                       public Releasable,
                       public PrintCaller,
                       public platform::ScriptHost,
                       public PropertyHost {
    Q_OBJECT
public:
    struct RefIntRule {
        QString parent;      // parent alias
        QString child;       // child alias
        QString condition;   // the child rows of the parent's current row
        QString flags;       // M, U, D, A, R in any order and case
        bool has(QChar letter) const { return flags.contains(letter, Qt::CaseInsensitive); }
        bool appliesTo(const QString& alias) const
        {
            return !alias.trimmed().isEmpty() && parent.trimmed().toUpper() == alias.trimmed().toUpper();
        }
        QString childAlias() const { return child.trimmed().toUpper(); }
    };
    // Columns of a row of aDataSources.
    enum DataSourceColumn { DsAlias, DsCanNavigate, DsUpdated, DsMultiSelect, DsDataManMode, DsParentAlias };

    explicit xfrmsetdatastd(platform::Database* db = nullptr, QObject* parent = nullptr);
    // In the application's shared data session.
    explicit xfrmsetdatastd(SharedSession, QObject* parent = nullptr);
    ~xfrmsetdatastd() override;

    // --- life -----------------------------------------------------------------
    // Opens the tables (load), creates and initialises the member forms, applies the
    // parameters and start mode and registers in the caller. False when the form set
    // has no data session or load() refused.
    virtual bool Init(CtrlArray* taCtrlArray = nullptr);
    // Closes what it opened, leaves its caller's slot, ends its forms, closes its
    // tables (unload); the objects go later.
    void release() override;
    bool isreleased() const { return released_; }

    // --- declared properties ------------------------------------------------------
    QString citem_id;
    QString coper_id;
    platform::Decimal noper_sign{1};
    QString cdatasource;
    QString caption;
    bool lmultiform = false;
    bool lintask = false;
    QString ccurenttaskname;
    QPointer<QObject> caller_id;
    QString clinkmode;
    QString startmode;
    QString showmode;
    QString showcriteria;
    QString showorder;
    QString retmode;
    QString afterretresmode{QStringLiteral("EXIT")};
    QString searchmode;
    QString searchfld;
    platform::Value searchval{QString()};
    QPointer<QObject> olinkedobject;
    QPointer<QObject> osearchobject;
    QPointer<QObject> oprintobject;
    QPointer<QObject> odataexportobject;
    QPointer<QObject> odataimportobject;
    QPointer<QObject> osetingsobject;
    QPointer<QObject> oLookUpObject;
    QPointer<QObject> oUnderlayObject;
    QString retfld;
    QString searchorder;
    QString searchexp;
    QString templatename;   // the declared property "template"
    QString masteralias;
    int ndatamanmode = 0;
    bool lcannavigate = true;
    bool lvisible = false;  // the form set is shown

    QList<QList<platform::Value>> aDataSources;
    QList<RefIntRule> aRefIntRules;
    // Adds a rule (replacing the one empty row the rules start with).
    void addrefintrule(const QString& parent, const QString& child, const QString& condition, const QString& flags);

    // --- data sources -------------------------------------------------------------
    bool adddatasource(const QString& tcAlias);
    // Null alias: cdatasource. False for an empty alias or an unknown property name.
    platform::Value getdatasourceprop(const QString& tcAliasName, const QString& tcPropertyName);
    bool setdatasourceprop(const QString& tcAliasName, const QString& tcPropertyName,
                           const platform::Value& tePropertyValue);

    // --- data tasks (a null alias list means "not given": cdatasource) --------------
    bool saveform(const QString& tcAlias = QString());
    bool datasave(const QString& tcAlias);
    bool revertform(const QString& tcAlias = QString());
    bool datarevert(const QString& tcAlias);
    bool add(const QString& tcAlias = QString());
    bool deleteform(const QString& tcAlias = QString(), const QString& tcControlExp = QString());
    bool datadelete(const QString& tcAlias, const QString& tcControlExp = QString());
    bool refreshform();
    // Re-validates every edited control below the object (the member forms when null).
    bool procdataentry(QObject* loParam1 = nullptr);
    std::optional<QString> getitem(const QString& tcList, int tnItem = 1) const;
    int getbuffermode(const QString& tcAlias = QString()) const;
    QString getallused() const;

    // --- navigation, search, result, print ------------------------------------------
    void movefirst(const QString& tcAlias = QString());
    void movenext(const QString& tcAlias = QString());
    void moveprev(const QString& tcAlias = QString());
    void movelast(const QString& tcAlias = QString());
    bool finddata(const QString& tcAliasName = QString());
    bool findnextdata(const QString& tcAliasName = QString());
    // The lookup result set of the master's current row by retmode; 1 for a whole row.
    virtual int getdata(const platform::Value& lcScope, ValueArray& laData);
    void returnresult();
    bool printform(const QString& tcObrasci = QString());
    // The print manager closes: frees the "PRINT" busy lock and empties oprintobject.
    void printmanagerclosed(QObject* printManager) override;

    // --- forms ------------------------------------------------------------------
    virtual bool setstartmode();
    bool anyformvisible() const;
    // The active window when it is a member form of this form set; nullptr otherwise.
    xfrmstd* activeform() const;
    void releaselinkedobject();
    void hideforms();

    QPointer<QObject>* linkslot(const QString& mode) override;

    // --- hooks ------------------------------------------------------------------
    virtual void setdatasources();
    virtual void setrefintrules() {}
    virtual bool beforerefresh() { return true; }
    virtual bool afterrefresh() { return true; }
    virtual bool beforesave(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool aftersave(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual void aftersavefail(const QString& tcAlias) { (void)tcAlias; }
    // Inside the transaction of a save or a delete of the alias, at its outermost
    // level: after the edited boxes were checked (a delete: after its rows were
    // marked deleted) and before the alias's rows are written. What has to be written
    // with them is written here, in the same transaction; false rolls the whole
    // write back, and every buffer with it.
    virtual bool beforewrite(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool beforerevert(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool afterrevert(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool beforeadd(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool addwhen() { return true; }
    virtual void adddataprepare(const QString& tcAlias, platform::Record& toRecord)
    {
        (void)tcAlias;
        (void)toRecord;
    }
    virtual bool addvalid(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual bool afteraddbeforesuccess(const QString& tcAlias) { (void)tcAlias; return true; }
    virtual void afteraddbeforefail(const QString& tcAlias) { (void)tcAlias; }
    virtual bool beforedelete(const QString& tcAlias) { (void)tcAlias; return true; }
    // Inside the delete's transaction, before the alias's D rules and its own rows:
    // the rows that go with the alias's current row where no rule reaches them (rows
    // its filter hides, grandchildren of other rows). False, with the engine's reason
    // in `error`, fails the whole delete.
    virtual bool deletedependents(const QString& tcAlias, platform::EngineError* error)
    {
        (void)tcAlias;
        (void)error;
        return true;
    }
    virtual void afterdelete(const QString& tcAlias) { (void)tcAlias; }
    virtual void afterfaildelete(const QString& tcAlias) { (void)tcAlias; }
    virtual bool beforeprint(const QString& tcObrasci) { (void)tcObrasci; return true; }
    // The list of print-form ids handed to the print manager, from the one asked for.
    virtual QString printlist(const QString& tcObrasci) const { return tcObrasci; }
    bool openprintdata(const QString& tcIdObr) override { (void)tcIdObr; return true; }
    bool closeprintdata(const QString& tcIdObr) override { (void)tcIdObr; return true; }

    // --- what a stored script sees ---------------------------------------------------
    std::optional<platform::Value> property(const QString& name) override;
    std::optional<platform::Value> field(const QString& alias, const QString& field) override;
    bool setField(const QString& alias, const QString& field, const platform::Value& value,
                  QString* error) override;
    std::optional<platform::Record> find(const QString& table, const QString& field,
                                         const platform::Value& value) override;
    void message(const QString& text) override;

protected:
    // The business form set opens its tables and cursors here (DBOpenAlias) and
    // selects its master last; false stops the opening.
    virtual bool load() { return true; }
    // Closes them again (DBCloseAlias).
    virtual void unload() {}
    // The declared properties by name.
    static const PropertyTable<xfrmsetdatastd>& properties();
    bool settypedproperty(const QString& upperName, const platform::Value& value, QObject* object) override;
    // The object slot of an object property's upper-case name; nullptr for another name.
    const QPointer<QObject>* objectslot(const QString& upperName) const;
    QPointer<QObject>* objectslot(const QString& upperName);
    std::optional<platform::Value> gettypedproperty(const QString& upperName) const override;
    platform::DataSession* templatesession() const override { return datasession(); }

private:
    // One transaction (nested in a running one) over the items of an alias list; rolled
    // back when any item fails.
    bool intransaction(const QString& tcAlias, const DataTask::AliasWork& perItem);
    // beforewrite at the outermost level of a save or a delete; true below it.
    bool writehook(const QString& alias);
    bool takelock(const QString& task);
    void freelock();
    void cleareditstate();
    int rowof(const QString& alias) const;
    bool cannavigate(const QString& alias, int depth);
    void movechildren(const QString& alias);
    // After a data task the member forms' grids and boxes show what the aliases hold.
    void showdata();
    // After a move the grids over the alias show its current row.
    void showcurrentrow(const QString& alias);
    // The cursor of a move (the alias defaults to cdatasource); null when it may not move.
    platform::Cursor* movable(const QString& tcAlias, QString* alias);
    // One move of the alias (the form set's when empty), then its children follow.
    void move(const QString& tcAlias, const std::function<void(platform::Cursor&)>& step);
    bool search(const QString& alias, bool fromCurrent, bool convertFld);
    void noteerror(const platform::EngineError& e);
    void reporterror();
    platform::Value tofieldkind(const platform::FieldDef& f, const platform::Value& v) const;

    bool released_ = false;
    bool initialised_ = false;
    bool loaded_ = false;
    platform::EngineError dataError_;
    int dataDepth_ = 0;    // nesting of datasave/datadelete through the rules
    int moveDepth_ = 0;    // nesting of moves through the M rules
};

} // namespace framework
