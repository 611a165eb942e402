/*
 * Makes the mark for the next single shipment and reads the number back out of existing marks.
 * Both directions share one prefix, the trimmed position and "/", so a mark made here is always
 * counted again under the same position.
 */
#include "shipments/ShipmentNumbering.h"

#include <algorithm>

namespace shipments {

namespace {

QString prefixOf(const QString& position)
{
    return position.trimmed() + u'/';
}

} // namespace

// Under "ABC", 7 gives "ABC/ 7", 12 gives "ABC/12" and 100 gives "ABC/100".
QString ShipmentNumbering::markOf(const QString& position, qint64 number)
{
    return prefixOf(position) + QString::number(number).rightJustified(2, u' ');
}

std::optional<qint64> ShipmentNumbering::numberOf(const QString& mark, const QString& position)
{
    const QString prefix = prefixOf(position);
    const QString m = mark.trimmed();
    // The "/" in the prefix keeps "ABCD/ 3" from counting under "ABC".
    if (!m.startsWith(prefix))
        return std::nullopt;
    const QString digits = m.mid(prefix.size()).trimmed();
    // Eighteen digits always fit a qint64, so the conversion below cannot overflow.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return digits.toLongLong();
}

ShipmentNumbering::Result ShipmentNumbering::next(const QString& position, qint64 headerCount,
                                                  const QStringList& usedMarks)
{
    // A negative count is taken as 0. With a count of 5 and the marks "ABC/ 3" and "ABC/ 8" the
    // highest is 8 and the next mark "ABC/ 9".
    qint64 highest = std::max<qint64>(headerCount, 0);
    for (const QString& used : usedMarks)
        if (auto n = numberOf(used, position))
            highest = std::max(highest, *n);
    const QString mark = markOf(position, highest + 1);
    // A position of 17 characters still fits with "/" and two digits; one of 18 makes 21 and is
    // refused.
    if (mark.size() > MarkWidth)
        return {QString(),
                QStringLiteral("Oznaka pošiljke \"%1\" ima %2 znakova, a smije imati najviše %3. "
                               "Skratite poziciju zaglavlja.")
                    .arg(mark)
                    .arg(mark.size())
                    .arg(MarkWidth)};
    return {mark, QString()};
}

} // namespace shipments
