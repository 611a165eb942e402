/*
 * Sets up a two-level form set in which a list of rates is the header and its rates are the items.
 * rates() describes tables, boxes, link and captions, and the constructor hands that layout to the
 * base class, which drives the forms. The rowerror() override adds a check on item rows.
 */
#include "masterdata/TeclistFormSet.h"

#include "masterdata/RateList.h"

namespace masterdata {

TeclistFormSet::Layout TeclistFormSet::rates()
{
    Layout l;
    l.header.alias = QStringLiteral("TECLIST");
    l.header.table = QStringLiteral("teclist");
    l.header.gridomit = {QStringLiteral("uq_id"), QStringLiteral("nid_val")};
    l.header.boxes = {box("id_banke", "Banka:"), box("brliste", "Broj liste:"), box("datum", "Datum:"),
                      box("cid_val", "Valuta:")};
    // the currency shown by its letter code keeps its numeric code beside it
    l.header.copies.insert(QStringLiteral("cid_val"), {{QStringLiteral("SIFRA"), QStringLiteral("nid_val")}});
    l.items.alias = QStringLiteral("TECAJI");
    l.items.table = QStringLiteral("tecaji");
    l.items.gridomit = {QStringLiteral("id_liste"), QStringLiteral("uq_id")};
    l.items.boxes = {box("nid_val", "Valuta"), box("cid_val", "", true), box("jedinica", "Jed."),
                     box("ktecaj", "Kupovni"),  box("stecaj", "Srednji"),  box("ptecaj", "Prodajni")};
    // The condition ties an item's id_liste to the current header's uq_id. It spells out the
    // header alias, and linkfield and keyfield below name the same two fields, so change them
    // together.
    l.condition = QStringLiteral("ID_LISTE=TECLIST.UQ_ID");
    l.flags = QStringLiteral("MUDR");
    l.linkfield = QStringLiteral("id_liste");
    l.keyfield = QStringLiteral("uq_id");
    l.task = QStringLiteral("TECAJI");
    l.taskcaption = QStringLiteral("Tečaji");
    l.itembrowsecaption = QStringLiteral("Pregled tečaja");
    l.itemdatacaption = QStringLiteral("Unos / Ispravak  tečaja");
    l.cobrasci = QStringLiteral("TECLIST");
    l.itemkeypreview = false;
    return l;
}

// rates() must stay static, since it runs before the base part of this object is constructed.
TeclistFormSet::TeclistFormSet(platform::Database* db, QObject* parent) : xfrmsetdataitems(rates(), db, parent)
{
    setObjectName(QStringLiteral("teclist"));
    citem_id = QStringLiteral("teclist");
    coper_id.clear();
    noper_sign = platform::Decimal(1);
    caption = QStringLiteral("Tečajne liste");
}

QString TeclistFormSet::rowerror(const QString& alias)
{
    // Header rows get no check here; an empty text means no error.
    if (!isitems(alias))
        return QString();
    platform::Cursor* c = datasession() ? datasession()->cursor(alias) : nullptr;
    // Without a session, cursor or current row there is nothing to judge.
    if (!c || c->eof())
        return QString();
    return RateList::rateRowError(c->value(u"jedinica").number(), c->value(u"stecaj").number());
}

} // namespace masterdata
