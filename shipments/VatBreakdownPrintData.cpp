/*
 * Fills the print cursor in one pass. The request's scope picks both the key and the key field,
 * the work alias is filtered to the rows with that key, and each of them becomes one appended row
 * of copied columns, date and computed amounts. open and close both hold a KeepSelected on their
 * stack, so the caller's selection comes back on every return path.
 */
#include "shipments/VatBreakdownPrintData.h"

#include "shipments/ChargeLineMemo.h"
#include "shipments/ProviderTaxLookup.h"
#include "shipments/VatBreakdown.h"

#include "masterdata/NonVisualReader.h"
#include "platform/db/DataSession.h"

namespace shipments {

using platform::Cursor;
using platform::DataSession;

namespace {

// Copied by name, so each must exist under the same name in pojpos_z and in
// VatBreakdown::printFields.
const char* const ShipmentColumns[] = {"tx_otpr",  "tx_uvoz", "id_pojpos", "id_parit", "opiparit", "brkoleta",
                                       "brutto",   "volumen", "lade_m",    "obr_kg",   "obracun"};

// Puts the selection back as it was.
class KeepSelected {
public:
    explicit KeepSelected(DataSession& s) : s_(s), alias_(s.selectedAlias()) {}
    ~KeepSelected()
    {
        // The alias may be gone by now, for instance when close has dropped the print cursor while
        // it was selected.
        if (alias_.isEmpty() || !s_.select(alias_))
            s_.selectNone();
    }

private:
    DataSession& s_;
    QString alias_;
};

} // namespace

std::optional<VatBreakdownPrintData::Scope> VatBreakdownPrintData::scopeOf(const QString& idObr)
{
    // Case does not matter either: "zbirptvdok2 " gives Header.
    const QString id = idObr.trimmed().toUpper();
    if (id.startsWith(u"ZBIRPTVDOK"))
        return Scope::Header;
    if (id.startsWith(u"POJEDPTVDOK"))
        return Scope::Shipment;
    return std::nullopt;
}

bool VatBreakdownPrintData::open(DataSession& session, const Request& request, QString* error)
{
    KeepSelected keep(session);
    session.close(Cursor);
    if (!session.createCursor(Cursor, VatBreakdown::printFields())) {
        if (error)
            *error = session.lastError().message;
        return false;
    }
    platform::Cursor& out = *session.cursor(Cursor);
    const QString key = request.scope == Scope::Header ? request.headerId.trimmed() : request.shipmentId.trimmed();
    // Left before pojpos_z is opened, as a blank key would filter for rows whose key field is
    // blank.
    if (key.isEmpty())
        return true;

    session.close(WorkAlias);
    if (!session.use(QStringLiteral("pojpos_z"), WorkAlias)) {
        if (error)
            *error = session.lastError().message;
        return false;
    }
    platform::Cursor& in = *session.cursor(WorkAlias);
    const int keyField = in.def().fieldIndex(request.scope == Scope::Header ? u"uq_iduzbpos" : u"uq_id");
    in.setFilter(masterdata::NonVisualReader::keyEquals(keyField, key));
    ProviderTaxLookup taxes(session.database());
    bool okay = true;
    for (in.goTop(); !in.eof(); in.skip()) {
        if (!out.append()) {
            okay = false;
            break;
        }
        for (const char* f : ShipmentColumns)
            out.setValue(QString::fromLatin1(f), in.value(QString::fromLatin1(f)));
        if (request.datum_izrade.isValid())
            out.setValue(u"datum_izrade", request.datum_izrade);
        // obracun holds the charge lines as text: copied unchanged above, parsed here for the
        // amounts.
        const VatBreakdown b = VatBreakdown::of(ChargeLineMemo::read(in.value(u"obracun").text()), taxes);
        for (const auto& [column, amount] : b.amounts())
            out.setValue(column, amount);
    }
    // Checked before the work alias is closed; an error of the reading side is told first. Rows
    // appended before a failure stay in the cursor, so only the result tells that it is
    // incomplete.
    if (!in.lastError().ok() || !out.lastError().ok()) {
        okay = false;
        if (error)
            *error = !in.lastError().ok() ? in.lastError().message : out.lastError().message;
    }
    session.close(WorkAlias);
    out.goTop();
    return okay;
}

void VatBreakdownPrintData::close(DataSession& session)
{
    KeepSelected keep(session);
    if (session.isOpen(Cursor))
        session.close(Cursor);
}

} // namespace shipments
