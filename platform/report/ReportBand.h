#pragma once
// A band of a report layout: its kind, height and elements.

#include "platform/report/ReportElement.h"

#include <QList>

namespace platform {

struct ReportBand {
    enum class Kind { Title, PageHeader, ColumnHeader, GroupHeader, GroupFooter, Detail, PageFooter, Summary };

    Kind kind = Kind::Detail;
    int line = 0;
    double height = 0;        // mm
    bool stretch = false;     // texts wrap to their width and the band grows to hold them
    bool repeat = false;      // a group header: printed again at the top of every page its group runs onto
    QString printWhen;
    QList<ReportElement> elements;

    // The element name of the kind in a layout file ("pageheader").
    static QString kindName(Kind k);
};

inline QString ReportBand::kindName(Kind k)
{
    switch (k) {
    case Kind::Title: return QStringLiteral("title");
    case Kind::PageHeader: return QStringLiteral("pageheader");
    case Kind::ColumnHeader: return QStringLiteral("columnheader");
    case Kind::GroupHeader: return QStringLiteral("groupheader");
    case Kind::GroupFooter: return QStringLiteral("groupfooter");
    case Kind::Detail: return QStringLiteral("detail");
    case Kind::PageFooter: return QStringLiteral("pagefooter");
    case Kind::Summary: return QStringLiteral("summary");
    }
    return QString();
}

} // namespace platform
