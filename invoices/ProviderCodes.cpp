/*
 * Looks up services, tariffs and exemptions by code through one record provider each. All three
 * lookups go through fetch(), which loads the provider's record into a temporary cursor and hands
 * back a copy, or nothing when a step fails.
 */
#include "invoices/ProviderCodes.h"

#include "framework/procs/XmlDataBuffer.h"
#include "masterdata/RecordProvider.h"

namespace invoices {

using masterdata::RecordProvider;
using platform::Record;

namespace {

const QString Buffer = QStringLiteral("curDataBuffer");

// The record the provider holds for the code, read from its buffer; nothing when the
// code list has none.
std::optional<Record> fetch(RecordProvider& p, const QString& code)
{
    // The record must be made active before UzmiZapis can hand it out; a blank code is turned away
    // without asking the provider.
    if (code.trimmed().isEmpty() || p.PostaviAktivniZapis(code).isEmpty())
        return std::nullopt;
    QString buffer;
    if (p.UzmiZapis(buffer) != 1)
        return std::nullopt;
    platform::DataSession& s = p.session();
    // Loading the buffer can change the selected alias, so the caller's is remembered and selected
    // again below.
    const QString keep = s.selectedAlias();
    std::optional<Record> out;
    if (framework::XmlDataBuffer::toCursor(s, buffer, Buffer)) {
        platform::Cursor* c = s.cursor(Buffer);
        // The row is copied out before the cursor is closed, so the result does not depend on it.
        if (c && !c->eof())
            out = c->scatter();
        s.close(Buffer);
    }
    if (!keep.isEmpty())
        s.select(keep);
    return out;
}

} // namespace

ProviderCodes::ProviderCodes(platform::Database& db)
    : services_(RecordProvider::create(u"DPUsluge", db)),
      tariffs_(RecordProvider::create(u"DPPoreznaTarifa", db)),
      exemptions_(RecordProvider::create(u"DPOslDav", db))
{
}

// Defined here because the header only declares RecordProvider, and unique_ptr needs the full type
// to delete it.
ProviderCodes::~ProviderCodes() = default;

std::optional<ProviderCodes::Service> ProviderCodes::service(const QString& code)
{
    const auto r = fetch(*services_, code);
    if (!r)
        return std::nullopt;
    // Filled by position: the order must match the members of Service.
    return Service{r->get(u"tekst").text(), r->get(u"id_porosl").text(), r->get(u"sch_knj").text(),
                   r->get(u"por_tar").text(), r->get(u"ino_txt").text()};
}

std::optional<ProviderCodes::Tariff> ProviderCodes::tariff(const QString& code)
{
    const auto r = fetch(*tariffs_, code);
    if (!r)
        return std::nullopt;
    return Tariff{r->get(u"sifra_por").text(), r->get(u"stopa").number()};
}

std::optional<ProviderCodes::Exemption> ProviderCodes::exemption(const QString& code)
{
    const auto r = fetch(*exemptions_, code);
    if (!r)
        return std::nullopt;
    return Exemption{r->get(u"tekst").text(), r->get(u"osl_dav").text()};
}

} // namespace invoices
