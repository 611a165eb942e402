/*
 * Turns the invoices that the posting fixture holds in memory into table rows and returns them as
 * a list for the exporter. Posting schemes and rate lists go in first, then each invoice with its
 * customer, its lines and the services and exemptions those lines name. Sets of the names and
 * codes already written keep a shared partner, service or exemption to one row. The returned list
 * keeps the fixture's order with every invoice ticked, and tests pick entries from it by index.
 */
#pragma once
// The invoices of the golden files (tests/data/interchange) as rows of a database:
// the partners, services, exemptions, posting schemes and "HNB" rate lists they
// need, and the invoices under the keys of the golden records.

#include "interchange/documents/SelectedDocument.h"
#include "tests/interchange/InterchangeFixture.h"
#include "tests/interchange/posting/PostingFixture.h"

#include <QSet>

namespace ictest {

// Defined in a header, so it must be inline: otherwise two test sources that include it could not
// be linked into one program.
inline QList<interchange::SelectedDocument> goldenDatabase(platform::Database& db)
{
    const QList<interchange::InvoiceRecord> invoices = postingfixture::invoices();
    for (const auto& row : postingfixture::schemes())
        addRow(db, "sch_knj", {{"id_scheme", row.idScheme}, {"izn_tip1", row.kind[0]}, {"izn_tip2", row.kind[1]},
                               {"izn_tip3", row.kind[2]}, {"izn_konto1", row.account[0]},
                               {"izn_konto2", row.account[1]}, {"izn_konto3", row.account[2]},
                               {"izn_dp1", row.side[0]}, {"izn_dp2", row.side[1]}, {"izn_dp3", row.side[2]}});
    // the euro at 7,5 per unit on the newest "HNB" list before the invoice, not on an
    // older one nor on another bank's
    struct List {
        const char* bank;
        QDate date;
        const char* units;
        const char* rate;
    };
    // The second list gives 750 for 100 units, which is 7,5 for one, so the export has to divide
    // by the unit. Taking the older list would give 7,2 and the other bank's later list 7,9, and
    // either would show in the kuna amounts.
    for (const List& l : {List{"HNB", QDate(2009, 7, 1), "1", "7.2"}, List{"HNB", QDate(2009, 7, 30), "100", "750"},
                          List{"ZABA", QDate(2009, 8, 1), "1", "7.9"}}) {
        // addRow returns the key of the new list, and the rate row below refers to it through
        // id_liste.
        const QString list = addRow(db, "teclist", {{"id_banke", l.bank}, {"datum", l.date}, {"brliste", "1"},
                                                    {"nid_val", "191"}, {"cid_val", "HRK"}});
        addRow(db, "tecaji", {{"id_liste", list}, {"nid_val", "978"}, {"cid_val", "EUR"},
                              {"jedinica", dec(l.units)}, {"stecaj", dec(l.rate)}});
    }
    QSet<QString> services, exemptions, customers;
    QList<interchange::SelectedDocument> list;
    for (const auto& inv : invoices) {
        // An invoice may have no customer record; then only its id_kupca is stored and no partner
        // row is made. For a name that repeats, the first record is the one written.
        if (inv.customer && !customers.contains(inv.customer->skrNaziv)) {
            const auto& c = *inv.customer;
            customers.insert(c.skrNaziv);
            addRow(db, "imenik", {{"skr_naziv", c.skrNaziv}, {"naziv", c.naziv}, {"por_br", c.porBr}, {"oib", c.oib},
                                  {"sif_drzave", c.sifDrzave}, {"sjedpb", c.sjedpb}, {"sjedadr", c.sjedadr},
                                  {"sjedmje", c.sjedmje}, {"tel_1", c.tel1}, {"tel_2", c.tel2}, {"fax_1", c.fax1},
                                  {"dostadr", c.dostadr}, {"zirorn", c.zirorn}, {"pelucode", c.pelucode}});
        }
        // The key is passed in and not left to be generated, since the lines below and the
        // returned list refer to the invoice by it.
        addRow(db, "faktura_z", {{"uq_id", inv.uqId}, {"item_id", inv.kind}, {"oper_sign", 1}, {"ozn_dok", inv.oznDok},
                                 {"datum_dok", inv.datumDok}, {"datum_dvo", inv.datumDvo}, {"datum_val", inv.datumVal},
                                 {"rok_plac", inv.rokPlac}, {"nid_val", inv.nidVal}, {"cid_val", inv.cidVal},
                                 {"id_kupca", inv.idKupca}, {"pozicija", inv.pozicija},
                                 {"costcenter_id", inv.costcenterId}});
        for (const auto& l : inv.lines) {
            addRow(db, "faktura_s", {{"id_parent", inv.uqId}, {"sifra", l.sifra}, {"tekst", l.tekst},
                                     {"iznbp", l.iznbp}, {"iznpor", l.iznpor}, {"iznos", l.iznos},
                                     {"por_stopa", l.porStopa}, {"id_porosl", l.idPorosl}, {"sch_knj", l.schKnj}});
            // A line without a service scheme adds no service and does not enter its code in the
            // set, so a later line with the same code and a scheme can still add the row.
            if (l.serviceSchKnj && !services.contains(l.sifra)) {
                services.insert(l.sifra);
                addRow(db, "usluge", {{"sifra", l.sifra}, {"sch_knj", *l.serviceSchKnj}});
            }
            // Position 0 means that no exemption row is written; such a line leaves the set alone
            // as well.
            if (l.bookPosition != 0 && !exemptions.contains(l.idPorosl)) {
                exemptions.insert(l.idPorosl);
                addRow(db, "osl_dav", {{"sifra", l.idPorosl}, {"knjfaktpoz", l.bookPosition}});
            }
        }
        // The kind is trimmed for the list, while the row above stores it as the fixture gives it.
        list.append({true, inv.kind.trimmed(), inv.uqId, inv.oznDok, inv.datumDok});
    }
    return list;
}

} // namespace ictest
