#pragma once
// ServiceTaxLookup over the record providers of the services, the tax tariff and the
// exemptions, each made once for the lookup's life (one print run): a service's
// tariff rate and the share of its exemption row for the tariff's tax type, read as
// stored at the moment of the fetch. A code, tariff or exemption the code lists do
// not hold gives rate or share 0. Each code is read once per lookup.

#include "shipments/ServiceTaxLookup.h"

#include <QHash>
#include <memory>

namespace platform {
class Database;
}
namespace masterdata {
class RecordProvider;
}

namespace shipments {

class ProviderTaxLookup : public ServiceTaxLookup {
public:
    explicit ProviderTaxLookup(platform::Database& db);
    ~ProviderTaxLookup() override;

    Tax taxOf(const QString& serviceCode) override;

private:
    std::unique_ptr<masterdata::RecordProvider> services_;
    std::unique_ptr<masterdata::RecordProvider> tariffs_;
    std::unique_ptr<masterdata::RecordProvider> exemptions_;
    QHash<QString, Tax> known_;
};

} // namespace shipments
