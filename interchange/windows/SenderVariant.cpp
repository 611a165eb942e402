/*
 * Holds the fixed rows that set the two export windows apart and finds a row by its form name. The
 * rows are static, so a pointer or reference to one stays good while the program runs;
 * SenderWindow relies on this.
 */
#include "interchange/windows/SenderVariant.h"

namespace interchange {

const QList<SenderVariant>& SenderVariant::all()
{
    static const QList<SenderVariant> rows = {
        {QStringLiteral("sender"),
         QStringLiteral("Slanje podataka"),
         {QStringLiteral("Odabir"), QStringLiteral("Dokumenti"), QStringLiteral("Pakiranje"), QStringLiteral("Slanje")},
         true, true, true, true, true, false, QStringLiteral("Snimi na disk")},
        {QStringLiteral("sendtopelu"),
         QStringLiteral("Slanje podataka za PELU"),
         {QStringLiteral("Odabir"), QStringLiteral("Dokumenti"), QStringLiteral("Pakiranje i slanje")},
         false, false, false, false, false, true, QStringLiteral("Snimi")},
    };
    return rows;
}

const SenderVariant* SenderVariant::find(const QString& name)
{
    // Blanks round the name sought and the case of its letters do not count: " SENDER " finds
    // "sender". An unknown name gives nullptr, which the caller must test for.
    for (const SenderVariant& v : all())
        if (v.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

} // namespace interchange
