#pragma once
// Today's date as the interchange sees it (file names, "today" in the posting files).

#include <QDate>

namespace interchange {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

} // namespace interchange
