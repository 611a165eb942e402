#include "invoices/DocumentForm.h"

#include "invoices/RuleBox.h"

#include "framework/binding/xcbobase.h"
#include "framework/binding/xedtstd.h"
#include "framework/controls/xlblstd.h"
#include "framework/controls/xpgfstd.h"
#include "framework/core/Refreshable.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/DataSession.h"
#include "platform/db/Database.h"
#include "shipments/GoodsValueGrid.h"
#include "shipments/ShipmentBoxRules.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QRegularExpression>

namespace invoices {

namespace {

using Kind = DocumentBox::Kind;

// "PartnerBox(tx_kupca)" -> "tx_kupca"; "" for another rule.
QString nadfieldof(const QString& rule)
{
    static const QRegularExpression re(QStringLiteral("^\\s*PartnerBox\\s*\\(\\s*([A-Za-z0-9_.]+)\\s*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(rule);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString prefixof(Kind kind)
{
    switch (kind) {
    case Kind::Edit: return QStringLiteral("edt");
    case Kind::DropDown: return QStringLiteral("cbo");
    case Kind::GoodsGrid: return QStringLiteral("grd");
    default: return QStringLiteral("txt");
    }
}

// As wide as the characters the box takes (its mask, else its field), within reason.
void fitwidth(framework::xtxtbase* box, const platform::FieldDef* f)
{
    int chars = box->inputmask.trimmed().size();
    if (chars == 0 && f) {
        switch (f->type) {
        case platform::FieldType::Date: chars = 10; break;
        case platform::FieldType::DateTime: chars = 19; break;
        default: chars = f->width; break;
        }
    }
    if (chars <= 0)
        chars = 10;
    const int w = box->fontMetrics().averageCharWidth() * (qMin(chars, 40) + 2) + 12;
    box->setFixedWidth(qMax(w, 48));
}

// One column of rows: a label and the boxes of its row.
void buildrows(QGridLayout* grid, const QList<DocumentBox>& boxes, int column, platform::DataSession* s,
               const QString& alias, const QString& table, QWidget* parent)
{
    QHBoxLayout* row = nullptr;
    int rows = 0;
    for (const DocumentBox& b : boxes) {
        if (b.column != column)
            continue;
        QWidget* w = DocumentForm::makebox(b, s, alias, parent);
        if (!row || !b.sameRow) {
            auto* l = new framework::xlblstd(parent);
            l->setObjectName(QStringLiteral("lbl") + (b.field.isEmpty() ? QString::number(rows) : b.field));
            l->setText(DocumentForm::labelof(b, s, table));
            l->setBuddy(w);
            row = new QHBoxLayout;
            row->setSpacing(6);
            const bool tall = qobject_cast<framework::xedtstd*>(w) || qobject_cast<shipments::GoodsValueGrid*>(w);
            grid->addWidget(l, rows, 0, Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter));
            grid->addLayout(row, rows, 1);
            ++rows;
        }
        if (!b.inlineLabel.isEmpty()) {
            auto* l = new framework::xlblstd(parent);
            l->setObjectName(QStringLiteral("lbl") + b.field);
            l->setText(b.inlineLabel);
            l->setBuddy(w);
            row->addWidget(l);
        }
        row->addWidget(w);
    }
    if (row)
        for (int r = 0; r < rows; ++r)
            if (auto* h = qobject_cast<QHBoxLayout*>(grid->itemAtPosition(r, 1)->layout()))
                h->addStretch();
    grid->setRowStretch(rows, 1);
}

int columnsof(const QList<DocumentBox>& boxes)
{
    int n = 0;
    for (const DocumentBox& b : boxes)
        n = qMax(n, b.column + 1);
    return n;
}

// The columns of a table of boxes side by side.
void buildcolumns(QHBoxLayout* into, const QList<DocumentBox>& boxes, platform::DataSession* s, const QString& alias,
                  const QString& table, QWidget* parent)
{
    for (int c = 0; c < columnsof(boxes); ++c) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(4);
        buildrows(grid, boxes, c, s, alias, table, parent);
        into->addLayout(grid);
        if (c + 1 < columnsof(boxes))
            into->addSpacing(18);
    }
    into->addStretch();
}

} // namespace

void DocumentForm::place(framework::xfrmstd* list, framework::xfrmstd* header, framework::xfrmstd* itemlist,
                         framework::xfrmstd* item)
{
    if (!list || !header || !itemlist || !item)
        return;
    QMdiArea* area = framework::FrameworkContext::instance().mdiArea();
    const QSize room = area ? area->viewport()->size() : QSize(1200, 700);
    const int title = 32;   // a subwindow's title bar and frame
    header->move(0, qMax(0, room.height() - header->height() - title));
    list->resize(qMax(list->width(), header->width()), qMax(160, header->y() - title));
    list->move(0, 0);
    itemlist->resize(list->size());
    itemlist->move(0, 0);
    item->move(qMax(0, room.width() - item->width() - 8), 0);
}

QString DocumentForm::labelof(const DocumentBox& b, platform::DataSession* s, const QString& table)
{
    if (b.label)
        return *b.label;
    if (b.field.isEmpty() || !s)
        return QString();
    return s->database().fieldProperty(table, b.field, u"CAPTION").text().trimmed();
}

QWidget* DocumentForm::makebox(const DocumentBox& b, platform::DataSession* s, const QString& alias, QWidget* parent)
{
    const platform::Cursor* cur = s ? s->cursor(alias) : nullptr;
    const platform::FieldDef* f = cur && !b.field.isEmpty() ? cur->def().field(b.field) : nullptr;
    QWidget* w = nullptr;
    framework::DataBoundControl* bound = nullptr;
    switch (b.kind) {
    case Kind::GoodsGrid: {
        auto* grid = new shipments::GoodsValueGrid(parent);
        grid->recordsource = b.rule;
        grid->cdatasource = alias + u'.' + b.field;
        grid->Init();
        // every cell wide enough for a currency's letter code
        const int narrowest = grid->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12;
        int wider = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->columnWidth(c) < narrowest) {
                wider += narrowest - grid->columnWidth(c);
                grid->setColumnWidth(c, narrowest);
            }
        grid->setFixedWidth(grid->width() + wider);
        grid->setMinimumHeight(grid->verticalHeader()->defaultSectionSize() * 3 + grid->horizontalHeader()->height() + 4);
        grid->setMaximumHeight(grid->verticalHeader()->defaultSectionSize() * 4 + grid->horizontalHeader()->height() + 4);
        w = grid;
        break;
    }
    case Kind::Edit: {
        auto* box = new framework::xedtstd(parent);
        box->setTabChangesFocus(true);
        box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 12);
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 34);
        w = box;
        bound = box;
        break;
    }
    case Kind::DropDown: {
        auto* box = new framework::xcbobase(parent);
        QList<framework::xcbobase::Item> items;
        for (const auto& [caption, code] : b.options)
            items << framework::xcbobase::Item{caption, platform::Value(code)};
        box->setitems(items);
        w = box;
        bound = box;
        break;
    }
    case Kind::Text: {
        framework::xtxtbase* box = nullptr;
        const QString nad = nadfieldof(b.rule);
        if (b.rule.trimmed().isEmpty() || !nad.isEmpty())
            box = new RuleBox(parent, nad);
        else
            box = shipments::ShipmentBoxRules::make(b.rule, parent);
        if (!box)
            box = new RuleBox(parent);
        w = box;
        bound = box;
        break;
    }
    }
    if (!b.name.isEmpty())
        w->setObjectName(b.name);
    else if (f)
        w->setObjectName(prefixof(b.kind) + f->name);
    if (bound) {
        if (f)
            bound->controlsource = alias + u'.' + f->name;
        bound->initcontrol();
        if (!b.lookup.isEmpty())
            bound->lookup_id = b.lookup;
        if (!b.lookupTemplate.isEmpty())
            bound->lookup_template = b.lookupTemplate;
    }
    if (auto* t = qobject_cast<framework::xtxtbase*>(w))
        fitwidth(t, f);
    if (b.disabled)
        w->setEnabled(false);
    return w;
}

