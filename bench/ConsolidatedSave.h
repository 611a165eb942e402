#pragma once
// A received consolidated header with 50 pending single shipments saved by its form
// set, against the engine's commit of the same 51 rows: the form set stands on a new
// header whose 50 single shipments wait in the item buffer (not timed); the header's
// save, timed, writes them with the header in one transaction after its scripts,
// checks, stamps and the move of the header's totals and count by every pending row,
// and shows the forms anew. The engine's commit is timed with the filling of its
// buffers. Medians of alternating repetitions; the ratio is printed as
// "RATIO <name> = x (target <= 1.5)".

#include "bench/support/BenchScreen.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/EngineCommit.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/messages/MessageSink.h"
#include "shipments/ConsolidatedFormSet.h"

#include <QApplication>
#include <cstdio>
#include <vector>

namespace bench {

class ConsolidatedSave {
public:
    static constexpr int Items = 50;
    static constexpr int Warmup = 10;
    static constexpr int Reps = 100;

    using Fields = BenchDocument::Fields;

    static Fields header(int doc)
    {
        return {{QStringLiteral("pozicija"), QStringLiteral("ZB-%1").arg(doc)},
                {QStringLiteral("zbirpos_id"), QStringLiteral("ZB-%1").arg(doc)},
                {QStringLiteral("datum_izrade"), QDate(2024, 6, 1).addDays(doc % 200)},
                {QStringLiteral("prev_id"), QStringLiteral("JADRAN-TRANS")}};
    }
    static Fields item(int doc, int i)
    {
        return {{QStringLiteral("id_pojpos"), QStringLiteral("ZB-%1/%2").arg(doc).arg(i + 1, 2)},
                {QStringLiteral("id_uvoz"), QStringLiteral("SAVA-UVOZ")},
                {QStringLiteral("id_posilj"), QStringLiteral("ALPEN-HANDEL")},
                {QStringLiteral("opirobe"), QStringLiteral("Roba %1").arg(i + 1)},
                {QStringLiteral("brutto"), platform::Decimal::fromScaled(12'550 + i * 100, 2)},
                {QStringLiteral("brkoleta"), platform::Decimal(1 + i % 5)},
                {QStringLiteral("sklbrutto"), platform::Decimal::fromScaled(12'550 + i * 100, 2)},
                {QStringLiteral("sklbrkol"), platform::Decimal(1 + i % 5)}};
    }
    // The rows as the form set stores them: stamped, the header with its totals.
    static Fields storedHeader(int doc)
    {
        Fields f = header(doc);
        platform::Decimal gross, packages;
        for (int i = 0; i < Items; ++i)
            for (const BenchDocument::Field& x : item(doc, i)) {
                if (x.name == u"brutto")
                    gross += x.value.number();
                if (x.name == u"brkoleta")
                    packages += x.value.number();
            }
        f << Fields{{QStringLiteral("item_id"), QStringLiteral("ZBPOS")},
                    {QStringLiteral("oper_id"), QStringLiteral("ULAZ")},
                    {QStringLiteral("oper_sign"), platform::Decimal(1)},
                    {QStringLiteral("logstatcode"), QStringLiteral("010")},
                    {QStringLiteral("pristiglo_brutto"), gross},
                    {QStringLiteral("pristiglo_koleta"), packages},
                    {QStringLiteral("sklbrutto"), gross},
                    {QStringLiteral("sklbrkol"), packages},
                    {QStringLiteral("pristiglo_posiljki"), platform::Decimal(Items)}};
        return f;
    }
    static Fields storedItem(int doc, int i)
    {
        return item(doc, i) << Fields{{QStringLiteral("item_id"), QStringLiteral("ZBPOS")},
                                      {QStringLiteral("oper_id"), QStringLiteral("ULAZ")},
                                      {QStringLiteral("oper_sign"), platform::Decimal(1)},
                                      {QStringLiteral("logstatcode"), QStringLiteral("010")}};
    }

    static bool set(platform::Cursor& c, const Fields& fields)
    {
        for (const BenchDocument::Field& f : fields)
            if (!c.setValue(f.name, f.value)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(f.name), qPrintable(c.lastError().message));
                return false;
            }
        return true;
    }

    // One header through the form set: NEW, its fields, 50 single shipments, then the
    // save (timed, into `seconds`).
    static bool viaFormSet(shipments::ConsolidatedFormSet& fs, int doc, double* seconds)
    {
        fs.frmBrowse()->exectask(QStringLiteral("NEW"));
        platform::Cursor* h = fs.header();
        if (!set(*h, header(doc)))
            return false;
        platform::Cursor* items = fs.items();
        const platform::Value parent = h->value(u"uq_id");
        for (int i = 0; i < Items; ++i)
            if (!items->append() || !items->setValue(u"uq_iduzbpos", parent) || !set(*items, item(doc, i)))
                return false;
        const auto t0 = BenchTiming::Clock::now();
        fs.frmData()->exectask(QStringLiteral("SAVE"));
        *seconds = BenchTiming::secondsSince(t0);
        if (h->hasPendingChanges() || items->hasPendingChanges()
            || h->value(u"pristiglo_posiljki").number() != platform::Decimal(Items)) {
            std::fprintf(stderr, "the header's save failed\n");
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
        auto* fs = new shipments::ConsolidatedFormSet(*shipments::ConsolidatedVariant::of(u"zbpos_z"));
        bool ok = fs->Init();
        EngineCommit engine(db, QStringLiteral("zbpos_z"), QStringLiteral("pojpos_z"), QStringLiteral("uq_iduzbpos"));
        ok = ok && engine.open();
        int doc = 0;
        std::vector<double> forms, commits;
        for (int rep = 0; ok && rep < Warmup + Reps; ++rep) {
            double saved = 0;
            ok = viaFormSet(*fs, ++doc, &saved);
            QList<Fields> items;
            for (int i = 0, next = doc + 1; i < Items; ++i)
                items << storedItem(next, i);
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
        std::printf("consolidated header with %d single shipments: form set save %.2f ms, engine commit %.2f ms\n",
                    Items, form * 1000, commit * 1000);
        std::printf("RATIO %s = %.2f (target <= 1.5)\n", ratio, commit > 0 ? form / commit : 0.0);
        return true;
    }
};

} // namespace bench
