#include "shipments/SchemeBox.h"

#include "shipments/ChargeLineMemo.h"
#include "shipments/FormBoxes.h"
#include "shipments/GoodsValueMemo.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstdmemo.h"
#include "framework/messages/MessageSink.h"
#include "masterdata/PartyTypeMarker.h"
#include "platform/db/DataSession.h"

#include <QWidget>

namespace shipments {

using App = ChargeSchemeApplication;
using platform::Cursor;
using platform::Value;

namespace {

SchemeBox::Applier& defaultApplier()
{
    static SchemeBox::Applier a;
    return a;
}

const QString HeaderAlias = QStringLiteral("zbpos_z");

} // namespace

SchemeBox::SchemeBox(QWidget* parent) : xtxtbase(parent)
{
    setObjectName(QStringLiteral("SCHEMA_OBR1"));
}

void SchemeBox::setdefaultapplier(Applier applier)
{
    defaultApplier() = std::move(applier);
}

const App::Variant& SchemeBox::variant() const
{
    QString name = cformset.trimmed();
    if (name.isEmpty())
        if (framework::xfrmstd* f = thisform())
            if (framework::xfrmsetdatastd* fs = f->formset())
                name = fs->objectName();
    if (const App::Variant* v = App::variant(name))
        return *v;
    return App::variants().front();
}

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
    App::Input in;
    for (const QString& marker : masterdata::PartyTypeMarker::markers())
        in.parties.append({marker, partner(masterdata::PartyTypeMarker::partnerField(marker)).text().trimmed()});
    if (Cursor* s = boundcursor(); s && !s->eof()) {
        in.senderNad = s->value(u"tx_posilj").text();
        in.measures.brutto = s->value(u"brutto").number();
        in.measures.brkoleta = s->value(u"brkoleta").number();
        in.measures.lade_m = s->value(u"lade_m").number();
        in.measures.volumen = s->value(u"volumen").number();
        in.measures.obr_kg = s->value(u"obr_kg").number();
    }
    if (platform::DataSession* ds = session()) {
        if (Cursor* h = ds->cursor(HeaderAlias); h && !h->eof()) {
            in.date = h->value(u"datum_izrade").date();
            in.measures.prijavljeno_brutto = h->value(u"prijavljeno_brutto").number();
            in.measures.prijavljeno_koleta = h->value(u"prijavljeno_koleta").number();
        }
        if (Cursor* g = ds->cursor(GoodsValueMemo::Alias)) {
            const qint64 at = g->eof() ? 0 : g->recno();
            for (g->goTop(); !g->eof(); g->skip())
                in.goods.append({g->value(u"fakvri").number(), g->value(u"cid_val").text()});
            if (at > 0)
                g->goRecord(at);
            else
                g->goTop();
        }
    }
    in.variant = variant();
    return in;
}

QList<ChargeLine> SchemeBox::currentlines() const
{
    QList<ChargeLine> lines;
    platform::DataSession* ds = session();
    Cursor* c = ds ? ds->cursor(ChargeLineMemo::Alias) : nullptr;
    if (!c)
        return lines;
    const qint64 at = c->eof() ? 0 : c->recno();
    const QList<platform::FieldDef> fields = ChargeLineMemo::fields();
    for (c->goTop(); !c->eof(); c->skip()) {
        QList<Value> values;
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
    if (App::asksBeforeReplacing(currentlines()) &&
        sink->messageBox(App::ReplaceQuestion, QuestionType, QString()) != AnswerYes)
        return true;
    const Applier& apply = applier ? applier : defaultApplier();
    App::Result result;
    const QString mark = value().text().trimmed();
    if (apply && !mark.isEmpty())
        result = apply(mark, input());
    filllines(result.lines);
    if (const QString message = result.message(); !message.isEmpty())
        sink->messageBox(message, framework::MessageSink::IconExclamation);
    return true;
}

} // namespace shipments
