#pragma once
// The items of a calculation scheme as the scheme reader hands them over (an
// XmlDataBuffer read back into the work cursor cpojpos_obracun of the reader's own
// session), in the reader's order.

#include "shipments/SchemeItem.h"

#include <QList>

namespace masterdata {
class schemeobracuna;
}

namespace shipments {

class SchemeItems {
public:
    static inline const QString WorkCursor = QStringLiteral("cpojpos_obracun");
    // The items of the scheme of that mark; none for an empty mark, a mark of no
    // scheme, a scheme without items or a buffer that cannot be read (error says
    // which, when asked).
    static QList<SchemeItem> read(masterdata::schemeobracuna& reader, const QString& mark, QString* error = nullptr);
};

} // namespace shipments
