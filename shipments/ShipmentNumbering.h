#pragma once
// The marks of the single shipments of a consolidated shipment: the header's
// position, "/" and a number, two characters up to 99 (" 1" .. "99") and in full
// beyond. The number follows the greater of the header's count and the highest
// number already used under the position, so that a delete never makes a mark
// repeat one in use.

#include <QString>
#include <QStringList>
#include <optional>

namespace shipments {

class ShipmentNumbering {
public:
    static constexpr int MarkWidth = 20;   // pojpos_z.id_pojpos

    struct Result {
        QString mark;    // empty when refused
        QString error;   // why, for the clerk
        bool ok() const { return error.isEmpty(); }
    };

    // The mark of the next single shipment of a header with the position and the
    // count (pristiglo_posiljki), given the marks of its single shipments, stored
    // and pending. Refused when the mark would not fit in its 20 characters.
    static Result next(const QString& position, qint64 headerCount, const QStringList& usedMarks);

    // The number of a mark made under the position ("ABC/ 7" under "ABC": 7);
    // nothing for a mark of another position or without a number.
    static std::optional<qint64> numberOf(const QString& mark, const QString& position);

    // The mark of a number under the position, whether or not it fits.
    static QString markOf(const QString& position, qint64 number);
};

} // namespace shipments
