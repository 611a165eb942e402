/*
 * Ties an edit control to a field of a cursor on its form and checks what is entered against a
 * lookup form set, the picker. A refresh copies the field into value_ and onto the screen; an edit
 * goes the other way through storevalue and sets lUpdated_, which makes valid() run procdataentry.
 * That check converts the value, searches the picker and asks the datavalid and updateruledobjects
 * hooks. The text is blue while unchecked, black once accepted and red when refused. Hooks and
 * pickers can destroy objects on the way, so QPointers are tested after such calls.
 */
#include "framework/binding/DataBoundControl.h"

#include "framework/core/CtrlArray.h"
#include "framework/procs/DataFunc.h"
#include "framework/forms/DataSourceAccess.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/core/HookCall.h"
#include "framework/procs/IniString.h"
#include "framework/procs/InputMask.h"
#include "framework/procs/KeepSelection.h"
#include "framework/messages/MessageSink.h"
#include "framework/core/PropertyBag.h"
#include "framework/core/Releasable.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/Cursor.h"
#include "platform/db/DataSession.h"

#include <QWidget>

using platform::Cursor;
using platform::DataSession;
using platform::Value;

namespace framework {

namespace {

// "data!alias.field" -> alias; "alias.field" -> alias.
QString aliasof(const QString& source)
{
    QString s = source;
    if (qsizetype bang = s.indexOf(u'!'); bang >= 0)
        s = s.mid(bang + 1);
    // "data!partner.naziv" gives "partner". Without a dot the alias is empty, and the control
    // counts as unbound.
    qsizetype dot = s.indexOf(u'.');
    return (dot >= 0 ? s.left(dot) : QString()).trimmed();
}

QString fieldof(const QString& source)
{
    qsizetype dot = source.lastIndexOf(u'.');
    return (dot >= 0 ? source.mid(dot + 1) : QString()).trimmed();
}

QString trimmedtext(const Value& v)
{
    return v.text().trimmed();
}

} // namespace

// --- configuration ---------------------------------------------------------------------

void DataBoundControl::initcontrol(const std::optional<QString>& tcIniStr)
{
    // The first source present wins: the string passed in (even an empty one), then the control's
    // comment, then the stored properties of the bound field. With none of them n stays -1 and the
    // loop does not run. An exception ends the reading, but settings applied before it stay.
    HookCall::run([&] {
        ValueArray rows;
        int n = -1;
        if (tcIniStr) {
            n = IniString::ParseIniStr(*tcIniStr, QString(), QString(), &rows);
        } else if (!comment.trimmed().isEmpty()) {
            n = IniString::ParseIniStr(comment, QString(), QString(), &rows);
        } else if (!controlsource.trimmed().isEmpty()) {
            if (DataSession* s = session()) {
                QString src = controlsource;
                if (qsizetype bang = src.indexOf(u'!'); bang >= 0)
                    src = src.mid(bang + 1);
                n = DataFunc::DBGetFldProp(*s, src.trimmed(), &rows);
            }
        }
        for (int i = 0; i < n && i < rows.rows(); ++i) {
            const Value& name = rows.at(i, 0);
            if (name.isText() && !name.text().isEmpty())
                setsetting(name.text(), rows.at(i, 1));
        }
    });
    // Comes last because a setting may have changed controlsource, and with it the field to show.
    refreshme();
}

const PropertyTable<DataBoundControl>& DataBoundControl::settings()
{
    using P = PropertyTable<DataBoundControl>;
    using T = DataBoundControl;
    // The names must be in upper case, since setsetting converts the name it is given before
    // looking it up.
    static const P table{
        P::member("LOOKUP_ID", &T::lookup_id),
        P::member("LOOKUP_TEMPLATE", &T::lookup_template),
        P::member("LOOKUP_CRITERIA", &T::lookup_criteria),
        P::member("LOOKUP_SHOWMODE", &T::lookup_showmode),
        P::member("LOOKUP_RETMODE", &T::lookup_retmode),
        P::member("LOOKUP_STARTMODE", &T::lookup_startmode),
        P::member("LOOKUP_RETFLD", &T::lookup_retfld),
        P::member("LOOKUP_SRCHORDER", &T::lookup_srchorder),
        P::member("LOOKUP_SHOWORDER", &T::lookup_showorder),
        P::member("CCONVERTCODES", &T::cConvertCodes),
        P::member("CONTROLSOURCE", &T::controlsource),
        P::member("LCANBEEMPTY", &T::lCanBeEmpty),
        P::member("LMUSTBEINLOOKUP", &T::lMustBeInLookUp),
        P::member("LAUTOCOMPLETE", &T::lAutoComplete),
        P::member("NINSERTPOINT", &T::nInsertPoint),
    };
    return table;
}

bool DataBoundControl::setsetting(const QString& name, const Value& v)
{
    return settings().set(*this, name.toUpper(), v);
}

// --- binding ------------------------------------------------------------------------------

xfrmstd* DataBoundControl::thisform() const
{
    // The search starts at the parent and climbs to the nearest form. A control that is not on a
    // form yet gets null, and so has no session and no cursor.
    for (QWidget* w = widget() ? widget()->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* f = qobject_cast<xfrmstd*>(w))
            return f;
    return nullptr;
}

DataSession* DataBoundControl::session() const
{
    xfrmstd* f = thisform();
    return f ? f->datasession() : nullptr;
}

// The parsed parts are cached with the text they came from. controlsource can be written directly,
// by the settings table for one, so the text is compared on each call instead of relying on a
// setter.
const DataBoundControl::Source& DataBoundControl::source() const
{
    if (source_.text != controlsource)
        source_ = {controlsource, aliasof(controlsource), fieldof(controlsource)};
    return source_;
}

// Null is a normal answer here (no alias, no form, no session), and callers have to test for it.
Cursor* DataBoundControl::boundcursor() const
{
    const QString& alias = source().alias;
    DataSession* s = alias.isEmpty() ? nullptr : session();
    return s ? s->cursor(alias) : nullptr;
}

const platform::FieldDef* DataBoundControl::boundfield() const
{
    Cursor* c = boundcursor();
    return c ? c->def().field(source().field) : nullptr;
}

// Past the last record the field's empty value is shown. Without a cursor or a matching field,
// value_ keeps what it had. A pending refusal is dropped, because the refused text is replaced on
// the screen.
void DataBoundControl::refreshme()
{
    if (Cursor* c = boundcursor()) {
        if (const int i = c->def().fieldIndex(source().field); i >= 0)
            value_ = c->eof() ? c->def().fields[i].emptyValue() : c->value(i);
    }
    refusal_.clear();
    showvalue(value_);
}

// value_ takes the value even when it can't be written to the cursor, so an unbound control still
// holds its value. The cursor is written when the field exists and there is a current record.
void DataBoundControl::storevalue(const Value& v)
{
    value_ = v;
    refusal_.clear();
    if (Cursor* c = boundcursor(); c && boundfield() && !c->eof())
        c->setValue(source().field, v);
}

void DataBoundControl::takevalue(const Value& v)
{
    storevalue(v);
    showvalue(value_);
}

// --- edit state ------------------------------------------------------------------------------

void DataBoundControl::setTextColor(const QColor& color)
{
    // the colour the box shows already changes nothing
    if (colorShown_ && color == color_)
        return;
    color_ = color;
    colorShown_ = true;
    applycolor(color);
}

void DataBoundControl::markedited()
{
    lUpdated_ = true;
    DataSourceAccess::markedited(thisform(), source().alias);
}

// Called for changes made by the user. It doesn't call showvalue, and the check waits until
// valid().
void DataBoundControl::interactivechange(const Value& v)
{
    storevalue(v);
    markedited();
    setTextColor(QColor(0, 0, 255));
}

// value_ and the cursor keep the last value that was taken. The reason is stored here and shown by
// procdataentry.
void DataBoundControl::interactiverefused(const QString& why)
{
    refusal_ = why;
    markedited();
    setTextColor(QColor(0, 0, 255));
}

// Sets a value from code and checks it at once. During a check, dataconvert and proclookup come
// through here too; inCheck_ then stops after the store, or the check would call itself again.
void DataBoundControl::setvalue(const Value& v)
{
    takevalue(v);
    if (inCheck_ > 0)
        return;
    markedited();
    procdataentry();
}

// The answer is true even after a failed check: the refusal shows as red text and does not hold
// the user in the field. lUpdated_ stays set in that case, so the next call checks again.
bool DataBoundControl::valid()
{
    if (lUpdated_)
        procdataentry();
    return true;
}

// --- lookup ------------------------------------------------------------------------------------

xfrmsetdatastd* DataBoundControl::picker() const
{
    // Gives null for a picker that was destroyed or already released, so callers need no test of
    // their own for either.
    auto* p = qobject_cast<xfrmsetdatastd*>(oLookUpObject.data());
    return p && !p->isreleased() ? p : nullptr;
}

// Gives the slot itself, so that the caller can write to it. calllookup passes "LOOKUP" as
// cLinkMode and counts on oLookUpObject being filled by the time the form set has opened.
QPointer<QObject>* DataBoundControl::linkslot(const QString& mode)
{
    if (mode == u"LOOKUP")
        return &oLookUpObject;
    if (mode == u"LINKED")
        return &oLinkedObject;
    return nullptr;
}

QString DataBoundControl::retfieldname() const
{
    QString f = lookup_retfld.trimmed();
    if (qsizetype dot = f.lastIndexOf(u'.'); dot >= 0)
        f = f.mid(dot + 1).trimmed();
    return f;
}

// Moves the picker to the record whose return field equals `v` and tells whether there is one.
// Values that are not text are left to the picker's own search.
bool DataBoundControl::findinpicker(xfrmsetdatastd* p, const Value& v)
{
    QPointer<xfrmsetdatastd> guard(p);
    p->searchmode = QStringLiteral("FLD");
    p->searchfld = lookup_retfld;
    p->searchval = v;
    bool found = p->finddata();
    // The picker's search matches the beginning of a text; a check wants the code
    // itself, so a shorter text must not pass for a longer code.
    if (!v.isText())
        return found;
    // For "12" the search may stop at "120" first; the loop goes on until a record holds exactly
    // "12" or the hits run out. Both sides are trimmed, and case counts.
    const QString want = trimmedtext(v);
    while (found && guard) {
        // A hit whose field can't be read is accepted, as there is nothing to compare.
        const std::optional<Value> got = p->field(p->cdatasource, retfieldname());
        if (!got || trimmedtext(*got) == want)
            return true;
        found = p->findnextdata();
    }
    return false;
}

void DataBoundControl::calllookup()
{
    // A live picker is reused: it is switched to browsing and refreshed, and the table of lookups
    // is not read again.
    if (xfrmsetdatastd* p = picker()) {
        p->startmode = QStringLiteral("BROWSE");
        p->setstartmode();
        p->refreshform();
        return;
    }
    DataSession* s = session();
    if (!s)
        return;
    QString formsetname;
    bool found = false;
    HookCall::run([&] {
        const QString alias = QStringLiteral("lookup");
        KeepSelection keep(*s);
        if (!DataFunc::DBOpenAlias(*s, QStringLiteral("data!lookup"), alias))
            return;
        if (Cursor* c = s->cursor(alias)) {
            // 0 stands for a cursor at its end, for which no position is put back.
            const qint64 at = c->eof() ? 0 : c->recno();
            const QString want = lookup_id.trimmed();
            for (c->goTop(); !c->eof(); c->skip()) {
                if (c->value(u"lookup_id").text().trimmed() == want) {
                    formsetname = c->value(u"formsetname").text().trimmed();
                    found = true;
                    break;
                }
            }
            if (at > 0)
                c->goRecord(at);
        }
        DataFunc::DBCloseAlias(*s, alias);
    });
    // Without a row for lookup_id there is no form set name, and the control stays without a
    // picker.
    if (!found)
        return;

    CtrlArray params = CtrlArray::make(20);
    params.fill(QStringLiteral("Caller_ID"), Value(), widget());
    // A blank setting is left out of the parameters altogether instead of being passed as an empty
    // value.
    const auto fillif = [&params](const char* name, const QString& v) {
        if (!v.trimmed().isEmpty())
            params.fill(QString::fromLatin1(name), Value(v));
    };
    fillif("TEMPLATE", lookup_template);
    fillif("ShowCriteria", lookup_criteria);
    fillif("RetFld", lookup_retfld);
    fillif("RetMode", lookup_retmode);
    fillif("ShowMode", lookup_showmode);
    fillif("ShowOrder", lookup_showorder);
    fillif("SearchOrder", lookup_srchorder);
    fillif("StartMode", lookup_startmode);
    params.fill(QStringLiteral("cLinkMode"), Value(QStringLiteral("LOOKUP")));

    lCanProcLookUp_ = true;
    // A name that is not registered opens nothing.
    xfrmsetdatastd* opened = nullptr;
    HookCall::run([&] { opened = FormSetRegistry::instance().open(formsetname, &params); });
    // The form set must have linked itself to this control while opening. One that opened but did
    // not is released here, as nothing would hold on to it.
    xfrmsetdatastd* p = picker();
    if (!p || p != opened) {
        if (opened && opened != p)
            opened->release();
        return;
    }
    // In a STEALTH start mode the picker stays hidden; procdataentry uses this to search it
    // without showing a window.
    if (!p->startmode.trimmed().toUpper().startsWith(u"STEALTH") && !p->lvisible)
        p->setstartmode();
    QPointer<xfrmsetdatastd> guard(p);
    // The picker starts on the control's present value, or on the first record if the value isn't
    // found.
    if (!findinpicker(p, value_) && guard)
        p->movefirst();
}

void DataBoundControl::openlookup()
{
    calllookup();
    // A picker opened by the call may start hidden: the second call shows it.
    if (xfrmsetdatastd* p = picker(); p && !p->lvisible)
        calllookup();
}

void DataBoundControl::proclookup(ValueArray& result)
{
    const QString want = lookup_retfld.trimmed();
    if (want.isEmpty())
        return;
    // Row 0 holds the field names and row 1 the values. With lookup_retfld "sifra" and the columns
    // naziv and sifra, the value at (1, 1) is taken. The name is compared whole, with any alias in
    // front, so a result must spell it the same way.
    for (int col = 0; col < result.cols(); ++col) {
        const Value& name = result.at(0, col);
        if (name.isText() && name.text().trimmed().compare(want, Qt::CaseInsensitive) == 0) {
            setvalue(result.at(1, col));
            return;
        }
    }
}

// --- the check ------------------------------------------------------------------------------------

bool DataBoundControl::dataconvert()
{
    if (cConvertCodes.isEmpty() || !value_.isText())
        return true;
    const QString converted = InputMask::applyConvertCodes(value_.text(), cConvertCodes);
    // Called within a check, this just stores the converted text; called on its own, it starts a
    // check.
    if (converted != value_.text())
        setvalue(Value(converted));
    return true;
}

// Runs the whole check and returns whether the value is accepted. The order matters: conversion
// comes first so that the lookup sees the final text, and the hooks come last so that they see the
// completed value and the picker's data.
bool DataBoundControl::procdataentry()
{
    if (!refusal_.isEmpty()) {
        // the typed text stays for the clerk to correct
        const QString why = refusal_;
        setTextColor(QColor(255, 0, 0));
        FrameworkContext::instance().sink()->messageBox(why, MessageSink::IconExclamation);
        return false;
    }
    // From here on setvalue stores without checking. The count goes down again at the end, unless
    // the control was destroyed meanwhile.
    ++inCheck_;
    QPointer<QWidget> self(widget());
    ValueArray result(2, 1);
    result.set(0, 0, Value(QString()));
    result.set(1, 0, Value(QString()));
    bool accept = true;

    HookCall::run([&] { dataconvert(); });
    // A blank value in a control that may be empty skips the lookup; the hooks are still asked.
    if (!(lCanBeEmpty && value_.isBlank())) {
        if (!picker()) {
            // The start mode is borrowed for one hidden opening and then put back. HookCall
            // swallows an exception, so the line that restores it is reached even then.
            const QString mode = lookup_startmode;
            lookup_startmode = QStringLiteral("STEALTH");
            HookCall::run([&] { calllookup(); });
            lookup_startmode = mode;
        }
        // If no picker could be opened the value is not looked up, and lMustBeInLookUp refuses
        // nothing.
        if (xfrmsetdatastd* p = picker()) {
            QPointer<xfrmsetdatastd> pg(p);
            HookCall::run([&] {
                if (findinpicker(p, value_)) {
                    if (pg)
                        p->getdata(Value(), result);
                    return;
                }
                // No exact match: the first hit of a PART search replaces the typed value. The
                // record's field is wrapped as a name and value pair so that proclookup can store
                // it, and accept stays true.
                if (lAutoComplete && pg) {
                    p->searchmode = QStringLiteral("PART");
                    p->searchfld = lookup_retfld;
                    p->searchval = value_;
                    if (p->finddata()) {
                        p->getdata(Value(), result);
                        ValueArray rec;
                        rec.reset(2, 1);
                        rec.set(0, 0, Value(lookup_retfld.trimmed()));
                        if (std::optional<Value> v = p->field(p->cdatasource, retfieldname()))
                            rec.set(1, 0, *v);
                        proclookup(rec);
                        return;
                    }
                }
                // Reached when neither search found the value. An exception before this line
                // leaves accept true.
                accept = !lMustBeInLookUp;
            });
        }
    }
    // The control may have been destroyed by a call above, and its members must not be touched
    // then.
    if (!self) 
        return false;
    if (accept && !lCanBeEmpty && value_.isBlank())
        accept = false;
    // Each hook is asked only if everything before it accepted. One that throws counts as a yes,
    // the default of HookCall::ask.
    if (accept)
        accept = HookCall::ask([&] { return datavalid(result); });
    if (accept && self)
        accept = HookCall::ask([&] { return updateruledobjects(result); });
    if (!self)
        return accept;
    --inCheck_;
    // After a refusal the flag stays, so that valid() repeats the check.
    if (accept)
        lUpdated_ = false;
    setTextColor(accept ? QColor(0, 0, 0) : QColor(255, 0, 0));
    // Conversion or completion may have changed value_, so it is shown again.
    showvalue(value_);
    return accept;
}

// --- release ----------------------------------------------------------------------------------------

void DataBoundControl::releaselinkedobject()
{
    // The link is cleared before the object is released, so that code called back during the
    // release finds no link and can't release it twice. Objects without a release() of their own
    // are deleted later by the event loop.
    if (QObject* o = oLinkedObject.data()) {
        oLinkedObject.clear();
        if (auto* r = dynamic_cast<Releasable*>(o))
            r->release();
        else
            o->deleteLater();
    }
    if (QObject* o = oLookUpObject.data()) {
        oLookUpObject.clear();
        if (auto* p = qobject_cast<xfrmsetdatastd*>(o))
            p->release();
        else
            o->deleteLater();
    }
}

} // namespace framework
