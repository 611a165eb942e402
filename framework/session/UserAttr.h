#pragma once
// The logged-in user: the user's row of `operateri` as properties (`oper_id`,
// `loginname`, `ime`, `prezime`, `tel1`, `posl_id`, `oib` and the rest). The
// password hash `sifra` is never copied into the object.

#include "framework/session/SessionObject.h"

namespace framework {

class UserAttr : public SessionObject {
public:
    static constexpr const char* Table = "data!operateri";

    // With an id the user's row is loaded at once.
    explicit UserAttr(platform::Database& db, const std::optional<QString>& userid = std::nullopt);

    QString userid() const { return text(u"userid"); }
    // Copies the first row, in table order, whose `oper_id` equals `userid` (blank
    // values when there is none or the id is blank), then closes the table again.
    void loadUserData();
};

} // namespace framework
