#pragma once
// The text box of a document form: an accepted value writes the picked partner's
// NAD text into its field, when the box has one, and then runs the document's rule
// of the box's field (BoxRuleHost of its form set); after every check the form set
// hears the outcome.

#include "platform/db/Record.h"
#include "shipments/PartnerBox.h"

namespace invoices {

class RuleBox : public shipments::PartnerBox {
    Q_OBJECT
public:
    explicit RuleBox(QWidget* parent = nullptr, const QString& nadField = QString());

    bool updateruledobjects(framework::ValueArray& laData) override;
    bool procdataentry() override;

    // The record of a lookup result set: its names (first row) with their values.
    static platform::Record pickof(const framework::ValueArray& laData);
};

} // namespace invoices
