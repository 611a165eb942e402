/*
 * Picks the documents of the wanted kinds and period, either from the database or from a packet
 * already in memory. Both ways sort within a kind and append kind after kind, so the result
 * follows the order of the criteria's kinds. period gives the span of dates a packet covers.
 */
#include "interchange/documents/DocumentSelection.h"

#include "framework/procs/TextUtil.h"
#include "interchange/RowFilters.h"
#include "interchange/documents/DocumentKinds.h"

#include <algorithm>

using framework::TextUtil;

namespace interchange {

void DocumentSelection::order(QList<SelectedDocument>& documents)
{
    std::stable_sort(documents.begin(), documents.end(), [](const SelectedDocument& a, const SelectedDocument& b) {
        if (a.docDate != b.docDate)
            return a.docDate < b.docDate;
        // Numbers are compared as text, so "10" comes before "9"; the unique id settles what is
        // still equal.
        const int n = TextUtil::trimBlanks(a.oznDok).compare(TextUtil::trimBlanks(b.oznDok));
        if (n != 0)
            return n < 0;
        return a.uqId < b.uqId;
    });
}

std::optional<QList<SelectedDocument>> DocumentSelection::documentsOf(platform::DataSession& session,
                                                                      const QString& kindId,
                                                                      const Criteria& criteria, QString* error)
{
    const DocumentKind* kind = DocumentKinds::find(kindId);
    // An unknown kind gives an empty list, not a fault; nullopt is kept for failed reads.
    if (!kind)
        return QList<SelectedDocument>();
    // Kinds of one table share an alias, such as sel_zbpos_z, so within a session the table is
    // opened once and its cursor reused.
    const QString alias = QStringLiteral("sel_") + kind->table;
    if (!session.isOpen(alias) && !session.use(kind->table, alias)) {
        if (error)
            *error = session.lastError().message;
        return std::nullopt;
    }
    platform::Cursor& c = *session.cursor(alias);
    const int fKind = c.def().fieldIndex(u"item_id");
    const int fKey = c.def().fieldIndex(u"uq_id");
    const int fMark = c.def().fieldIndex(kind->markField);
    const int fDate = c.def().fieldIndex(kind->dateField);
    QList<platform::RowFilter> conditions = {RowFilters::textIn(fKind, {kind->itemId}),
                                             RowFilters::dateBetween(fDate, criteria.from, criteria.to)};
    // The wish to leave out accounted documents has no effect on shipments, whose kinds do not set
    // postedFilter.
    if (kind->postedFilter && criteria.notAccounted)
        conditions.append(RowFilters::logicalIs(c.def().fieldIndex(u"accounted"), false));
    // No index order is needed while reading, as order sorts the finished list.
    c.setOrder(QString());
    c.setFilter(RowFilters::all(conditions));
    QList<SelectedDocument> out;
    for (c.goTop(); !c.eof(); c.skip())
        out.append({true, kind->id, c.value(fKey).text(), c.value(fMark).text(), c.value(fDate).date()});
    // The outcome and its message are taken before the filter is cleared, so that call cannot
    // change them. The filter goes on failure too, because the next kind may use the same cursor.
    const bool ok = c.lastError().ok();
    if (!ok && error)
        *error = c.lastError().message;
    c.clearFilter();
    if (!ok)
        return std::nullopt;
    order(out);
    return out;
}

std::optional<QList<SelectedDocument>> DocumentSelection::select(platform::Database& db, const Criteria& criteria,
                                                                 QString* error)
{
    platform::DataSession session(db);
    QList<SelectedDocument> out;
    for (const QString& id : criteria.kinds) {
        auto docs = documentsOf(session, id, criteria, error);
        // One failed kind drops the whole result, so the caller does not mistake part of the
        // documents for all of them.
        if (!docs)
            return std::nullopt;
        out += *docs;
    }
    return out;
}

QList<SelectedDocument> DocumentSelection::select(const QList<PacketDocument>& packet, const Criteria& criteria)
{
    QList<SelectedDocument> out;
    for (const QString& id : criteria.kinds) {
        const DocumentKind* kind = DocumentKinds::find(id);
        if (!kind)
            continue;
        QList<SelectedDocument> ofKind;
        // Both end days count. The notAccounted criterion is not applied to packet documents.
        for (const PacketDocument& d : packet)
            if (d.docTypeId == kind->id && d.docDate.isValid() && d.docDate >= criteria.from &&
                d.docDate <= criteria.to)
                ofKind.append({true, d.docTypeId, d.uqId, d.oznDok, d.docDate});
        // Sorting each kind before appending keeps the kinds in separate blocks.
        order(ofKind);
        out += ofKind;
    }
    return out;
}

std::pair<QDate, QDate> DocumentSelection::period(const QList<PacketDocument>& packet)
{
    QDate first, last;
    for (const PacketDocument& d : packet) {
        if (!d.docDate.isValid())
            continue;
        if (!first.isValid() || d.docDate < first)
            first = d.docDate;
        if (!last.isValid() || d.docDate > last)
            last = d.docDate;
    }
    // Without a single valid date both ends are invalid; 3 May, no date and 1 May give 1 May to 3
    // May.
    return {first, last};
}

} // namespace interchange
