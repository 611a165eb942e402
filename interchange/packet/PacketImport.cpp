/*
 * Turns checked packet documents into buffered row changes and commits them one document at a
 * time. PacketImport::apply makes two passes over one Importer: plan looks up the rows already
 * here, settles what is written or deleted and leaves it in the cursors' buffers, then commit
 * writes the records listed for that document inside a transaction. Documents of one kind share
 * its two cursors, so the record lists in Planned are what keeps their changes apart. Whatever is
 * refused, fails or is cancelled must go through drop, which reverts just the listed records.
 */
#include "interchange/packet/PacketImport.h"

#include "framework/procs/TextUtil.h"
#include "interchange/RowFilters.h"
#include "interchange/documents/DocumentKinds.h"
#include "platform/db/DataSession.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/TransactionGuard.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using framework::TextUtil;
using platform::Cursor;
using platform::Value;

namespace interchange {

namespace {

// Keys, links and marks are compared through this, so that blank padding does not make equal
// values differ.
QString trimmed(const Value& v)
{
    return TextUtil::trimBlanks(v.text());
}

// What one document writes: the records it changed, appended or deleted.
struct Planned {
    // Points into the list given to apply, which outlives the plans.
    const PacketDocument* document = nullptr;
    Cursor* headers = nullptr;
    Cursor* children = nullptr;
    // A record is listed before its values are set, so a row that fails halfway can still be
    // reverted.
    QList<qint64> headerRecords;
    QList<qint64> childRecords;
};

class Importer {
public:
    explicit Importer(platform::Database& db) : session_(db) {}

