#pragma once
// One element of a band of a report layout. Positions and sizes are millimetres
// from the band's top-left corner (the left margin of the page).

#include "platform/report/ReportFont.h"

#include <QRectF>
#include <QString>

namespace platform {

struct ReportElement {
    enum class Kind {
        Label,        // static text
        Field,        // the value of an expression
        Text,         // a template with {page} {pages} {date} {alias} {caption}
        Line,         // from rect.topLeft() to rect.bottomRight()
        Box,
        Image,
        Sum,          // running sum of an expression over the detail rows
        Count,        // running count of the detail rows
        AutoColumns,  // one column per field of the start alias
    };
    enum class Format { Auto, Text, Number, Date };
    enum class Reset { Report, Page, Group };

    Kind kind = Kind::Label;
    int line = 0;                 // line in the layout file
    QRectF rect;
    QString text;                 // label text, text template
    QString expression;           // field and sum
    QString printWhen;            // condition; empty: always
    ReportFont font;
    Qt::Alignment align = {};     // empty: numbers right, everything else left

    Format format = Format::Auto;
    int decimals = -1;            // -1: as many as the value has
    bool thousands = true;        // numbers with the thousands mark
    bool trim = true;             // trailing blanks of texts left out

    double lineWidth = 0.2;       // mm, lines and boxes
    QString fill;                 // box fill colour; empty: none
    QString imagePath;            // absolute

    Reset reset = Reset::Report;  // sums and counts
    QString groupRef;             // as written: a group name or level (1 the outermost)
    int resetGroup = -1;          // resolved group index (0 the outermost)

    double gap = 2;               // autocolumns: mm between columns
    int maxChars = 40;            // autocolumns: widest column in characters
};

} // namespace platform
