#pragma once
// Reads a VOLB shipment file (Windows-1250) into its single shipments, in the order
// their item numbers first appear, and the parties of its B00 records in file
// order. Bad input is refused whole, with the file, the line and the field named.

#include "shipments/volb_import/VolbItem.h"
#include "shipments/volb_import/VolbLayout.h"
#include "shipments/volb_import/VolbParty.h"

#include <QByteArray>
#include <QList>

namespace shipments {

class VolbReader {
public:
    struct PartyRecord {
        int item;            // index into items
        bool sender;         // "SHP" the sender, "CON" the importer
        VolbParty party;
        int line;
    };
    struct Result {
        QList<VolbItem> items;
        QList<PartyRecord> parties;
        QString error;       // empty when the file was read
        bool ok() const { return error.isEmpty(); }
    };

    static Result readFile(const QString& path);
    // The file's bytes; the name is for messages.
    static Result readBytes(const QByteArray& bytes, const QString& fileName);
};

} // namespace shipments
