/*
 * Supplies the packet's record layout and the bracket substitution that lets an inner XML text
 * travel in a record's memo field; the reader checks the packet's schema against the layout and
 * undoes the substitution before it parses.
 */
#include "interchange/packet/PacketFormat.h"

using platform::FieldDef;
using platform::FieldType;

namespace interchange {

// The order is a contract: PacketReader takes the values by position, from 1 for doctypeid to 6
// for lv_id.
QList<FieldDef> PacketFormat::recordFields()
{
    return {FieldDef::make(QStringLiteral("lselected"), FieldType::Logical),
            FieldDef::make(QStringLiteral("doctypeid"), FieldType::Character, 20),
            FieldDef::make(QStringLiteral("uq_id"), FieldType::Character, 10),
            FieldDef::make(QStringLiteral("ozn_dok"), FieldType::Character, 20),
            FieldDef::make(QStringLiteral("docdate"), FieldType::Date),
            FieldDef::make(QStringLiteral("docdata"), FieldType::Memo),
            FieldDef::make(QStringLiteral("lv_id"), FieldType::Character, 1)};
}

QString PacketFormat::escape(const QString& xml)
{
    QString out = xml;
    out.replace(u'<', QStringLiteral("&lt"));
    out.replace(u'>', QStringLiteral("&gt"));
    return out;
}

QString PacketFormat::unescape(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("&lt"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt"), QStringLiteral(">"));
    return out;
}

} // namespace interchange
