/*
 * Turns the items of a charge scheme into charge lines, one per item and in the same order. Items
 * priced by contract go through contract lookup, pricing and, where the form set's variant asks
 * for it, conversion into kuna; the others keep the scheme's own amount. A failed conversion does
 * not stop the run: it adds a warning to the result, which message() joins into one text. Nothing
 * is stored here, and asking before existing lines are replaced is left to the caller.
 */
#include "shipments/ChargeSchemeApplication.h"

#include "shipments/ShipmentCodes.h"

#include "framework/procs/NadText.h"
#include "platform/db/SessionSettings.h"

namespace shipments {

using platform::Decimal;
using Currency = CurrencyConversion::Currency;
using Outcome = CurrencyConversion::Outcome;

namespace {

const ChargeSchemeApplication::Variant Variants[] = {
    {"frmsetzbpos_z", true, true, false},
    {"izbpos_z", true, true, false},
    {"pojpos_ul", true, true, false},
    {"pojpos_iz", true, true, false},
    {"awbpos_uv", true, false, true},
    {"awbpos_iz", true, false, true},
    {"posiljke", false, false, false},
    {"awbposiljke", false, false, true},
};

const Currency Kuna{QStringLiteral("191"), QStringLiteral("HRK")};

// The letter code decides, and the numeric one counts only when the letters are blank: " hrk " is
// kuna, blank with "191" is kuna, but "EUR" with "191" is not.
bool isKuna(const QString& nid, const QString& cid)
{
    const QString c = cid.trimmed().toUpper();
    return c == Kuna.cid_val || (c.isEmpty() && nid.trimmed() == Kuna.nid_val);
}

QString amountText(const Decimal& d)
{
    return platform::SessionSettings::setBlock().numberToDisplay(d, 2);
}

// For failed conversions only: any outcome other than NoRateList is worded as a missing rate.
QString why(Outcome o, const QDate& date, const QString& from, const QString& to)
{
    if (o == Outcome::NoRateList)
        return QStringLiteral("nema tečajne liste na dan %1 ili ranije")
            .arg(platform::SessionSettings::setBlock().dateToText(date));
    return QStringLiteral("tečajna lista nema tečaja za %1 ili %2").arg(from, to);
}

void note(QStringList* warnings, const QString& text)
{
    // Several items under one contract can raise the same goods value warning; identical texts are
    // kept once.
    if (!warnings->contains(text))
        warnings->append(text);
}

} // namespace

std::span<const ChargeSchemeApplication::Variant> ChargeSchemeApplication::variants()
{
    return Variants;
}

const ChargeSchemeApplication::Variant* ChargeSchemeApplication::variant(QStringView formSet)
{
    // The comparison below uses the id that ShipmentCodes returns, not the argument itself. The
    // result is nullptr both for an unknown form set and for a known one without a variant.
    const ShipmentFormSetInfo* fs = ShipmentCodes::formSet(formSet);
    if (!fs)
        return nullptr;
    for (const Variant& v : Variants)
        if (QLatin1StringView(v.formSet) == QLatin1StringView(fs->id))
            return &v;
    return nullptr;
}

QString ChargeSchemeApplication::Result::message() const
{
    if (warnings.isEmpty())
        return QString();
    return QStringLiteral("Neki iznosi nisu preračunati:\n- ") + warnings.join(QStringLiteral("\n- "));
}

bool ChargeSchemeApplication::asksBeforeReplacing(const QList<ChargeLine>& current)
{
    // Lines without a service code do not count, so a grid holding only such lines is replaced
    // without a question.
    for (const ChargeLine& l : current)
        if (!l.sifra.trimmed().isEmpty())
            return true;
    return false;
}

QString ChargeSchemeApplication::partyKeyOf(const QString& marker, const QList<PartyKey>& parties)
{
    const QString m = marker.trimmed();
    if (m.isEmpty())
        return QString();
    for (const PartyKey& p : parties) {
        const QString pm = p.marker.trimmed();
        // The first party whose marker begins the item's marker wins: "AB1" finds the party "AB".
        // List order therefore matters when one party marker is a prefix of another. Blank party
        // markers are skipped because each string starts with an empty one.
        if (!pm.isEmpty() && m.startsWith(pm))
            return p.key;
    }
    return QString();
}

CurrencyConversion::Result ChargeSchemeApplication::convert(const QDate& date, const Decimal& amount,
                                                            const Currency& from, const Currency& to) const
{
    // Without a conversion service the outcome is the same as for a missing rate list, so callers
    // need only one failure path.
    if (!conversion_)
        return {Outcome::NoRateList, Decimal()};
    return conversion_->convert(date, amount, from, to);
}

Decimal ChargeSchemeApplication::goodsValueIn(const Input& input, const ContractPricing::Contract& contract,
                                              QStringList* warnings) const
{
    const QString currency = contract.cid_val.trimmed();
    // The sum is in the contract's currency. Values that cannot be converted are left out of it
    // and noted.
    Decimal sum;
    for (const GoodsValue& g : input.goods) {
        // Tested first, so a zero value without a currency gives no warning.
        if (g.fakvri.isZero())
            continue;
        const QString own = g.cid_val.trimmed();
        if (own == currency) {
            sum += g.fakvri;
            continue;
        }
        // Four places are filled here; %5 stays open for the reason, which differs between the two
        // failures below.
        const QString what = QStringLiteral("vrijednost robe %1 %2 nije preračunata u %3 za ugovor %4 jer %5, "
                                            "pa nije uračunata u cijenu")
                                 .arg(amountText(g.fakvri), own, currency, contract.mark.trimmed());
        if (own.isEmpty()) {
            note(warnings, what.arg(QStringLiteral("nema valute")));
            continue;
        }
        const auto r = convert(input.date, g.fakvri, {QString(), own}, {QString(), currency});
        if (r.ok())
            sum += r.amount;
        else
            note(warnings, what.arg(why(r.outcome, input.date, own, currency)));
    }
    return sum;
}

ChargeSchemeApplication::Result ChargeSchemeApplication::apply(const Input& input) const
{
    Result result;
    const Variant& v = input.variant;
    const QString country = framework::NadText::NadToText(input.senderNad, QStringLiteral("SIF_DRZAVE"));
    const QString postcode = framework::NadText::NadToText(input.senderNad, QStringLiteral("SJEDPB"));
    int number = 0;
    for (const SchemeItem& item : input.items) {
        // Counts all items, including those not priced by contract, so the number in a warning is
        // also the line's position in the result.
        ++number;
        ChargeLine line;
        line.sifra = item.ozn_stavke;
        // These are the defaults from the scheme. They remain as they are for an item not priced
        // by contract and for one whose contract is not found.
        line.iznbp = item.osn_izn.round(2);
        line.tip_stranke = item.tip_stranke;
        line.iznfix = true;
        if (item.obr_type != SchemeItem::ByContract) {
            result.lines.append(line);
            continue;
        }
        const auto contract =
            pricing_.findContract(partyKeyOf(item.tip_stranke, input.parties), country, line.sifra);
        if (!contract) {
            result.lines.append(line);
            continue;
        }
        // Set before pricing, so the line names its contract even when the price ends up as zero.
        line.ozn_ugo = contract->mark;

        ContractPricing::Inputs in;
        in.postcode = postcode;
        in.country = country;
        // The variant chooses between declared and actual figures for gross weight and packages
        // only; the other measures are the same for all variants.
        in.gross = v.declaredMeasures ? input.measures.prijavljeno_brutto : input.measures.brutto;
        in.packages = v.declaredMeasures ? input.measures.prijavljeno_koleta : input.measures.brkoleta;
        in.loadingMetres = input.measures.lade_m;
        in.volume = input.measures.volumen;
        in.chargeableWeight = input.measures.obr_kg;
        if (v.goodsValue) {
            in.goodsValue = goodsValueIn(input, *contract, &result.warnings);
            in.goodsCurrency = contract->cid_val;
        }
        const ContractPricing::Price price = pricing_.price(in);
        Decimal amount = price.amount;
        // A zero price needs no rate and so cannot cause a warning. When the variant does not ask
        // for kuna, the amount stays in the currency of the price.
        if (v.priceIntoKuna && amount > Decimal(0) && !isKuna(price.nid_val, price.cid_val)) {
            const auto r = convert(input.date, amount, {price.nid_val, price.cid_val}, Kuna);
            if (r.ok()) {
                amount = r.amount;
            } else {
                // The warning quotes the unconverted price, so it has to be built before the
                // amount is reset. Zero is used so that a foreign amount is not taken for kuna.
                note(&result.warnings,
                     QStringLiteral("stavka %1 (usluga %2, ugovor %3): cijena %4 %5 nije preračunata u %6 jer %7, "
                                    "pa je iznos stavke 0,00")
                         .arg(number)
                         .arg(line.sifra.trimmed(), contract->mark.trimmed(), amountText(amount),
                              price.cid_val.trimmed(), Kuna.cid_val,
                              why(r.outcome, input.date, price.cid_val.trimmed(), Kuna.cid_val)));
                amount = Decimal();
            }
        }
        // Rounding comes after conversion to avoid enlarging the error: 12.344 at a rate of 7.5 is
        // 92.58, while rounding to 12.34 first would give 92.55.
        line.iznbp = amount.round(2);
        result.lines.append(line);
    }
    return result;
}

} // namespace shipments
