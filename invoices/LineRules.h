#pragma once
// The rules of the boxes of an invoice item and of a calculation-sheet line: a
// service picked fills text, tariff, exemption and the rest; a tariff its rate and
// tax type; an exemption its share for the line's tax type; a base, rate or share
// forms the tax, the tax forms the total (ItemAmounts). The documents differ in a
// row of the table of variants.

#include "invoices/LineContext.h"
#include "invoices/RuleBoxes.h"
#include "platform/db/Record.h"

#include <QList>

namespace invoices {

class LineRules {
public:
    // A column of the picked service and the box it goes into.
    struct ServiceColumn {
        const char* column;
        const char* box;
    };

    struct Variant {
        // the document kinds whose lines these are ("SPEDFAKT", ..., "OBRACUN")
        QStringList kinds;
        QString serviceBox;
        // in the order they are applied: the tariff before the exemption, so that the
        // exemption meets the service's own tax type
        QList<ServiceColumn> serviceColumns;
        // the service text also into the domestic-text box
        QString domesticTextBox;
        // the text in the invoice language replaces the service's text
        bool foreignText = false;
        // price, quantity and unit with their rules, and the contract price
        bool priced = false;
        QString baseBox;
        // a picked exemption first clears the share
        bool exemptionClearsShare = false;
        // the paying party of the line and its NAD text
        QString partyBox;
        QString partyNadField;
    };

    static const QList<Variant>& variants();
    // The variant of a document kind (blanks ignored); nullptr for none.
    static const Variant* variant(const QString& kind);

    explicit LineRules(const Variant& variant, LineContext* context = nullptr);

    // The rule of the box once its value is accepted, with the record its lookup
    // handed back (empty for an empty value or a box without a lookup); false for a
    // box without a rule.
    bool accepted(const QString& box, const platform::Record& pick, RuleBoxes& boxes) const;

    // What the clerk is told when a contract price stays in the contract's currency.
    static QString unconvertedText(const LineContext::ContractPrice& p);

private:
    void servicePicked(const platform::Record& pick, RuleBoxes& boxes) const;
    void tariffPicked(const platform::Record& pick, RuleBoxes& boxes) const;
    void exemptionPicked(const platform::Record& pick, RuleBoxes& boxes) const;
    // the contract price into the base; a price of 0 leaves the base as it is
    void priceByContract(RuleBoxes& boxes) const;
    void formTax(RuleBoxes& boxes) const;

    const Variant& v_;
    LineContext* context_;
};

} // namespace invoices
