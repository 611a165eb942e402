#pragma once
// The user's branch: its row of `poslovnice` as properties (`posl_id`, `naziv`,
// `adresa`, `mjesto`, `postbr`, `tel1`, `fax1`, `ouaccntcode` and the rest).

#include "framework/session/SessionObject.h"

namespace framework {

class Poslovnice : public SessionObject {
public:
    static constexpr const char* Table = "data!poslovnice";

    // With an id the branch row is loaded at once.
    explicit Poslovnice(platform::Database& db, const std::optional<QString>& posl_id = std::nullopt);

    // Copies the first row, in table order, whose `posl_id` equals the object's
    // (blank values when there is none or the id is blank), then closes the table.
    void loadData();
};

} // namespace framework
