#pragma once
// What an accounting export builds: its records in file order, or the message
// that refuses it.

#include "interchange/posting/PacketRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace interchange {

struct PostingOutput {
    QList<PacketRecord> records;
    QString error;  // empty when the records may be written

    bool ok() const { return error.isEmpty(); }
    // The file: every record in code page 1250 followed by CR LF; none when a
    // record cannot be encoded.
    std::optional<QByteArray> bytes() const;
};

} // namespace interchange
