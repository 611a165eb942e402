/*
 * Supplies two functions to report layouts: one adds up goods values per currency over two memos,
 * the other turns a payment code into printed text. For each there is a small adapter that reads
 * the call's arguments and passes them to the static method doing the work.
 * registerReportFunctions() hands over the descriptors that tie name, argument count and adapter
 * together.
 */
#include "masterdata/ProviderProcs.h"

#include "framework/expr/ExprCall.h"
#include "framework/expr/ReportFunctions.h"
#include "framework/procs/MemoRows.h"

#include <map>

using framework::MemoRows;
using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;
using platform::Value;

namespace masterdata {

namespace {

Value sumFakVriPos(framework::ExprCall& call)
{
    QString a, b, format, delimiter;
    // If one argument cannot be read as text, the result is an empty Value and nothing is summed.
    if (!call.text(0, &a) || !call.text(1, &b) || !call.text(2, &format) || !call.text(3, &delimiter))
        return Value();
    return Value(ProviderProcs::SumFakVriPos(a, b, format, delimiter));
}

Value fispaycode(framework::ExprCall& call)
{
    QString code;
    if (!call.text(0, &code))
        return Value();
    return Value(ProviderProcs::f_prn_fispaycode(code));
}

// Registered by address, so the descriptor has to live as long as the report functions may be
// called; a constant at namespace level does.
const framework::ExprFunction SumFunction{"SUMFAKVRIPOS", 4, 4, sumFakVriPos,
                                          "goods values of two memos summed per currency"};
const framework::ExprFunction PayFunction{"F_PRN_FISPAYCODE", 1, 1, fispaycode,
                                          "printed text of a payment-method code"};

} // namespace

QString ProviderProcs::SumFakVriPos(const QString& memo1, const QString& memo2, const QString& format,
                                    const QString& delimiter)
{
    if (MemoRows::formatFromName(format) != MemoRows::Format::Delimited)
        return QString();
    // The order of the fields fixes the indexes below: r[0] is the amount, r[1] the currency. The
    // result is written with the same layout.
    static const QList<FieldDef> fields{FieldDef::make(QStringLiteral("fakvri"), FieldType::Numeric, 12, 2),
                                        FieldDef::make(QStringLiteral("cid_val"), FieldType::Character, 3)};
    const MemoRows rows(MemoRows::Format::Delimited, delimiter);
    // Memos with 100.00 EUR and 50.00 USD, and with 20.00 EUR, give 120.00 EUR and then 50.00 USD.
    std::map<QString, Decimal> sums;   // ascending by currency
    for (const QString& memo : {memo1, memo2})
        for (const auto& r : rows.rowsOf(fields, memo))
            if (!r[0].number().isZero())
                sums[r[1].text()] += r[0].number();
    if (sums.empty())
        return QString();
    QList<QList<Value>> out;
    for (const auto& [currency, sum] : sums)
        out.append({Value(sum), Value(currency)});
    return rows.textOf(fields, out).value_or(QString());
}

QString ProviderProcs::f_prn_fispaycode(const QString& code)
{
    static const std::pair<const char*, const char*> texts[] = {
        {"C", "Ček (C)"}, {"G", "Gotovina (G)"}, {"K", "Kartica (K)"}, {"T", "Transakcijski račun (T)"}, {"O", "Ostalo (O)"}};
    // The texts hold letters outside Latin-1, hence fromUtf8 for them, while the one-letter codes
    // compare as Latin-1.
    for (const auto& [c, t] : texts)
        if (code == QLatin1String(c))
            return QString::fromUtf8(t);
    return QString();
}

void ProviderProcs::registerReportFunctions()
{
    framework::ReportFunctions::add(&SumFunction);
    framework::ReportFunctions::add(&PayFunction);
}

} // namespace masterdata
