/*
 * Completes demo shipments that are already stored and adds no rows. It first fills the empty
 * partner texts of the headers in zbpos_z and keeps a copy of each header row, then does the same
 * for the items in pojpos_z and prices their charge lines from the scheme, using those copies. All
 * changes stay buffered until one final transaction, and the result is the number of rows changed.
 */
#include "app/demo/DemoShipments.h"

#include "shipments/ChargeLineMemo.h"
#include "shipments/PartnerNad.h"
#include "shipments/SchemePricing.h"
#include "shipments/ShipmentCodes.h"

#include "platform/db/DataSession.h"

using platform::Cursor;
using platform::Record;
using shipments::ShipmentCodes;

namespace {

// Each pair names the field with the partner's key and the field that receives its NAD text.
const QList<std::pair<const char*, const char*>> ItemParties = {
    {"id_uvoz", "tx_uvoz"}, {"id_koris", "tx_koris"}, {"id_otpr", "tx_otpr"}, {"id_posilj", "tx_posilj"}};
const QList<std::pair<const char*, const char*>> HeaderParties = {
    {"inosped_id", "inosped_tx"}, {"prev_id", "prev_tx"}, {"grsped_id", "grsped_tx"}};

// Only rows whose id starts with DEMO are touched; all others are passed over.
bool isDemo(const Cursor& c)
{
    return c.value(u"uq_id").text().startsWith(u"DEMO");
}

// Fills the empty NAD texts of the current row; whether one was filled.
bool fillNad(Cursor& c, const QList<std::pair<const char*, const char*>>& parties, shipments::PartnerNad& partners)
{
    bool changed = false;
    for (const auto& [key, text] : parties) {
        // A text already present is kept, so a second run does not overwrite it.
        if (!c.value(QString::fromLatin1(text)).text().trimmed().isEmpty())
            continue;
        const auto p = partners.of(c.value(QString::fromLatin1(key)).text());
        // An unknown partner leaves the text empty and is not an error.
        if (p.found && c.setValue(QString::fromLatin1(text), p.nad))
            changed = true;
    }
    return changed;
}

// The form set that keeps rows of the kind and direction (not a browser).
const shipments::ShipmentFormSetInfo* formSetOf(const Cursor& c)
{
    for (const auto& fs : ShipmentCodes::formSets())
        if (!fs.browser && ShipmentCodes::sameCode(c.value(u"item_id").text(), QString::fromUtf8(fs.itemId))
            && ShipmentCodes::sameCode(c.value(u"oper_id").text(), QString::fromUtf8(fs.operId)))
            return &fs;
    return nullptr;
}

} // namespace

int DemoShipments::apply(platform::Database& db, QString* error)
{
    platform::DataSession s(db);
    if (!s.use(QStringLiteral("zbpos_z"), QStringLiteral("zbpos_z")) || !s.use(QStringLiteral("pojpos_z"), QStringLiteral("pojpos_z"))) {
        *error = s.lastError().message;
        return -1;
    }
    Cursor& headers = *s.cursor(u"zbpos_z");
    Cursor& items = *s.cursor(u"pojpos_z");
    headers.setBufferMode(5);
    items.setBufferMode(5);
    shipments::PartnerNad partners(db);
    int changed = 0;

    QHash<QString, Record> headerRows;
    for (headers.goTop(); !headers.eof(); headers.skip()) {
        if (!isDemo(headers))
            continue;
        if (fillNad(headers, HeaderParties, partners))
            ++changed;
        // Copied after fillNad, so the pricing of the items sees the filled texts.
        headerRows.insert(headers.value(u"uq_id").text().trimmed(), headers.scatter());
    }
    for (items.goTop(); !items.eof(); items.skip()) {
        if (!isDemo(items))
            continue;
        bool rowChanged = fillNad(items, ItemParties, partners);
        const QString scheme = items.value(u"id_schobr").text().trimmed();
        const auto* formSet = formSetOf(items);
        const auto* variant = formSet ? shipments::ChargeSchemeApplication::variant(QString::fromUtf8(formSet->id)) : nullptr;
        // Charge lines are written only where obracun is still empty and the row has a scheme and
        // a form set with a variant.
        if (!scheme.isEmpty() && variant && items.value(u"obracun").text().trimmed().isEmpty()) {
            QString link = items.value(u"uq_iduzbpos").text().trimmed();
            // uq_iduzbpos comes first and uq_idizbpos is the fallback. If neither leads to a demo
            // header, the pricing gets an empty header record.
            if (link.isEmpty())
                link = items.value(u"uq_idizbpos").text().trimmed();
            const auto result = shipments::SchemePricing::apply(
                db, scheme, shipments::SchemePricing::inputOf(items.scatter(), headerRows.value(link), *variant));
            const auto memo = shipments::ChargeLineMemo::write(result.lines, error);
            // Returns before the transaction begins, so the changes buffered so far are not
            // written.
            if (!memo)
                return -1;
            if (!memo->isEmpty() && items.setValue(u"obracun", *memo))
                rowChanged = true;
        }
        // A row counts once, even when both its texts and its charge lines changed.
        if (rowChanged)
            ++changed;
    }
    if (!s.begin() || !headers.commit() || !items.commit() || !s.commitTransaction()) {
        const platform::EngineError& e =
            !headers.lastError().ok() ? headers.lastError() : !items.lastError().ok() ? items.lastError() : s.lastError();
        *error = e.message;
        s.rollback();
        return -1;
    }
    return changed;
}
