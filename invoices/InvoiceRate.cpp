/*
 * The conversion object takes bank, date and currency as fields, so they are filled before
 * setactivelist(), which has no arguments, and findrate() comes last. A missing rate comes back as
 * nullopt, never as zero.
 */
#include "invoices/InvoiceRate.h"

#include "masterdata/cambiovalute.h"

namespace invoices {

std::optional<platform::Decimal> InvoiceRate::of(platform::Database& db, const QString& bank, const QDate& date,
                                                 const QString& nid, const QString& cid)
{
    masterdata::cambiovalute conv(db);
    conv.datum = date;
    conv.id_banke = bank.trimmed();
    conv.nid_ulval = nid.trimmed();
    conv.cid_ulval = cid.trimmed();
    conv.setactivelist();
    if (const auto rate = conv.findrate())
        return rate->perUnit();
    return std::nullopt;
}

QString InvoiceRate::missing(const QString& cid, const QString& bank, const QDate& date)
{
    // Without a valid date the message asks for one, as there is no day to name.
    if (!date.isValid())
        return QStringLiteral("Nema tečaja za %1 na tečajnoj listi banke %2: upišite datum računa")
            .arg(cid.trimmed(), bank.trimmed());
    return QStringLiteral("Nema tečaja za %1 na tečajnoj listi banke %2 na dan %3")
        .arg(cid.trimmed(), bank.trimmed(), date.toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace invoices
