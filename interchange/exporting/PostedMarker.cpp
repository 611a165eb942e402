/*
 * Sets the posted flag on the ticked invoices inside one transaction. mark() first gathers the
 * wanted keys, then walks the matching rows chunk by chunk, and at last compares what it saw with
 * what it wanted to name the deleted ones. A cancel or a fault on the way rolls everything back,
 * while a renumbered or deleted invoice is just reported and the rest go on.
 */
#include "interchange/exporting/PostedMarker.h"

#include "framework/procs/TextUtil.h"
#include "interchange/RowFilters.h"
#include "interchange/documents/DocumentKinds.h"
#include "platform/db/DataSession.h"
#include "platform/db/TransactionGuard.h"

#include <QHash>

using framework::TextUtil;

namespace interchange {

QString PostedMarker::Result::message() const
{
    // Cancel and refusal come first because nothing was marked in either case; names already
    // gathered in `notFound` are then not shown.
    if (cancelled)
        return QStringLiteral("Označavanje je prekinuto; nijedan račun nije označen kao proknjižen.");
    if (!refusal.isEmpty())
        return refusal;
    QString m = QStringLiteral("Označeno kao proknjiženo: %1 računa.").arg(marked);
    if (!notFound.isEmpty())
        m += QStringLiteral("\nNisu označeni:\n") + notFound.join(u'\n');
    return m;
}

PostedMarker::Result PostedMarker::mark(platform::Database& db, const QList<SelectedDocument>& documents,
                                        Progress* progress)
{
    Result r;
    // The pointers lead into the caller's list, which must stay unchanged until the end of the
    // call. Keys are looked up trimmed, while `keys` keeps them as stored for the filter.
    QHash<QString, const SelectedDocument*> wanted;
    QStringList keys;
    for (const SelectedDocument& d : documents) {
        const DocumentKind* kind = DocumentKinds::find(d.docTypeId);
        if (!d.selected || !kind || !kind->isInvoice())
            continue;
        // A key listed twice keeps its last document here, although `keys` then holds it twice.
        wanted.insert(TextUtil::trimBlanks(d.uqId), &d);
        keys.append(d.uqId);
    }
    if (wanted.isEmpty())
        return r;
    platform::DataSession session(db);
    if (!session.use(QStringLiteral("faktura_z"), QStringLiteral("mark_faktura_z"))) {
        r.refusal = session.lastError().message;
        return r;
    }
    platform::Cursor& c = *session.cursor(u"mark_faktura_z");
    c.setOrder(QString());
    const int fKey = c.def().fieldIndex(u"uq_id");
    const int fNumber = c.def().fieldIndex(u"ozn_dok");
    const int fPosted = c.def().fieldIndex(u"accounted");
    platform::TransactionGuard guard(session);
    if (!guard.begun()) {
        r.refusal = guard.error().message;
        return r;
    }
    if (progress)
        progress->start(QStringLiteral("Označavanje proknjiženih računa"), int(wanted.size()));
    // Shared way out once the transaction has begun: the rows written so far are undone, so the
    // count must go back to 0. A cancel passes an empty reason, and `cancelled` tells it apart.
    auto stop = [&](const QString& why) {
        guard.rollback();
        r.marked = 0;
        r.refusal = why;
        if (progress)
            progress->finish();
        return r;
    };
    QHash<QString, bool> seen;
    int step = 0;
    for (const QStringList& chunk : RowFilters::chunks(keys)) {
        c.setFilter(RowFilters::textIn(fKey, chunk));
        for (c.goTop(); !c.eof(); c.skip()) {
            const QString key = TextUtil::trimBlanks(c.value(fKey).text());
            const SelectedDocument* d = wanted.value(key);
            // A repeated key can bring the same row back in a later chunk; `seen` keeps it from
            // being counted twice.
            if (!d || seen.contains(key))
                continue;
            seen.insert(key, true);
            if (progress && !progress->step(step++)) {
                r.cancelled = true;
                return stop(QString());
            }
            // The same key with another number is no longer the invoice that was listed. It is
            // already in `seen`, so the last loop does not report it as deleted too.
            if (TextUtil::trimBlanks(c.value(fNumber).text()) != TextUtil::trimBlanks(d->oznDok)) {
                r.notFound.append(QStringLiteral("%1: broj mu je u međuvremenu promijenjen u %2.")
                                      .arg(d->label(), TextUtil::trimBlanks(c.value(fNumber).text())));
                continue;
            }
            // A row already posted is not written again but still counts: with three invoices, one
            // of them posted before, two are written and `marked` is 3.
            if (!c.value(fPosted).logical() && !c.writeField(fPosted, true))
                return stop(QStringLiteral("Račun %1 nije označen kao proknjižen: %2 Nijedan račun nije označen.")
                                .arg(d->label(), c.lastError().message));
            ++r.marked;
        }
        // Checked before going on, so that rows left unread by a fault are not taken for deleted
        // invoices.
        if (!c.lastError().ok())
            return stop(c.lastError().message);
    }
    // Comparing addresses picks the one document kept for each key, so a key listed twice is named
    // once, and documents passed over at the start are not named at all.
    for (const SelectedDocument& d : documents) {
        const QString key = TextUtil::trimBlanks(d.uqId);
        if (wanted.value(key) == &d && !seen.contains(key))
            r.notFound.append(QStringLiteral("%1: obrisan je u međuvremenu.").arg(d.label()));
    }
    if (!guard.commit())
        return stop(guard.error().message);
    if (progress)
        progress->finish();
    return r;
}

} // namespace interchange
