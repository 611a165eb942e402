/*
 * Builds the boxes of one form page from a table of rows, where a change may rename a box, reword
 * its caption or swap its rule. place walks the rows once for each of two columns, has makebox
 * create each widget and puts it into a block grid or a line. The widgets are children of the host
 * and carry their changed names, by which control and captionof find them again.
 */
#include "shipments/ShipmentBoxLayout.h"

#include "shipments/ChargeLineGrid.h"
#include "shipments/GoodsValueGrid.h"
#include "shipments/ShipmentBoxRules.h"

#include "framework/binding/xchkstd.h"
#include "framework/binding/xedtstd.h"
#include "framework/binding/xtxtbase.h"
#include "framework/controls/xlblstd.h"
#include "framework/grid/xgrdstdmemo.h"
#include "platform/db/Catalog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace shipments {

using platform::Value;

namespace {

constexpr int WidestChars = 40;

// A text box as wide as what it holds: its mask, else its field.
void sizebox(framework::xtxtbase* box)
{
    // The mask decides over the field; with neither, the count stays 0 and is raised to 3 below.
    int chars = int(box->inputmask.trimmed().size());
    if (chars == 0) {
        if (const platform::FieldDef* f = box->boundfield()) {
            switch (f->type) {
            case platform::FieldType::Date: chars = 10; break;
            case platform::FieldType::Character: chars = f->width; break;
            default: chars = f->width > 0 ? f->width + 2 : 12; break;
            }
        }
    }
    // A character field of width 60 is cut to 40, while a numeric field of width 8 counts as 10.
    chars = std::clamp(chars, 3, WidestChars);
    const QFontMetrics fm(box->font());
    box->setFixedWidth(fm.averageCharWidth() * (chars + 1) + 2 * fm.horizontalAdvance(u' ') + 8);
}

} // namespace

ShipmentBoxLayout::ShipmentBoxLayout(const QList<ShipmentBoxRow>& rows, std::span<const Change> changes, RuleMaker rule)
    : rows_(rows), changes_(changes), rule_(std::move(rule))
{
}

