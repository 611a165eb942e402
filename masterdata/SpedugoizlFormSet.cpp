/*
 * Edits contracts held in five tables chained by id_parent: a header has items, an item has tariff
 * rows and zone columns, and a tariff row has its rule row. The base class handles headers and
 * items, while the code here opens the other three tables and filters each to its parent's current
 * row, so parents must be positioned before children. A new item gets its matrix before the add
 * succeeds, and a delete follows the chain downwards. The grid and the boxes below it work on the
 * same cursors and refresh each other. Printing uses copies in two temporary cursors.
 */
#include "masterdata/SpedugoizlFormSet.h"

#include "framework/controls/xlblstd.h"
#include "framework/expr/ExprFilter.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/lookup/BoxBuilder.h"
#include "framework/messages/MessageSink.h"
#include "framework/procs/DataFunc.h"
#include "framework/procs/NadText.h"
#include "framework/procs/ScriptFunc.h"
#include "framework/procs/TextUtil.h"
#include "masterdata/ContractBox.h"
#include "masterdata/ContractMatrixGrid.h"
#include "masterdata/NonVisualReader.h"
#include "masterdata/TariffMatrixBuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>

using framework::BoxBuilder;
using framework::DataFunc;
using framework::TextUtil;
using platform::Cursor;
using platform::EngineError;
using platform::Value;

