/*
 * Fills the dependent fields of an order when it is created and when one of its boxes has accepted
 * a value. The functions keep no state and reach the form only through RuleBoxes: write stores a
 * field silently, while set acts as an edit and can run the rule of the box it sets, so the order
 * of the calls matters.
 */
#include "invoices/TransportOrderRules.h"

#include "framework/procs/TextUtil.h"
#include "invoices/AddressText.h"
#include "invoices/PartyRules.h"

namespace invoices {

using framework::TextUtil;
using platform::Record;
using platform::Value;

// Uses set and not write, so each value is checked like typed input; a blank clerk field empties
// its box.
void TransportOrderRules::newOrder(const Clerk& clerk, RuleBoxes& boxes)
{
    boxes.set(QStringLiteral("rep_name"), Value(TextUtil::trimBlanks(clerk.name)));
    boxes.set(QStringLiteral("rep_tel"), Value(TextUtil::trimBlanks(clerk.tel)));
    boxes.set(QStringLiteral("rep_fax"), Value(TextUtil::trimBlanks(clerk.fax)));
    boxes.set(QStringLiteral("rep_gsm"), Value(TextUtil::trimBlanks(clerk.gsm)));
    boxes.set(QStringLiteral("rep_email"), Value(TextUtil::trimBlanks(clerk.email)));
}

bool TransportOrderRules::accepted(const QString& box, const Record& pick, RuleBoxes& boxes)
{
    // parties that keep only their NAD text
    static const QList<QPair<QString, QString>> nadOnly = {
        {QStringLiteral("id_inootpr"), QStringLiteral("tx_inootpr")},
        {QStringLiteral("id_otpr"), QStringLiteral("tx_otpr")},
        {QStringLiteral("id_prev"), QStringLiteral("tx_prev")},
        {QStringLiteral("id_plat"), QStringLiteral("tx_plat")},
    };
    // The names are compared exactly, so the box must come in lower case. These parties only write
    // a field, and no further rule starts from them.
    for (const auto& [partyBox, nadField] : nadOnly) {
        if (box == partyBox) {
            boxes.write(nadField, PartyRules::nadText(pick));
            return true;
        }
    }
    if (box == u"id_primat") {
        const QString nad = PartyRules::nadText(pick);
        boxes.write(QStringLiteral("tx_primat"), nad);
        // Cleared before the address is set: the rule of id_istov sets adresaistovara itself and
        // would otherwise overwrite the consignee's address.
        boxes.set(QStringLiteral("id_istov"), Value(QString()));
        boxes.set(QStringLiteral("adresaistovara"), Value(AddressText::transportOrder(nad)));
        // the consignee's own forwarder clears for import, also when it has none
        PartyRules::copyColumn(pick, "ID_OTPR", QStringLiteral("id_otpr"), boxes);
    } else if (box == u"id_istov") {
        const QString nad = PartyRules::nadText(pick);
        boxes.write(QStringLiteral("tx_istov"), nad);
        boxes.set(QStringLiteral("adresaistovara"), Value(AddressText::transportOrder(nad)));
    } else if (box == u"id_utov") {
        const QString nad = PartyRules::nadText(pick);
        boxes.write(QStringLiteral("tx_utov"), nad);
        boxes.set(QStringLiteral("adresautovara"), Value(AddressText::transportOrder(nad)));
        PartyRules::copyColumn(pick, "OSOBA_1", QStringLiteral("ref_utov"), boxes);
    } else if (box == u"cid_val") {
        // Each code is copied only when the picked record has its column; otherwise the field
        // keeps its former value.
        if (pick.has(u"SIFRA"))
            boxes.write(QStringLiteral("nid_val"), pick.get(u"SIFRA"));
        if (pick.has(u"KOZN"))
            boxes.write(QStringLiteral("kid_val"), pick.get(u"KOZN"));
    } else {
        return false;
    }
    return true;
}

} // namespace invoices
