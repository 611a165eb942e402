/*
 * Each function passes NadToText a "+"-joined list of NAD tags; only the transport order passes
 * separators of its own, the delivery note keeps the default.
 */
#include "invoices/AddressText.h"

#include "framework/procs/NadText.h"

namespace invoices {

using framework::NadText;

QString AddressText::deliveryNote(const QString& nad)
{
    return NadText::NadToText(nad, QStringLiteral("NAZIV+DOSTADR+DOSTMJE"), true);
}

QString AddressText::transportOrder(const QString& nad)
{
    return NadText::NadToText(nad, QStringLiteral("NAZIV+DOSTADR+DOSTPB+DOSTMJE"), true, QStringLiteral(";"),
                              QStringLiteral("; "));
}

} // namespace invoices
