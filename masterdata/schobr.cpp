/*
 * Describes the form set of schemes and their items and arranges its windows. schemes() hands the
 * base class the two tables, their link and their boxes; makedataform then lays out the item form
 * in rows, makegrid fits each list's window to its columns, and createforms places the four forms
 * by each other's sizes. On a new item adddataprepare fills in the link to the current scheme, and
 * formtask sends the item form's SAVE to saveitem, which saves both cursors before it returns to
 * the item list.
 */
#include "masterdata/schobr.h"

#include "framework/binding/xedtstd.h"
#include "framework/binding/xopgbase.h"
#include "framework/controls/xlblstd.h"
#include "framework/core/DataEntryControl.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/forms/xfrmstd.h"
#include "framework/lookup/BoxBuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

using framework::BoxBuilder;
using framework::xfrmstd;
using platform::Value;

namespace masterdata {

namespace {

using Box = framework::xfrmsetdataitems::Box;
using Kind = framework::CodeListDescriptor::Kind;

// A box of option buttons, numbered from 1 in the order of their captions.
Box options(const char* field, const char* label, const QStringList& captions, bool sameRow = false)
{
    Box b = framework::xfrmsetdataitems::box(field, label, sameRow);
    b.kind = Kind::OptionGroup;
    for (const QString& c : captions)
        b.options.append({c, Value(c)});
    return b;
}

// Shared by calcupmode and calcdnmode, so both groups offer the same choices in the same order.
const QStringList Transfers = {QStringLiteral("Ništa"), QStringLiteral("Prenesi"), QStringLiteral("Raspodijeli")};

// The text that leads the first box of a row, after the row's label.
QString leadof(const QString& field)
{
    return field == u"osn_izn" ? QStringLiteral(" =") : QString();
}

// The titles of the transfer groups under "Prijenosi".
QString titleof(const QString& field)
{
    if (field == u"calcupmode")
        return QStringLiteral("podobračun");
    if (field == u"calcdnmode")
        return QStringLiteral("nadobračun");
    return QString();
}

} // namespace

schobr::Layout schobr::schemes()
{
    Layout l;
    l.header.alias = QStringLiteral("SCHOBR_Z");
    l.header.table = QStringLiteral("schobr_z");
    l.header.gridomit = {QStringLiteral("uq_id"), QStringLiteral("napomena")};
    l.header.boxes = {box("ozn_scheme", "Oznaka sheme:")};
    l.items.alias = QStringLiteral("SCHOBR_S");
    l.items.table = QStringLiteral("schobr_s");
    l.items.gridomit = {QStringLiteral("uq_id"),     QStringLiteral("uq_idschobr"), QStringLiteral("napomena"),
                        QStringLiteral("calcupmode"), QStringLiteral("calcuposn"),  QStringLiteral("calcdnmode"),
                        QStringLiteral("calcdnosn"),  QStringLiteral("obr_osn"),    QStringLiteral("obr_izn"),
                        QStringLiteral("obr_stopa"),  QStringLiteral("min_iznos"),  QStringLiteral("max_iznos")};
    // The order here is the order on the item form, and a box with true as its last argument
    // continues the row of the box before it. The row opened by osn_izn thus reads: = osn_izn + (
    // obr_osn + obr_izn ) * obr_stopa. Moving a box or changing its flag breaks up that formula.
    l.items.boxes = {
        box("ozn_stavke", "Šifra"),
        box("tip_stranke", "Tip stranke"),
        options("obr_type", "Način obračuna", {QStringLiteral("Fiksno"), QStringLiteral("Po ugovoru")}),
        // the amount and the terms of a commercial calculation, as one formula
        box("osn_izn", "Iznos za obračunati"),
        box("obr_osn", "+ (", true),
        box("obr_izn", "+", true),
        box("obr_stopa", ") *", true),
        box("min_iznos", "Min.:"),
        box("max_iznos", "Maks.:", true),
        box("id_stranke", "ID stranke"),
        box("cid_val", "Valuta"),
        box("t_f", "T/F", true),
        options("calcupmode", "Prijenosi", Transfers),
        box("calcuposn", "Osnovica", true),
        options("calcdnmode", "", Transfers),
        box("calcdnosn", "Osnovica", true),
        box("napomena", "Napomena:"),
    };
    l.condition = QStringLiteral("UQ_IDSCHOBR=SCHOBR_Z.UQ_ID");
    l.flags = QStringLiteral("MUDR");
    // linkfield and keyfield name the same two fields as the condition above, so the three have to
    // change together. adddataprepare copies keyfield of the scheme into linkfield of a new item.
    l.linkfield = QStringLiteral("uq_idschobr");
    l.keyfield = QStringLiteral("uq_id");
    l.task = QStringLiteral("STAVKE");
    l.taskcaption = QStringLiteral("Stavke");
    l.itembrowsecaption = QStringLiteral("Pregled stavki");
    l.itemdatacaption = QStringLiteral("Unos / Ispravak  podataka ");
    return l;
}

schobr::schobr(platform::Database* db, QObject* parent) : xfrmsetdataitems(schemes(), db, parent)
{
    setObjectName(QStringLiteral("sch_obr"));
    citem_id = QStringLiteral("SCHOBR");
    coper_id = QStringLiteral("ULAZ");
    noper_sign = platform::Decimal(1);
    caption = QStringLiteral("Sheme obračuna");
    // Keeps the item form on view after a save; saveitem would otherwise hide it.
    lmultiform = true;
}

QGridLayout* schobr::makedataform(xfrmstd* form, const Level& level)
{
    if (!isitems(level.alias))
        return xfrmsetdataitems::makedataform(form, level);
    // rows of a label and its boxes, a box on the same row led by its own caption;
    // boxes as wide as what they hold, not as the form
    platform::DataSession* s = datasession();
    // Without a session or cursor the field definitions are missing, and the plain boxes then keep
    // their default width.
    const platform::Cursor* c = s ? s->cursor(level.alias) : nullptr;
    auto* grid = new QGridLayout(form);
    QHBoxLayout* row = nullptr;
    int rows = 0;
    const auto caption = [form](const QString& text, QWidget* buddy) {
        auto* l = new framework::xlblstd(form);
        l->setText(text);
        l->setBuddy(buddy);
        return l;
    };
    for (const Box& b : level.boxes) {
        QWidget* w = BoxBuilder::makebox(b, s, level.alias, form, level.copies.value(b.field));
        const platform::FieldDef* f = c ? c->def().field(b.field) : nullptr;
        if (auto* g = qobject_cast<framework::xopgbase*>(w)) {
            g->setTitle(titleof(b.field));
            if (auto* buttons = qobject_cast<QBoxLayout*>(g->layout()))
                buttons->setDirection(QBoxLayout::LeftToRight);
        } else if (qobject_cast<framework::xedtstd*>(w)) {
            // Room for three lines of text and a small margin.
            w->setFixedHeight(w->fontMetrics().lineSpacing() * 3 + 12);
        } else if (f) {
            // A character field is as wide as its content up to 24 characters, plus one: a width
            // of 3 gives 4 characters, a width of 80 gives 25. Other types get 15. The limit
            // concerns the box on the form, not the length of the text.
            const int chars = f->type == platform::FieldType::Character ? std::min(f->width, 24) + 1 : 15;
            w->setFixedWidth(w->fontMetrics().averageCharWidth() * chars + 16);
        }
        QLabel* l = caption(BoxBuilder::labelof(b, s, level.table), w);
        l->setObjectName(QStringLiteral("lbl") + b.field);
        // The first box opens a row even if it is marked sameRow, as there is none to continue.
        // The stretch that closes the previous row keeps its boxes together at the left.
        if (!row || !b.sameRow) {
            if (row)
                row->addStretch();
            row = new QHBoxLayout;
            // Beside a group or a box of several lines the label is aligned with the top, not the
            // middle.
            const bool tall = qobject_cast<framework::xopgbase*>(w) || qobject_cast<framework::xedtstd*>(w);
            grid->addWidget(l, rows, 0, Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter));
            grid->addLayout(row, rows, 1);
            ++rows;
            if (const QString lead = leadof(b.field); !lead.isEmpty())
                row->addWidget(caption(lead, w));
        } else if (l->text().isEmpty()) {
            // The label is already a child of the form, so leaving it out of the layout is not
            // enough: it would stay on the form unplaced.
            delete l;
        } else {
            row->addWidget(l);
        }
        row->addWidget(w);
    }
    // The last row has no successor to close it, so its stretch is added here. A row that ends in
    // an xedtstd gets none, which leaves the remaining width to that box.
    if (row && !qobject_cast<framework::xedtstd*>(row->itemAt(row->count() - 1)->widget()))
        row->addStretch();
    grid->setAlignment(Qt::AlignTop);
    return grid;
}

