#pragma once
// The code list of settings profiles, "Profili".

#include "shell/CodeListFormSet.h"

namespace shell {

class ProfilesFormSet : public CodeListFormSet {
    Q_OBJECT
public:
    explicit ProfilesFormSet(platform::Database* db = nullptr, QObject* parent = nullptr);
};

} // namespace shell
