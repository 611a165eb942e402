/*
 * Builds the JSON descriptions of the benchmark tables: a row table that takes its name as an
 * argument, and a fixed pair of a header and its items. The constants repeat names written inside
 * the JSON, so a rename has to change both places.
 */
#include "bench/support/BenchTables.h"

namespace bench {

const QString BenchTables::OrderTag = QStringLiteral("broj");
const QString BenchTables::HeaderTable = QStringLiteral("bench_hdr");
const QString BenchTables::ItemTable = QStringLiteral("bench_stavka");

QString BenchTables::rowTable(const QString& name)
{
    // The name replaces %1 as it stands, with no JSON escaping, so it has to be a plain
    // identifier.
    return QStringLiteral(R"J({
  "name": "%1",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "broj", "type": "C", "width": 10},
    {"name": "naziv", "type": "C", "width": 40},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2},
    {"name": "datum", "type": "D"},
    {"name": "valuta", "type": "C", "width": 3},
    {"name": "kolicina", "type": "I"},
    {"name": "aktivan", "type": "L", "default": ".T."},
    {"name": "vrijeme", "type": "T"}
  ],
  "tags": [{"name": "broj", "key": "broj"}, {"name": "uq_id", "key": "uq_id"}]
})J")
        .arg(name);
}

QStringList BenchTables::documentTables()
{
    // The item tag pads rbr to four characters, so that text order is number order: item 2 becomes
    // three blanks and a 2, and sorts before item 10. The link in front keeps the items of one
    // document together.
    return {QStringLiteral(R"J({
  "name": "bench_hdr",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "broj", "type": "C", "width": 10},
    {"name": "naziv", "type": "C", "width": 40},
    {"name": "datum", "type": "D"},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2}
  ],
  "tags": [{"name": "broj", "key": "broj"}, {"name": "uq_id", "key": "uq_id"}]
})J"),
            QStringLiteral(R"J({
  "name": "bench_stavka",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "id_parent", "type": "C", "width": 10},
    {"name": "rbr", "type": "N", "width": 4},
    {"name": "opis", "type": "C", "width": 30},
    {"name": "kolicina", "type": "N", "width": 10, "decimals": 3},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2}
  ],
  "tags": [{"name": "parent", "key": "id_parent+STR(rbr,4)"}]
})J")};
}

} // namespace bench
