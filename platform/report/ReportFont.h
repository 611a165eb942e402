#pragma once
// The font of a text of a report: family, size in points, bold, italic.

#include <QString>

namespace platform {

struct ReportFont {
    QString family;
    double size = 9;     // points
    bool bold = false;
    bool italic = false;

    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

} // namespace platform
