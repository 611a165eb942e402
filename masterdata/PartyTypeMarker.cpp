/*
 * Maps party markers to partner field names through one constant table, which both the lookup and
 * the list of markers read, so a new marker needs one entry there.
 */
#include "masterdata/PartyTypeMarker.h"

#include "framework/procs/TextUtil.h"

namespace masterdata {

namespace {

struct Party {
    const char* marker;
    const char* field;
};

const Party Parties[] = {
    {"#UVOZNIK#", "id_uvoz"},      {"#KORISNIK#", "id_koris"},         {"#PRIMATELJ#", "id_koris"},
    {"#OTPREMNIK#", "id_otpr"},    {"#INOOTPREMNIK#", "id_inootpr"},   {"#POSILJALAC#", "id_posilj"},
};

} // namespace

QString PartyTypeMarker::partnerField(const QString& marker)
{
    const QString m = framework::TextUtil::trimBlanks(marker);
    // Case counts: "#uvoznik#" finds nothing, while " #UVOZNIK# " gives "id_uvoz".
    for (const Party& p : Parties)
        if (m == QLatin1String(p.marker))
            return QString::fromLatin1(p.field);
    return QString();
}

QStringList PartyTypeMarker::markers()
{
    QStringList out;
    for (const Party& p : Parties)
        out << QString::fromLatin1(p.marker);
    return out;
}

} // namespace masterdata
