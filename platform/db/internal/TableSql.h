#pragma once
// SQL text for one table of the catalogue. Table and column names come from the
// catalogue only; every value is a bound parameter.

#include "platform/db/Catalog.h"
#include "platform/db/RowFilter.h"

#include <QVariant>

namespace platform {

class TableSql {
public:
    TableSql(std::shared_ptr<const TableDef> def, bool postgres, QString sqlName = QString());

    const QString& table() const { return table_; }
    QString createTable() const;
    // The tags' indexes; a unique tag also gets a unique index on its key (and a tag
    // that is no longer unique loses it).
    QStringList createIndexes() const;
    QString addColumn(int field) const;
    QString selectByRid() const;       // a secret field reads as its empty value
    QString selectField(int field) const; // one stored value, secret fields too
    QString insert() const;
    QString update(const QList<int>& fields) const;
    QString deleteRow() const;
    QString deleteAll() const;
    QString dropTable() const;
    // A page in key order. boundFields: how many key fields the bound names (0: none);
    // boundRid: the bound names the row id as the last member; inclusive: ">=".
    // columns: the fields selected after the row id and version, in that order; empty:
    // every field in field order.
    QString page(const QList<int>& keyFields, bool descending, bool backward, int boundFields,
                 bool boundRid, bool inclusive, const QString& where, const QList<int>& columns = {}) const;
    QString count(const QString& where) const;
    // The row at an offset (the last parameter) in key order.
    QString rowAt(const QList<int>& keyFields, bool descending, const QString& where) const;
    // The lowest and the highest row id, each found through the key.
    QString ridRange() const;
    // COUNT(*) of at most a limit of rows (the last parameter).
    QString countUpTo(const QString& where) const;
    // COUNT(*) of the rows strictly between two rows in key order (either bound may be
    // missing; each names every key field and the row id), up to a limit.
    QString countBetween(const QList<int>& keyFields, bool descending, bool from, bool to, const QString& where) const;
    // COUNT(*) of the rows with ids in [?, ?) that meet the condition.
    QString countInRidRange(const QString& where) const;
    // Appends the narrowing of a condition; false when no part of it can be pushed.
    // `whole`, when given, is cleared where a part was left out.
    static bool condition(const SqlCondition& c, const TableDef& def, QString* sql, QVariantList* params,
                          bool* whole = nullptr);

    static QString columnType(const FieldDef& f, bool postgres);
    static QString columnDefault(const FieldDef& f);

private:
    // "(k1,k2,_rid) > (?,?,?)" for the first `fields` key fields (and the row id).
    QString keyBound(const QList<int>& keyFields, bool down, int fields, bool rid, bool inclusive, bool after) const;
    // The selected columns of a field (a secret field reads as its empty value).
    QString column(int field) const;

    std::shared_ptr<const TableDef> def_;
    bool pg_;
    QString table_;       // quoted
    QString columns_;     // "_rid","_ver","f1",...
    QString insert_;
    // the page texts made so far: a cursor pages by a few of them again and again (shared
    // by the copies of a table's statements, so that a cursor opened again finds them)
    struct PageText {
        QList<int> keyFields, columns;
        bool descending, backward, boundRid, inclusive;
        int boundFields;
        QString where, text;
    };
    std::shared_ptr<QList<PageText>> pages_ = std::make_shared<QList<PageText>>();
};

} // namespace platform
