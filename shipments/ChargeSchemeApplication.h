#pragma once
// The charge lines a calculation scheme gives a shipment: one line per scheme
// item, "Fiksno" items at the scheme's amount, "Po ugovoru" items priced from the
// customer's contract for the party that the item's marker names, with the goods
// value in the contract's currency and, on the road and sea forms, the price in
// kuna. Lines and warnings come out; nothing is read or written here.

#include "shipments/ChargeLine.h"
#include "shipments/ContractPricing.h"
#include "shipments/CurrencyConversion.h"
#include "shipments/GoodsValue.h"
#include "shipments/SchemeItem.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <span>

namespace shipments {

class ChargeSchemeApplication {
public:
    static inline const QString ReplaceQuestion =
        QStringLiteral("Postojeće stavke obračuna zamijenit će se stavkama sheme. Nastaviti?");

    // How a form set prices: whether the calculator gets the goods value, whether a
    // price is turned into kuna, and whether the gross and packages are the
    // header's declared ones (the air forms fill the shipment's only at save).
    struct Variant {
        const char* formSet;
        bool goodsValue;
        bool priceIntoKuna;
        bool declaredMeasures;
    };
    static std::span<const Variant> variants();
    static const Variant* variant(QStringView formSet);   // by class or dashboard name

    // The partner key of the party that a marker names ("#UVOZNIK#" the importer box).
    struct PartyKey {
        QString marker;
        QString key;
    };
    struct Measures {
        platform::Decimal brutto;
        platform::Decimal brkoleta;
        platform::Decimal lade_m;
        platform::Decimal volumen;
        platform::Decimal obr_kg;
        platform::Decimal prijavljeno_brutto;   // the header's declared gross ...
        platform::Decimal prijavljeno_koleta;   // ... and packages
    };
    struct Input {
        QList<SchemeItem> items;
        QList<PartyKey> parties;
        QString senderNad;          // tx_posilj
        Measures measures;
        QList<GoodsValue> goods;    // the goods rows as they stand on the form
        QDate date;                 // the header's datum_izrade
        Variant variant{"", true, true, false};
    };
    struct Result {
        QList<ChargeLine> lines;
        QStringList warnings;       // amounts not converted, and why
        // One message for the clerk naming every amount not converted; empty when all were.
        QString message() const;
    };

    // The converter may be null for the variants without goods value and kuna price.
    ChargeSchemeApplication(ContractPricing& pricing, CurrencyConversion* conversion)
        : pricing_(pricing), conversion_(conversion)
    {
    }
    Result apply(const Input& input) const;

    // Whether rebuilding the lines asks first: some line has a service code.
    static bool asksBeforeReplacing(const QList<ChargeLine>& current);
    // The key of the party an item's marker names; empty for another or no marker.
    static QString partyKeyOf(const QString& marker, const QList<PartyKey>& parties);

private:
    platform::Decimal goodsValueIn(const Input& input, const ContractPricing::Contract& contract,
                                   QStringList* warnings) const;
    CurrencyConversion::Result convert(const QDate& date, const platform::Decimal& amount,
                                       const CurrencyConversion::Currency& from,
                                       const CurrencyConversion::Currency& to) const;

    ContractPricing& pricing_;
    CurrencyConversion* conversion_;
};

} // namespace shipments
