#pragma once
// The tables the engine benchmarks run on, as table descriptions (JSON).

#include <QString>
#include <QStringList>

namespace bench {

class BenchTables {
public:
    // The tag every benchmark orders by.
    static const QString OrderTag;
    static const QString HeaderTable;
    static const QString ItemTable;

    // A table of generated rows: keys, text, amount, date, currency, quantity, flag, time.
    static QString rowTable(const QString& name);
    // The document header and its items.
    static QStringList documentTables();
};

} // namespace bench
