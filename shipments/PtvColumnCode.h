#pragma once
// The ten service codes that have a column in the cost and VAT breakdown, in the
// order of the print cursor's columns. "19-1" and "19-2" are alternatives: the
// first total counts "19-1", the second "19-2".

#include <QString>
#include <span>

namespace shipments {

class PtvColumnCode {
public:
    static std::span<const char* const> codes();
    // The column of a service code (blanks around it ignored); -1 for any other code.
    static int indexOf(const QString& code);
    // "izn_19_1", "pdv_19_1".
    static QString baseColumn(int index);
    static QString vatColumn(int index);
    // Whether the column counts in the first (1) or the second (2) total.
    static bool inTotal(int index, int total);
};

} // namespace shipments
