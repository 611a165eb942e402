#pragma once
// The code list of branches, "Poslovnice".

#include "shell/CodeListFormSet.h"

namespace shell {

class PoslovniceFormSet : public CodeListFormSet {
    Q_OBJECT
public:
    explicit PoslovniceFormSet(platform::Database* db = nullptr, QObject* parent = nullptr);
};

} // namespace shell
