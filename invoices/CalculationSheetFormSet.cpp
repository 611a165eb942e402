/*
 * Binds the sheet table and its line table to one form set: layoutof describes both levels to the
 * base, which builds the forms through makegrid and makedataform. The forms, the box rules and the
 * print share the two cursors of the data session. An accepted box goes from boxaccepted either to
 * the line rules or to the shipment copy. Printing takes only the sheet's key from the screen,
 * rereads the rows in a session of its own and leaves two print cursors in the form set's session
 * until closeprintdata.
 */
#include "invoices/CalculationSheetFormSet.h"

#include "invoices/CalculationSheetPrint.h"
#include "invoices/DocumentBoxes.h"
#include "invoices/DocumentForm.h"
#include "invoices/FormRuleBoxes.h"
#include "invoices/LineRules.h"
#include "invoices/PickedShipmentCopy.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/DataSession.h"
#include "platform/db/Database.h"

#include <QGridLayout>
#include <QPointer>
#include <QTableView>

namespace invoices {

using framework::xfrmstd;
using platform::Cursor;
using platform::Record;
using platform::Value;

namespace {

// The link condition in layoutof spells this alias out again inside its text, so a rename has to
// reach both places.
const QString SheetAlias = QStringLiteral("OBRACUN_Z");
const QString LineAlias = QStringLiteral("OBRACUN_S");
// The print layout works with these two cursor names, and closeprintcursors finds the cursors by
// them.
const QString HeaderCursor = QStringLiteral("zaglavlje");
const QString LinesCursor = QStringLiteral("stavke");

using namespace boxes;
using K = DocumentBox::Kind;

// Of these boxes only ozn_pos has a follow-up in boxaccepted: its pick fills other boxes of the
// form.
DocumentLayout sheetLayout()
{
    DocumentLayout l;
    l.top = {box("ozn_obrac", "Oznaka obračuna:"),
             box("ozn_pos", "Ozn. poš.:"),
             ruled(box("id_posilj", "Posiljalac:"), "PartnerBox(tx_posilj)", "ID_POSILJ"),
             box("brutto", "Brutto:"),
             box("ozn_scheme", "Oznaka sheme:"),
             kind(box("opirobe", "Opisrobe:"), K::Edit),
             box("brkoleta", "Kolete:"),
             kind(beside("opikoleta", ""), K::Edit),
             kind(box("napomena", "Napomena"), K::Edit)};
    return l;
}

// Both tables have a napomena field, so the line's box carries the name NAPOMENA1 while staying
// bound to napomena.
DocumentLayout lineLayout()
{
    DocumentLayout l;
    l.top = {box("id_stranke", "ID stranke"),
             box("ozn_stavke", "Šifra"),
             box("txt_stavke", "Tekst"),
             box("cid_val", "Valuta"),
             box("t_f", "T/F"),
             box("iznbp_p", "bez por. - ponuda"),
             box("iznbp_s", "bez por. - stvarni"),
             box("por_tar", "Por. tar.:"),
             beside("por_stopa", ""),
             beside("sifra_por", ""),
             box("id_porosl", "Osl. por.:"),
             beside("osl_stopa", ""),
             box("iznpor", "Porez"),
             box("iznos", "Iznos"),
             named(kind(box("napomena", "Napomena:"), K::Edit), "NAPOMENA1")};
    return l;
}

} // namespace

// Static, because the constructor hands the result to its base before this object exists.
CalculationSheetFormSet::Layout CalculationSheetFormSet::layoutof()
{
    Layout l;
    l.header.alias = SheetAlias;
    l.header.table = QStringLiteral("obracun_z");
    l.header.gridomit = {QStringLiteral("uq_id"), QStringLiteral("tx_posilj"), QStringLiteral("opirobe"),
                         QStringLiteral("opikoleta"), QStringLiteral("napomena")};
    l.items.alias = LineAlias;
    l.items.table = QStringLiteral("obracun_s");
    l.items.gridomit = {QStringLiteral("uq_id"),     QStringLiteral("uq_idobrac"), QStringLiteral("tx_stranke"),
                        QStringLiteral("sifra_por"), QStringLiteral("tx_porosl"),  QStringLiteral("napomena")};
    // Limits the lines to those whose uq_idobrac equals the uq_id of the current sheet; linkfield
    // and keyfield below name the same pair for the base.
    l.condition = QStringLiteral("UQ_IDOBRAC=OBRACUN_Z.UQ_ID");
    l.flags = QStringLiteral("MUDR");
    l.linkfield = QStringLiteral("uq_idobrac");
    l.keyfield = QStringLiteral("uq_id");
    l.task = QStringLiteral("STAVKE");
    l.taskcaption = QStringLiteral("Stavke");
    l.itembrowsecaption = QStringLiteral("Pregled stavki");
    l.itemdatacaption = QStringLiteral("Unos / Ispravak  podataka ");
    l.cobrasci = PrintId;
    // Ctrl+W, Esc and F2 act from every box of the line form
    l.itemkeypreview = true;
    return l;
}

// citem_id is more than a label: boxaccepted uses it to choose the LineRules variant and
// dereferences the result, so it has to be an id that LineRules knows.
CalculationSheetFormSet::CalculationSheetFormSet(platform::Database* db, QObject* parent)
    : xfrmsetdataitems(layoutof(), db, parent)
{
    setObjectName(QStringLiteral("obracun_z"));
    citem_id = QStringLiteral("OBRACUN");
    coper_id = QStringLiteral("ULAZ");
    noper_sign = platform::Decimal(1);
    caption = QStringLiteral("Obračun pozicije");
    lmultiform = true;
}

// Defined here and not in the header, where LineRules is only declared: the unique_ptr needs the
// complete type to delete it.
CalculationSheetFormSet::~CalculationSheetFormSet() = default;

// Null while there is no data session; callers that can run that early have to check.
Cursor* CalculationSheetFormSet::sheet() const
{
    return datasession() ? datasession()->cursor(SheetAlias) : nullptr;
}

Cursor* CalculationSheetFormSet::lines() const
{
    return datasession() ? datasession()->cursor(LineAlias) : nullptr;
}

// The alias is compared without regard to case or outer blanks, and anything other than OBRACUN_S
// means the header form. The result is null when the bound control is not a widget.
QWidget* CalculationSheetFormSet::box(const QString& alias, const QString& field) const
{
    const bool line = alias.trimmed().compare(LineAlias, Qt::CaseInsensitive) == 0;
    return dynamic_cast<QWidget*>(FormRuleBoxes::boxof(line ? itemdata() : frmData(), field));
}

bool CalculationSheetFormSet::load()
{
    // The cursors are used without a null check below, so the base load has to succeed first.
    if (!xfrmsetdataitems::load())
        return false;
    sheet()->goTop();
    lines()->goTop();
    // Leaves the sheet, not the lines, as the selected work area once loading is done.
    datasession()->select(SheetAlias);
    return true;
}

void CalculationSheetFormSet::createforms()
{
    // The base goes first: the loop and the placing below work on the forms it makes.
    xfrmsetdataitems::createforms();
    // F2 on every form offers the sheet's one print form
    for (xfrmstd* f : forms())
        f->cobrasci = PrintId;
    DocumentForm::place(frmBrowse(), frmData(), itembrowse(), itemdata());
}

QTableView* CalculationSheetFormSet::makegrid(xfrmstd* form, const Level& level)
{
    QTableView* grid = xfrmsetdataitems::makegrid(form, level);
    // partner keys and texts show their beginning, so that the amounts stay in view
    const int widest = grid->fontMetrics().averageCharWidth() * 16;
    // Widths are only ever reduced. With an average character of 7 pixels the limit is 112: a
    // column of 300 shrinks to 112, one of 80 stays as it is.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->columnWidth(c) > widest)
            grid->setColumnWidth(c, widest);
    return grid;
}

// One builder serves both data forms; the level's alias decides between the line boxes and the
// sheet boxes.
QGridLayout* CalculationSheetFormSet::makedataform(xfrmstd* form, const Level& level)
{
    return DocumentForm::build(form, datasession(), level.alias, level.table,
                               isitems(level.alias) ? lineLayout() : sheetLayout());
}

// --- tasks -----------------------------------------------------------------------

bool CalculationSheetFormSet::formtask(xfrmstd& form, const QString& task)
{
    // Only saving and reverting on the line form are handled here. Every other task, and the same
    // two tasks on other forms, take the base's course.
    if (&form != itemdata() || (task != u"SAVE" && task != u"REVERT"))
        return xfrmsetdataitems::formtask(form, task);
    // the line list comes to the front beside the line form, which stays open; a
    // failed save or revert keeps the line in its mode with navigation locked
    QPointer<xfrmstd> self(&form);
    // The form may be gone or the set released once this call returns, so the guarded pointer and
    // isreleased are checked before anything else is touched.
    const bool ok = task == u"SAVE" ? form.saveform(form.cdatasource) : form.revertform(form.cdatasource);
    // True tells the caller that the task was dealt with, not that it succeeded; a failed save
    // also ends here, before the mode is reset.
    if (!ok || !self || isreleased())
        return true;
    setdatasourceprop(LineAlias, QStringLiteral("NDATAMANMODE"), Value(0));
    setdatasourceprop(LineAlias, QStringLiteral("LCANNAVIGATE"), Value(true));
    if (xfrmstd* list = itembrowse()) {
        list->setvisible(true);
        framework::FormTaskDispatcher::focusbrowsegrid(*list);
    }
    return true;
}

// --- box rules -------------------------------------------------------------------

void CalculationSheetFormSet::boxaccepted(framework::DataBoundControl& box, const Record& pick)
{
    xfrmstd* form = box.thisform();
    const QString field = FormRuleBoxes::fieldof(box);
    if (form && form == itemdata()) {
        // Made at the first accepted box of the line form and then kept for the life of the form
        // set.
        if (!lineRules_)
            lineRules_ = std::make_unique<LineRules>(*LineRules::variant(citem_id));
        FormRuleBoxes boxes(form, lines());
        lineRules_->accepted(field, pick, boxes);
    } else if (form && form == frmData() && field == u"ozn_pos") {
        // The boxes are paired with the sheet cursor here and with the line cursor above; the
        // pairing has to match the form that the box belongs to.
        FormRuleBoxes boxes(form, sheet());
        PickedShipmentCopy::calculationSheet().apply(pick, boxes);
    }
}

// The interface requires this method, but no box of the sheet needs anything after its check.
void CalculationSheetFormSet::boxchecked(framework::DataBoundControl& box, bool accepted)
{
    (void)box;
    (void)accepted;
}

// --- print data ------------------------------------------------------------------

bool CalculationSheetFormSet::openprintdata(const QString& tcIdObr)
{
    // Another form's id is not an error: there is nothing to prepare for it, and the print cursors
    // stay untouched.
    if (tcIdObr.trimmed() != PrintId)
        return true;
    // Removes what an earlier print may have left, since buildprintdata creates cursors under the
    // same names.
    closeprintcursors();
    if (buildprintdata())
        return true;
    // A build can fail after one or both cursors exist, so a half-filled pair is not left open.
    closeprintcursors();
    return false;
}

bool CalculationSheetFormSet::closeprintdata(const QString& tcIdObr)
{
    if (tcIdObr.trimmed() == PrintId)
        closeprintcursors();
    return true;
}

// Can be called at any time: a missing session or a cursor that is not open is passed over.
void CalculationSheetFormSet::closeprintcursors()
{
    platform::DataSession* s = datasession();
    for (const QString& c : {HeaderCursor, LinesCursor})
        if (s && s->isOpen(c))
            s->close(c);
}

// Fills zaglavlje with one row per party and stavke with all lines of the sheet. Three stored
// lines for parties A, B, A give two header rows, A and B, and the lines in the order A, A, B.
bool CalculationSheetFormSet::buildprintdata()
{
    platform::DataSession& s = *datasession();
    Cursor* h = sheet();
    if (!h || h->eof())
        return false;
    // The only value taken from the screen cursor; it identifies the stored sheet and its lines.
    const QString id = h->value(u"uq_id").text();
    // the stored rows: edits not yet saved do not print
    platform::DataSession stored(s.database());
    if (!stored.use(QStringLiteral("obracun_z"), QStringLiteral("z")) || !stored.use(QStringLiteral("obracun_s"), QStringLiteral("s")))
        return false;
    Cursor& z = *stored.cursor(u"z");
    // Stops on the stored row with the same key. If none is found, the cursor stands at eof and
    // sheetRow stays empty.
    for (z.goTop(); !z.eof() && z.value(u"uq_id").text() != id; z.skip())
        ;
    Record sheetRow;
    if (!z.eof())
        sheetRow = z.scatter();
    Cursor& sl = *stored.cursor(u"s");
    // The field index is looked up once, outside the loop over the whole line table.
    const int link = sl.def().fieldIndex(u"uq_idobrac");
    QList<Record> rows;
    for (sl.goTop(); !sl.eof(); sl.skip())
        if (sl.value(link).text() == id)
            rows.append(sl.scatter());
    // Checked after both scans, so an error while reading fails the build instead of printing part
    // of a sheet.
    if (!z.lastError().ok() || !sl.lastError().ok())
        return false;

    // The sheet's own fields come first, then room for what PartyTotals::record adds: five sums,
    // and the two party fields with the definitions they have in the line table.
    QList<platform::FieldDef> headerFields = z.def().fields;
    for (const char* f : {"uk_iznbp", "uk_iznpor", "uk_iznfak", "uk_iznupl", "uk_iznpla"})
        headerFields.append(platform::FieldDef::make(QString::fromLatin1(f), platform::FieldType::Numeric, 16, 2));
    headerFields.append(*sl.def().field(u"id_stranke"));
    headerFields.append(*sl.def().field(u"tx_stranke"));
    if (!s.createCursor(HeaderCursor, headerFields))
        return false;
    Cursor& zag = *s.cursor(HeaderCursor);
    for (const CalculationSheetPrint::PartyTotals& t : CalculationSheetPrint::byParty(rows)) {
        // Every party's row starts as a full copy of the sheet, so the sheet's data is at hand
        // whichever party is printing.
        Record r = sheetRow;
        const Record sums = t.record();
        for (int i = 0; i < sums.names().size(); ++i)
            r.set(sums.names()[i], sums.values()[i]);
        if (!zag.append() || !zag.gather(r))
            return false;
    }
    if (!s.createCursor(LinesCursor, sl.def().fields))
        return false;
    Cursor& st = *s.cursor(LinesCursor);
    // byParty walks the same order, so each party's lines stand together and follow the sequence
    // of the header rows.
    for (int i : CalculationSheetPrint::printOrder(rows))
        if (!st.append() || !st.gather(rows[i]))
            return false;
    // Both cursors start on their first row, with the lines selected, because the print runs over
    // the lines and zaglavlje follows them.
    zag.goTop();
    st.goTop();
    s.select(LinesCursor);
    return true;
}

} // namespace invoices
