/*
 * Keeps the export formats in one static list that lives as long as the program, so the pointers
 * find() returns into it stay valid. The proposed names depend on the format and on the last two
 * digits of the year.
 */
#include "interchange/exporting/ExportFormat.h"

#include "interchange/packet/PacketFormat.h"
#include "interchange/posting/PostingConstants.h"

namespace interchange {

const QList<ExportFormat>& ExportFormat::all()
{
    static const QList<ExportFormat> formats = {
        {PacketFormat::formatId(), PacketFormat::caption(), QStringLiteral("XML")},
        {QString(PostingConstants::Orbikas10), QStringLiteral("ORBIKAS v1.0"), QStringLiteral("TXT")},
        {QString(PostingConstants::Orbikas11), QStringLiteral("ORBIKAS v1.1 - sheme iz šifarnika"), QStringLiteral("TXT")},
        {QString(PostingConstants::SapR3), QStringLiteral("SAP R3 v1.0 - sheme iz šifarnika"), QStringLiteral("TXT")},
    };
    return formats;
}

const ExportFormat* ExportFormat::find(const QString& code)
{
    // Blanks around the given code are ignored, but upper and lower case must match.
    for (const ExportFormat& f : all())
        if (f.code == code.trimmed())
            return &f;
    return nullptr;
}

QString ExportFormat::initial()
{
    return QString(PostingConstants::SapR3);
}

QString ExportFormat::proposedName(const QString& code, const QDate& today)
{
    // The year is padded to two digits: 2005 gives 5 and then "05", so SAP R3 proposes
    // "Q4IF_05_SAP" and the ORBIKAS formats "Q4IF0500001".
    const QString yy = QStringLiteral("%1").arg(today.year() % 100, 2, 10, QChar(u'0'));
    if (code == PacketFormat::formatId())
        return QStringLiteral("ZORVANETAData");
    if (code == PostingConstants::SapR3)
        return QStringLiteral("Q4IF_") + yy + QStringLiteral("_SAP");
    return QStringLiteral("Q4IF") + yy + QStringLiteral("00001");
}

} // namespace interchange