QTableView* schobr::makegrid(xfrmstd* form, const Level& level)
{
    QTableView* grid = xfrmsetdataitems::makegrid(form, level);
    // codes and party ids are short in practice: no column wider than twenty characters
    const int widest = grid->fontMetrics().averageCharWidth() * 20 + 10;
    for (int i = 0; i < grid->horizontalHeader()->count(); ++i)
        if (grid->columnWidth(i) > widest)
            grid->setColumnWidth(i, widest);
    // The width of all columns together with the frame, the vertical scroll bar and a margin. The
    // window keeps between 280 and 960 pixels, so a list of 1200 is cut to 960.
    const int columns = grid->horizontalHeader()->length() + 2 * grid->frameWidth()
                        + grid->verticalScrollBar()->sizeHint().width() + 24;
    form->resize(std::clamp(columns, 280, 960), form->height());
    return grid;
}

void schobr::createforms()
{
    xfrmsetdataitems::createforms();
    // The scheme list and the scheme form on the left, the item list and the item
    // form on the right, so that the four can be on view at once.
    xfrmstd* list = frmBrowse();
    xfrmstd* scheme = frmData();
    xfrmstd* items = itembrowse();
    xfrmstd* item = itemdata();
    // If one of the four is missing, the forms stay where the base class put them.
    if (!list || !scheme || !items || !item)
        return;
    const int title = 32;   // a subwindow's title bar and frame
    // The scheme form's width is settled first because the list copies it and the right side
    // starts from it. With a width of 300 the list is 300 by 380, the scheme form is at y 412, the
    // item list at x 308 and the item form at y 332.
    scheme->resize(std::max(scheme->width(), 300), scheme->sizeHint().height());
    list->resize(scheme->width(), 380);
    list->move(0, 0);
    scheme->move(0, list->height() + title);
    items->resize(items->width(), 300);
    items->move(scheme->width() + 8, 0);
    item->resize(std::max(item->sizeHint().width(), items->width()), item->sizeHint().height());
    item->move(items->x(), items->height() + title);
}

