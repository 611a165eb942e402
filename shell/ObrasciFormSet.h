#pragma once
// The print forms: id, name, group, kind, default copies and the report engine's settings.

#include "shell/CodeListFormSet.h"

namespace shell {

class ObrasciFormSet : public CodeListFormSet {
    Q_OBJECT
public:
    explicit ObrasciFormSet(platform::Database* db = nullptr, QObject* parent = nullptr);
};

} // namespace shell
