#pragma once
// A document of a header and Items items, the values it is written with, and the
// timing of its commit through the engine against plain prepared inserts.

#include "platform/db/Database.h"
#include "platform/value/Value.h"

#include <QList>

namespace bench {

class BenchDocument {
public:
    static constexpr int Items = 50;

    struct Field {
        QString name;
        platform::Value value;
    };
    using Fields = QList<Field>;

    static Fields headerValues(int doc, const platform::Decimal& total);
    static Fields itemValues(const QString& parent, int item);
    static platform::Decimal total();

    // Medians (seconds) of EngineCommit and RawCommit timed in turns.
    static bool measureCommit(platform::Database& db, double* engine, double* raw);
};

} // namespace bench
