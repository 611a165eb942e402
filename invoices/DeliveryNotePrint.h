#pragma once
// The print data of a delivery note ("SPEDDOST"), from the stored rows: `zaglavlje`,
// the note's header row, and `stavke`, its items by exemption share (highest first),
// then exemption code. A note without items prints with an empty `stavke`.

#include <QString>

namespace platform {
class DataSession;
}

namespace invoices {

class DeliveryNotePrint {
public:
    static inline const QString PrintId = QStringLiteral("SPEDDOST");

    // Both cursors in the session for the header of that uq_id; true without building
    // for another print form; false, with neither left open, when one cannot be made.
    static bool open(platform::DataSession& s, const QString& printId, const QString& headerId);
    static void close(platform::DataSession& s, const QString& printId);
};

} // namespace invoices
