#pragma once
// Configuration rows shipped with the program (data/rows/*.json): each file names a
// table, the fields that identify a row and the rows. Rows whose key the table does
// not hold yet are added when the database is opened; rows already there (and
// perhaps changed by an administrator) are left alone.
//
//   {"table": "obrasci", "key": ["id_obr"],
//    "rows": [{"id_obr": "DEFAULT", "naziv": "Popis zapisa", "br_prim": 1}]}
//
// Values: text for C and M fields, numbers as JSON numbers or text with a decimal
// point, dates as "dd.mm.yyyy", logicals as true/false.

#include "platform/db/Database.h"

namespace platform {

class ConfigRows {
public:
    // Adds the missing rows of every file in the folder; the number added, or -1 with
    // error on a fault (nothing of the failing file is written).
    static int apply(Database& db, const QString& folder, QString* error);
    static int applyFile(Database& db, const QByteArray& json, QString* error);
};

} // namespace platform
