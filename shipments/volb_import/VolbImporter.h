#pragma once
// The import of a VOLB shipment file: reads the file named by sourceurl into its
// single shipments and translates each sender and importer into our partner key
// through the mapping file, asking for the parties it does not know. Nothing is
// written to the shipment tables here; the consolidated form set applies the items.

#include "shipments/volb_import/VolbItem.h"
#include "shipments/volb_import/VolbMapping.h"
#include "shipments/volb_import/VolbPartyResolver.h"

#include <QList>
#include <optional>

namespace shipments {

class VolbImporter {
public:
    QString sourcetype = QStringLiteral("F");   // a file, the only kind read
    QString sourceurl;
    std::optional<QList<VolbItem>> data;        // set by a GetData that read the file

    // Reads the file with the mapping of the folder. False, with a message that names
    // the file, the line and the field, and no data, when the file or the mapping
    // cannot be used or holds no single shipment; nothing is asked then. A mapping
    // that could not be written back is told in `warning`; the data stands.
    bool GetData(const QString& mappingFolder, VolbPartyResolver& resolver, QString* error,
                 QString* warning = nullptr);

    // Our partner key of a party: from the mapping, or as the clerk gives it (the
    // pair is kept unless our key is paired with another party id); blank when the
    // clerk gives none.
    static QString adjustcode(const VolbParty& party, VolbMapping& mapping, VolbPartyResolver& resolver);
};

} // namespace shipments
