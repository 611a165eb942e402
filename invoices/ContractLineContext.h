#pragma once
// LineContext of an invoice header: the item texts' language, and the price that the
// contract typed on the header gives a service, for the sender's postcode and country
// (its NAD text), the header's weights and measures and the item's quantity and unit.
// A price in another currency than the invoice's is converted at the middle rates of
// the newest list of the header's bank dated on or before the document date; without
// such a list, or without a rate on it for either currency, the price stays in the
// contract's currency and says so.

#include "framework/messages/MessageSink.h"
#include "invoices/LineContext.h"
#include "platform/value/Value.h"

#include <functional>

namespace platform {
class Database;
}

namespace invoices {

class ContractLineContext : public LineContext {
public:
    // A field of the header as it stands at the moment of the call.
    using Header = std::function<platform::Value(const QString& field)>;

    ContractLineContext(platform::Database& db, Header header, framework::MessageSink* sink = nullptr);

    QString language() const override;
    ContractPrice contractPrice(const QString& service, const platform::Decimal& quantity, const QString& unit) override;

private:
    QString text(const char* field) const;
    platform::Decimal number(const char* field) const;

    platform::Database& db_;
    Header header_;
    framework::MessageSink* sink_;
};

} // namespace invoices
