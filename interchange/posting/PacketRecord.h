#pragma once
// One record of an export packet: the row of the packet cursor it goes into.

#include <QChar>
#include <QDate>
#include <QString>

namespace interchange {

struct PacketRecord {
    QString docTypeId;
    QString uqId;
    QString oznDok;
    QDate docDate;
    QString docData;    // the record's text, the only part that reaches the file
    QChar lvId;         // 'Z' header record, 'S' posting or line record
};

} // namespace interchange
