#pragma once
// What the data-bound text box and check box share: the settings from an ini
// string, the binding to alias.field of the form's data session, the edit-state
// signal, the data-entry check with its lookup and the picker they keep.

#include "framework/core/CallerLink.h"
#include "framework/core/DataEntryControl.h"
#include "framework/core/LookupCaller.h"
#include "framework/core/PropertyTable.h"
#include "framework/core/Refreshable.h"
#include "framework/core/ValueArray.h"
#include "platform/db/Catalog.h"

#include <QColor>
#include <QPointer>
#include <optional>

namespace platform {
class Cursor;
class DataSession;
}

namespace framework {

class xfrmstd;
class xfrmsetdatastd;

class DataBoundControl : public DataEntryControl, public LookupCaller, public CallerLink, public Refreshable {
public:
    ~DataBoundControl() override = default;

    // --- settings ------------------------------------------------------------------
    QString controlsource;   // "alias.field" ("data!alias.field" also read)
    QString comment;         // the control's own settings text
    QString lookup_id;
    QString lookup_template;
    QString lookup_criteria;
    QString lookup_showmode;
    QString lookup_retmode;
    QString lookup_startmode;
    QString lookup_retfld;
    QString lookup_srchorder;
    QString lookup_showorder;
    bool lCanBeEmpty = true;
    bool lMustBeInLookUp = false;
    bool lAutoComplete = false;
    QString cConvertCodes;
    int nInsertPoint = 0;

    QPointer<QObject> oLookUpObject;
    QPointer<QObject> oLinkedObject;
    int nLookUpRetCnt = 0;

    // Configuration: the ini string given (even an empty one), else `comment`, else
    // the field comment settings of the bound field. Reads the bound value.
    void initcontrol(const std::optional<QString>& tcIniStr = std::nullopt);
    // Sets a setting by name (case ignored, untrimmed); false when the control has none.
    virtual bool setsetting(const QString& name, const platform::Value& value);
    // The settings every data-bound control takes.
    static const PropertyTable<DataBoundControl>& settings();

    // --- value -----------------------------------------------------------------------
    const platform::Value& value() const { return value_; }
    // A change made by code: marks the control and checks the value at once (only
    // the value while the control's own check runs).
    void setvalue(const platform::Value& v);

    // --- lookup and check ------------------------------------------------------------------
    void calllookup();
    // The picker: the lookup opened visibly (F5 of the form).
    void openlookup() override;
    void proclookup(ValueArray& result) override;
    bool procdataentry() override;
    bool dataconvert();
    virtual bool datavalid(ValueArray& laData) { (void)laData; return true; }
    virtual bool updateruledobjects(ValueArray& laData) { (void)laData; return true; }
    void releaselinkedobject() override;
    void setinputmask() {}
    // Leaving the control: the check when edited; the focus always leaves (true). A
    // box that keeps the focus answers false.
    virtual bool valid();

    xfrmsetdatastd* picker() const;

    // --- state -------------------------------------------------------------------------
    bool lUpdated() const override { return lUpdated_; }
    void setlUpdated(bool v) override { lUpdated_ = v; }
    bool lCanProcLookUp() const override { return lCanProcLookUp_; }
    void setlCanProcLookUp(bool v) { lCanProcLookUp_ = v; }
    void setnLookUpRetCnt(int n) override { nLookUpRetCnt = n; }
    void setTextColor(const QColor& color) override;
    QColor textcolor() const { return color_; }
    bool checking() const { return inCheck_ > 0; }

    QPointer<QObject>* linkslot(const QString& mode) override;
    void refreshme() override;

    // The form the control is placed on; nullptr when none.
    xfrmstd* thisform() const;
    platform::DataSession* session() const;
    platform::Cursor* boundcursor() const;
    const platform::FieldDef* boundfield() const;

protected:
    virtual QWidget* widget() = 0;
    virtual const QWidget* widget() const = 0;
    // Shows a value without any change of state.
    virtual void showvalue(const platform::Value& v) = 0;
    virtual void applycolor(const QColor& color) = 0;
    // An interactive change: the value typed or ticked goes to the bound field and
    // is not shown again, so the text being typed stays as it is.
    void interactivechange(const platform::Value& v);
    // An interactive change to a text that is not yet a value of the field: the
    // value keeps what the text last gave, and the check refuses with `why` until
    // the text is replaced.
    void interactiverefused(const QString& why);
    // Shows the value and writes it to the bound field; no state changes.
    void takevalue(const platform::Value& v);
    // Writes the value to the bound field without showing it.
    void storevalue(const platform::Value& v);

private:
    // controlsource taken apart ("data!alias.field"), kept while it stays as it is
    struct Source {
        QString text, alias, field;
    };
    const Source& source() const;
    void markedited();
    // Exact search of the value on the picker's return field.
    bool findinpicker(xfrmsetdatastd* p, const platform::Value& v);
    QString retfieldname() const;

    platform::Value value_{QString()};
    bool lUpdated_ = false;
    bool lCanProcLookUp_ = false;
    int inCheck_ = 0;
    QColor color_ = Qt::black;
    bool colorShown_ = false;   // color_ is what the box shows
    QString refusal_;   // why the typed text is not a value, while it is shown
    mutable Source source_;
};

} // namespace framework
