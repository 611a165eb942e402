#pragma once
// Reads the fields of a query's rows one row after another (a page, a scan) into
// values. Sharing, a text field is padded to its width once for a value that comes
// again: codes, kinds and blank fields repeat from row to row, and the rows then
// share one padded text instead of each making its own (worth it over many rows,
// not over a page). A field whose values seldom repeat is no longer looked up after
// a while.

#include "platform/db/Catalog.h"
#include "platform/db/internal/NativeRows.h"
#include "platform/value/Value.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <array>
#include <vector>

namespace platform {

class RepeatedTexts {
public:
    RepeatedTexts(const TableDef& def, bool share) : def_(def), fields_(share ? size_t(def.fields.size()) : 0) {}

    // The fields of the query's current row into `values` (one for each field of the
    // table): `columns` the fields the query reads after the row id and version, every
    // field when empty; the others are left as they are.
    void read(const QSqlQuery& q, const QList<int>& columns, QList<Value>* values);
    void read(const NativeRows& q, const QList<int>& columns, QList<Value>* values);

private:
    static constexpr int Kept = 8;     // texts kept for each field
    static constexpr int Trial = 256;  // values looked up before the finds are weighed
    struct Field {
        std::array<QString, Kept> stored; // as read
        std::array<Value, Kept> shown;    // padded (empty: none kept in the slot)
        int next = 0;
        int looked = 0;
        int found = 0;
        bool off = false;
    };
    Value text(Field& field, const FieldDef& f, const QVariant& v);
    template <class Rows>
    void readRow(const Rows& q, const QList<int>& columns, QList<Value>* values);

    const TableDef& def_;
    std::vector<Field> fields_;
};

} // namespace platform
