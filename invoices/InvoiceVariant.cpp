/*
 * Builds the table of the invoice family once, on first use, and finds a row in it by kind or form
 * name. The kuna invoice is the base: the foreign invoice, the credit note and the air invoice
 * start as copies of it, and the two foreign waybill invoices as copies of the foreign one, so a
 * change to a base reaches the rows built on it. The delivery note starts from the struct's
 * defaults alone. The copies reshape their layouts with drop(), after() and boxOf(), which find
 * boxes by field, so the order of these edits matters.
 */
#include "invoices/InvoiceVariant.h"

#include "invoices/DeliveryNotePrint.h"
#include "invoices/DocumentBoxes.h"
#include "invoices/DeliveryNoteRules.h"
#include "invoices/PickedShipmentCopy.h"

namespace invoices {

namespace {

using Kind = DocumentBox::Kind;
using namespace boxes;

// The header layout that all rows but the delivery note start from. The field of a box is the key
// that drop(), after() and boxOf() search by later; the second name that named() gives plays no
// part in that. A field renamed here has to be renamed in the rows that edit it as well, since a
// miss there raises no error.
DocumentLayout kunaHeader()
{
    DocumentLayout l;
    l.top = {box("ozn_dok", "Broj fakture:"), box("issuerrep", "Fakturirao:", 1), beside("issuerrepoib", "OIB", 1)};
    DocumentBox payment = kind(named(box("fispaycode", "Način plaćanja:", 1), "Xcbostd1"), Kind::DropDown);
    // Each option pairs a shown text with its code. The default payment code of kunaInvoice(),
    // "T", has to be one of these codes.
    payment.options = {{QStringLiteral("GOTOVINA"), QStringLiteral("G")},
                       {QStringLiteral("KARTICA"), QStringLiteral("K")},
                       {QStringLiteral("ČEK"), QStringLiteral("C")},
                       {QStringLiteral("TRANSAKCIJSKI RAČUN"), QStringLiteral("T")},
                       {QStringLiteral("OSTALO"), QStringLiteral("O")}};
    // Of the uk_ boxes only the advance, uk_iznupl, is open. The others are disabled because
    // InvoiceTotals derives them: three move with the items, and the amount to pay is the total
    // less the advance, so a total of 1250 with 250 paid leaves 1000.
    DocumentPage head{QStringLiteral("Zaglavlje"),
                      {box("id_pojpos", "Id pošiljke:"),
                       box("pozicija", "Pozicija:"),
                       box("cid_val", "Valuta:"),
                       ruled(box("id_kupca", "Kupac:"), "PartnerBox(tx_kupca)"),
                       box("sch_knj", "Šema knjiženja:"),
                       box("ozn_ugo", "Ugovor:"),
                       named(box("id_banke", "Tečajna lista:"), "id_banke1"),
                       box("costcenter_id", "Mjesto troška:"),
                       box("datum_dok", "Datum računa:"),
                       beside("doctime", ""),
                       box("datum_dvo", "DVO:"),
                       box("datum_val", "Dospijeće:"),
                       box("rok_plac", "Rok :"),
                       disabled(box("uk_iznbp", "Izn. bez por.:", 1)),
                       disabled(box("uk_iznpor", "Izn. por.:", 1)),
                       disabled(box("uk_iznfak", "Izn. sa por.:", 1)),
                       box("uk_iznupl", "Uplaćeno:", 1),
                       disabled(box("uk_iznpla", "Za platiti:", 1)),
                       box("zirornupl", "Žiro Rn.:", 1),
                       box("pozbr", "Poz. br.:", 1),
                       payment,
                       kind(box("prilozi", "Prilozi:", 1), Kind::Edit),
                       kind(box("uplate", "Uplate:", 1), Kind::Edit)}};
    DocumentBox goods = kind(box("fakvripos", "Vrijednost:"), Kind::GoodsGrid);
    // The rule has the same text as the row's goodsCursor, here and in the delivery note; keep the
    // two alike.
    goods.rule = QStringLiteral("faktura_fakvripos");
    DocumentPage goodsPage{QStringLiteral("Podaci o robi"),
                           {ruled(box("id_uvoz", "Uvoznik/Izvoznik:"), "PartnerBox(tx_uvoz)", "ID_UVOZ"),
                            ruled(box("id_koris", "Korisnik:"), "PartnerBox(tx_koris)", "ID_KORIS"),
                            ruled(box("id_posilj", "Posiljalac:"), "PartnerBox(tx_posilj)", "ID_POSILJ"),
                            box("brutto", "Brutto:"),
                            goods,
                            kind(box("opirobe", "Opisrobe:"), Kind::Edit),
                            box("id_parit", "Paritet:"),
                            beside("opiparit", ""),
                            box("brkoleta", "Kolete:", 1),
                            kind(box("opikoleta", "", 1), Kind::Edit),
                            named(box("obr_kg", "Obr_kg:", 1), "OBR_KG1"),
                            named(box("volumen", "Volumen:", 1), "volumen1"),
                            named(box("lade_m", "Lade_m:", 1), "LADE_M1"),
                            ruled(box("ci_prijave_id", "CI prijave", 1), "CustomsBox", "CI_PRIJAVE_SIFRA1"),
                            ruled(box("ci_pr_kontbr", "Br. pri.:", 1), "CustomsBox", "CI_PR_KONTBR1"),
                            ruled(box("ci_pr_datum", "Datum ", 1), "CustomsBox", "CI_PR_DATUM1")}};
    l.pages = {head, goodsPage};
    return l;
}

DocumentLayout kunaItem()
{
    // iznbp is the amount before tax, so it gets a second label that tells it from the tax and the
    // total in the boxes that follow: 100, 25 and 125 for an item taxed with 25.
    DocumentBox amount = box("iznbp", "Iznos:");
    amount.inlineLabel = QStringLiteral("bez poreza");
    DocumentLayout l;
    l.top = {box("sifra", "Šifra:"),
             box("tekst", "Tekst:"),
             box("por_tar", "Por. tar.:"),
             beside("por_stopa", ""),
             beside("sifra_por", ""),
             box("id_porosl", "Osl. por.:"),
             beside("osl_stopa", ""),
             box("sif_mje_t", "Mjera:"),
             beside("cid_val", "Valuta:"),
             box("cijena", "Cijena:"),
             beside("kolicina", "Kolicina:"),
             amount,
             beside("iznpor", "porez"),
             beside("iznos", "ukupno"),
             box("sch_knj", "Šema knjiženja:")};
    return l;
}

// The base row. Whatever is switched on here is inherited by five other rows, so each of them has
// to switch off the defaults, stamps, checks and tasks it does not want. After adding a setting
// here, go through those rows too.
InvoiceVariant kunaInvoice()
{
    InvoiceVariant v;
    v.kind = QStringLiteral("SPEDFAKT");
    v.form = QStringLiteral("spedfakt");
    v.caption = QStringLiteral("Kunska faktura");
    v.sign = 1;
    v.headerGridOmit = {QStringLiteral("uq_id"),    QStringLiteral("item_id"),   QStringLiteral("oper_id"),
                        QStringLiteral("oper_sign"), QStringLiteral("tx_kupca"),  QStringLiteral("tx_uvoz"),
                        QStringLiteral("tx_koris"), QStringLiteral("tx_posilj"), QStringLiteral("prilozi"),
                        QStringLiteral("uplate"),   QStringLiteral("opikoleta"), QStringLiteral("opirobe"),
                        QStringLiteral("fakvripos")};
    v.itemGridOmit = {QStringLiteral("uq_id"),     QStringLiteral("id_parent"), QStringLiteral("tekst_dom"),
                      QStringLiteral("por_tar"),   QStringLiteral("sifra_por"), QStringLiteral("id_porosl"),
                      QStringLiteral("tx_porosl"), QStringLiteral("cid_val"),   QStringLiteral("sch_knj")};
    v.printIds = QStringLiteral("SPEDFAKT");
    v.printData = {QStringLiteral("SPEDFAKT")};
    v.paymentTerm = 10;
    v.paymentCode = QStringLiteral("T");
    v.stampsIssuer = true;
    v.stampsIssuerOib = true;
    v.stampsTime = true;
    v.header = kunaHeader();
    v.items = kunaItem();
    v.lineKind = QStringLiteral("SPEDFAKT");
    // The row keeps only the address, so the object behind invoice() has to live as long as the
    // table does, which is to the end of the program. The same holds for the other pick pointers.
    v.pick = &PickedShipmentCopy::invoice();
    v.markColour = QColor(255, 128, 64);
    v.positionCheck = true;
    v.statusTask = true;
    return v;
}

DocumentLayout deliveryNoteHeader()
{
    DocumentLayout l;
    l.top = {box("ozn_dok", "Broj dostavnice:")};
    DocumentPage basic{QStringLiteral("Osnovni podaci"),
                       {box("datum_dok", "Datum izrade:"),
                        box("pozicija", "Pozicija:"),
                        box("id_pojpos", "Id pošiljke:"),
                        named(box("id_uvoz", "Uvoznik/Izvoznik:"), "ID_UVOZ"),
                        ruled(box("id_koris", "Korisnik:"), "PartnerBox(tx_koris)", "ID_KORIS"),
                        ruled(box("id_posilj", "Posiljalac:"), "PartnerBox(tx_posilj)", "ID_POSILJ"),
                        box("id_primat", "Adresa isporuke:"),
                        beside("adresaisporuke", ""),
                        box("ref_primat", "Kontakt:"),
                        named(box("tel_primat", "Tel:"), "TEL_primat"),
                        box("goodsstatcode", "Status:", 1),
                        beside("goodsstatdesc", "", 1),
                        box("brkoleta", "Kolete:", 1),
                        kind(beside("opikoleta", "", 1), Kind::Edit),
                        kind(box("opirobe", "Opis robe:", 1), Kind::Edit),
                        box("brutto", "Brutto:", 1),
                        kind(box("napomena", "Napomena:", 1), Kind::Edit)}};
    DocumentBox goods = kind(box("fakvripos", "Vrijednost:"), Kind::GoodsGrid);
    // The same goods field as on the invoice, but under the delivery note's own rule.
    goods.rule = QStringLiteral("dostav_fakvripos");
    DocumentPage other{QStringLiteral("Ostali podaci"),
                       {ruled(box("ci_prijave_id", "CI prijave"), "CustomsBox", "CI_PRIJAVE_SIFRA1"),
                        ruled(box("ci_pr_kontbr", "Br. pri.:"), "CustomsBox", "CI_PR_KONTBR1"),
                        ruled(box("ci_pr_datum", "Datum "), "CustomsBox", "CI_PR_DATUM1"),
                        box("id_parit", "Paritet:"),
                        beside("opiparit", ""),
                        named(box("obr_kg", "Obr_kg:", 1), "OBR_KG1"),
                        named(box("volumen", "Volumen:", 1), "volumen1"),
                        named(box("lade_m", "Lade_m:", 1), "LADE_M1"),
                        goods}};
    // the page shows the shipment's other data; none of it is edited here
    other.disabled = true;
    l.pages = {basic, other};
    return l;
}

// Built from an empty row and not from kunaInvoice(), so what is not set here keeps the struct's
// default: no payment term or code, no stamps, no status task, an empty item layout. Settings
// added to the kuna invoice do not arrive here.
InvoiceVariant deliveryNote()
{
    InvoiceVariant v;
    v.kind = QStringLiteral("SPEDDOST");
    v.form = QStringLiteral("speddost");
    v.caption = QStringLiteral("Dostavnica");
    v.sign = 1;
    // The delivery note has tables, aliases and a goods cursor of its own. All five names are
    // replaced together, since any one left out would fall back to the invoice's.
    v.headerTable = QStringLiteral("dostav_z");
    v.headerAlias = QStringLiteral("DOSTAV_Z");
    v.itemTable = QStringLiteral("dostav_s");
    v.itemAlias = QStringLiteral("DOSTAV_S");
    v.goodsCursor = QStringLiteral("dostav_fakvripos");
    // The amount, currency and bank columns are left out of the grid as well; the header form of
    // the delivery note has no boxes for them.
    v.headerGridOmit = {QStringLiteral("uq_id"),    QStringLiteral("item_id"),   QStringLiteral("oper_id"),
                        QStringLiteral("oper_sign"), QStringLiteral("tx_uvoz"),  QStringLiteral("tx_koris"),
                        QStringLiteral("tx_posilj"), QStringLiteral("tx_primat"), QStringLiteral("opikoleta"),
                        QStringLiteral("opirobe"),   QStringLiteral("fakvripos"), QStringLiteral("napomena"),
                        QStringLiteral("ozn_ugo"),   QStringLiteral("cid_val"),   QStringLiteral("nid_val"),
                        QStringLiteral("id_banke"),  QStringLiteral("uk_iznbp"),  QStringLiteral("uk_iznpor"),
                        QStringLiteral("uk_iznfak"), QStringLiteral("uk_iznupl"), QStringLiteral("uk_iznpla")};
    v.itemGridOmit = {QStringLiteral("uq_id"), QStringLiteral("id_parent")};
    v.printIds = QStringLiteral("SPEDDOST");
    // nothing reaches the items: no button, key or toolbar command sends the task
    v.itemsTask.clear();
    v.itemBrowseCaption = QStringLiteral("Pregled stavki dostavnice");
    v.header = deliveryNoteHeader();
    v.lineKind = QStringLiteral("SPEDFAKT");
    v.pick = &PickedShipmentCopy::deliveryNote();
    // With this pointer null the invoice's header rules would apply, and those belong to another
    // set of boxes.
    v.headerRules = &DeliveryNoteRules::header;
    // The print data come from this pair of functions, so printData stays empty. Opening and
    // closing belong together: set both or neither.
    v.openPrint = &DeliveryNotePrint::open;
    v.closePrint = &DeliveryNotePrint::close;
    // The position is checked although markColour stays empty, so the check works here without a
    // colour for the boxes.
    v.positionCheck = true;
    v.postedProtection = false;
    return v;
}

// The boxes of the layout without those of the fields.
void drop(DocumentLayout& l, std::initializer_list<const char*> fields)
{
    // Names are compared with letter case, and one that matches no box is passed over silently.
    // This lets a row drop a field without knowing whether its base still has it, but it also
    // hides a misspelt name.
    const auto gone = [&](const DocumentBox& b) {
        for (const char* f : fields)
            if (b.field == QLatin1StringView(f))
                return true;
        return false;
    };
    // The top boxes and those of every page are searched, so a field that stands in several places
    // loses all its boxes. The pages themselves stay.
    l.top.removeIf(gone);
    for (DocumentPage& p : l.pages)
        p.boxes.removeIf(gone);
}

// The boxes put after the box of a field.
void after(DocumentLayout& l, const char* field, QList<DocumentBox> boxes)
{
    // The top list comes first and the pages follow in order. The lists are gathered as pointers
    // because the boxes have to go into the layout itself, not into a copy.
    for (QList<DocumentBox>* list : [&] {
             QList<QList<DocumentBox>*> all{&l.top};
             for (DocumentPage& p : l.pages)
                 all << &p.boxes;
             return all;
         }()) {
        for (qsizetype i = 0; i < list->size(); ++i)
            if (list->at(i).field == QLatin1StringView(field)) {
                // Counting up from i + 1 keeps the given order: after an anchor at 1, three boxes
                // land at 2, 3 and 4. The return is needed, as the list has just grown under the
                // loop and only the first anchor is to be served. If no anchor is found, the new
                // boxes are lost without a word, so an anchor must not be dropped beforehand.
                for (qsizetype k = 0; k < boxes.size(); ++k)
                    list->insert(i + 1 + k, boxes.at(k));
                return;
            }
    }
}

// The first box of the field, top before pages, or nullptr. The pointer leads into the layout's
// own list: a later drop() or after() can move the boxes and leave it dangling, so the callers use
// it at once and ask again after each change.
DocumentBox* boxOf(DocumentLayout& l, const char* field)
{
    for (DocumentBox& b : l.top)
        if (b.field == QLatin1StringView(field))
            return &b;
    for (DocumentPage& p : l.pages)
        for (DocumentBox& b : p.boxes)
            if (b.field == QLatin1StringView(field))
                return &b;
    return nullptr;
}

// A kuna invoice turned into a foreign currency one. The foreign waybill invoices are built on the
// result, so they inherit the edits below and undo those that do not suit them.
InvoiceVariant foreignInvoice()
{
    InvoiceVariant v = kunaInvoice();
    v.kind = QStringLiteral("SDEVFAKT");
    v.form = QStringLiteral("sdevfakt");
    v.caption = QStringLiteral("Devizna faktura");
    v.printIds = QStringLiteral("SDEVFAKT;SPECDEVFAKT");
    v.printData = {QStringLiteral("SDEVFAKT"), QStringLiteral("SPECDEVFAKT"), QStringLiteral("SDEVFAKTAVIO"),
                   QStringLiteral("SDEVFAKTBROD")};
    v.printByPosition = true;
    v.paymentTerm = 30;
    // The code, the OIB and the time are switched off along with their boxes, which are dropped
    // below; a default for a box that is gone would have nowhere to show.
    v.paymentCode.clear();
    v.stampsIssuerOib = false;
    v.stampsTime = false;
    // These values go through their boxes, so the checks and rules of the boxes run as if the
    // clerk had entered them. Each field named here therefore needs a box in the header, and
    // lang_id gets its box only further down.
    v.newBoxes = {{QStringLiteral("lang_id"), QStringLiteral("826")},
                  {QStringLiteral("id_banke"), QStringLiteral("HNB")},
                  {QStringLiteral("cid_val"), QStringLiteral("EUR")}};
    drop(v.header, {"doctime", "fispaycode", "sch_knj", "issuerrepoib", "lade_m", "volumen"});
    // pozicija_kupca is not only a box of this form: foreignWaybillInvoice() uses it as the anchor
    // for the waybill boxes.
    after(v.header, "pozicija", {beside("pozicija_kupca", "Pozicija:")});
    after(v.header, "id_kupca", {box("ref_kupca", "Kontakt osoba:"), box("lang_id", "Oznaka jezika:")});
    if (DocumentBox* weight = boxOf(v.header, "obr_kg"))
        weight->label = QStringLiteral("Obr. tež.:");
    // The weight box has to survive the drop above, as it is the anchor for these four. They come
    // directly after it, before the customs boxes.
    after(v.header, "obr_kg", {box("inosped_pozicija", "Ino. poz./HAWB/HBL:", 1),
                               box("vozilo_regbr", "Reg. br./MAWB/MBL:", 1), beside("vozilo_regbr_prik", "", 1),
                               box("kontejner", "Kontejner:", 1)});
    v.lineKind = QStringLiteral("SDEVFAKT");
    v.pick = &PickedShipmentCopy::foreignReceived();
    // The second copy rule works together with shipmentFromProvider: the shipment is read again
    // first, and a dispatched one is then copied by this rule instead of the one in pick.
    v.pickDispatched = &PickedShipmentCopy::foreignDispatched();
    v.shipmentFromProvider = true;
    v.foreignCurrency = true;
    v.markColour = QColor(255, 128, 0);
    v.markValidatedOnly = true;
    v.statusTask = false;
    return v;
}

// A kuna invoice with the sign turned, made out against an earlier invoice instead of a shipment.
// It therefore has no payment defaults, no stamps and none of the position, posting and status
// checks.
InvoiceVariant creditNote()
{
    InvoiceVariant v = kunaInvoice();
    v.kind = QStringLiteral("SPEDODO");
    v.form = QStringLiteral("spedodo");
    v.caption = QStringLiteral("Kunsko odobrenje");
    v.sign = -1;
    v.printIds = QStringLiteral("SPEDODO");
    v.printData = {QStringLiteral("SPEDODO")};
    v.itemBrowseCaption = QStringLiteral("Pregled stavki odobrenja");
    v.itemDataCaption = QStringLiteral("Unos / Ispravak odobrenja");
    // reset() leaves no term at all, which is different from a term of 0 days.
    v.paymentTerm.reset();
    v.paymentCode.clear();
    v.stampsIssuer = false;
    v.stampsIssuerOib = false;
    v.stampsTime = false;
    drop(v.header, {"issuerrep", "issuerrepoib", "costcenter_id", "doctime", "fispaycode"});
    if (DocumentBox* number = boxOf(v.header, "ozn_dok"))
        number->label = QStringLiteral("Broj odobrenja:");
    // The whole box is replaced, not just relabelled, so the new one stands in the same place but
    // with another field. From here on boxOf() no longer finds id_pojpos in this header.
    if (DocumentBox* mark = boxOf(v.header, "id_pojpos"))
        *mark = box("vez_ozn_dok", "Račun broj:");
    if (DocumentBox* importer = boxOf(v.header, "id_uvoz"))
        importer->label = QStringLiteral("Uvoznik:");
    v.lineKind = QStringLiteral("SPEDODO");
    v.pick = &PickedShipmentCopy::creditedInvoice();
    // Has to name the box put in above: left at its default it would point to id_pojpos, which
    // this form no longer has, and no invoice would be picked.
    v.pickBox = QStringLiteral("vez_ozn_dok");
    // The cost centre box was dropped above, so none is derived either.
    v.costCentre = false;
    v.markColour.reset();
    v.positionCheck = false;
    v.postedProtection = false;
    v.statusTask = false;
    return v;
}

// The house and master waybill boxes of the air and sea invoices.
QList<DocumentBox> waybillBoxes()
{
    return {named(box("inosped_pozicija", "HAWB:"), "INOSPED_POZICIJA1"),
            named(box("vozilo_regbr", "MAWB:"), "VOZILO_REGBR1"),
            named(beside("vozilo_regbr_prik", ""), "VOZILO_REGBR_PRIK1")};
}

// What the waybill invoices share: the waybill picker's row copied as it stands,
// no position check, no status task.
void waybillInvoice(InvoiceVariant& v, const char* lookup)
{
    // Only the lookup of the mark box changes; its field stays id_pojpos, so the default pickBox
    // still fits.
    if (DocumentBox* mark = boxOf(v.header, "id_pojpos"))
        mark->lookup = QString::fromLatin1(lookup);
    if (DocumentBox* importer = boxOf(v.header, "id_uvoz"))
        importer->label = QStringLiteral("Uvoznik:");
    // These lines overrule what the foreign invoice switched on, so this function has to run after
    // the base row is built. For the air invoice, built on the kuna one, some of them only confirm
    // what already holds.
    v.printByPosition = false;
    v.shipmentFromProvider = false;
    v.pickDispatched = nullptr;
    v.markColour.reset();
    v.positionCheck = false;
    v.statusTask = false;
    v.postedProtection = true;
}

// Keeps the term of 10 days, the payment code and the stamps of the kuna invoice. Its weight box
// is dropped with the volume and loading metre boxes, whereas the foreign waybill invoices keep
// theirs.
InvoiceVariant airInvoice()
{
    InvoiceVariant v = kunaInvoice();
    v.kind = QStringLiteral("AWBFAKT");
    v.form = QStringLiteral("awbfakt");
    v.caption = QStringLiteral("Kunska faktura za AWB pošiljke");
    v.printIds = QStringLiteral("AWBFAKT");
    v.printData = {QStringLiteral("AWBFAKT")};
    drop(v.header, {"sch_knj", "obr_kg", "volumen", "lade_m"});
    after(v.header, "pozicija", waybillBoxes());
    v.lineKind = QStringLiteral("AWBFAKT");
    v.pick = &PickedShipmentCopy::waybill(false);
    waybillInvoice(v, "AWBPOS_ID");
    return v;
}

// The foreign invoice of the waybill invoices: no contact person, no domestic item
// text, no HNB rate in the print data, the waybills on the header page.
InvoiceVariant foreignWaybillInvoice(const char* kind, const char* form, const char* caption, const char* lookup)
{
    InvoiceVariant v = foreignInvoice();
    v.kind = QString::fromLatin1(kind);
    v.form = QString::fromLatin1(form);
    // The captions hold letters such as š, which take two bytes in UTF-8; read as Latin-1 each
    // would turn into two wrong characters. The other arguments are plain ASCII.
    v.caption = QString::fromUtf8(caption);
    // Built from v.kind, so the kind has to be set first: AWBDEVFAKT gives
    // "AWBDEVFAKT;SPECDEVFAKT". The base's two further print forms are left out of printData.
    v.printIds = v.kind + QStringLiteral(";SPECDEVFAKT");
    v.printData = {v.kind, QStringLiteral("SPECDEVFAKT")};
    v.stampsIssuer = false;
    // Language, bank and currency get no starting values here, unlike in the foreign invoice.
    v.newBoxes.clear();
    // The waybill fields are dropped from the goods page before they are added to the header page.
    // The other way round, drop() would remove the new boxes as well, since it goes by field.
    drop(v.header, {"ref_kupca", "inosped_pozicija", "vozilo_regbr", "vozilo_regbr_prik", "kontejner"});
    after(v.header, "pozicija_kupca", waybillBoxes());
    if (DocumentBox* weight = boxOf(v.header, "obr_kg"))
        weight->name = QStringLiteral("obr_kg1");
    v.lineKind = v.kind;
    v.pick = &PickedShipmentCopy::waybill(true);
    v.contactPerson = false;
    v.domesticText = false;
    v.printsHnbRate = false;
    waybillInvoice(v, lookup);
    return v;
}

// Keeps the 30 day term of the foreign invoice, and its issuer box too, though the issuer is not
// stamped.
InvoiceVariant airForeignInvoice()
{
    return foreignWaybillInvoice("AWBDEVFAKT", "awbdevfakt", "Devizna faktura za AWB pošiljke", "AWBPOS_ID");
}

// The sea invoice goes further than the air one: no payment term, no issuer or cost centre box,
// and the advance text always in Croatian.
InvoiceVariant seaForeignInvoice()
{
    InvoiceVariant v =
        foreignWaybillInvoice("WWBDEVFAKT", "wwbdevfakt", "Devizna faktura za vodene pošiljke", "WWBPOS_ID");
    v.paymentTerm.reset();
    drop(v.header, {"costcenter_id", "issuerrep"});
    v.costCentre = false;
    v.advanceByLanguage = false;
    // the sea positions only
    if (DocumentBox* mark = boxOf(v.header, "id_pojpos"))
        mark->lookupTemplate = QStringLiteral("MORSKE_POS");
    return v;
}

} // namespace

// The rows are built at the first call and never change or move afterwards, so pointers to them
// stay valid. A new kind is reachable only once its builder is listed here.
const QList<InvoiceVariant>& InvoiceVariant::variants()
{
    static const QList<InvoiceVariant> table = {kunaInvoice(), foreignInvoice(),    creditNote(),       deliveryNote(),
                                                airInvoice(),  airForeignInvoice(), seaForeignInvoice()};
    return table;
}

const InvoiceVariant* InvoiceVariant::find(const QString& kindOrForm)
{
    // In every row kind and form differ only in letter case, so " spedfakt " and "SPEDFAKT" find
    // the same row. An empty name finds none.
    const QString k = kindOrForm.trimmed();
    for (const InvoiceVariant& v : variants())
        if (v.kind.compare(k, Qt::CaseInsensitive) == 0 || v.form.compare(k, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

} // namespace invoices
