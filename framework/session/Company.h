#pragma once
// The firm's own data from the first row of `company`, and its NCTS settings.
// Creating it reads no table; loadData does.

#include "framework/session/SessionObject.h"

#include <memory>

namespace framework {

class Company : public SessionObject {
public:
    static constexpr const char* Table = "company";

    // The company id is not used.
    explicit Company(platform::Database& db, const QString& companyId = QString());
    ~Company() override;

    // Copies the first row of `company` (blank values when the table is empty) and
    // makes the NCTS settings: `LRNPref` ("00" unless the XML rows in `nctsdata` give
    // their first row's `lrnpref`, two characters) and `G2BICRpref` (""). Errors are
    // ignored.
    void loadData();

    // The NCTS settings; null until loadData has run.
    const PropertyBag* NCTS() const { return ncts_.get(); }

private:
    void loadNcts(const QString& xml);

    std::unique_ptr<PropertyBag> ncts_;
};

} // namespace framework
