#pragma once
// A group level of a report layout: a key expression and the bands printed when
// the key changes. Groups nest in the order written, the first the outermost.

#include "platform/report/ReportBand.h"

#include <optional>

namespace platform {

struct ReportGroup {
    QString name;
    QString expression;
    int line = 0;
    // a break of this group (or of one around it) starts a new page
    bool newPage = false;
    std::optional<ReportBand> header;
    std::optional<ReportBand> footer;
};

} // namespace platform
