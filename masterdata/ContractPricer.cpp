/*
 * Works on contract rows passed in as values: chooseContract picks a candidate by its index and
 * price works out one service by a contract. The two are separate steps, and the caller hands the
 * chosen contract's matrix to price. Pricing writes its intermediate results into the
 * ContractInputs it is given, which the rules and the formula then read, so the order of those
 * writes matters. All key comparisons go through sameKey and sameService.
 */
#include "masterdata/ContractPricer.h"

#include "framework/procs/TextUtil.h"

#include <QRegularExpression>
#include <algorithm>

using framework::TextUtil;
using platform::Decimal;

namespace masterdata {

bool ContractPricer::sameKey(const QString& a, const QString& b)
{
    // Leading blanks and case still count: "AB" equals "AB  " but neither " AB" nor "ab".
    return TextUtil::rtrimBlanks(a) == TextUtil::rtrimBlanks(b);
}

bool ContractPricer::sameService(const QString& a, const QString& b)
{
    return !TextUtil::trimBlanks(a).isEmpty() && sameKey(a, b);
}

QStringList ContractPricer::countryCodes(const QString& cdrzlist)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    return cdrzlist.toUpper().split(separators, Qt::SkipEmptyParts);
}

std::optional<qsizetype> ContractPricer::chooseContract(const QList<ContractCandidate>& candidates,
                                                        const QString& customer, const QString& country,
                                                        const QString& service)
{
    const QString code = TextUtil::trimBlanks(country).toUpper();
    auto offers = [&](const ContractCandidate& c) {
        for (const QString& s : c.services)
            if (sameService(s, service))
                return true;
        return false;
    };
    // customer's or general; for the country or for every country
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The attempts run 0 own and country, 1 general and country, 2 own and every country, 3
        // general and every country. A general contract is one with a blank id_kupca.
        const bool own = attempt % 2 == 0;
        const bool forCountry = attempt < 2;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const ContractHeader& h = candidates[i].header;
            // a contract without a number cannot be named by a line
            if (TextUtil::trimBlanks(h.ozn_ugo).isEmpty() || !sameKey(h.id_kupca, own ? customer : QString()))
                continue;
            const QStringList codes = countryCodes(h.cdrzlist);
            // A contract with a country list is passed over in the last two attempts, so it never
            // stands in for one valid everywhere.
            if (forCountry ? (code.isEmpty() || !codes.contains(code)) : !codes.isEmpty())
                continue;
            if (offers(candidates[i]))
                return i;
        }
    }
    return std::nullopt;
}

Decimal ContractPricer::chargeableWeight(const ContractInputs& in, const ContractHeader* contract)
{
    // With 800 gross, 2 loading metres at 1000 and 3 of volume at 300, the greatest of 800, 2000
    // and 900 is 2000. Without a contract both products are zero.
    const Decimal lm = contract ? in.nInLm * contract->lademkg : Decimal(0);
    const Decimal vol = contract ? in.nInVol * contract->volkg : Decimal(0);
    return std::max({in.nInBto, lm, vol, in.nInObrKg});
}

Decimal ContractPricer::price(const ContractMatrix* contract, ContractInputs& in, QStringList* errors)
{
    // Set before any rule or formula is given the inputs.
    in.nObrKg = chargeableWeight(in, contract ? &contract->header : nullptr);
    Decimal result;
    if (contract) {
        in.nid_val = contract->header.nid_val;
        in.cid_val = contract->header.cid_val;
        const ContractItem* item = nullptr;
        int zone = 0;
        for (const ContractItem& it : contract->items) {
            for (const ZoneColumn& col : it.columns)
                if (sameService(col.sifra, in.sif_sta) && col.rule.matches(in, errors)) {
                    item = &it;
                    bool ok = false;
                    zone = TextUtil::trimBlanks(col.col_index).toInt(&ok);
                    // A col_index that is no number leaves zone 0. The search still ends at this
                    // column, and the price stays zero.
                    if (!ok)
                        zone = 0;
                    break;
                }
            if (item)
                break;
        }
        const TariffRow* row = nullptr;
        if (item)
            for (const TariffRow& r : item->rows)
                if (r.rule.matches(in, errors)) {
                    row = &r;
                    break;
                }
        if (row && zone >= 1 && zone <= 10) {
            // Zones count from 1 and the array from 0, so zone 3 reads iznos[2]. The amount must
            // be stored before the formula is evaluated with these inputs.
            in.nCellValue = row->iznos[size_t(zone - 1)];
            result = row->formula.value(in, errors).value_or(Decimal(0));
        }
    }
    in.nPrice = result;
    return result;
}

} // namespace masterdata
