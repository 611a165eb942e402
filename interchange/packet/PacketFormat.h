#pragma once
// The internal packet "INT_1_0": an XML file in Windows-1250 whose rows are the
// records of the packet cursor (kind, key, number, date, the inner document and its
// level), behind an inline schema of those seven fields. An inner document is the
// element-centric XML of the rows of one record, without a schema, each "<" written
// "&lt" and each ">" "&gt" so that it stands in the record's CDATA section.

#include "platform/db/Catalog.h"

#include <QList>
#include <QString>

namespace interchange {

class PacketFormat {
public:
    static QString formatId() { return QStringLiteral("INT_1_0"); }
    static QString caption() { return QStringLiteral("Interni v1.0"); }
    static QString encoding() { return QStringLiteral("Windows-1250"); }
    // Row elements: the packet's records, a header row, child rows.
    static QString recordElement() { return QStringLiteral("coutputdocdata"); }
    static QString headerElement() { return QStringLiteral("curoutdoclv1"); }
    static QString childElement() { return QStringLiteral("curoutdoclv2"); }
    static QChar headerLevel() { return u'Z'; }
    static QChar childLevel() { return u'S'; }

    // lselected, doctypeid, uq_id, ozn_dok, docdate, docdata, lv_id.
    static QList<platform::FieldDef> recordFields();

    // Every "<" as "&lt" and every ">" as "&gt", and back.
    static QString escape(const QString& xml);
    static QString unescape(const QString& text);
};

} // namespace interchange
