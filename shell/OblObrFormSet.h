#pragma once
// The layouts of the print forms: the report file (an xml layout), its kind and printer settings.

#include "shell/CodeListFormSet.h"

namespace shell {

class OblObrFormSet : public CodeListFormSet {
    Q_OBJECT
public:
    explicit OblObrFormSet(platform::Database* db = nullptr, QObject* parent = nullptr);
};

} // namespace shell