namespace masterdata {

namespace {

const QString Header = QStringLiteral("UGO_ZAGL");
const QString Items = QStringLiteral("UGO_STA");
const QString Rows = QStringLiteral("UGO_VAL");
const QString Rules = QStringLiteral("UGO_ROW");
const QString Zones = QStringLiteral("UGO_COL");
const QString Zaglavlje = QStringLiteral("zaglavlje");
const QString Stavke = QStringLiteral("stavke");

bool same(const QString& a, const QString& b)
{
    // Blanks are cut from the first name alone, so the second must come without them.
    return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

// The row layout of the data form that holds the box.
QHBoxLayout* layoutrow(QGridLayout* grid, QWidget* box)
{
    // Boxes sit in row layouts in column 1 of the grid. A missing grid or box ends the loop at
    // once, which lets callers pass the result of a failed lookup.
    for (int r = 0; grid && box && r < grid->rowCount(); ++r)
        if (QLayoutItem* it = grid->itemAtPosition(r, 1))
            if (auto* row = qobject_cast<QHBoxLayout*>(it->layout()); row && row->indexOf(box) >= 0)
                return row;
    return nullptr;
}

// A label inside the row of a box, before or after it.
void labelinrow(QGridLayout* grid, QWidget* box, const QString& text, bool before)
{
    QHBoxLayout* row = layoutrow(grid, box);
    if (!row)
        return;
    auto* l = new framework::xlblstd(box->parentWidget());
    l->setText(text);
    // With the box at index 1, "before" inserts at 1 and pushes the box to 2, and "after" inserts
    // at 2.
    row->insertWidget(row->indexOf(box) + (before ? 0 : 1), l);
}

// The NAD text of a lookup result set; "" when it names no row.
QString nadof(framework::ValueArray& result)
{
    framework::NadText::Rows rows;
    // The row count is tested before row 1 is read, as a result set may have names and no values.
    // A column with a blank name is skipped, so a value accepted without a pick ends as "".
    for (int c = 0; result.rows() >= 2 && c < result.cols(); ++c) {
        const Value& name = result.at(0, c);
        if (name.isText() && !name.text().trimmed().isEmpty())
            rows.append({name, result.at(1, c)});
    }
    return rows.isEmpty() ? QString() : framework::NadText::ArrayToNad(rows);
}

// The rows of the cursor, whatever its filter shows, whose id_parent is one of the
// parents, marked deleted: their uq_id into `ids`, their record numbers into
// `deleted`. False with the engine's reason when the engine refuses.
bool deletechildren(Cursor& c, const QStringList& parents, QStringList* ids, QList<qint64>* deleted,
                    EngineError* error)
{
    // No parents is a success: an item without tariff rows has no rule rows to delete.
    if (parents.isEmpty())
        return true;
    // The cursor's usual filter shows the children of one current parent, which would hide those
    // of a header's other items. It is replaced for the delete and put back afterwards, also when
    // the delete fails.
    const platform::RowFilter kept = c.filter();
    c.setFilter(NonVisualReader::keyIn(c.def().fieldIndex(u"id_parent"), parents));
    // The ids are gathered before the rows are marked, because the caller needs them to find the
    // level below.
    if (ids)
        for (c.goTop(); !c.eof(); c.skip())
            *ids << NonVisualReader::text(c, u"uq_id");
    c.deleteWhere({}, deleted);
    // Fetched before the filter is restored, so that no later call on the cursor can replace the
    // error.
    const EngineError e = c.lastError();
    c.setFilter(kept);
    if (!e.ok() && error)
        *error = e;
    return e.ok();
}

} // namespace

// Runs to produce the argument of the base constructor, so it must not use anything kept in the
// object.
SpedugoizlFormSet::Layout SpedugoizlFormSet::contracts()
{
    Layout l;
    l.header.alias = Header;
    l.header.table = QStringLiteral("ugo_zagl");
    l.header.gridomit = {QStringLiteral("uq_id"),    QStringLiteral("item_id"), QStringLiteral("oper_id"),
                         QStringLiteral("oper_sign"), QStringLiteral("tx_kupca"), QStringLiteral("nid_val"),
                         QStringLiteral("kid_val"),  QStringLiteral("napomena")};
    // vrijedi_do gets an empty label here; headerform() puts "do" in front of it so that the two
    // dates read as a range. The labels ending in "=" likewise get their "kg" there.
    l.header.boxes = {box("ozn_ugo", "Broj ugovora:"),    box("id_kupca", "Kupac:"),
                      box("cid_val", "Valuta:"),          box("datum_ugo", "Datum :"),
                      box("vrijedi_od", "Vrijedi od:"),   box("vrijedi_do", "", true),
                      box("volkg", "1 m3="),              box("lademkg", "1 Lm="),
                      box("cdrzlist", "Vrijedi za države:"), box("napomena", "Napomena:")};
    // the currency shown by its letter code keeps its numeric and short codes beside it
    l.header.copies.insert(QStringLiteral("cid_val"), {{QStringLiteral("SIFRA"), QStringLiteral("nid_val")},
                                                       {QStringLiteral("KOZN"), QStringLiteral("kid_val")}});
    l.items.alias = Items;
    l.items.table = QStringLiteral("ugo_sta");
    l.items.gridomit = {QStringLiteral("uq_id"), QStringLiteral("id_parent")};
    l.items.boxes = {box("tekst", "Opis usluge:")};
    l.condition = QStringLiteral("ID_PARENT=UGO_ZAGL.UQ_ID");
    // no D: a delete takes the rows below by their id_parent chain (deletedependents)
    l.flags = QStringLiteral("MUR");
    l.linkfield = QStringLiteral("id_parent");
    l.keyfield = QStringLiteral("uq_id");
    l.task = QStringLiteral("STAVKE");
    l.taskcaption = QStringLiteral("Stavke");
    l.itembrowsecaption = QStringLiteral("Pregled stavki ugovora");
    l.itemdatacaption = QStringLiteral("Unos / Ispravak  stavke ugovora");
    l.cobrasci = QString::fromLatin1(PrintId);
    return l;
}

SpedugoizlFormSet::SpedugoizlFormSet(platform::Database* db, QObject* parent) : xfrmsetdataitems(contracts(), db, parent)
{
    setObjectName(QStringLiteral("spedugoizl"));
    // New headers take their item_id from this value, and load() shows headers whose item_id is
    // SPEDUGOIZL, so the two must agree for a saved contract to stay visible.
    citem_id = QString::fromLatin1(ItemId);
    coper_id.clear();
    noper_sign = platform::Decimal(1);
    caption = QStringLiteral("Izlazni ugovori");
}

Cursor* SpedugoizlFormSet::cursor(const char* alias) const
{
    platform::DataSession* s = datasession();
    return s ? s->cursor(QString::fromLatin1(alias)) : nullptr;
}

// --- tables and sources ----------------------------------------------------------------

bool SpedugoizlFormSet::load()
{
    // The base goes first because the filters below refer to UGO_STA, which is not opened here.
    if (!xfrmsetdataitems::load())
        return false;
    platform::DataSession& s = *datasession();
    // the tariff rows and zone columns of the current item, the rule row of the current tariff row
    const struct {
        const char* table;
        const QString& alias;
        const char* condition;
    } matrix[] = {{"ugo_val", Rows, "ID_PARENT=UGO_STA.UQ_ID"},
                  {"ugo_row", Rules, "ID_PARENT=UGO_VAL.UQ_ID"},
                  {"ugo_col", Zones, "ID_PARENT=UGO_STA.UQ_ID"}};
    // ugo_val comes before ugo_row, whose condition refers to the alias UGO_VAL.
    for (const auto& m : matrix) {
        if (!DataFunc::DBOpenAlias(s, QStringLiteral("data!") + QString::fromLatin1(m.table), m.alias))
            return false;
        Cursor* c = s.cursor(m.alias);
        c->setOrder(QString());
        if (auto f = framework::ExprFilter::forCursor(s, m.alias, QString::fromLatin1(m.condition)))
            c->setFilter(*f);
    }
    Cursor* h = s.cursor(Header);
    h->setOrder(QString());
    if (auto f = framework::ExprFilter::forCursor(s, Header, QStringLiteral("ITEM_ID=='SPEDUGOIZL'")))
        h->setFilter(*f);
    s.cursor(Items)->setOrder(QString());
    // Parents first: a child's filter compares with the parent's current row, so moving UGO_VAL
    // before UGO_STA would settle it on rows of the wrong item.
    for (const QString& a : {Header, Items, Rows, Rules, Zones})
        s.cursor(a)->goTop();
    s.select(Header);
    return true;
}

void SpedugoizlFormSet::unload()
{
    platform::DataSession& s = *datasession();
    // The print cursors exist only between openprintdata() and closeprintdata(), so each is looked
    // up before it is closed.
    for (const QString& a : {Zaglavlje, Stavke})
        if (s.cursor(a))
            s.close(a);
    // Children close before the parents their filters refer to: UGO_ROW before UGO_VAL, and all
    // three before the base closes its own tables.
    for (const QString& a : {Zones, Rules, Rows})
        DataFunc::DBCloseAlias(s, a);
    xfrmsetdataitems::unload();
}

void SpedugoizlFormSet::setdatasources()
{
    xfrmsetdataitems::setdatasources();
    // Repeats the chain of the filters in load(): tariff rows and zones hang on the item, a rule
    // row on its tariff row. A change to one has to be made in the other.
    for (const auto& [alias, parent] : {std::pair{Rows, Items}, {Rules, Rows}, {Zones, Items}}) {
        adddatasource(alias);
        setdatasourceprop(alias, QStringLiteral("PARENTALIAS"), Value(parent));
    }
}

void SpedugoizlFormSet::setrefintrules()
{
    xfrmsetdataitems::setrefintrules();
    // As at the item level, none of these rules has a D, since deletedependents() removes the rows
    // below.
    addrefintrule(Items, Rows, QStringLiteral("ID_PARENT=UGO_STA.UQ_ID"), QStringLiteral("MUR"));
    addrefintrule(Rows, Rules, QStringLiteral("ID_PARENT=UGO_VAL.UQ_ID"), QStringLiteral("MUAR"));
    addrefintrule(Items, Zones, QStringLiteral("ID_PARENT=UGO_STA.UQ_ID"), QStringLiteral("MUR"));
}

// --- forms -------------------------------------------------------------------------------

QGridLayout* SpedugoizlFormSet::makedataform(framework::xfrmstd* form, const Level& level)
{
    return isheader(level.alias) ? headerform(form, level) : itemform(form, level);
}

QGridLayout* SpedugoizlFormSet::headerform(framework::xfrmstd* form, const Level& level)
{
    platform::DataSession* s = datasession();
    QGridLayout* grid = BoxBuilder::build(
        form, level.boxes,
        [this, s, &level](const Box& b, QWidget* parent) -> QWidget* {
            if (b.field != u"id_kupca")
                return BoxBuilder::makebox(b, s, level.alias, parent, level.copies.value(b.field));
            // the picked customer's record goes into tx_kupca as its NAD text
            auto* customer = new ContractBox(
                [this](framework::ValueArray& result) {
                    // The cursor is looked up when the rule runs, not when the box is made. A
                    // value accepted without a pick gives "", which also clears the record of the
                    // customer picked before.
                    if (Cursor* h = cursor("UGO_ZAGL"); h && !h->eof())
                        h->setValue(u"tx_kupca", nadof(result));
                },
                parent);
            customer->setObjectName(QStringLiteral("txtid_kupca"));
            customer->controlsource = level.alias + QStringLiteral(".id_kupca");
            customer->initcontrol();
            return customer;
        },
        [s, &level](const Box& b) { return BoxBuilder::labelof(b, s, level.table); });
    labelinrow(grid, BoxBuilder::control(form, QStringLiteral("vrijedi_do")), QStringLiteral("do"), true);
    for (const char* f : {"volkg", "lademkg"})
        labelinrow(grid, BoxBuilder::control(form, QString::fromLatin1(f)), QStringLiteral("kg"), false);
    for (const char* f : {"datum_ugo", "vrijedi_od", "vrijedi_do", "volkg", "lademkg"})
        if (QWidget* w = BoxBuilder::control(form, QString::fromLatin1(f)))
            w->setMaximumWidth(110);
    // The boxes above are held to 110 pixels; the stretch at the end of the row takes the spare
    // width and keeps box and label together.
    for (const char* f : {"datum_ugo", "vrijedi_do", "volkg", "lademkg"})
        if (QHBoxLayout* row = layoutrow(grid, BoxBuilder::control(form, QString::fromLatin1(f))))
            row->addStretch();
    return grid;
}

QGridLayout* SpedugoizlFormSet::itemform(framework::xfrmstd* form, const Level& level)
{
    // The base builds the item's own boxes first; the matrix and its boxes are then added below
    // them, at the row rowCount() gives.
    QGridLayout* grid = xfrmsetdataitems::makedataform(form, level);
    platform::DataSession* s = datasession();

    matrix_ = new ContractMatrixGrid({Items, Rows, Rules, Zones}, form);
    matrix_->setObjectName(QStringLiteral("grdmatrix"));
    matrix_->Init();
    matrix_->setMinimumSize(640, 8 * 19 + matrix_->horizontalHeader()->sizeHint().height() + 4);
    grid->addWidget(matrix_, grid->rowCount(), 0, 1, 2);

    // a box of the current zone column or rule row; `rule` runs once it accepted a value
    const auto make = [&](const QString& alias, const char* field, const char* label, QWidget* parent,
                          ContractBox::Rule rule) -> QWidget* {
        Box b = box(field, label);
        QWidget* w = nullptr;
        // Only a box with a rule has to be a ContractBox; the others come from the common builder,
        // which picks the kind of box from the field.
        if (rule) {
            auto* t = new ContractBox(std::move(rule), parent);
            t->controlsource = alias + u'.' + b.field;
            t->initcontrol();
            w = t;
        } else {
            w = BoxBuilder::makebox(b, s, alias, parent);
        }
        // The alias is part of the name because both groups have a sel_rules box: they become
        // txtugo_col_sel_rules and txtugo_row_sel_rules. itembox() searches by this name, so the
        // pattern must stay the same in both places.
        w->setObjectName(QStringLiteral("txt%1_%2").arg(alias.toLower(), b.field));
        matrixBoxes_ << w;
        return w;
    };
    // a heading over the boxes of one alias; the boxes stay the form's own controls,
    // so that the form reaches them (their pickers close with it)
    const auto group = [&](const char* title, const QString& alias,
                           const QList<std::tuple<const char*, const char*, ContractBox::Rule>>& boxes) {
        auto* l = new QGridLayout;
        auto* heading = new framework::xlblstd(form);
        heading->setText(QString::fromUtf8(title));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        l->addWidget(heading, 0, 0, 1, 2);
        int r = 1;
        for (const auto& [field, label, rule] : boxes) {
            QWidget* w = make(alias, field, label, form, rule);
            auto* name = new framework::xlblstd(form);
            name->setText(QString::fromUtf8(label));
            name->setBuddy(w);
            l->addWidget(name, r, 0);
            // The row number advances after the box is placed, so label and box share a row.
            l->addWidget(w, r++, 1);
        }
        l->setColumnStretch(1, 1);
        return l;
    };
    // a renamed zone heads its column; a row's name goes into its tariff row
    QGridLayout* zone = group("Zona (stupac)", Zones,
                            {{"col_name", "Naziv zone:", [this](framework::ValueArray&) {
                                  if (matrix_)
                                      matrix_->setcurrentheading();
                              }},
                             {"sifra", "Usluga:", {}},
                             {"sel_rules", "Pravilo zone:", {}}});
    QGridLayout* row = group("Tarifni redak", Rules,
                           {{"row_name", "Naziv retka:", [this](framework::ValueArray&) {
                                 Cursor* r = cursor("UGO_ROW");
                                 Cursor* v = cursor("UGO_VAL");
                                 // The name is kept in both tables, so both cursors need a current
                                 // row. The copy is made before the grid is told to show the row,
                                 // or it would show the old name.
                                 if (r && v && !r->eof() && !v->eof()) {
                                     v->setValue(u"row_name", r->value(u"row_name"));
                                     if (matrix_)
                                         matrix_->showcurrentrow();
                                 }
                             }},
                            {"sel_rules", "Pravilo retka:", {}},
                            {"calc_formula", "Formula cijene:", {}}});
    auto* boxes = new QHBoxLayout;
    boxes->addLayout(zone, 1);
    boxes->addSpacing(12);
    boxes->addLayout(row, 1);
    grid->addLayout(boxes, grid->rowCount(), 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // A move in the grid can change the current zone or tariff row, so the boxes have to read
    // their fields again.
    connect(matrix_, &ContractMatrixGrid::cellmoved, this, [this] { showmatrixboxes(); });
    return grid;
}

ContractMatrixGrid* SpedugoizlFormSet::matrixgrid() const
{
    return matrix_.data();
}

QWidget* SpedugoizlFormSet::itembox(const QString& alias, const QString& field) const
{
    // The item's own boxes are found by the base; the boxes of the matrix are known only to the
    // list filled in itemform().
    if (same(alias, Items))
        return control(Items, field);
    const QString name = QStringLiteral("txt%1_%2").arg(alias.trimmed().toLower(), field.trimmed().toLower());
    // A QPointer turns null when its widget is destroyed, so entries left from a closed form are
    // passed over.
    for (const QPointer<QWidget>& w : matrixBoxes_)
        if (w && w->objectName() == name)
            return w;
    return nullptr;
}

void SpedugoizlFormSet::showmatrixboxes()
{
    for (const QPointer<QWidget>& w : std::as_const(matrixBoxes_))
        if (auto* r = dynamic_cast<framework::Refreshable*>(w.data()))
            r->refreshme();
}

void SpedugoizlFormSet::settlematrix()
{
    // All three sources get their mode and navigation flag reset before a cursor moves. Then
    // UGO_VAL goes to its first row ahead of UGO_ROW, whose filter depends on it.
    for (const QString& a : {Rows, Rules, Zones}) {
        setdatasourceprop(a, QStringLiteral("NDATAMANMODE"), Value(0));
        setdatasourceprop(a, QStringLiteral("LCANNAVIGATE"), Value(true));
    }
    platform::DataSession* s = datasession();
    for (const QString& a : {Rows, Rules, Zones})
        if (Cursor* c = s ? s->cursor(a) : nullptr)
            c->goTop();
}

// --- hooks -------------------------------------------------------------------------------

QString SpedugoizlFormSet::rowerror(const QString& alias)
{
    if (!isheader(alias))
        return QString();
    Cursor* h = cursor("UGO_ZAGL");
    if (!h || h->eof())
        return QString();
    const QString number = TextUtil::rtrimBlanks(h->value(u"ozn_ugo").text());
    if (number.trimmed().isEmpty())
        return QStringLiteral("Upišite broj ugovora.");
    // another contract of that number, as stored
    platform::DataSession reader(datasession()->database());
    // If the table cannot be opened for this check, the number is accepted.
    if (!reader.use(QStringLiteral("ugo_zagl"), QStringLiteral("ugo_zagl")))
        return QString();
    Cursor& other = *reader.cursor(u"ugo_zagl");
    const QString self = NonVisualReader::text(*h, u"uq_id");
    other.setFilter(NonVisualReader::keyEquals(other.def().fieldIndex(u"ozn_ugo"), number));
    // The contract's own stored row has the same number when it is saved again, so it is told
    // apart by uq_id: number 12 under the same id passes, number 12 under another id is refused.
    for (other.goTop(); !other.eof(); other.skip())
        if (NonVisualReader::text(other, u"uq_id") != self)
            return QStringLiteral("Ugovor broj \"%1\" već postoji; upišite drugi broj.").arg(number.trimmed());
    return QString();
}

bool SpedugoizlFormSet::beforesave(const QString& tcAlias)
{
    if (!xfrmsetdataitems::beforesave(tcAlias))
        return false;
    if (isheader(tcAlias)) {
        platform::DataSession& s = *datasession();
        // The script runs before the three fields are set, so the values the object holds after it
        // are the ones stored, whatever the script wrote to those fields.
        framework::ScriptFunc::Runscript(s, framework::ScriptFunc::scriptId(citem_id, coper_id, QStringLiteral("BEFORESAVE_Z")),
                                         *this, framework::FrameworkContext::instance().sink());
        Cursor* h = s.cursor(Header);
        // Without a current header there is nothing to stamp, and the save is refused.
        if (!h || h->eof())
            return false;
        h->setValue(u"item_id", citem_id);
        h->setValue(u"oper_id", coper_id);
        h->setValue(u"oper_sign", Value(noper_sign));
    }
    return true;
}

bool SpedugoizlFormSet::aftersave(const QString& tcAlias)
{
    const bool ok = xfrmsetdataitems::aftersave(tcAlias);
    // Done whatever the base returned; its result still goes back to the caller.
    if (isitems(tcAlias))
        settlematrix();
    return ok;
}

bool SpedugoizlFormSet::afterrevert(const QString& tcAlias)
{
    if (isitems(tcAlias)) {
        // a new item reverted leaves no current row: the first item is shown
        if (Cursor* i = cursor("UGO_STA"); i && i->eof())
            i->goTop();
        settlematrix();
    }
    return xfrmsetdataitems::afterrevert(tcAlias);
}

void SpedugoizlFormSet::adddataprepare(const QString& tcAlias, platform::Record& toRecord)
{
    const auto key = [this](const char* alias) {
        Cursor* c = cursor(alias);
        // A parent without a current row gives an empty text, so the new record is then tied to no
        // parent.
        return c && !c->eof() ? c->value(u"uq_id") : Value(QString());
    };
    if (isheader(tcAlias))
        toRecord.set(u"item_id", Value(citem_id));
    else if (isitems(tcAlias))
        toRecord.set(u"id_parent", key("UGO_ZAGL"));
    else if (same(tcAlias, Rows) || same(tcAlias, Zones))
        toRecord.set(u"id_parent", key("UGO_STA"));
    else if (same(tcAlias, Rules))
        toRecord.set(u"id_parent", key("UGO_VAL"));
}

bool SpedugoizlFormSet::afteraddbeforesuccess(const QString& tcAlias)
{
    if (!isitems(tcAlias))
        return true;
    Cursor* item = cursor("UGO_STA");
    Cursor* val = cursor("UGO_VAL");
    Cursor* row = cursor("UGO_ROW");
    Cursor* col = cursor("UGO_COL");
    // The matrix is built under the item's uq_id, so without a current item the add fails.
    if (!item || !val || !row || !col || item->eof())
        return false;
    EngineError e;
    // A refusal by the engine is shown to the user and also makes the add fail, so no item is
    // accepted without its matrix.
    if (!TariffMatrixBuilder::build(*val, *row, *col, item->value(u"uq_id").text(), &e)) {
        framework::FrameworkContext::instance().sink()->messageBox(
            QStringLiteral("Tarifna tablica stavke nije stvorena: %1").arg(e.message),
            framework::MessageSink::IconExclamation);
        return false;
    }
    // UGO_VAL moves first because the filter of UGO_ROW follows it.
    for (Cursor* c : {val, row, col})
        c->goTop();
    return true;
}

bool SpedugoizlFormSet::deletedependents(const QString& tcAlias, EngineError* error)
{
    const bool header = isheader(tcAlias);
    if (!header && !isitems(tcAlias))
        return true;
    Cursor* own = cursor(header ? "UGO_ZAGL" : "UGO_STA");
    if (!own || own->eof())
        return true;
    // The record being deleted serves as the parent list for the level below; it is not marked or
    // written here.
    const QStringList self{NonVisualReader::text(*own, u"uq_id")};
    Cursor* sta = cursor("UGO_STA");
    Cursor* val = cursor("UGO_VAL");
    Cursor* row = cursor("UGO_ROW");
    Cursor* col = cursor("UGO_COL");
    if (!sta || !val || !row || !col)
        return false;
    // each level marked deleted by the ids of the one above, then written, the lowest first
    QStringList itemIds = header ? QStringList() : self;
    QStringList rowIds;
    QList<qint64> items;
    QList<qint64> rows;
    QList<qint64> rules;
    QList<qint64> zones;
    // The order matters, as one call fills the ids the next needs. A header with items 1 and 2
    // puts both into itemIds; their tariff rows go into rowIds, which then finds the rule rows.
    // The first failure stops the chain before anything is written.
    const bool marked = (!header || deletechildren(*sta, self, &itemIds, &items, error))
                        && deletechildren(*val, itemIds, &rowIds, &rows, error)
                        && deletechildren(*row, rowIds, nullptr, &rules, error)
                        && deletechildren(*col, itemIds, nullptr, &zones, error);
    if (!marked)
        return false;
    // Children are written before their parents, so a failure halfway leaves no written delete of
    // a parent above rows still stored. For an item delete the list of items is empty.
    for (auto [c, recnos] : {std::pair{row, &rules}, {val, &rows}, {col, &zones}, {sta, &items}})
        if (!c->commitRecords(*recnos)) {
            if (error)
                *error = c->lastError();
            return false;
        }
    return true;
}

// --- print -------------------------------------------------------------------------------

bool SpedugoizlFormSet::openprintdata(const QString& tcIdObr)
{
    // Other print ids need no data from here and count as success.
    if (tcIdObr.trimmed() != QLatin1String(PrintId))
        return true;
    platform::DataSession& s = *datasession();
    Cursor* h = s.cursor(Header);
    Cursor* i = s.cursor(Items);
    if (!h || !i || h->eof())
        return false;
    // Creating cursors can change the selected alias, so it is noted here and selected again on
    // each way out below.
    const QString selected = s.selectedAlias();
    const auto reselect = [&] {
        if (!selected.isEmpty())
            s.select(selected);
    };
    if (!s.createCursor(Zaglavlje, h->def().fields)) {
        reselect();
        return false;
    }
    Cursor* z = s.cursor(Zaglavlje);
    // The current header alone is copied, so the print data has one header row.
    bool ok = z->append() && z->gather(h->scatter(true));
    if (ok)
        ok = s.createCursor(Stavke, i->def().fields);
    if (ok) {
        Cursor* st = s.cursor(Stavke);
        // The loop below moves the form's item cursor, and the matrix filters follow that cursor,
        // so its place is noted. Zero means it stood at the end, where a complete loop leaves it
        // again.
        const qint64 at = i->eof() ? 0 : i->recno();
        // The item filter still applies, so the rows copied are those of the current header.
        for (i->goTop(); ok && !i->eof(); i->skip())
            ok = st->append() && st->gather(i->scatter(true));
        if (at != 0)
            i->goRecord(at);
        st->goTop();
    }
    if (!ok) {
        // A partial copy is removed, so a failed start leaves no print cursors behind. The second
        // one may not have been created yet, hence the lookup.
        for (const QString& a : {Stavke, Zaglavlje})
            if (s.cursor(a))
                s.close(a);
    } else {
        // Appending leaves the copy on its last row; the print has to start from the first.
        z->goTop();
    }
    reselect();
    return ok;
}

bool SpedugoizlFormSet::closeprintdata(const QString& tcIdObr)
{
    if (tcIdObr.trimmed() != QLatin1String(PrintId))
        return true;
    platform::DataSession& s = *datasession();
    // Each cursor is looked up first, so a call without a preceding openprintdata() does nothing.
    for (const QString& a : {Zaglavlje, Stavke})
        if (s.cursor(a))
            s.close(a);
    return true;
}

} // namespace masterdata