    // Puts the document's writes into the buffers; the reason when it is refused.
    QString plan(const PacketDocument& d, Planned& p)
    {
        const DocumentKind* kind = DocumentKinds::find(d.docTypeId);
        Cursor* h = kind ? open(kind->table) : nullptr;
        Cursor* c = kind ? open(kind->childTable) : nullptr;
        if (!h || !c)
            return session_.lastError().message;
        p.document = &d;
        p.headers = h;
        p.children = c;

        // the header here under the key, when there is one
        const int hKey = h->def().fieldIndex(u"uq_id");
        const int hKind = h->def().fieldIndex(u"item_id");
        const int hMark = h->def().fieldIndex(kind->markField);
        h->setFilter(RowFilters::textIn(hKey, {d.uqId}));
        h->goTop();
        std::optional<qint64> header;
        bool posted = false;
        if (!h->eof()) {
            // The key alone is not enough: the kind and the mark must agree too, or the row found
            // is another document's.
            if (trimmed(h->value(hKind)) != kind->itemId ||
                trimmed(h->value(hMark)) != TextUtil::trimBlanks(d.header.value(hMark).text()))
                return QStringLiteral("ključ %1 ovdje ima dokument %2 %3")
                    .arg(d.uqId, trimmed(h->value(hKind)), trimmed(h->value(hMark)));
            posted = kind->isInvoice() && h->value(u"accounted").logical();
            header = h->recno();
        }
        // Checked before a missing header is taken to mean a new document.
        if (!h->lastError().ok())
            return h->lastError().message;

        // the child rows here under the packet's keys and under the document's links
        const int cKey = c->def().fieldIndex(u"uq_id");
        QList<int> links;
        for (const QString& l : kind->childLinks)
            links.append(c->def().fieldIndex(l));
        QStringList keys;
        for (const QList<Value>& row : d.children)
            keys.append(trimmed(row[cKey]));
        // From child key to the record that holds it here; a packet row whose key is absent
        // becomes a new row.
        QHash<QString, qint64> here;
        for (const QStringList& chunk : RowFilters::chunks(keys)) {
            c->setFilter(RowFilters::textIn(cKey, chunk));
            for (c->goTop(); !c->eof(); c->skip()) {
                // One link naming this document is enough, whatever the other links hold.
                bool ours = false;
                for (int l : links)
                    ours = ours || trimmed(c->value(l)) == d.uqId;
                if (!ours)
                    return QStringLiteral("redak %1 tablice %2 ovdje pripada drugom dokumentu")
                        .arg(trimmed(c->value(cKey)), c->def().name.toUpper());
                here.insert(trimmed(c->value(cKey)), c->recno());
            }
        }
        // A row linked here to the document but absent from the packet, with the other header keys
        // it is linked to.
        struct Gone {
            qint64 record;
            QStringList otherHeaders;
            bool operator==(qint64 r) const { return record == r; }
        };
        QList<Gone> found;
        const QSet<QString> wanted(keys.begin(), keys.end());
        for (int l : links) {
            c->setFilter(RowFilters::textIn(l, {d.uqId}));
            for (c->goTop(); !c->eof(); c->skip()) {
                if (wanted.contains(trimmed(c->value(cKey))))
                    continue;
                QStringList others;
                for (int other : links)
                    if (other != l && !trimmed(c->value(other)).isEmpty() && trimmed(c->value(other)) != d.uqId)
                        others.append(trimmed(c->value(other)));
                // A row that names the document in two links turns up in both passes but is listed
                // once.
                if (!std::any_of(found.begin(), found.end(), [&](const Gone& g) { return g.record == c->recno(); }))
                    found.append({c->recno(), others});
            }
        }
        if (!c->lastError().ok())
            return c->lastError().message;
        // kept when another header here holds it by its other link
        h->clearFilter();
        // With two links, a row holding this document in one and K2 in the other stays when header
        // K2 exists here, and goes when K2 is unknown or the other link is empty.
        QList<qint64> gone;
        for (const Gone& g : found)
            if (!std::any_of(g.otherHeaders.begin(), g.otherHeaders.end(),
                             [&](const QString& k) { return h->count(RowFilters::textIn(hKey, {k})) > 0; }))
                gone.append(g.record);

        // the writes
        h->clearFilter();
        // The last link search left its filter on; the writes below address records by number and
        // append new ones.
        c->clearFilter();
        QString why;
        // Shared by all writes of the document. For a posted invoice it can be judged only once
        // the rows are in the buffers, so that refusal relies on the caller to drop them.
        bool changed = false;
        if (!write(*h, header, d.header, {}, &p.headerRecords, &changed, &why))
            return why;
        for (const QList<Value>& row : d.children) {
            const auto it = here.constFind(trimmed(row[cKey]));
            if (!write(*c, it == here.constEnd() ? std::nullopt : std::optional<qint64>(*it), row, links,
                       &p.childRecords, &changed, &why))
                return why;
        }
        // an invoice posted here stays as it is: only the packet of the same rows comes in
        if (posted && (changed || !gone.isEmpty()))
            return QStringLiteral("ovdje je proknjižen i ne prepisuje se");
        for (qint64 r : gone) {
            if (!c->goRecord(r))
                return c->lastError().message;
            // Listed before the delete, so that drop covers the record even if the delete fails.
            p.childRecords.append(r);
            if (!c->deleteCurrent())
                return c->lastError().message;
        }
        return QString();
    }

    // Writes the planned document in its own transaction; the reason when it failed.
    QString commit(Planned& p)
    {
        platform::TransactionGuard guard(session_);
        // The chain stops at the first failure, so the transaction is committed only after both
        // header and child records were written.
        if (guard.begun() && p.headers->commitRecords(p.headerRecords) && p.children->commitRecords(p.childRecords) &&
            guard.commit())
            return QString();
        // Asks in the order of the steps above, so the message comes from the step that failed.
        QString why = !guard.begun() ? guard.error().message
                      : !p.headers->lastError().ok() ? p.headers->lastError().message
                      : !p.children->lastError().ok() ? p.children->lastError().message
                                                       : guard.error().message;
        // The rollback undoes the database side; drop then reverts the buffered rows of this
        // document, leaving those of later plans in place.
        guard.rollback();
        drop(p);
        return why.isEmpty() ? QStringLiteral("nije upisan") : why;
    }

