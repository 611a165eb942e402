/*
 * Adds one calculation sheet with its lines, one delivery note and one transport order, all for
 * the same position. Each document is looked up by its fixed uq_id and built only when that is
 * missing, with partner texts from PartnerNad and service and tax data from the code lists. The
 * new rows wait in buffered cursors that share one session. At the end they are committed in a
 * single transaction, so the documents are saved together or not at all.
 */
#include "app/demo/DemoDocuments.h"

#include "app/demo/DemoRows.h"
#include "invoices/AddressText.h"
#include "invoices/ItemAmounts.h"
#include "platform/db/DataSession.h"
#include "shipments/PartnerNad.h"

#include <QSet>

using platform::Cursor;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

const auto trimmed = &DemoRows::trimmed;
const auto codeRow = &DemoRows::codeRow;

// One line of the calculation sheet. The party is both the id_stranke written and the key of its
// NAD text; the service is a code in usluge. The offered amount is stored as it stands in iznbp_p,
// while the actual amount is the base from which the tax and the total are worked out. The first
// line thus stores 150 as offered and calculates from 140.
struct DemoLine {
    const char* party;
    const char* service;
    const char* offered;
    const char* actual;
};

const QList<DemoLine> SheetLines = {
    {"SAVA-UVOZ", "CARINJENJE", "150", "140"},
    {"SAVA-UVOZ", "6", "80", "80"},
    {"DRAVA-SPED", "6", "60", "55"},
};


