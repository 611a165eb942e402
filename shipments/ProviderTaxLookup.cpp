/*
 * Resolves a service code to its tax by chaining three reads: the service row gives a tariff code
 * and an exemption code, the tariff row gives rate and tax type, and the exemption text is
 * evaluated for that pair. A row that is not found leaves its fields blank, so the chain runs on
 * to its end instead of stopping. Results are kept in known_ under the trimmed code.
 */
#include "shipments/ProviderTaxLookup.h"

#include "framework/procs/XmlDataBuffer.h"
#include "masterdata/RecordProvider.h"
#include "masterdata/TaxRule.h"

namespace shipments {

using masterdata::RecordProvider;

namespace {

const QString Buffer = QStringLiteral("curDataBuffer");

// The fields of the record the provider holds for the key; empty when it has none.
QHash<QString, platform::Value> fetch(RecordProvider& p, const QString& key, const QStringList& fields)
{
    QHash<QString, platform::Value> out;
    // The key is made active first, because UzmiZapis takes no key of its own; a blank key never
    // reaches the provider.
    if (key.trimmed().isEmpty() || p.PostaviAktivniZapis(key).isEmpty())
        return out;
    QString buffer;
    if (p.UzmiZapis(buffer) != 1)
        return out;
    platform::DataSession& s = p.session();
    // The alias selected on entry is selected again at the end, so loading the temporary cursor
    // does not move the session's work area.
    const QString keep = s.selectedAlias();
    if (framework::XmlDataBuffer::toCursor(s, buffer, Buffer)) {
        platform::Cursor* c = s.cursor(Buffer);
        if (c && !c->eof())
            for (const QString& f : fields)
                out.insert(f, c->value(f));
        s.close(Buffer);
    }
    if (!keep.isEmpty())
        s.select(keep);
    return out;
}

} // namespace

ProviderTaxLookup::ProviderTaxLookup(platform::Database& db)
    : services_(RecordProvider::create(u"DPUsluge", db)),
      tariffs_(RecordProvider::create(u"DPPoreznaTarifa", db)),
      exemptions_(RecordProvider::create(u"DPOslDav", db))
{
}

ProviderTaxLookup::~ProviderTaxLookup() = default;

ServiceTaxLookup::Tax ProviderTaxLookup::taxOf(const QString& serviceCode)
{
    const QString code = serviceCode.trimmed();
    // Codes that were not found are remembered too, so repeating one costs no further reads.
    if (auto it = known_.constFind(code); it != known_.constEnd())
        return *it;
    const auto service = fetch(*services_, code, {QStringLiteral("id_porosl"), QStringLiteral("por_tar")});
    const QString tariffCode = service.value(QStringLiteral("por_tar")).text().trimmed();
    const QString exemptionCode = service.value(QStringLiteral("id_porosl")).text().trimmed();
    const auto tariff = fetch(*tariffs_, tariffCode, {QStringLiteral("sifra_por"), QStringLiteral("stopa")});
    const QString taxType = tariff.value(QStringLiteral("sifra_por")).text();
    const platform::Decimal rate = tariff.value(QStringLiteral("stopa")).number();
    const auto exemption = fetch(*exemptions_, exemptionCode, {QStringLiteral("osl_dav")});
    const auto rule = masterdata::TaxRule::fromMemo(rate, taxType, exemption.value(QStringLiteral("osl_dav")).text());
    const Tax tax{rate, rule.exemptedShare()};
    known_.insert(code, tax);
    return tax;
}

} // namespace shipments
