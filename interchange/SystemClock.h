#pragma once
// The clock of the computer.

#include "interchange/Clock.h"

namespace interchange {

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

} // namespace interchange
