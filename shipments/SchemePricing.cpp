/*
 * Collects what a charge scheme needs from the shipment and header records and runs the
 * application on calculators built for that one run. inputOf fills everything but the items, which
 * apply reads by the scheme mark and puts in place of whatever the input held.
 */
#include "shipments/SchemePricing.h"

#include "shipments/GoodsValueMemo.h"
#include "shipments/RateListConversion.h"
#include "shipments/SchemeItems.h"
#include "shipments/SpedugocalcPricing.h"

#include "masterdata/PartyTypeMarker.h"
#include "masterdata/cambiovalute.h"
#include "masterdata/schemeobracuna.h"
#include "masterdata/spedugocalc.h"

#include <optional>

namespace shipments {

using App = ChargeSchemeApplication;

QList<App::PartyKey> SchemePricing::partiesOf(const std::function<QString(const QString& field)>& partnerValue)
{
    QList<App::PartyKey> parties;
    // A party without a value still gets an entry with an empty key, so the list has one entry for
    // each marker.
    for (const QString& marker : masterdata::PartyTypeMarker::markers())
        parties.append({marker, partnerValue(masterdata::PartyTypeMarker::partnerField(marker)).trimmed()});
    return parties;
}

App::Input SchemePricing::inputOf(const platform::Record& shipment, const platform::Record& header,
                                  const App::Variant& variant)
{
    App::Input in;
    in.parties = partiesOf([&](const QString& field) { return shipment.get(field).text(); });
    in.senderNad = shipment.get(u"tx_posilj").text();
    in.measures.brutto = shipment.get(u"brutto").number();
    in.measures.brkoleta = shipment.get(u"brkoleta").number();
    in.measures.lade_m = shipment.get(u"lade_m").number();
    in.measures.volumen = shipment.get(u"volumen").number();
    in.measures.obr_kg = shipment.get(u"obr_kg").number();
    in.measures.prijavljeno_brutto = header.get(u"prijavljeno_brutto").number();
    in.measures.prijavljeno_koleta = header.get(u"prijavljeno_koleta").number();
    in.goods = GoodsValueMemo::read(shipment.get(u"fakvripos").text());
    in.date = header.get(u"datum_izrade").date();
    in.variant = variant;
    return in;
}

App::Result SchemePricing::apply(platform::Database& db, const QString& schemeMark, App::Input input,
                                 framework::MessageSink* sink)
{
    {
        // The block ends the reader's life before the calculators are made.
        masterdata::schemeobracuna reader(db);
        input.items = SchemeItems::read(reader, schemeMark);
    }
    if (input.items.isEmpty())
        return {};
    masterdata::spedugocalc calc(db, sink);
    SpedugocalcPricing pricing(calc);
    // RateListConversion keeps a reference to the converter, so the converter is declared first
    // and destroyed after it.
    std::optional<masterdata::cambiovalute> converter;
    std::optional<RateListConversion> conversion;
    if (input.variant.goodsValue || input.variant.priceIntoKuna) {
        converter.emplace(db);
        conversion.emplace(*converter);
    }
    // With both variant flags off, the application gets a null conversion.
    const App app(pricing, conversion ? &*conversion : nullptr);
    return app.apply(input);
}

} // namespace shipments
