/*
 * Loads the mapping, reads the file, then fills in the partner keys of the items, and publishes
 * them in data only at the end. Mapping and file are both checked before the resolver is asked, so
 * nobody answers questions for a file that cannot be used.
 */
#include "shipments/volb_import/VolbImporter.h"

#include "shipments/volb_import/VolbReader.h"

namespace shipments {

QString VolbImporter::adjustcode(const VolbParty& party, VolbMapping& mapping, VolbPartyResolver& resolver)
{
    const QString known = mapping.find(party.id);
    if (!known.isEmpty())
        return known;
    // The resolver works on a copy with no answer in it, so an ourid or ok already set in the
    // party cannot pass for one.
    VolbParty ask = party;
    ask.ourid.clear();
    ask.ok = false;
    resolver.resolve(ask);
    const QString ours = ask.ourid.trimmed();
    if (!ask.ok || ours.isEmpty())
        return QString();
    // The key is used for this item even when the mapping refuses the pair; the party is then
    // asked for again at its next record.
    mapping.add(party.id, ours);
    return ours;
}

bool VolbImporter::GetData(const QString& mappingFolder, VolbPartyResolver& resolver, QString* error, QString* warning)
{
    data.reset();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (sourcetype != u"F")
        return fail(QStringLiteral("Podaci se mogu učitati samo iz datoteke."));
    VolbMapping mapping;
    QString why;
    if (!mapping.load(mappingFolder, &why))
        return fail(why);
    VolbReader::Result read = VolbReader::readFile(sourceurl);
    if (!read.ok())
        return fail(read.error);
    for (const VolbReader::PartyRecord& p : read.parties) {
        const QString key = adjustcode(p.party, mapping, resolver);
        VolbItem& item = read.items[p.item];
        (p.sender ? item.posiljalac_id : item.uvoznik_id) = key;
    }
    if (!mapping.save(mappingFolder, &why) && warning)
        *warning = why;
    data = read.items;
    return true;
}

} // namespace shipments
