/*
 * Answers partner lookups from a private session: the directory is filtered to the key, the row
 * found is turned into NAD text, and the answer is kept in known_.
 */
#include "shipments/PartnerNad.h"

#include "framework/procs/NadText.h"
#include "masterdata/NonVisualReader.h"

namespace shipments {

PartnerNad::PartnerNad(platform::Database& db) : s_(db)
{
    s_.use(QStringLiteral("imenik"), QStringLiteral("imenik"));
}

PartnerNad::Partner PartnerNad::of(const QString& key)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return {};
    if (auto it = known_.constFind(k); it != known_.constEnd())
        return *it;
    Partner p;
    if (platform::Cursor* c = s_.cursor(u"imenik")) {
        c->setFilter(masterdata::NonVisualReader::keyEquals(c->def().fieldIndex(u"skr_naziv"), k));
        // If several rows match, the first one is taken.
        if (c->goTop() && !c->eof()) {
            framework::NadText::Rows rows;
            for (int i = 0; i < c->def().fields.size(); ++i)
                rows.append({platform::Value(c->def().fields[i].name.toUpper()), c->value(i)});
            p.found = true;
            p.nad = framework::NadText::ArrayToNad(rows);
            p.forwarder = c->value(u"id_otpr").text().trimmed();
        }
        // The cursor is shared by all lookups and must not stay narrowed to this key.
        c->clearFilter();
    }
    // A miss is kept too, so a partner added later stays unknown to this object.
    known_.insert(k, p);
    return p;
}

} // namespace shipments
