#pragma once
// Procedures for the report layouts: the sum of two goods-value memos and the
// printed text of an invoice's payment-method code. Layouts call them as
// SUMFAKVRIPOS(memo1, memo2, format, delimiter) and F_PRN_FISPAYCODE(code) once
// registerReportFunctions has run.

#include <QString>

namespace masterdata {

class ProviderProcs {
public:
    // For the format "DEL:": the goods values (fakvri N 12,2 and cid_val C 3 per
    // row) of both memos summed per currency, currencies in ascending order, rows
    // whose amount is 0 left out before summing (a currency summing to 0 keeps its
    // row, rows without a currency form a group), written as delimited memo rows.
    // "" for any other format, a blank delimiter, or when no row has an amount.
    static QString SumFakVriPos(const QString& memo1, const QString& memo2, const QString& format,
                                const QString& delimiter);
    // "C" "Ček (C)", "G" "Gotovina (G)", "K" "Kartica (K)", "T" "Transakcijski račun (T)",
    // "O" "Ostalo (O)"; any other code, compared exactly, "".
    static QString f_prn_fispaycode(const QString& code);

    // Makes both reachable from report layouts.
    static void registerReportFunctions();
};

} // namespace masterdata
