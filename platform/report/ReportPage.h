#pragma once
// A page of a paginated report: its number and its operations in drawing order.

#include "platform/report/ReportOp.h"

#include <QList>

namespace platform {

struct ReportPage {
    int number = 0;               // 1-based, in the whole report
    QList<ReportOp> ops;
};

} // namespace platform
