#pragma once
// One positioned drawing operation of a report page. Millimetres from the
// paper's top-left corner.

#include "platform/report/ReportBand.h"

namespace platform {

struct ReportOp {
    enum class Kind { Text, Line, Box, Image };

    Kind kind = Kind::Text;
    QRectF rect;                  // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;                 // lines separated by '\n', each drawn at lineHeight
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft;
    double lineHeight = 0;        // mm
    double lineWidth = 0;         // mm, lines and boxes
    QString fill;                 // box fill colour
    QString imagePath;

    ReportBand::Kind band = ReportBand::Kind::Detail;  // the band it came from
    int group = -1;               // group index of a group band
};

} // namespace platform
