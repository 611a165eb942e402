#include "shipments/ConsolidatedHeaderUpdate.h"

#include "platform/db/Cursor.h"
#include "platform/db/DataSession.h"
#include "platform/db/ReadRow.h"

namespace shipments {

using platform::Cursor;
using platform::Record;
using platform::Value;

namespace {

const char* const ItemFields[] = {"brutto", "brkoleta", "sklbrutto", "sklbrkol"};

// The amounts of a row.
ConsolidatedTotals::Item itemOf(const platform::RowView& r)
{
    Record rec;
    for (const char* f : ItemFields)
        rec.add(QString::fromLatin1(f), r.value(QString::fromLatin1(f)));
    return ConsolidatedTotals::itemOf(rec);
}

// A row's move: `now` as it stands, `read` as read from the database (none for a new row).
ConsolidatedHeaderUpdate::Move moveOf(const platform::RowView& now, const platform::RowView* read,
                                      const QString& headerId, const QString& link, ConsolidatedTotals::Change change)
{
    ConsolidatedHeaderUpdate::Move m;
    m.id = now.value(u"uq_id").text().trimmed();
    m.change = change;
    // stored under this header: its stored link names it
    if (read && read->value(link).text().trimmed() == headerId)
        m.stored = itemOf(*read);
    m.now = itemOf(now);
    return m;
}

} // namespace

QList<ConsolidatedHeaderUpdate::Move> ConsolidatedHeaderUpdate::pendingSaves(Cursor& items, const QString& headerId,
                                                                             const QString& link)
{
    QList<Move> out;
    const QString id = headerId.trimmed();
    if (id.isEmpty() || !items.hasPendingChanges())
        return out;
    // a deleted row moved the totals when it was deleted
    items.eachPending([&](Cursor::RowState state, const platform::RowView& now, const platform::RowView* read) {
        if (state != Cursor::RowState::Deleted && now.value(link).text().trimmed() == id)
            out.append(moveOf(now, read, id, link, ConsolidatedTotals::Change::Save));
        return true;
    });
    return out;
}

std::optional<ConsolidatedHeaderUpdate::Move> ConsolidatedHeaderUpdate::deleteOf(const Cursor& items,
                                                                                 const QString& headerId,
                                                                                 const QString& link)
{
    if (items.eof() || items.bof() || items.rowState() == Cursor::RowState::Appended)
        return std::nullopt;
    const platform::ReadRow read(items);
    Move m = moveOf(items.current(), &read, headerId.trimmed(), link, ConsolidatedTotals::Change::Delete);
    if (!m.stored)
        return std::nullopt;
    return m;
}

bool ConsolidatedHeaderUpdate::apply(Cursor& header, const QString& link, const QList<Move>& moves,
                                     platform::EngineError* error)
{
    if (header.eof() || header.bof())
        return true;
    const QString id = header.value(u"uq_id").text().trimmed();
    platform::DataSession& s = header.session();
    const QString selected = s.selectedAlias();
    if (s.isOpen(StoredAlias))
        s.close(StoredAlias);
    if (!s.use(QStringLiteral("pojpos_z"), StoredAlias)) {
        if (error)
            *error = s.lastError();
        return false;
    }
    // the header's other single shipments as stored now
    Cursor& stored = *s.cursor(StoredAlias);
    const int linkAt = stored.def().fieldIndex(link);
    platform::RowFilter f;
    f.test = [linkAt, id](const platform::RowView& r) { return r.value(linkAt).text().trimmed() == id; };
    f.sql = std::make_shared<platform::SqlCondition>(
        platform::SqlCondition::compare(platform::SqlCondition::Op::Eq, linkAt, [id] { return Value(id); }));
    stored.setFilter(f);
    QStringList moving;
    for (const Move& m : moves)
        moving << m.id;
    qint64 others = 0;
    for (stored.goTop(); !stored.eof(); stored.skip())
        if (!moving.contains(stored.value(u"uq_id").text().trimmed()))
            ++others;
    const platform::EngineError e = stored.lastError();
    s.close(StoredAlias);
    if (!selected.isEmpty())
        s.select(selected);
    if (!e.ok()) {
        if (error)
            *error = e;
        return false;
    }

    ConsolidatedTotals::Header t = ConsolidatedTotals::headerOf(header.scatter(false));
    qint64 saved = 0;
    for (const Move& m : moves) {
        t = ConsolidatedTotals::apply(t, m.stored, m.now, m.change, 0);
        if (m.change == ConsolidatedTotals::Change::Save)
            ++saved;
    }
    t.pristiglo_posiljki = platform::Decimal(static_cast<long long>(others + saved));
    const ConsolidatedTotals::Header before = ConsolidatedTotals::headerOf(header.scatter(false));
    if (t == before)
        return true;
    Record r;
    ConsolidatedTotals::write(t, r);
    for (int i = 0; i < r.size(); ++i)
        if (!header.setValue(r.names()[i], r.values()[i])) {
            if (error)
                *error = header.lastError();
            return false;
        }
    return true;
}

} // namespace shipments