// A field of a partner's NAD text.
QString nadField(const QString& nad, const char* name)
{
    // The equals sign is part of the prefix, so asking for TEL_1 does not match a line that starts
    // with TEL_10=.
    const QString prefix = QString::fromLatin1(name) + u'=';
    // The lines of a NAD text are separated by carriage returns, and the first one with the prefix
    // wins. A line "OSOBA_1= Ana " gives "Ana".
    for (const QString& line : nad.split(u'\r'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    // A missing field gives an empty text, which the callers store as it is.
    return QString();
}

// Builds a record from name and value pairs, in the order written, for gather to put into the row
// just appended.
Record rowOf(std::initializer_list<std::pair<QString, Value>> fields)
{
    Record r;
    for (const auto& [name, v] : fields)
        r.add(name, v);
    return r;
}

// Walks the table from the top and compares trimmed ids, so blanks around a stored id do not
// matter. The cursor is moved: it ends on the match or past the last row. The callers can accept
// that because they append a new row before writing.
bool has(Cursor& c, const QString& id)
{
    for (c.goTop(); !c.eof(); c.skip())
        if (trimmed(c.value(u"uq_id")) == id)
            return true;
    return false;
}

} // namespace

int DemoDocuments::apply(platform::Database& db, QString* error)
{
    platform::DataSession s(db);
    for (const char* t : {"obracun_z", "obracun_s", "dostav_z", "nalprev_z"}) {
        if (!s.use(QString::fromLatin1(t), QString::fromLatin1(t))) {
            *error = s.lastError().message;
            return -1;
        }
        // With buffering, appended rows stay pending until commit, which lets a failure further
        // down leave the tables as they were.
        s.cursor(QString::fromLatin1(t))->setBufferMode(5);
    }
    shipments::PartnerNad partners(db);
    // Only the text is taken from the partner's data; the transport order also needs the forwarder
    // and calls partners.of itself for that.
    const auto nad = [&](const char* key) { return partners.of(QString::fromLatin1(key)).nad; };
    // The sheet, the note and the order all carry this position, which ties them to the same demo
    // shipment.
    const QString position = QStringLiteral("ALPE-23-0001");
    int added = 0;

    Cursor& sheet = *s.cursor(u"obracun_z");
    Cursor& lines = *s.cursor(u"obracun_s");
    // The header alone decides for the whole sheet: when it exists, its lines are neither checked
    // nor added again.
    if (!has(sheet, QStringLiteral("DEMOOB0001"))) {
        sheet.append();
        // gather fills the current row, so append has to come directly before it.
        sheet.gather(rowOf({{QStringLiteral("uq_id"), QStringLiteral("DEMOOB0001")},
                                 {QStringLiteral("ozn_obrac"), QStringLiteral("DEMO-OB-1/2023")},
                                 {QStringLiteral("ozn_pos"), position},
                                 {QStringLiteral("id_posilj"), QStringLiteral("ALPEN-HANDEL")},
                                 {QStringLiteral("tx_posilj"), nad("ALPEN-HANDEL")},
                                 {QStringLiteral("brutto"), Decimal(820)},
                                 {QStringLiteral("ozn_scheme"), QStringLiteral("DEMO-UVOZ")},
                                 {QStringLiteral("opirobe"), QStringLiteral("Građevinski materijal (demo)")},
                                 {QStringLiteral("brkoleta"), 6},
                                 {QStringLiteral("napomena"), QStringLiteral("DEMO podaci")}}));
        ++added;
        for (const DemoLine& l : SheetLines) {
            const QString code = QString::fromLatin1(l.service);
            const Record service = codeRow(s, "usluge", code);
            // The service names its tariff in por_tar, and the tariff row supplies the rate.
            // codeRow opens each code list in this session on first use and returns an empty
            // record when the code is not found.
            const Record tariff = codeRow(s, "por_tarifa", trimmed(service.get(u"por_tar")));
            const Decimal base = *Decimal::parse(QString::fromLatin1(l.actual));
            // The tax is worked out from the actual amount; the offered one plays no part in it.
            const invoices::ItemAmounts a = invoices::ItemAmounts::of(base, tariff.get(u"stopa").number(), Decimal());
            lines.append();
            // uq_idobrac repeats the uq_id of the sheet header and is what links the line to it,
            // so the two literals must stay the same.
            lines.gather(rowOf({{QStringLiteral("uq_idobrac"), QStringLiteral("DEMOOB0001")},
                                     {QStringLiteral("id_stranke"), QString::fromLatin1(l.party)},
                                     {QStringLiteral("tx_stranke"), nad(l.party)},
                                     {QStringLiteral("ozn_stavke"), code},
                                     {QStringLiteral("txt_stavke"), service.get(u"tekst")},
                                     {QStringLiteral("cid_val"), QStringLiteral("HRK")},
                                     {QStringLiteral("iznbp_p"), *Decimal::parse(QString::fromLatin1(l.offered))},
                                     {QStringLiteral("iznbp_s"), a.iznbp},
                                     {QStringLiteral("por_tar"), service.get(u"por_tar")},
                                     {QStringLiteral("sifra_por"), tariff.get(u"sifra_por")},
                                     {QStringLiteral("por_stopa"), tariff.get(u"stopa")},
                                     {QStringLiteral("iznpor"), a.iznpor},
                                     {QStringLiteral("iznos"), a.iznos}}));
            ++added;
        }
    }

    Cursor& note = *s.cursor(u"dostav_z");
    if (!has(note, QStringLiteral("DEMODO0001"))) {
        // Read once, because the consignee's text is stored whole and also supplies the delivery
        // address, the contact person and the phone number.
        const QString to = nad("MARJAN-LOG");
        note.append();
        note.gather(rowOf({{QStringLiteral("uq_id"), QStringLiteral("DEMODO0001")},
                                {QStringLiteral("item_id"), QStringLiteral("SPEDDOST")},
                                {QStringLiteral("oper_id"), QString()},
                                {QStringLiteral("oper_sign"), 1},
                                {QStringLiteral("ozn_dok"), QStringLiteral("DEMO-DOST-1/2023")},
                                {QStringLiteral("datum_dok"), QDate(2023, 1, 5)},
                                {QStringLiteral("pozicija"), position},
                                {QStringLiteral("id_pojpos"), position},
                                {QStringLiteral("id_uvoz"), QStringLiteral("SAVA-UVOZ")},
                                {QStringLiteral("tx_uvoz"), nad("SAVA-UVOZ")},
                                {QStringLiteral("id_koris"), QStringLiteral("SAVA-UVOZ")},
                                {QStringLiteral("tx_koris"), nad("SAVA-UVOZ")},
                                {QStringLiteral("id_posilj"), QStringLiteral("ALPEN-HANDEL")},
                                {QStringLiteral("tx_posilj"), nad("ALPEN-HANDEL")},
                                {QStringLiteral("id_primat"), QStringLiteral("MARJAN-LOG")},
                                {QStringLiteral("tx_primat"), to},
                                {QStringLiteral("adresaisporuke"), invoices::AddressText::deliveryNote(to)},
                                {QStringLiteral("ref_primat"), nadField(to, "OSOBA_1")},
                                {QStringLiteral("tel_primat"), nadField(to, "TEL_1")},
                                {QStringLiteral("goodsstatcode"), QStringLiteral("CAR")},
                                {QStringLiteral("goodsstatdesc"), QStringLiteral("Ocarinjeno")},
                                {QStringLiteral("brutto"), Decimal(820)},
                                {QStringLiteral("brkoleta"), 6},
                                {QStringLiteral("opirobe"), QStringLiteral("Građevinski materijal (demo)")},
                                {QStringLiteral("napomena"), QStringLiteral("DEMO podaci")}}));
        ++added;
    }

    Cursor& order = *s.cursor(u"nalprev_z");
    if (!has(order, QStringLiteral("DEMONP0001"))) {
        const QString loading = nad("ALPEN-HANDEL");
        const QString consignee = nad("SAVA-UVOZ");
        // The forwarder is not fixed here but comes from the consignee's partner data. Its key
        // goes into id_otpr and is then looked up in turn for the text in tx_otpr.
        const QString forwarder = partners.of(QStringLiteral("SAVA-UVOZ")).forwarder;
        order.append();
        // The consignee SAVA-UVOZ is also the payer, so the same text is written to tx_primat and
        // tx_plat.
        order.gather(rowOf({{QStringLiteral("uq_id"), QStringLiteral("DEMONP0001")},
                                 {QStringLiteral("item_id"), QStringLiteral("NALPREV")},
                                 {QStringLiteral("ozn_dok"), QStringLiteral("DEMO-NP-1/2023")},
                                 {QStringLiteral("datum_dok"), QDate(2023, 1, 2)},
                                 {QStringLiteral("pozicija"), position},
                                 {QStringLiteral("datum_utov"), QDate(2023, 1, 3)},
                                 {QStringLiteral("datum_pris"), QDate(2023, 1, 4)},
                                 {QStringLiteral("lang_id"), QStringLiteral("191")},
                                 {QStringLiteral("id_utov"), QStringLiteral("ALPEN-HANDEL")},
                                 {QStringLiteral("tx_utov"), loading},
                                 {QStringLiteral("adresautovara"), invoices::AddressText::transportOrder(loading)},
                                 {QStringLiteral("ref_utov"), nadField(loading, "OSOBA_1")},
                                 {QStringLiteral("id_primat"), QStringLiteral("SAVA-UVOZ")},
                                 {QStringLiteral("tx_primat"), consignee},
                                 {QStringLiteral("adresaistovara"), invoices::AddressText::transportOrder(consignee)},
                                 {QStringLiteral("id_otpr"), forwarder},
                                 {QStringLiteral("tx_otpr"), partners.of(forwarder).nad},
                                 {QStringLiteral("id_prev"), QStringLiteral("JADRAN-TRANS")},
                                 {QStringLiteral("tx_prev"), nad("JADRAN-TRANS")},
                                 {QStringLiteral("id_plat"), QStringLiteral("SAVA-UVOZ")},
                                 {QStringLiteral("tx_plat"), consignee},
                                 {QStringLiteral("brkoleta"), 6},
                                 {QStringLiteral("opirobe"), QStringLiteral("Građevinski materijal (demo)")},
                                 {QStringLiteral("brutto"), Decimal(820)},
                                 {QStringLiteral("rok_plac"), 15},
                                 {QStringLiteral("cid_val"), QStringLiteral("EUR")},
                                 {QStringLiteral("nid_val"), QStringLiteral("978")},
                                 {QStringLiteral("kid_val"), QStringLiteral("EUR")},
                                 {QStringLiteral("iznprev"), Decimal(650)},
                                 {QStringLiteral("rep_name"), QStringLiteral("Referent (demo)")},
                                 {QStringLiteral("rep_tel"), QStringLiteral("+385 1 000 0100")},
                                 {QStringLiteral("rep_email"), QStringLiteral("referent@demo.hr")},
                                 {QStringLiteral("napomena"), QStringLiteral("DEMO podaci")}}));
        ++added;
    }
    // With all three documents present nothing is pending, so no transaction is opened.
    if (added == 0)
        return 0;
    // The commits run in this order, which puts the sheet header before its lines.
    QList<Cursor*> all = {&sheet, &lines, &note, &order};
    if (!s.begin()) {
        *error = s.lastError().message;
        return -1;
    }
    for (Cursor* c : all) {
        // The results of append and gather are not checked above, so an error the cursor still
        // holds is looked at before its commit. Either kind of failure stops the loop.
        if (!c->lastError().ok() || !c->commit()) {
            *error = c->lastError().message;
            // Also takes back the cursors committed earlier in this loop.
            s.rollback();
            return -1;
        }
    }
    if (!s.commitTransaction()) {
        *error = s.lastError().message;
        return -1;
    }
    // When none of the documents existed this is 6: the sheet header, its three lines, the note
    // and the order.
    return added;
}
