#pragma once
// The print settings per workstation: printer and layout of a print form.

#include "shell/CodeListFormSet.h"

namespace shell {

class PrnPathFormSet : public CodeListFormSet {
    Q_OBJECT
public:
    explicit PrnPathFormSet(platform::Database* db = nullptr, QObject* parent = nullptr);
};

} // namespace shell
