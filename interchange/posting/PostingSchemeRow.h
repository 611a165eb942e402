#pragma once
// A row of the posting schemes: a code and three slots of amount kind, account and
// side, values as stored.

#include <QString>
#include <array>

namespace interchange {

struct PostingSchemeRow {
    QString idScheme;
    std::array<QString, 3> kind;     // izn_tip1..3: "IZNUK", "IZNBP", "IZNPOR" or blank
    std::array<QString, 3> account;  // izn_konto1..3
    std::array<QString, 3> side;     // izn_dp1..3: "D", "P" or blank
};

} // namespace interchange
