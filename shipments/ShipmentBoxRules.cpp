/*
 * Turns the rule text of a box table row into a new text box. The text is split into a name and
 * its parameters, the name is looked up in a fixed table with letter case ignored, and the maker
 * found there builds the box on the given parent. Asking whether a rule is known takes the same
 * split and lookup as making the box, so both agree on the names.
 */
#include "shipments/ShipmentBoxRules.h"

#include "shipments/CustomsBox.h"
#include "shipments/DriverBox.h"
#include "shipments/ForeignForwarderBox.h"
#include "shipments/ImporterBox.h"
#include "shipments/PickedShipmentBox.h"
#include "shipments/PositionBox.h"
#include "shipments/SchemeBox.h"
#include "shipments/WarehouseBox.h"

#include <functional>

namespace shipments {

namespace {

struct Parsed {
    QString name;
    QStringList args;
};

// Splits "ForeignForwarderBox( 3 )" into the name and the one parameter "3". Without an opening
// bracket, or with anything but a closing one at the end, the whole trimmed text is the name, so
// "CustomsBox(AIR" is looked up as it stands and not found.
Parsed parse(QStringView rule)
{
    Parsed p;
    const QStringView r = rule.trimmed();
    const qsizetype open = r.indexOf(u'(');
    if (open < 0 || !r.endsWith(u')')) {
        p.name = r.toString();
        return p;
    }
    p.name = r.left(open).trimmed().toString();
    // The length leaves out both brackets: "DriverBox(AB)" has 13 characters with the bracket at
    // 9, so 13 - 9 - 2 = 2 are taken. Blank parameters are dropped and later ones move up.
    for (const QString& a : r.mid(open + 1, r.size() - open - 2).toString().split(u','))
        if (!a.trimmed().isEmpty())
            p.args << a.trimmed();
    return p;
}

using Maker = std::function<framework::xtxtbase*(const QStringList& args, QWidget* parent)>;

struct Rule {
    const char* name;
    Maker make;
};

const QList<Rule>& rules()
{
    static const QList<Rule> t = {
        {"CustomsBox",
         [](const QStringList& a, QWidget* p) {
             // Another parameter than AIR is not refused; it gives the model variant.
             const bool air = !a.isEmpty() && a[0].compare(u"AIR", Qt::CaseInsensitive) == 0;
             return new CustomsBox(p, air ? CustomsControlNumber::Variant::Air : CustomsControlNumber::Variant::Model);
         }},
        {"PositionBox", [](const QStringList&, QWidget* p) { return new PositionBox(p); }},
        {"ForeignForwarderBox",
         [](const QStringList& a, QWidget* p) {
             bool ok = false;
             // A parameter that is no number falls back to 4, like a missing one; a number is
             // passed on without a range check.
             const int w = a.isEmpty() ? 4 : a[0].toInt(&ok);
             return new ForeignForwarderBox(p, a.isEmpty() || !ok ? 4 : w);
         }},
        {"PartnerBox", [](const QStringList& a, QWidget* p) { return new PartnerBox(p, a.value(0)); }},
        {"ImporterBox",
         [](const QStringList& a, QWidget* p) {
             const bool without = !a.isEmpty() && a[0].compare(u"NOFORWARDER", Qt::CaseInsensitive) == 0;
             return new ImporterBox(p, !without);
         }},
        {"SchemeBox",
         [](const QStringList& a, QWidget* p) {
             auto* b = new SchemeBox(p);
             // value(0) gives an empty string when the rule has no parameter, where a[0] would
             // read past the list.
             b->cformset = a.value(0);
             return b;
         }},
        {"PickedShipmentBox", [](const QStringList& a, QWidget* p) { return new PickedShipmentBox(p, a.value(0)); }},
        {"WarehouseBox", [](const QStringList& a, QWidget* p) { return new WarehouseBox(p, a.value(0)); }},
        {"DriverBox", [](const QStringList&, QWidget* p) { return new DriverBox(p); }},
    };
    return t;
}

const Rule* find(const QString& name)
{
    for (const Rule& r : rules())
        if (name.compare(QLatin1StringView(r.name), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

} // namespace

bool ShipmentBoxRules::known(QStringView rule)
{
    const Parsed p = parse(rule);
    return p.name.isEmpty() || find(p.name);
}

framework::xtxtbase* ShipmentBoxRules::make(QStringView rule, QWidget* parent)
{
    const Parsed p = parse(rule);
    if (p.name.isEmpty())
        return new framework::xtxtbase(parent);
    const Rule* r = find(p.name);
    // The caller has to expect nullptr here, as a misspelt rule name in a table ends up on this
    // path.
    return r ? r->make(p.args, parent) : nullptr;
}

} // namespace shipments
