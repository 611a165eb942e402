#pragma once
// Lays a report layout out over the records of a data session: pages of
// positioned operations, with group breaks, page breaks, running sums and page
// numbers ("page N of M" is filled in when the last page is known).
//
// The run walks the start alias with its cursor (its record pointer moves and is
// left where the walk stopped: at the end, on the last record of NEXT or RECORD,
// or on the record that failed WHILE); other aliases are read at their current
// rows, a related alias on the row its relation names. The start alias is selected
// while the report runs and the selection
// restored afterwards. Group footers, the summary and the last page footer are
// evaluated on the last record printed.

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportExpressions.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportSelection.h"

#include <QDate>
#include <functional>
#include <optional>

namespace platform {

class DataSession;

class ReportPaginator {
public:
    // The width of a text in millimetres, for wrapping and for the column widths.
    using TextWidth = std::function<double(const QString& text, const ReportFont& font)>;

    ReportPaginator(const ReportLayout& layout, ReportExpressions& expressions);

    // Default: estimatedTextWidth. A back end may pass measured widths.
    void setTextWidth(TextWidth f) { textWidth_ = std::move(f); }
    void setPrintDate(const QDate& d) { printDate_ = d; }

    // A column of <autocolumns>: a field of the start alias and its caption.
    struct Column {
        QString field;
        QString caption;
    };
    // The columns of <autocolumns>, in this order; a field the alias lacks is left
    // out. Without a choice every field of the start alias is a column, captioned
    // with its name.
    void setColumns(QList<Column> columns) { columns_ = std::move(columns); }

    // startAlias empty: the selected alias. nullopt and error on a fault (an alias
    // not open, a bad expression, a condition that is not logical, a cursor error).
    std::optional<ReportDocument> run(DataSession& s, const QString& startAlias, const ReportSelection& selection,
                                      QString* error);

    // An estimate from the font size alone: 0.6 em a character (bold 0.65).
    static double estimatedTextWidth(const QString& text, const ReportFont& font);
    // Height of one line of text in mm.
    static double lineHeight(const ReportFont& font);

private:
    const ReportLayout& layout_;
    ReportExpressions& expr_;
    TextWidth textWidth_;
    QDate printDate_;
    std::optional<QList<Column>> columns_;
};

} // namespace platform
