#pragma once
// The accounting export of 10,000 invoices of three lines (read through the engine,
// built, written to a file) against a raw SELECT of the same header and item rows
// through the same driver, every column read; beside it, as the floor, a walk over
// those rows through the engine's cursors. Used by InterchangeBench (SQLite) and
// InterchangePgBench (PostgreSQL).

#include "bench/support/BenchDb.h"
#include "bench/support/BenchLog.h"
#include "bench/support/BenchTiming.h"
#include "interchange/Clock.h"
#include "interchange/FileDialogs.h"
#include "interchange/exporting/DocumentExport.h"
#include "platform/db/DataSession.h"
#include "platform/db/internal/SqlConnection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace bench {

class InvoiceExportRun {
public:
    static constexpr int Invoices = 10'000;
    static constexpr int Lines = 3;
    static constexpr int Partners = 200;

    // Loads the invoices and what they name, times both formats and prints the
    // ratios with the suffix ("" or "_pg"). The exit code.
    static int run(const platform::ConnectionConfig& cfg, const char* suffix)
    {
        BenchDb bench(cfg, {});
        if (!bench.db())
            return 1;
        platform::Database& db = *bench.db();
        const auto t0 = BenchTiming::Clock::now();
        QList<interchange::SelectedDocument> list;
        if (!load(db, &list))
            return 1;
        std::printf("loaded %d invoices of %d lines through the engine in %.1f s\n", Invoices, Lines,
                    BenchTiming::secondsSince(t0));
        // the floor: the same rows walked through the engine without any work on them
        double walk = 0, raw = 0;
        // Both functions return -1 on a database error, which cannot equal 40,000, so an error and
        // a wrong number of rows end the run the same way.
        if (!BenchTiming::timeInTurns(1, 5, [&] { return walkAll(db) == Invoices * (Lines + 1); },
                                      [&] { return selectAll(db) == Invoices * (Lines + 1); }, &walk, &raw))
            return 1;
        std::printf("engine walk over the %d rows %.0f ms, SELECT %.0f ms (%.2f times)\n", Invoices * (Lines + 1),
                    walk * 1000, raw * 1000, walk / raw);
        // Removes the directory and the exported files when it goes out of scope, so it has to
        // live until the last export is done.
        QTemporaryDir dir;
        Clock clock;
        Dialogs dialogs;
        dialogs.path = dir.filePath(QStringLiteral("izvoz.txt"));
        interchange::DocumentExport exporter(db, clock, dialogs);
        int rows = 0;
        // The first of each pair is the format code given to the exporter, the second the short
        // name used in the RATIO line, as in orbikas_export_10k_vs_select_pg.
        for (const auto& [format, name] : {std::pair{"ORBIKAS_1_0", "orbikas"}, std::pair{"SAP_R_3", "sap"}}) {
            qint64 size = 0;
            auto exportRun = [&] {
                const auto r = exporter.save(list, QString::fromLatin1(format), false);
                if (!r.written)
                    std::fprintf(stderr, "%s: %s\n", format, qPrintable(r.messages.join(u'\n')));
                size = QFileInfo(dialogs.path).size();
                // A file that was written but came with messages still counts as a failure, so a
                // timing is accepted only for an export without remarks.
                return r.written && r.messages.isEmpty();
            };
            auto select = [&] {
                rows = selectAll(db);
                return rows == Invoices * (Lines + 1);
            };
            double ex = 0, sel = 0;
            if (!BenchTiming::timeInTurns(1, 5, exportRun, select, &ex, &sel))
                return 1;
            std::printf("%s: export %.0f ms (file of %lld bytes), SELECT of the %d rows %.0f ms\n", format, ex * 1000,
                        size, rows, sel * 1000);
            std::printf("RATIO %s_export_10k_vs_select%s = %.2f (target <= 3)\n", name, suffix, ex / sel);
        }
        return 0;
    }

private:
    class Clock : public interchange::Clock {
    public:
        // A fixed day after the last invoice date, 28 March 2024, so that the export does not
        // depend on the day the benchmark is run.
        QDate today() const override { return QDate(2024, 4, 2); }
    };
    class Dialogs : public interchange::FileDialogs {
    public:
        QString path;
        std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return path; }
        std::optional<QString> openFile(const QString&, const QString&, const QString&, const QString&) override
        {
            return path;
        }
    };

    static platform::Decimal cents(qint64 n) { return platform::Decimal::fromScaled(n, 2); }

    // Writes the buffered rows of the named tables in one transaction, in the order of the list.
    // Each name must be the alias of a cursor already opened in the session.
    static bool commit(platform::DataSession& s, const QStringList& tables)
    {
        if (!s.begin())
            return BenchLog::failed("begin", s.lastError());
        for (const QString& t : tables)
            if (!s.cursor(t)->commit())
                return BenchLog::failed("commit", s.cursor(t)->lastError());
        return s.commitTransaction() || BenchLog::failed("commit", s.lastError());
    }

    // Works in two stages: the tables that invoices refer to are filled and committed first, then
    // the invoices are added in batches. Each invoice is also appended to the list, with the key
    // its header received.
    static bool load(platform::Database& db, QList<interchange::SelectedDocument>* list)
    {
        platform::DataSession s(db);
        const QStringList tables = {"imenik", "usluge", "osl_dav", "sch_knj", "teclist", "tecaji", "faktura_z",
                                    "faktura_s"};
        for (const QString& t : tables) {
            // The table name doubles as the alias, which is how row() and commit() find the
            // cursor.
            if (!s.use(t, t))
                return BenchLog::failed("use", s.lastError());
            s.cursor(t)->setBufferMode(5);
        }
        // Appends one row and returns its uq_id, which is not among the values passed in, so that
        // child rows can refer to it. Returns an empty string if the append or a value was
        // refused.
        auto row = [&](const char* table, std::initializer_list<std::pair<const char*, platform::Value>> values) {
            platform::Cursor& c = *s.cursor(QString::fromLatin1(table));
            bool ok = c.append();
            for (const auto& [f, v] : values)
                ok = c.setValue(QString::fromLatin1(f), v) && ok;
            return ok ? c.value(u"uq_id").text() : QString();
        };
        for (int p = 0; p < Partners; ++p)
            row("imenik", {{"skr_naziv", QStringLiteral("KUPAC%1").arg(p)}, {"naziv", QStringLiteral("Kupac %1 d.o.o.").arg(p)},
                           {"por_br", QStringLiteral("%1").arg(10000000 + p)}, {"oib", QStringLiteral("%1").arg(12345678900LL + p)},
                           {"sif_drzave", "191"}, {"sjedpb", "10000"}, {"sjedadr", QStringLiteral("Ulica %1").arg(p)},
                           {"sjedmje", "Zagreb"}, {"pelucode", QStringLiteral("%1").arg(100000 + p)}});
        const char* services[] = {"PRIJEVOZ", "CARINA", "SKLADISTE", "OSIGURANJE", "IZVOZ"};
        for (const char* sifra : services)
            row("usluge", {{"sifra", sifra}, {"sch_knj", QStringLiteral("S%1").arg(QString::fromLatin1(sifra).size() % 3)}});
        // The untaxed third line of each invoice refers to IZV.
        row("osl_dav", {{"sifra", "IZV"}, {"knjfaktpoz", 2}});
        row("osl_dav", {{"sifra", "NP"}, {"knjfaktpoz", 1}});
        for (int k = 0; k < 3; ++k)
            row("sch_knj", {{"id_scheme", QStringLiteral("S%1").arg(k)}, {"izn_tip1", "IZNBP"}, {"izn_konto1", QStringLiteral("75%1").arg(k)},
                            {"izn_dp1", "P"}, {"izn_tip2", "IZNPOR"}, {"izn_konto2", "2400"}, {"izn_dp2", "P"},
                            {"izn_tip3", "IZNUK"}, {"izn_konto3", "1200"}, {"izn_dp3", "D"}});
        // Four weekly lists, dated 1, 8, 15 and 22 March, with EUR rates of 7.50, 7.57, 7.64 and
        // 7.71. Invoice dates run from 1 to 28 March, so each has a list at most six days old.
        for (int d = 0; d < 28; d += 7) {
            const QString l = row("teclist", {{"id_banke", "HNB"}, {"datum", QDate(2024, 3, 1).addDays(d)}, {"brliste", "1"},
                                              {"nid_val", "191"}, {"cid_val", "HRK"}});
            row("tecaji", {{"id_liste", l}, {"nid_val", "978"}, {"cid_val", "EUR"}, {"jedinica", 1},
                           {"stecaj", cents(750 + d)}});
        }
        if (!commit(s, tables))
            return false;
        for (int i = 0; i < Invoices; ++i) {
            // Every third invoice, starting with the first, is in EUR with its own kind and 30
            // days to pay; the others are in HRK with 10 days.
            const bool foreign = i % 3 == 0;
            const QDate date = QDate(2024, 3, 1).addDays(i % 28);
            const QString kind = foreign ? QStringLiteral("SDEVFAKT") : QStringLiteral("SPEDFAKT");
            const QString number = QStringLiteral("%1-24").arg(i + 1);
            const QString key = row("faktura_z", {{"item_id", kind}, {"oper_sign", 1}, {"ozn_dok", number}, {"datum_dok", date},
                                                  {"datum_dvo", date}, {"rok_plac", foreign ? 30 : 10},
                                                  {"datum_val", date.addDays(foreign ? 30 : 10)},
                                                  {"id_kupca", QStringLiteral("KUPAC%1").arg(i % Partners)},
                                                  {"tx_kupca", QStringLiteral("NAZIV=Kupac %1 d.o.o.").arg(i % Partners)},
                                                  {"nid_val", foreign ? "978" : "191"}, {"cid_val", foreign ? "EUR" : "HRK"},
                                                  {"pozicija", QStringLiteral("ZG-%1/24").arg(i)}, {"costcenter_id", "ZG01"}});
            for (int l = 0; l < Lines; ++l) {
                // Amounts are whole cents and the tax is cut to a cent by integer division. For i
                // = 0 and l = 1 the base is 1013, the tax 1013 * 25 / 100 = 253 and the total
                // 1266, stored as 10.13, 2.53 and 12.66. The total uses the same cut tax, so the
                // three always add up.
                const qint64 base = 1000 + (i * 7 + l * 13) % 90000;
                const int rate = l == 2 ? 0 : 25;
                row("faktura_s", {{"id_parent", key}, {"sifra", services[(i + l) % 5]}, {"tekst", QStringLiteral("Usluga %1").arg(l)},
                                  {"por_stopa", rate}, {"id_porosl", l == 2 ? "IZV" : ""}, {"iznbp", cents(base)},
                                  {"iznpor", cents(base * rate / 100)}, {"iznos", cents(base + base * rate / 100)},
                                  {"sch_knj", "S1"}});
            }
            list->append({true, kind, key, number, date});
            // A batch is 1,000 headers with their 3,000 items. Nothing is committed after the
            // loop, so Invoices has to stay a multiple of 1,000 or the last rows would remain
            // unwritten.
            if ((i + 1) % 1000 == 0 && !commit(s, {"faktura_z", "faktura_s"}))
                return false;
        }
        return true;
    }

    // Every header and item row through cursors in stored order.
    static int walkAll(platform::Database& db)
    {
        platform::DataSession s(db);
        int rows = 0;
        for (const char* table : {"faktura_z", "faktura_s"}) {
            const QString t = QString::fromLatin1(table);
            if (!s.use(t, t))
                return -1;
            platform::Cursor& c = *s.cursor(t);
            c.setOrder(QString());
            // Counts rows without reading a field, which leaves just the cost of moving the
            // cursor. An empty table adds nothing, as eof() is tested before the first count.
            for (c.goTop(); !c.eof(); c.skip())
                ++rows;
        }
        return rows;
    }

    // Every column of every header and item row, through the engine's own connection.
    static int selectAll(platform::Database& db)
    {
        int rows = 0;
        for (const char* table : {"faktura_z", "faktura_s"}) {
            QSqlQuery q(db.shared().db());
            // Has to be set before exec(); it spares Qt from keeping rows already passed for
            // moving back.
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(QString::fromLatin1(table)))) {
                std::fprintf(stderr, "SELECT: %s\n", qPrintable(q.lastError().text()));
                return -1;
            }
            const int columns = q.record().count();
            while (q.next()) {
                ++rows;
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(q.value(c));
            }
        }
        return rows;
    }
};

} // namespace bench
