#pragma once
// Shipment headers and invoices of March 2024 for the register windows, and the
// rows of a register grid as a clerk reads them.

#include "framework/grid/xgrdstd.h"
#include "tests/interchange/InterchangeFixture.h"

namespace ictest {

// Listed: a consolidated shipment of 5 March with three single shipments (EXW by
// ZUQ-1, FCA by A301, XYZ) and a single shipment of 31 March (DAF). Left out: a
// dispatched header whose single shipment leaves by the dispatch link, an air
// shipment and a header of 1 April.
inline void addArrivals(platform::Database& db)
{
    const QString nad = QStringLiteral("SKR_NAZIV=ALPEN\rNAZIV=Alpen Spedition GmbH\rSJEDMJE=Graz");
    const QString zb = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"datum_izrade", QDate(2024, 3, 5)},
                                              {"pozicija", "ZG-24-0012"}, {"inosped_id", "ALPEN"}, {"inosped_tx", nad},
                                              {"vozilo_regbr", "ZG-1234-AB"}, {"vozilo_regbr_prik", "ZG-55-P"},
                                              {"ci_pr_kontbr", "HR-K-2024-1"}, {"pristiglo_brutto", dec("1500.25")},
                                              {"sklbrutto", dec("1400")}, {"pristiglo_koleta", 12}, {"pristiglo_posiljki", 3}});
    for (const auto& [term, forwarder, note] : {std::tuple{"EXW", "ZUQ-1", "prva"}, {"FCA", "A301", "druga"}, {"XYZ", "", "treća"}})
        addRow(db, "pojpos_z", {{"uq_iduzbpos", zb}, {"id_parit", term}, {"id_inootpr", forwarder}, {"napomena", note}});
    const QString single = addRow(db, "zbpos_z", {{"item_id", "POJPOS"}, {"oper_id", "ULAZ"}, {"datum_izrade", QDate(2024, 3, 31)},
                                                  {"pozicija", "PJ-7"}, {"pristiglo_brutto", dec("0.50")}});
    addRow(db, "pojpos_z", {{"uq_iduzbpos", single}, {"id_parit", "DAF"}});
    const QString out = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "IZLAZ"}, {"datum_izrade", QDate(2024, 3, 6)}});
    addRow(db, "pojpos_z", {{"uq_idizbpos", out}, {"id_parit", "EXW"}});
    addRow(db, "zbpos_z", {{"item_id", "AWBPOS"}, {"oper_id", "ULAZ"}, {"datum_izrade", QDate(2024, 3, 6)}});
    addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"datum_izrade", QDate(2024, 4, 1)}});
}

// An invoice with one item; the key is the database's unless one is given.
inline QString addInvoice(platform::Database& db, const char* kind, int sign, const char* number, const QDate& date,
                          const char* nid, const char* kid, const char* base, const char* tax, int rate,
                          const char* exemption = "", const QString& key = QString())
{
    Fields header = {{"item_id", kind}, {"oper_sign", sign}, {"ozn_dok", number}, {"datum_dok", date},
                     {"pozicija", "ZG-24/1"}, {"nid_val", nid}, {"kid_val", kid}, {"id_kupca", "SAVA"},
                     {"tx_kupca", "SKR_NAZIV=SAVA\rNAZIV=Sava Uvoz d.o.o.\rPOR_BR=12345678901"}};
    if (!key.isEmpty())
        header.append({"uq_id", key});
    const QString k = addRow(db, "faktura_z", header);
    addRow(db, "faktura_s", {{"id_parent", k}, {"iznbp", dec(base)}, {"iznpor", dec(tax)},
                             {"iznos", dec(base) + dec(tax)}, {"por_stopa", rate}, {"id_porosl", exemption}});
    return k;
}

// A road invoice and a credit note in kuna, an air invoice in euro with an item of
// the export exemption, a sea invoice in dollars, all of March 2024; and a road
// invoice of another installation.
inline void addInvoices(platform::Database& db)
{
    addRow(db, "osl_dav", {{"sifra", "IZV"}, {"knjfaktpoz", 2}});
    addInvoice(db, "SPEDFAKT", 1, "1-24", QDate(2024, 3, 2), "191", "kn", "100", "25", 25);
    addInvoice(db, "SPEDODO", -1, "ODO-1", QDate(2024, 3, 3), "191", "kn", "40", "10", 25);
    addInvoice(db, "AWBFAKT", 1, "A-1", QDate(2024, 3, 4), "978", "EUR", "10", "0", 0, "IZV");
    addInvoice(db, "WWBDEVFAKT", 1, "W-1", QDate(2024, 3, 5), "840", "USD", "20", "5", 25);
    addInvoice(db, "SPEDFAKT", 1, "DRUGA-1", QDate(2024, 3, 2), "191", "kn", "7", "0", 0, "", QStringLiteral("ZZZZ000001"));
}

// The grid's rows, the cells of the named columns trimmed and joined by "|".
inline QStringList gridRows(const framework::xgrdstd& grid, const QStringList& columns)
{
    const QAbstractItemModel* m = grid.model();
    QList<int> at;
    for (const QString& name : columns)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0)
                at << c;
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c : at)
            cells << m->data(m->index(r, c)).toString().trimmed();
        out << cells.join(u'|');
    }
    return out;
}

} // namespace ictest
