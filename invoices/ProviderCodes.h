#pragma once
// The code lists that a taken-over item is taxed from, read through the record
// providers of the services, the tax tariff and the exemptions as stored when asked.

#include "invoices/ChargeLineTransfer.h"

#include <memory>

namespace platform {
class Database;
}
namespace masterdata {
class RecordProvider;
}

namespace invoices {

class ProviderCodes : public ChargeLineTransfer::Codes {
public:
    explicit ProviderCodes(platform::Database& db);
    ~ProviderCodes() override;

    std::optional<Service> service(const QString& code) override;
    std::optional<Tariff> tariff(const QString& code) override;
    std::optional<Exemption> exemption(const QString& code) override;

private:
    std::unique_ptr<masterdata::RecordProvider> services_;
    std::unique_ptr<masterdata::RecordProvider> tariffs_;
    std::unique_ptr<masterdata::RecordProvider> exemptions_;
};

} // namespace invoices