QGridLayout* DocumentForm::build(framework::xfrmstd* form, platform::DataSession* s, const QString& alias,
                                 const QString& table, const DocumentLayout& layout)
{
    auto* outer = new QGridLayout(form);
    int row = 0;
    if (!layout.top.isEmpty()) {
        auto* top = new QHBoxLayout;
        buildcolumns(top, layout.top, s, alias, table, form);
        outer->addLayout(top, row++, 0, 1, 2);
    }
    if (!layout.pages.isEmpty()) {
        auto* frame = new framework::xpgfstd(form);
        frame->setObjectName(QStringLiteral("pageframe1"));
        for (const DocumentPage& p : layout.pages) {
            auto* page = new QWidget(frame);
            page->setObjectName(QStringLiteral("page%1").arg(frame->count() + 1));
            auto* columns = new QHBoxLayout(page);
            buildcolumns(columns, p.boxes, s, alias, table, page);
            frame->addTab(page, p.caption);
            if (p.disabled)
                for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    w->setEnabled(false);
        }
        // a page shows its boxes anew when it is chosen
        QObject::connect(frame, &QTabWidget::currentChanged, frame, [frame](int index) {
            if (QWidget* page = frame->widget(index))
                framework::Refreshable::refreshtree(page);
        });
        outer->addWidget(frame, row++, 0, 1, 2);
    }
    outer->setRowStretch(row, 1);
    return outer;
}

} // namespace invoices
