/*
 * Opens one table under its own name and builds two views of it: a browse grid and a data form of
 * bound boxes. load() has to come first, because the grid and the boxes bind to the alias selected
 * at that moment. The data form is laid out from the box list, and box() later finds a widget by
 * the object name it was given there.
 */
#include "shell/CodeListFormSet.h"

#include "framework/procs/DataFunc.h"
#include "framework/binding/xedtstd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/controls/xlblstd.h"
#include "framework/binding/xtxtbase.h"

#include <QGridLayout>
#include <QHBoxLayout>

using framework::DataFunc;

namespace shell {

CodeListFormSet::CodeListFormSet(QString table, const QString& title, QList<Box> boxes, platform::Database* db,
                                 QObject* parent)
    : framework::xfrmsetdatalookup(db, parent), table_(std::move(table)), boxes_(std::move(boxes))
{
    setObjectName(table_);
    caption = title;
}

bool CodeListFormSet::load()
{
    platform::DataSession& s = *datasession();
    if (!DataFunc::DBOpenAlias(s, QStringLiteral("data!") + table_, table_))
        return false;
    // The cursor is used unchecked, so this must stay after the test that the table was opened.
    s.cursor(table_)->goTop();
    return true;
}

void CodeListFormSet::unload()
{
    DataFunc::DBCloseAlias(*datasession(), table_);
}

QTableView* CodeListFormSet::makebrowsegrid(QWidget* parent)
{
    platform::DataSession* s = datasession();
    auto* grid = new framework::xgrdstd(parent);
    grid->recordsource = s ? s->selectedAlias() : table_;
    grid->omittedfields = hiddenfields();
    grid->Init();
    return grid;
}

void CodeListFormSet::createforms()
{
    // The base call must come first, since frmData() is asked for the form right after it.
    framework::xfrmsetdatalookup::createforms();
    if (framework::xfrmstd* d = frmData())
        builddataform(d);
}

QWidget* CodeListFormSet::makeboxwidget(const Box& b, QWidget* parent)
{
    platform::DataSession* s = datasession();
    const QString alias = s ? s->selectedAlias() : QString();
    const platform::Cursor* cur = s ? s->cursor(alias) : nullptr;
    // Stays null without a session, a cursor or a field name; the widget is then a plain text box
    // with no control source.
    const platform::FieldDef* f = cur && !b.field.isEmpty() ? cur->def().field(b.field) : nullptr;
    if (f && f->type == platform::FieldType::Memo) {
        auto* edit = new framework::xedtstd(parent);
        edit->setObjectName(QStringLiteral("edt") + f->name);
        edit->controlsource = alias + u'.' + f->name;
        edit->Init();
        edit->setReadOnly(b.readonly);
        return edit;
    }
    auto* box = new framework::xtxtbase(parent);
    if (f) {
        box->setObjectName(QStringLiteral("txt") + f->name);
        box->controlsource = alias + u'.' + f->name;
    }
    box->Init();
    box->setReadOnly(b.readonly);
    return box;
}

void CodeListFormSet::builddataform(framework::xfrmstd* form)
{
    layout_ = new QGridLayout(form);
    QHBoxLayout* row = nullptr;
    int rows = 0;
    for (const Box& b : std::as_const(boxes_)) {
        QWidget* w = makeboxwidget(b, form);
        // An unbound box still gets a name: without a field, the one in the first row becomes txt0
        // and its label lbl0.
        if (w->objectName().isEmpty())
            w->setObjectName(QStringLiteral("txt") + (b.field.isEmpty() ? QString::number(rows) : b.field));
        // The first box opens a row even if it asks for the same row, as there is none yet. A box
        // put beside another gets no label widget.
        if (!row || !b.sameRow) {
            auto* label = new framework::xlblstd(form);
            label->setObjectName(QStringLiteral("lbl") + (b.field.isEmpty() ? QString::number(rows) : b.field));
            label->setText(b.label);
            label->setBuddy(w);
            row = new QHBoxLayout;
            // A memo edit is taller than its label, so the label goes to the top instead of the
            // middle.
            const bool tall = qobject_cast<framework::xedtstd*>(w) != nullptr;
            layout_->addWidget(label, rows, 0, Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter));
            layout_->addLayout(row, rows, 1);
            ++rows;
        }
        row->addWidget(w);
    }
    layout_->setAlignment(Qt::AlignTop);
    form->resize(form->sizeHint().expandedTo(QSize(420, 0)));
}

framework::xtxtbase* CodeListFormSet::box(const QString& field) const
{
    framework::xfrmstd* d = frmData();
    // Matches the whole object name, so a memo field gives nullptr: its widget is named with edt,
    // not txt.
    return d ? d->findChild<framework::xtxtbase*>(QStringLiteral("txt") + field) : nullptr;
}

QStringList CodeListFormSet::labels() const
{
    QStringList out;
    if (!layout_)
        return out;
    // Reads column 0 of the layout, so labels in rows added through datalayout() are listed too; a
    // box with an empty label text gives an empty entry.
    for (int r = 0; r < layout_->rowCount(); ++r)
        if (QLayoutItem* it = layout_->itemAtPosition(r, 0))
            if (auto* l = qobject_cast<QLabel*>(it->widget()))
                out << l->text();
    return out;
}

} // namespace shell
