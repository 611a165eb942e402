/*
 * Generates the header and item values from a document number and an item index, so both ways of
 * committing write the same kind of rows. The measurement hands these values to an engine commit
 * and a raw commit that take turns on one database.
 */
#include "bench/support/BenchDocument.h"

#include "bench/support/BenchTiming.h"
#include "bench/support/EngineCommit.h"
#include "bench/support/RawCommit.h"

using platform::Decimal;

namespace bench {

BenchDocument::Fields BenchDocument::headerValues(int doc, const Decimal& total)
{
    return {{QStringLiteral("broj"), QStringLiteral("D%1").arg(doc, 7, 10, QLatin1Char('0'))},
            {QStringLiteral("naziv"), QStringLiteral("Otpremnica %1").arg(doc)},
            {QStringLiteral("datum"), QDate(2024, 6, 1).addDays(doc % 200)},
            {QStringLiteral("iznos"), total}};
}

BenchDocument::Fields BenchDocument::itemValues(const QString& parent, int item)
{
    return {{QStringLiteral("id_parent"), parent},
            {QStringLiteral("rbr"), item + 1},
            {QStringLiteral("opis"), QStringLiteral("Stavka %1 paleta").arg(item + 1)},
            {QStringLiteral("kolicina"), Decimal::fromScaled(1500 + item, 3)},
            {QStringLiteral("iznos"), Decimal::fromScaled(12'550 + item * 100, 2)}};
}

Decimal BenchDocument::total()
{
    Decimal sum;
    // Takes the last field of each item, so iznos has to stay last in itemValues. The amounts run
    // from 125.50 to 174.50 in steps of 1.00, which gives 7500.00 for 50 items.
    for (int i = 0; i < Items; ++i)
        sum = sum + itemValues(QString(), i).last().value.number();
    return sum;
}

bool BenchDocument::measureCommit(platform::Database& db, double* engine, double* raw)
{
    EngineCommit viaEngine(db);
    RawCommit viaInserts(db);
    if (!viaEngine.open())
        return false;
    const Decimal sum = total();
    // Both sides draw from one counter, so no number repeats: the engine writes 1, 3, 5 and the
    // inserts 2, 4, 6.
    int doc = 0;
    return BenchTiming::timeInTurns(
        20, 300, [&] { return viaEngine(++doc, sum); }, [&] { return viaInserts(++doc, sum); }, engine, raw);
}

} // namespace bench
