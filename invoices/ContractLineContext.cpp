/*
 * Feeds a contract calculation from the header's current values and, if needed, converts its price
 * into the invoice's currency. Header fields are read through a callback at each call, so nothing
 * is cached between prices. The calculation has to run before the conversion, which uses the
 * currency it reports.
 */
#include "invoices/ContractLineContext.h"

#include "framework/procs/NadText.h"
#include "framework/procs/TextUtil.h"
#include "masterdata/cambiovalute.h"
#include "masterdata/spedugocalc.h"

namespace invoices {

using framework::TextUtil;
using platform::Decimal;

ContractLineContext::ContractLineContext(platform::Database& db, Header header, framework::MessageSink* sink)
    : db_(db), header_(std::move(header)), sink_(sink)
{
}

QString ContractLineContext::text(const char* field) const
{
    return TextUtil::trimBlanks(header_(QString::fromLatin1(field)).text());
}

Decimal ContractLineContext::number(const char* field) const
{
    return header_(QString::fromLatin1(field)).number();
}

QString ContractLineContext::language() const
{
    return text("lang_id");
}

LineContext::ContractPrice ContractLineContext::contractPrice(const QString& service, const Decimal& quantity,
                                                              const QString& unit)
{
    masterdata::spedugocalc calc(db_, sink_);
    // Taken untrimmed, as the NAD text is only searched for its postcode and country.
    const QString sender = header_(QStringLiteral("tx_posilj")).text();
    calc.cInPB = framework::NadText::NadToText(sender, QStringLiteral("SJEDPB"));
    calc.cInDRZ = framework::NadText::NadToText(sender, QStringLiteral("SIF_DRZAVE"));
    calc.nInBto = number("brutto");
    calc.nInBrKol = number("brkoleta");
    calc.nInLm = number("lade_m");
    calc.nInVol = number("volumen");
    calc.nFakVriRobeIzn = Decimal();
    calc.cFakVriRobeVal.clear();
    calc.ozn_ugo = text("ozn_ugo");
    calc.sif_sta = service;
    calc.nInKolicina = quantity;
    calc.cInMjera = unit;

    ContractPrice p;
    p.price = calc.calcprice();
    p.currency = TextUtil::trimBlanks(calc.cid_val);
    p.bank = text("id_banke");
    p.date = header_(QStringLiteral("datum_dok")).date();
    // No conversion for a zero or negative price or for equal currencies; unconverted is then left
    // at its default.
    if (p.price.sign() <= 0 || text("cid_val") == p.currency)
        return p;

    masterdata::cambiovalute cv(db_);
    // The date and bank have to be set before setactivelist, which picks the rate list by them.
    cv.datum = p.date;
    cv.id_banke = p.bank;
    cv.nid_ulval = calc.nid_val;
    cv.cid_ulval = calc.cid_val;
    // The target is the invoice's currency, the source above the contract's; a rate is looked up
    // by number and code together.
    cv.nid_izlval = text("nid_val");
    cv.cid_izlval = text("cid_val");
    cv.setactivelist();
    const masterdata::RateList& list = cv.activeList();
    // a currency the list does not rate is no conversion: the price stays as it is
    if (cv.brliste.trimmed().isEmpty() || !list.findrate({cv.nid_ulval, cv.cid_ulval})
        || !list.findrate({cv.nid_izlval, cv.cid_izlval})) {
        // The caller can tell from this flag that the price is still in p.currency.
        p.unconverted = true;
        return p;
    }
    p.price = cv.calcvalue(p.price);
    return p;
}

} // namespace invoices