void schobr::adddataprepare(const QString& tcAlias, platform::Record& toRecord)
{
    xfrmsetdataitems::adddataprepare(tcAlias, toRecord);
    platform::DataSession* s = datasession();
    platform::Cursor* h = s ? s->cursor(layout().header.alias) : nullptr;
    // Set after the base class has prepared the record, so this value stands. Without a current
    // scheme row the field is left as the base class made it.
    if (isitems(tcAlias) && h && !h->eof() && !h->bof())
        toRecord.set(layout().linkfield, h->value(layout().keyfield));
}

bool schobr::formtask(xfrmstd& form, const QString& task)
{
    if (&form == itemdata() && task == u"SAVE") {
        // The task counts as handled even when the save fails; returning the result instead would
        // tell the caller that the task was not handled.
        saveitem(form);
        return true;
    }
    return xfrmsetdataitems::formtask(form, task);
}

bool schobr::saveitem(xfrmstd& form)
{
    const QString header = layout().header.alias;
    const QString items = layout().items.alias;
    // Both pointers turn null if their form is destroyed while saveform runs, which is why they
    // are tested again before use.
    QPointer<xfrmstd> self(&form);
    QPointer<xfrmstd> browse(itembrowse());
    // A failed save leaves both forms, their edits, modes and marks as they were.
    if (!form.saveform(header + u'\n' + items) || !self || isreleased())
        return false;
    // The scheme's cursor is reset along with the items' because its pending edits went into the
    // same save.
    for (const QString& a : {header, items}) {
        setdatasourceprop(a, QStringLiteral("NDATAMANMODE"), Value(0));
        setdatasourceprop(a, QStringLiteral("LCANNAVIGATE"), Value(true));
    }
    // The save has already succeeded here, so a missing item list merely skips the change of view
    // and the result is still true.
    if (browse) {
        browse->setvisible(true);
        if (!lmultiform)
            form.setvisible(false);
        framework::FormTaskDispatcher::focusbrowsegrid(*browse);
    }
    return true;
}

} // namespace masterdata
