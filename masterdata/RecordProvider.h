#pragma once
// The record providers: readers of one code list (or of the shipments) that other
// layers create by class name for one record. PostaviAktivniZapis makes active the
// first record, in stored order, whose key equals the key given (both without
// blanks at the ends; an empty key finds nothing) and returns its uq_id ("" when
// none). UzmiZapis writes the active record into the caller's text as an
// XmlDataBuffer (work cursor "czapis", every field in table order) and returns 1, or
// a buffer without rows and 0. The family is one table of class, table, alias and
// key field; DPImenik and DPPosiljka add UzmiObjekt.

#include "masterdata/NonVisualReader.h"

#include "platform/db/Record.h"

#include <memory>

namespace masterdata {

struct RecordProviderKind {
    const char* className;   // "DPUsluge"
    const char* table;       // "usluge"
    const char* alias;       // "zapisi"
    const char* keyField;    // "sifra"
};

class RecordProvider : public NonVisualReader {
public:
    static const QList<RecordProviderKind>& family();
    // The family's row of a class (it must be one of them).
    static const RecordProviderKind& kindOf(const char* className);
    // A provider of that class (case ignored); nullptr for a name not in the family.
    static std::unique_ptr<RecordProvider> create(QStringView className, platform::Database& db);

    // Opens the kind's table under its alias.
    RecordProvider(platform::Database& db, const RecordProviderKind& kind);

    const RecordProviderKind& kind() const { return kind_; }

    QString zapisid;    // uq_id of the active record, "" when none
    QString zapisozn;   // its key, "" when none

    QString PostaviAktivniZapis(const QString& key);
    int UzmiZapis(QString& buffer);

protected:
    // The active record made current in the kind's alias; nullptr when there is none.
    platform::Cursor* activeRecord();
    // The uq_id of the given alias, matched whole; nullptr when no row has it.
    platform::Cursor* rowById(const QString& alias, const QString& uqId);

private:
    RecordProviderKind kind_;
};

} // namespace masterdata
