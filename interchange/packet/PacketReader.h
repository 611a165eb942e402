#pragma once
// Reads an internal packet file whole, without the database: the bytes in
// Windows-1250, the records, their inner documents and every value checked against
// the field it goes into. A file is taken only when nothing is wrong with it; else
// each fault names the document (kind, number, key), the field and what is wrong.
// A document type declaration refuses the file, so nothing is expanded or fetched.

#include "interchange/packet/PacketDocument.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace interchange {

class PacketReader {
public:
    // The definition of a table of this database; nullptr for an unknown one.
    using Tables = std::function<std::shared_ptr<const platform::TableDef>(const QString& table)>;

    static constexpr int MaxErrors = 20;

    struct Result {
        // In packet order; a document whose records hold no row (deleted at the
        // sender after it was listed) is left out.
        QList<PacketDocument> documents;
        QStringList errors;

        bool ok() const { return errors.isEmpty(); }
        // The message that refuses the file, naming it.
        QString message(const QString& file) const;
    };

    static Result read(const QByteArray& bytes, const Tables& tables);
};

} // namespace interchange
