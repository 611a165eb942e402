#pragma once
// A kuna invoice with 50 items saved by its form set, against the engine's commit of
// the same 51 rows (bench/support/EngineCommit): the form set adds the header and
// its 50 items wait in the item buffer (not timed); the header's save, timed, writes
// them with the header in one transaction after its scripts, checks and the move of
// the totals by every pending item, and shows the forms anew. The engine's commit is
// timed with the filling of its buffers. Medians of alternating repetitions; the
// ratio is printed as "RATIO <name> = x (target <= 1.5)".

#include "bench/support/BenchDb.h"
#include "bench/support/BenchDocument.h"
#include "bench/support/BenchScreen.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/EngineCommit.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "invoices/InvoiceFormSet.h"
#include "invoices/InvoiceVariant.h"

#include <QApplication>
#include <cstdio>
#include <vector>

namespace bench {

class InvoiceSave {
public:
    static constexpr int Warmup = 10;
    static constexpr int Reps = 100;

    static BenchDocument::Fields header(int doc)
    {
        return {{QStringLiteral("ozn_dok"), QStringLiteral("R%1/2024").arg(doc)},
                {QStringLiteral("datum_dok"), QDate(2024, 6, 1).addDays(doc % 200)},
                {QStringLiteral("id_kupca"), QStringLiteral("SAVA-UVOZ")},
                {QStringLiteral("cid_val"), QStringLiteral("HRK")},
                {QStringLiteral("nid_val"), QStringLiteral("191")}};
    }
    static BenchDocument::Fields item(int i)
    {
        const platform::Decimal base = platform::Decimal::fromScaled(12'550 + i * 100, 2);
        const platform::Decimal tax = (base * platform::Decimal(25) / platform::Decimal(100)).round(2);
        return {{QStringLiteral("sifra"), QStringLiteral("USLUGA%1").arg(i % 7)},
                {QStringLiteral("tekst"), QStringLiteral("Stavka %1").arg(i + 1)},
                {QStringLiteral("por_stopa"), platform::Decimal(25)},
                {QStringLiteral("iznbp"), base},
                {QStringLiteral("iznpor"), tax},
                {QStringLiteral("iznos"), base + tax}};
    }
    // The header as the form set stores it: its defaults, kind and totals.
    static BenchDocument::Fields storedHeader(int doc)
    {
        BenchDocument::Fields f = header(doc);
        platform::Decimal base, tax;
        for (int i = 0; i < BenchDocument::Items; ++i) {
            for (const BenchDocument::Field& x : item(i)) {
                if (x.name == u"iznbp")
                    base += x.value.number();
                if (x.name == u"iznpor")
                    tax += x.value.number();
            }
        }
        f << BenchDocument::Field{QStringLiteral("item_id"), QStringLiteral("SPEDFAKT")}
          << BenchDocument::Field{QStringLiteral("oper_sign"), 1}
          << BenchDocument::Field{QStringLiteral("rok_plac"), 10}
          << BenchDocument::Field{QStringLiteral("fispaycode"), QStringLiteral("T")}
          << BenchDocument::Field{QStringLiteral("doctime"), QStringLiteral("08:00:00")}
          << BenchDocument::Field{QStringLiteral("uk_iznbp"), base}
          << BenchDocument::Field{QStringLiteral("uk_iznpor"), tax}
          << BenchDocument::Field{QStringLiteral("uk_iznfak"), base + tax}
          << BenchDocument::Field{QStringLiteral("uk_iznupl"), platform::Decimal()}
          << BenchDocument::Field{QStringLiteral("uk_iznpla"), base + tax};
        return f;
    }

    // One invoice through the form set: NEW, its fields, 50 items, then the save
    // (timed, into `seconds`).
    static bool viaFormSet(invoices::InvoiceFormSet& fs, int doc, double* seconds)
    {
        fs.frmBrowse()->exectask(QStringLiteral("NEW"));
        platform::Cursor* h = fs.header();
        for (const BenchDocument::Field& f : header(doc))
            if (!h->setValue(f.name, f.value))
                return false;
        platform::Cursor* items = fs.items();
        const platform::Value parent = h->value(u"uq_id");
        for (int i = 0; i < BenchDocument::Items; ++i) {
            if (!items->append() || !items->setValue(u"id_parent", parent))
                return false;
            for (const BenchDocument::Field& f : item(i))
                if (!items->setValue(f.name, f.value))
                    return false;
        }
        const auto t0 = BenchTiming::Clock::now();
        fs.frmData()->exectask(QStringLiteral("SAVE"));
        *seconds = BenchTiming::secondsSince(t0);
        if (h->hasPendingChanges() || items->hasPendingChanges()) {
            std::fprintf(stderr, "the invoice's save failed\n");
            return false;
        }
        return true;
    }

    // Runs both in turns on the database; false on a fault.
    static bool measure(platform::Database& db, const char* ratio)
    {
        framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&db);
        framework::MessageSink sink;
        ctx.setSink(&sink);
        const BenchScreen screen;
        auto* fs = new invoices::InvoiceFormSet(*invoices::InvoiceVariant::find(QStringLiteral("SPEDFAKT")));
        bool ok = fs->Init();
        EngineCommit engine(db, QStringLiteral("faktura_z"), QStringLiteral("faktura_s"));
        ok = ok && engine.open();
        QList<BenchDocument::Fields> items;
        for (int i = 0; i < BenchDocument::Items; ++i)
            items << item(i);
        int doc = 0;
        std::vector<double> forms, commits;
        for (int rep = 0; ok && rep < Warmup + Reps; ++rep) {
            double saved = 0;
            ok = viaFormSet(*fs, ++doc, &saved);
            const auto t0 = BenchTiming::Clock::now();
            ok = ok && engine.commit(storedHeader(++doc), items);
            if (rep >= Warmup) {
                forms.push_back(saved);
                commits.push_back(BenchTiming::secondsSince(t0));
            }
        }
        const double form = BenchTiming::median(forms);
        const double commit = BenchTiming::median(commits);
        fs->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
        if (!ok)
            return false;
        std::printf("invoice of %d items: form set save %.2f ms, engine commit %.2f ms\n", BenchDocument::Items,
                    form * 1000, commit * 1000);
        std::printf("RATIO %s = %.2f (target <= 1.5)\n", ratio, commit > 0 ? form / commit : 0.0);
        return true;
    }
};

} // namespace bench
