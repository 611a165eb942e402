#pragma once
// The single-form data form set: Form1 in the application's shared data session.
// It saves and reverts the tables it is given (every alias open in the session
// when it is given none) in one pass each, with one call of each hook over the
// whole list; it hands a lookup result set from `datasource` back to its caller
// and takes part in the caller link. It has no data sources, rules, busy lock,
// tasks, moves, search, add, delete, scripts or printing. An error raised in its
// code (a hook that throws) is shown for two seconds in the wait window with the
// method and line, and the step counts as if it had allowed.

#include "framework/core/CallerLink.h"
#include "framework/core/CtrlArray.h"
#include "framework/core/PropertyTable.h"
#include "framework/core/Releasable.h"
#include "framework/core/ValueArray.h"
#include "framework/forms/PropertyHost.h"
#include "framework/forms/xfrmsetmem.h"

#include <functional>
#include <optional>
#include <source_location>

namespace framework {

class xfrmsetmemstd : public xfrmsetmem, public CallerLink, public Releasable, public PropertyHost {
    Q_OBJECT
public:
    explicit xfrmsetmemstd(QObject* parent = nullptr);
    ~xfrmsetmemstd() override;

    // --- life -----------------------------------------------------------------
    // The shared session's settings, the parameters, the start mode and the
    // registration in the caller's slot; false without a database.
    virtual bool Init(CtrlArray* taCtrlArray = nullptr);
    // Closes what it opened, leaves its caller's slot, ends Form1; the object goes later.
    void release() override;
    bool isreleased() const { return released_; }

    // --- declared properties ------------------------------------------------------
    QString templatename;   // the declared property "template"
    QString retmode;
    QString startmode;
    QString retfld;
    QPointer<QObject> caller_id;
    QString clinkmode;
    QString caption;
    QString afterretresmode{QStringLiteral("EXIT")};
    QString datasource;     // the alias whose current row getdata returns
    QPointer<QObject> olinkedobject;
    QPointer<QObject> osearchobject;
    QPointer<QObject> oprintobject;
    QPointer<QObject> odataexportobject;
    QPointer<QObject> odataimportobject;
    QPointer<QObject> osetingsobject;
    bool lvisible = false;

    // --- data tasks (a null or blank list: every alias open in the session) ---------
    bool saveform(const QString& tcAliasList = QString());
    bool revertform(const QString& tcAliasList = QString());
    // One transaction over the list; an alias that is not open or refuses its commit
    // fails the whole list, which is rolled back with every edit pending again.
    bool datasave(const QString& tcAliasList);
    bool datarevert(const QString& tcAliasList);
    bool refreshform();
    // Re-validates every edited control below the object (Form1 when null).
    bool procdataentry(QObject* loParam1 = nullptr);
    bool datavalid() { return true; }
    std::optional<QString> getitem(const QString& tcList, int tnItem = 1) const;
    int getbuffermode(const QString& tcAlias = QString()) const;
    QString getallused() const;

    // --- result, forms ----------------------------------------------------------------
    // The lookup result set of datasource's current row by retmode; 1 for a whole row.
    virtual int getdata(const platform::Value& lcScope, ValueArray& laData);
    void returnresult();
    // Every start mode but "STEALTH" shows Form1.
    virtual bool setstartmode();
    void releaselinkedobject();
    QPointer<QObject>* linkslot(const QString& mode) override;

    // The wait window's text of an error: "IMAMO ERROR kod=", the number in six
    // places, a line break, "u metodi ", the method, " u liniji " and the line in six.
    static QString errortext(int number, const QString& method, int line);
    static constexpr double ErrorSeconds = 2;

    // --- hooks: called once each with the whole list; true by default -------------------
    virtual bool beforesave(const QString& tcAliasList) { (void)tcAliasList; return true; }
    virtual bool aftersave(const QString& tcAliasList) { (void)tcAliasList; return true; }
    virtual bool aftersavefail(const QString& tcAliasList) { (void)tcAliasList; return true; }
    virtual bool beforerevert(const QString& tcAliasList) { (void)tcAliasList; return true; }
    virtual bool afterrevert(const QString& tcAliasList) { (void)tcAliasList; return true; }
    virtual bool beforerefresh() { return true; }
    virtual bool afterrefresh() { return true; }

protected:
    static const PropertyTable<xfrmsetmemstd>& properties();
    bool settypedproperty(const QString& upperName, const platform::Value& value, QObject* object) override;
    std::optional<platform::Value> gettypedproperty(const QString& upperName) const override;
    platform::DataSession* templatesession() const override { return datasession(); }

    // Runs a step of the form set's code; an error in it goes to the error handler
    // and the step answers `dflt`.
    bool guarded(const char* method, const std::function<bool()>& step, bool dflt = true,
                 std::source_location where = std::source_location::current());

private:
    // The list of a task: the argument when it is not blank, else getallused().
    QString aliaslist(const QString& tcAliasList) const;
    void cleareditstate();

    bool released_ = false;
    bool initialised_ = false;
};

} // namespace framework
