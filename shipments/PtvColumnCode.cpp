/*
 * Maps service codes to positions in one fixed table and builds column names from them. The
 * position is the key between the methods: indexOf answers -1 for an unknown code, which callers
 * must filter out before passing it on.
 */
#include "shipments/PtvColumnCode.h"

namespace shipments {

namespace {

const char* const Codes[] = {"6", "13", "14", "12", "16", "15", "19-1", "19-2", "5", "25"};

QString columnName(int index)
{
    return QString::fromLatin1(Codes[index]).replace(u'-', u'_');
}

} // namespace

std::span<const char* const> PtvColumnCode::codes()
{
    return Codes;
}

int PtvColumnCode::indexOf(const QString& code)
{
    const QString c = code.trimmed();
    for (int i = 0; i < int(std::size(Codes)); ++i)
        if (c == QLatin1StringView(Codes[i]))
            return i;
    return -1;
}

QString PtvColumnCode::baseColumn(int index)
{
    return QStringLiteral("izn_") + columnName(index);
}

QString PtvColumnCode::vatColumn(int index)
{
    return QStringLiteral("pdv_") + columnName(index);
}

bool PtvColumnCode::inTotal(int index, int total)
{
    const QLatin1StringView code(Codes[index]);
    if (code == QLatin1StringView("19-1"))
        return total == 1;
    if (code == QLatin1StringView("19-2"))
        return total == 2;
    // For total 1, "19-1" counts and "19-2" does not, while "6" counts in both totals.
    return true;
}

} // namespace shipments