    void drop(Planned& p)
    {
        // The cursors are null when plan stopped before opening its tables.
        if (p.headers)
            p.headers->revertRecords(p.headerRecords);
        if (p.children)
            p.children->revertRecords(p.childRecords);
    }

private:
    Cursor* open(const QString& table)
    {
        const QString alias = QStringLiteral("im_") + table;
        // A table is opened once per run; later documents of the kind get the same cursor, with
        // the changes still pending in it.
        if (!session_.isOpen(alias)) {
            if (!session_.use(table, alias))
                return nullptr;
            session_.cursor(alias)->setBufferMode(5);
            session_.cursor(alias)->setOrder(QString());
        }
        return session_.cursor(alias);
    }

    // The row's values into the record found (none: a new row); a link empty in the
    // packet leaves the one set here.
    static bool write(Cursor& c, std::optional<qint64> record, const QList<Value>& values, const QList<int>& links,
                      QList<qint64>* touched, bool* changed, QString* why)
    {
        // Goes to the known record or appends a new one; either way the cursor then stands on the
        // row to fill.
        if (record ? !c.goRecord(*record) : !c.append()) {
            *why = c.lastError().message;
            return false;
        }
        touched->append(c.recno());
        if (!record)
            *changed = true;
        for (int i = 0; i < values.size(); ++i) {
            if (c.def().fields[i].secret)
                continue;   // no packet carries it
            // Applies to existing rows only; the header is written with no links listed, so its
            // empty values do overwrite.
            if (record && links.contains(i) && trimmed(values[i]).isEmpty() && !trimmed(c.value(i)).isEmpty())
                continue;
            // Compares in the form the field would store, so a mere difference of form does not
            // count as a change. When the value does not fit, setValue below is left to report it.
            const auto held = platform::FieldCodec::assign(c.def().fields[i], values[i], nullptr);
            if (held && *held == c.value(i))
                continue;
            *changed = true;
            if (!c.setValue(i, values[i])) {
                *why = QStringLiteral("polje %1.%2: %3")
                           .arg(c.def().name.toUpper(), c.def().fields[i].name.toUpper(), c.lastError().message);
                return false;
            }
        }
        return true;
    }

    // The cursors held in a Planned belong to this session, so plans are usable only while the
    // Importer lives.
    platform::DataSession session_;
};

} // namespace

QString PacketImport::Result::message() const
{
    QString m = cancelled ? QStringLiteral("Učitavanje je prekinuto. Učitano dokumenata: %1 od %2.").arg(imported).arg(asked)
                          : QStringLiteral("Učitano dokumenata: %1 od %2.").arg(imported).arg(asked);
    if (!notImported.isEmpty())
        m += QStringLiteral("\nNisu učitani:\n") + notImported.join(u'\n');
    return m;
}

PacketImport::Result PacketImport::apply(platform::Database& db, const QList<PacketDocument>& documents,
                                         Progress* progress)
{
    Result r;
    r.asked = int(documents.size());
    Importer im(db);
    QList<Planned> plans;
    // All documents are planned before the first commit, so the progress total counts only those
    // that passed.
    for (const PacketDocument& d : documents) {
        Planned p;
        const QString why = im.plan(d, p);
        if (why.isEmpty()) {
            plans.append(p);
        } else {
            // A refusal can come after some rows were already buffered.
            im.drop(p);
            r.notImported.append(QStringLiteral("%1: %2.").arg(d.label(), why));
        }
    }
    if (progress)
        progress->start(QStringLiteral("Učitavanje dokumenata"), int(plans.size()));
    for (qsizetype i = 0; i < plans.size(); ++i) {
        if (progress && !progress->step(int(i))) {
            r.cancelled = true;
            // With five plans and a cancel at i = 2, plans 0 and 1 stay committed and 2, 3 and 4
            // are reverted; those three are not listed in notImported.
            for (qsizetype j = i; j < plans.size(); ++j)
                im.drop(plans[j]);
            break;
        }
        const QString why = im.commit(plans[i]);
        if (why.isEmpty())
            ++r.imported;
        else
            r.notImported.append(QStringLiteral("%1: %2").arg(plans[i].document->label(), why));
    }
    if (progress)
        progress->finish();
    return r;
}

} // namespace interchange
