/*
 * Gives some boxes of the partner forms a rule that fills another box once a value has been
 * accepted. newbox() decides by field name and kind whether a box gets a rule, and leaves the
 * other boxes to the base class. The rules find their target box by field name when they run, so a
 * form without that box is left as it is.
 */
#include "masterdata/PartnerFormSet.h"

#include "framework/binding/xedtstd.h"
#include "framework/binding/xtxtbase.h"
#include "framework/procs/TextUtil.h"
#include "masterdata/RuledBox.h"

using framework::DataBoundControl;
using framework::TextUtil;
using framework::ValueArray;
using platform::Value;

namespace masterdata {

namespace {

const QString CountryCode = QStringLiteral("sif_drzave");
const QString CountryName = QStringLiteral("drzava");

bool blank(const Value& v)
{
    return v.isText() ? TextUtil::trimBlanks(v.text()).isEmpty() : v.isBlank();
}

// A box of the kind whose accepted values go to the rule.
template <class Base>
QWidget* ruled(QWidget* parent, std::function<void(RuledBox<Base>&, ValueArray&)> rule)
{
    auto* box = new RuledBox<Base>(parent);
    // The rule holds a plain pointer to the box that owns it, so the pointer is not used after the
    // box is gone.
    box->setrule([box, rule](ValueArray& result) { rule(*box, result); });
    return box;
}

} // namespace

const QList<PartnerFormSet::FieldPair>& PartnerFormSet::seatToPremises()
{
    static const QList<FieldPair> pairs{
        {QStringLiteral("sjedmje"), QStringLiteral("dostmje")},
        {QStringLiteral("sjedpb"), QStringLiteral("dostpb")},
        {QStringLiteral("sjedpokr"), QStringLiteral("dostpokr")},
        {QStringLiteral("sjedadr"), QStringLiteral("dostadr")},
    };
    return pairs;
}

QWidget* PartnerFormSet::newbox(const Box& box, Kind kind, QWidget* parent)
{
    if (box.field == CountryCode && kind == Kind::Text)
        return ruled<framework::xtxtbase>(parent, [this](auto&, ValueArray& r) { takecountryname(r); });
    for (const FieldPair& p : seatToPremises()) {
        if (box.field != p.seat)
            continue;
        // A copy, because the rule runs long after this loop has ended.
        const QString premises = p.premises;
        if (kind == Kind::Text)
            return ruled<framework::xtxtbase>(parent, [this, premises](auto& b, ValueArray&) {
                fillpremises(premises, b.value());
            });
        if (kind == Kind::Edit)
            return ruled<framework::xedtstd>(parent, [this, premises](auto& b, ValueArray&) {
                fillpremises(premises, b.value());
            });
    }
    // A seat field of a kind other than Text or Edit also ends here and gets no rule.
    return CodeListFormSet::newbox(box, kind, parent);
}

void PartnerFormSet::fillpremises(const QString& premises, const Value& seat)
{
    auto* box = dynamic_cast<DataBoundControl*>(control(premises));
    // An entry already made is kept: "10000" accepted in sjedpb fills an empty dostpb, but a later
    // change of sjedpb leaves dostpb alone.
    if (!box || blank(seat) || !blank(box->value()))
        return;
    box->setvalue(seat);
}

void PartnerFormSet::takecountryname(const ValueArray& result)
{
    auto* box = dynamic_cast<DataBoundControl*>(control(CountryName));
    // Names are in row 0 and values in row 1, so a single row has nothing to take.
    if (!box || result.rows() < 2)
        return;
    for (int col = 0; col < result.cols(); ++col) {
        const Value& name = result.at(0, col);
        // The column name is compared with case; without such a column the country name stays
        // unchanged.
        if (name.isText() && name.text() == u"IMEDRZ") {
            box->setvalue(result.at(1, col));
            return;
        }
    }
}

} // namespace masterdata