// The lookup goes by the row's own name, not the changed one, and the first match wins. Each
// member of a change that is null leaves the row's value standing.
const ShipmentBoxLayout::Change* ShipmentBoxLayout::changeOf(QStringView box) const
{
    for (const Change& c : changes_)
        if (box.compare(QLatin1StringView(c.box), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString ShipmentBoxLayout::captionfor(const ShipmentBoxRow& row) const
{
    if (const Change* c = changeOf(QString::fromLatin1(row.name)); c && c->caption)
        return QString::fromUtf8(c->caption);
    return row.caption ? QString::fromUtf8(row.caption) : QString();
}

QString ShipmentBoxLayout::namefor(const ShipmentBoxRow& row) const
{
    if (const Change* c = changeOf(QString::fromLatin1(row.name)); c && c->name)
        return QString::fromLatin1(c->name);
    return QString::fromLatin1(row.name);
}

QString ShipmentBoxLayout::rulefor(const ShipmentBoxRow& row) const
{
    const Change* c = changeOf(QString::fromLatin1(row.name));
    const QString rule = QString::fromLatin1(c && c->rule ? c->rule : row.rule);
    // The rule maker gets the name after the change and has the last word on it.
    return rule_ ? rule_(rule) : rule;
}

QString ShipmentBoxLayout::headingfor(const ShipmentBoxBlock::Heading& heading) const
{
    const Change* c = changeOf(QString::fromLatin1(heading.name));
    return QString::fromUtf8(c && c->caption ? c->caption : heading.caption);
}

QWidget* ShipmentBoxLayout::makebox(const ShipmentBoxRow& row, QWidget* parent) const
{
    using K = ShipmentBoxRow::Kind;
    const QString name = namefor(row);
    QWidget* w = nullptr;
    switch (row.kind) {
    case K::GoodsGrid:
    case K::ChargeGrid: {
        framework::xgrdstdmemo* g = nullptr;
        if (row.kind == K::GoodsGrid) {
            auto* goods = new GoodsValueGrid(parent);
            goods->lgoodssummary = lgoodssummary;
            g = goods;
        } else {
            g = new ChargeLineGrid(parent);
        }
        g->setObjectName(name);
        g->Init();
        g->setMinimumHeight(row.kind == K::GoodsGrid ? 110 : 240);
        w = g;
        break;
    }
    case K::Edit: {
        auto* e = new framework::xedtstd(parent);
        e->setObjectName(name);
        e->controlsource = QString::fromLatin1(row.field);
        e->Init();
        e->setTabChangesFocus(row.flags & ShipmentBoxRow::TabOut);
        e->setFixedHeight(e->fontMetrics().lineSpacing() * 3 + 10);
        e->setMinimumWidth(260);
        w = e;
        break;
    }
    case K::Check: {
        auto* c = new framework::xchkstd(parent);
        c->setObjectName(name);
        c->controlsource = QString::fromLatin1(row.field);
        c->Init();
        // The check box shows its caption itself, so on an ordinary line place adds no label for
        // it.
        c->setText(captionfor(row));
        w = c;
        break;
    }
    case K::Text: {
        framework::xtxtbase* b = ShipmentBoxRules::make(rulefor(row), parent);
        // A rule name that yields no special box falls back to the plain one.
        if (!b)
            b = new framework::xtxtbase(parent);
        // A box may name itself in its constructor, as PositionBox does; the row's name replaces
        // that.
        b->setObjectName(name);
        b->controlsource = QString::fromLatin1(row.field);
        b->Init();
        // Mask and status text must not be null, since their first character is read; an empty
        // string means none.
        if (*row.mask)
            b->setsetting(QStringLiteral("InputMask"), Value(QString::fromLatin1(row.mask)));
        if (*row.statusbar)
            b->setsetting(QStringLiteral("StatusBarText"), Value(QString::fromUtf8(row.statusbar)));
        b->setReadOnly(row.flags & ShipmentBoxRow::ReadOnly);
        b->refreshme();
        // The width comes last because it depends on the mask and the bound field.
        sizebox(b);
        w = b;
        break;
    }
    }
    return w;
}

// The order of the rows is the order on the page, because line, blockGrid and blockRow carry the
// position from one row to the next. Given a layout in into, the columns are added there;
// otherwise the host gets a new layout and must not have one already.
void ShipmentBoxLayout::place(int page, QWidget* host, QBoxLayout* into) const
{
    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    for (int column = 0; column < 2; ++column) {
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(4);
        int r = 0;
        QHBoxLayout* line = nullptr;
        QGridLayout* blockGrid = nullptr;
        const char* blockName = nullptr;
        int blockRow = 0;
        for (const ShipmentBoxRow& row : rows_) {
            if (row.page != page || row.column != column)
                continue;
            // Such a row creates no widget at all, so control finds nothing under its name.
            if ((row.flags & ShipmentBoxRow::DocumentMark) && !ldocumentmark)
                continue;
            QWidget* w = makebox(row, host);
            if (const ShipmentBoxBlock* block = SingleShipmentBoxes::block(row.block)) {
                // Rows of a block must follow one another within their column: an ordinary row
                // between them ends the grid, and the next block row would start a new one with
                // its headings repeated.
                if (!blockGrid || blockName != row.block) {
                    blockGrid = new QGridLayout;
                    blockGrid->setHorizontalSpacing(8);
                    blockName = row.block;
                    blockRow = 0;
                    for (int h = 0; h < 3 && block->headings[h].name; ++h) {
                        auto* heading = new framework::xlblstd(host);
                        heading->setObjectName(QString::fromLatin1(block->headings[h].name));
                        heading->setText(headingfor(block->headings[h]));
                        // Grid column 0 is kept for the labels, so heading 0 stands in column 1,
                        // above the boxes of cell 0.
                        blockGrid->addWidget(heading, 0, h + 1, Qt::AlignLeft | Qt::AlignBottom);
                    }
                    grid->addLayout(blockGrid, r++, 0, 1, 2, Qt::AlignLeft);
                }
                if (row.caption) {
                    // A caption opens a new row in the block. A captioned box in cell 0 goes to
                    // row 1, column 1, and a following one without caption in cell 1 goes beside
                    // it in column 2.
                    ++blockRow;
                    auto* label = new framework::xlblstd(host);
                    label->setObjectName(QStringLiteral("lbl") + namefor(row));
                    label->setText(captionfor(row));
                    label->setBuddy(w);
                    blockGrid->addWidget(label, blockRow, 0);
                }
                blockGrid->addWidget(w, blockRow, row.cell + 1, Qt::AlignLeft);
                // Without this a later row with no caption would join the line above the block.
                line = nullptr;
                continue;
            }
            blockGrid = nullptr;
            if (!row.caption && line) {
                // A null caption means the box continues the line. The last item is the stretch,
                // so with one box and the stretch (count 2) the new box goes in at 1, between
                // them.
                line->insertWidget(line->count() - 1, w);
                continue;
            }
            line = new QHBoxLayout;
            line->setSpacing(4);
            line->addWidget(w);
            line->addStretch(1);
            // The row's own caption decides whether there is a label, so a change can reword one
            // but not add it. An empty caption, unlike a null one, starts a new line across both
            // grid columns.
            const bool labelled = row.caption && *row.caption && row.kind != ShipmentBoxRow::Kind::Check;
            const bool tall = row.kind == ShipmentBoxRow::Kind::Edit || row.kind == ShipmentBoxRow::Kind::GoodsGrid;
            if (labelled) {
                auto* label = new framework::xlblstd(host);
                label->setObjectName(QStringLiteral("lbl") + namefor(row));
                label->setText(captionfor(row));
                label->setBuddy(w);
                grid->addWidget(label, r, 0, (tall ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft);
                grid->addLayout(line, r++, 1);
            } else {
                grid->addLayout(line, r++, 0, 1, 2);
            }
        }
        // The first unused row takes the spare height and keeps the boxes at the top.
        grid->setRowStretch(r, 1);
        columns->addLayout(grid);
    }
    columns->addStretch(1);
    if (into) {
        into->addLayout(columns);
        return;
    }
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->addLayout(columns);
}

// Returns the first descendant whose name matches in any letter case; the form itself is not among
// those searched.
QWidget* ShipmentBoxLayout::control(const QWidget* form, QStringView name)
{
    if (!form)
        return nullptr;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// The box is asked for by its changed name, as its label is named "lbl" plus that name. A box
// without a label gives an empty string.
QString ShipmentBoxLayout::captionof(const QWidget* form, QStringView box)
{
    if (auto* c = qobject_cast<framework::xchkstd*>(control(form, box)))
        return c->text();
    if (auto* l = qobject_cast<QLabel*>(control(form, QStringLiteral("lbl") + box.toString())))
        return l->text();
    return QString();
}

} // namespace shipments
