/*
 * Turns an accepted scheme mark into charge lines: the rule gathers the input, gets the lines from
 * applier or SchemePricing::apply, writes them to the work cursor and only then shows what the
 * result has to say. The cursors it reads belong to the session and have one current row each, so
 * the loops that only read them note the position and go back to it.
 */
#include "shipments/SchemeBox.h"

#include "shipments/ChargeLineMemo.h"
#include "shipments/FormBoxes.h"
#include "shipments/GoodsValueMemo.h"
#include "shipments/SchemePricing.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstdmemo.h"
#include "framework/messages/MessageSink.h"
#include "platform/db/DataSession.h"

#include <QWidget>

namespace shipments {

using App = ChargeSchemeApplication;
using platform::Cursor;
using platform::Value;

namespace {

const QString HeaderAlias = QStringLiteral("zbpos_z");

} // namespace

SchemeBox::SchemeBox(QWidget* parent) : xtxtbase(parent)
{
    setObjectName(QStringLiteral("SCHEMA_OBR1"));
}

const App::Variant& SchemeBox::variant() const
{
    QString name = cformset.trimmed();
    if (name.isEmpty())
        if (framework::xfrmstd* f = thisform())
            if (framework::xfrmsetdatastd* fs = f->formset())
                name = fs->objectName();
    // An empty or unknown name ends at the first entry of the variants, so the order of that table
    // matters.
    if (const App::Variant* v = App::variant(name))
        return *v;
    return App::variants().front();
}

// A box can hold a value that is not yet in the row, so the first control bound to the same cursor
// and field, letter case ignored, wins. Without one the row answers, and without a row the result
// is an empty string.
Value SchemeBox::partner(const QString& field) const
{
    Cursor* shipment = boundcursor();
    QWidget* form = FormBoxes::formof(this);
    if (form && shipment) {
        const QList<QWidget*> all = form->findChildren<QWidget*>();
        for (QWidget* w : all) {
            auto* b = dynamic_cast<framework::DataBoundControl*>(w);
            if (b && b->boundcursor() == shipment && b->boundfield() &&
                b->boundfield()->name.compare(field, Qt::CaseInsensitive) == 0)
                return b->value();
        }
    }
    return shipment && !shipment->eof() ? shipment->value(field) : Value(QString());
}

App::Input SchemeBox::input() const
{
    platform::DataSession* ds = session();
    Cursor* shipment = boundcursor();
    Cursor* header = ds ? ds->cursor(HeaderAlias) : nullptr;
    const platform::Record none;
    // A missing cursor or one at its end is passed as an empty record. The parties and goods that
    // inputOf takes from the row are both replaced below; without a goods cursor the goods stay
    // empty, with no fallback to the row's memo.
    App::Input in = SchemePricing::inputOf(shipment && !shipment->eof() ? shipment->scatter() : none,
                                           header && !header->eof() ? header->scatter() : none, variant());
    in.parties = SchemePricing::partiesOf([this](const QString& field) { return partner(field).text(); });
    // the goods rows as they stand on the form, saved or not
    in.goods.clear();
    if (Cursor* g = ds ? ds->cursor(GoodsValueMemo::Alias) : nullptr) {
        // 0 stands for a cursor at its end, which goes to the first row afterwards instead of back
        // to a record.
        const qint64 at = g->eof() ? 0 : g->recno();
        for (g->goTop(); !g->eof(); g->skip())
            in.goods.append({g->value(u"fakvri").number(), g->value(u"cid_val").text()});
        if (at > 0)
            g->goRecord(at);
        else
            g->goTop();
    }
    return in;
}

QList<ChargeLine> SchemeBox::currentlines() const
{
    QList<ChargeLine> lines;
    platform::DataSession* ds = session();
    Cursor* c = ds ? ds->cursor(ChargeLineMemo::Alias) : nullptr;
    if (!c)
        return lines;
    // A cursor that was at its end needs no return, since the loop leaves it there.
    const qint64 at = c->eof() ? 0 : c->recno();
    const QList<platform::FieldDef> fields = ChargeLineMemo::fields();
    for (c->goTop(); !c->eof(); c->skip()) {
        QList<Value> values;
        // The values are collected in the order of ChargeLineMemo::fields(), and filllines pairs
        // fields and values by that same order.
        for (const platform::FieldDef& f : fields)
            values.append(c->value(f.name));
        lines.append(ChargeLineMemo::line(values));
    }
    if (at > 0)
        c->goRecord(at);
    return lines;
}

void SchemeBox::filllines(const QList<ChargeLine>& lines)
{
    platform::DataSession* ds = session();
    Cursor* c = ds ? ds->cursor(ChargeLineMemo::Alias) : nullptr;
    if (!c)
        return;
    const QList<platform::FieldDef> fields = ChargeLineMemo::fields();
    c->zap();
    // no line: one blank row to type in, as an empty memo gives
    const QList<ChargeLine> rows = lines.isEmpty() ? QList<ChargeLine>{ChargeLine{}} : lines;
    for (const ChargeLine& l : rows) {
        // A refused append ends the filling and keeps the rows written so far.
        if (!c->append())
            break;
        const QList<Value> values = ChargeLineMemo::values(l);
        for (int i = 0; i < fields.size(); ++i)
            c->setValue(fields[i].name, values[i]);
    }
    c->goTop();
    if (framework::xgrdstdmemo* g = FormBoxes::grid(this, ChargeLineMemo::Alias))
        g->refreshgrid();
}

bool SchemeBox::updateruledobjects(framework::ValueArray& laData)
{
    (void)laData;
    framework::MessageSink* sink = framework::FrameworkContext::instance().sink();
    // The question comes before any change; an answer other than yes leaves the lines untouched
    // and still returns true.
    if (App::asksBeforeReplacing(currentlines()) &&
        sink->messageBox(App::ReplaceQuestion, QuestionType, QString()) != AnswerYes)
        return true;
    // The result stays empty for a blank mark, so clearing the box also clears the charges down to
    // one blank row.
    App::Result result;
    const QString mark = value().text().trimmed();
    platform::DataSession* ds = session();
    if (!mark.isEmpty() && applier)
        result = applier(mark, input());
    else if (!mark.isEmpty() && ds)
        result = SchemePricing::apply(ds->database(), mark, input(), sink);
    filllines(result.lines);
    if (const QString message = result.message(); !message.isEmpty())
        sink->messageBox(message, framework::MessageSink::IconExclamation);
    return true;
}

} // namespace shipments
