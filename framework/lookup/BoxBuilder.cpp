/*
 * Turns the boxes of a descriptor into bound controls and lays them out as rows of a form. A
 * control comes about in two steps: newbox creates the widget of a kind, and bind names it, ties
 * it to its field and sets it up; makebox runs both after kindof has settled the kind and looked
 * the field up. build leaves the making to the make function it is given, so a caller can put its
 * own widgets in. Object names are the link afterwards: control finds a widget by prefix and field
 * name, and labels tells headings from row labels by their "hdg" prefix.
 */
#include "framework/lookup/BoxBuilder.h"

#include "framework/binding/xcbobase.h"
#include "framework/binding/xchkstd.h"
#include "framework/binding/xedtstd.h"
#include "framework/binding/xopgbase.h"
#include "framework/binding/xtxtbasecopy.h"
#include "framework/controls/xlblstd.h"
#include "platform/db/DataSession.h"
#include "platform/db/Database.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>

namespace framework {

namespace {

using Kind = CodeListDescriptor::Kind;

// The name prefix of a box's control by its kind.
QString prefixof(Kind kind)
{
    switch (kind) {
    case Kind::Check: return QStringLiteral("chk");
    case Kind::Edit: return QStringLiteral("edt");
    case Kind::OptionGroup: return QStringLiteral("opg");
    case Kind::DropDown: return QStringLiteral("cbo");
    default: return QStringLiteral("txt");
    }
}

// The characters a text box of the field shows: its mask's, else the field's
// width (a number with its separators, a date with its points); 0 for a memo.
int shownwidth(const platform::FieldDef& f, const QString& mask)
{
    // A mask decides the width even when the field is wider or narrower than it.
    if (!mask.trimmed().isEmpty())
        return int(mask.trimmed().size());
    switch (f.type) {
    case platform::FieldType::Character: return f.width;
    case platform::FieldType::Numeric:
    // Room for thousands separators and one more character: a width of 10 gives 10 + 3 + 1 = 14.
    case platform::FieldType::Integer: return f.width + f.width / 3 + 1;
    case platform::FieldType::Date: return 10;
    case platform::FieldType::DateTime: return 19;
    default: return 0;
    }
}

// Controls more than one line high: their labels are aligned to the top, beside the first line,
// instead of the middle.
bool istall(const QWidget* w)
{
    return qobject_cast<const xedtstd*>(w) || qobject_cast<const xopgbase*>(w);
}

} // namespace

// Creates the bare widget; it has no name or control source until bind. Copies matter to a text
// box alone, the other kinds ignore them.
QWidget* BoxBuilder::newbox(const Box& b, Kind kind, QWidget* parent, const Copies& copies)
{
    switch (kind) {
    case Kind::Check: {
        auto* box = new xchkstd(parent);
        box->setText(b.text);
        return box;
    }
    case Kind::Edit:
        return new xedtstd(parent);
    case Kind::OptionGroup: {
        auto* box = new xopgbase(parent);
        QStringList captions;
        // An option group takes the captions alone; the codes of the options go no further here,
        // unlike in the drop-down list below.
        for (const CodeListDescriptor::Option& o : b.options)
            captions << o.caption;
        box->setoptions(captions);
        return box;
    }
    case Kind::DropDown: {
        auto* box = new xcbobase(parent);
        QList<xcbobase::Item> items;
        for (const CodeListDescriptor::Option& o : b.options)
            items << xcbobase::Item{o.caption, o.code};
        box->setitems(items);
        return box;
    }
    // Text, and also ByField, should a caller pass a kind that was not resolved by kindof.
    default:
        if (copies.isEmpty())
            return new xtxtbase(parent);
        auto* copying = new xtxtbasecopy(parent);
        copying->copies = copies;
        return copying;
    }
}

QWidget* BoxBuilder::bind(QWidget* w, const Box& b, Kind kind, const platform::FieldDef* f, const QString& alias)
{
    // A widget that is no DataBoundControl is still named and made read-only below; just the
    // binding is skipped.
    auto* bound = dynamic_cast<DataBoundControl*>(w);
    if (f) {
        w->setObjectName(prefixof(kind) + f->name);
        if (bound)
            bound->controlsource = alias + u'.' + f->name;
    }
    // Comes after the control source is set, so that the control knows its field while it
    // initialises, and before the width is worked out, which reads inputmask.
    if (bound)
        bound->initcontrol();
    if (auto* t = qobject_cast<xtxtbase*>(w)) {
        t->setReadOnly(b.readonly);
        // as wide as what the field holds (at most fifty characters)
        if (const int chars = f ? shownwidth(*f, t->inputmask) : 0; chars > 0) {
            // The width is measured in the control's own font: a character field of 80 is cut to
            // 50 zeros, a numeric one of 10 gets 14, and both get one W and the margins on top.
            const QFontMetrics fm = t->fontMetrics();
            const int margins = t->textMargins().left() + t->textMargins().right() + 20;
            t->setFixedWidth(fm.horizontalAdvance(QString(std::min(chars, 50), u'0')) + fm.horizontalAdvance(u'W') +
                             margins);
        }
    } else if (auto* e = qobject_cast<xedtstd*>(w)) {
        e->setReadOnly(b.readonly);
    } else if (b.readonly) {
        w->setEnabled(false);   // a tick, a button or an item cannot be chosen
    }
    return w;
}

// A missing session, cursor or field name ends in a null field, which is also what the caller gets
// through the out parameter; a ByField box then becomes a text box.
BoxBuilder::Kind BoxBuilder::kindof(const Box& b, platform::DataSession* s, const QString& alias,
                                    const platform::FieldDef** field)
{
    const platform::Cursor* cur = s ? s->cursor(alias) : nullptr;
    const platform::FieldDef* f = cur && !b.field.isEmpty() ? cur->def().field(b.field) : nullptr;
    if (field)
        *field = f;
    return CodeListDescriptor::kindOf(b, f);
}

QWidget* BoxBuilder::makebox(const Box& b, platform::DataSession* s, const QString& alias, QWidget* parent,
                             const Copies& copies)
{
    const platform::FieldDef* f = nullptr;
    const Kind kind = kindof(b, s, alias, &f);
    return bind(newbox(b, kind, parent, copies), b, kind, f, alias);
}

QString BoxBuilder::labelof(const Box& b, platform::DataSession* s, const QString& table)
{
    // A label that is present but empty counts as the box's own, so "" suppresses the caption of
    // the field.
    if (b.label)
        return *b.label;
    if (b.field.isEmpty() || !s)
        return QString();
    return s->database().fieldProperty(table, b.field, u"CAPTION").text().trimmed();
}

// Installs the layout on the form, so the form must not have one yet. Controls are made in the
// order of the boxes, with the form as parent.
QGridLayout* BoxBuilder::build(QWidget* form, const QList<Box>& boxes, const Make& make, const Label& label)
{
    auto* layout = new QGridLayout(form);
    QHBoxLayout* row = nullptr;
    int rows = 0;        // of the grid, headings included
    int boxrows = 0;     // of labelled boxes: the name of a box bound to no field
    for (const Box& b : boxes) {
        // A heading adds to rows but not to boxrows, so headings do not shift these numbers: a box
        // without a field that opens the third labelled row is "txt2", with or without headings
        // above.
        const QString name = b.field.isEmpty() ? QString::number(boxrows) : b.field;
        QWidget* w = make(b, form);
        if (w->objectName().isEmpty())
            w->setObjectName(QStringLiteral("txt") + name);
        const bool tall = istall(w);
        // The first box opens a row even when it is marked sameRow, as there is no row to join
        // yet.
        if (!row || !b.sameRow) {
            if (!b.heading.isEmpty()) {
                auto* heading = new xlblstd(form);
                heading->setObjectName(QStringLiteral("hdg") + name);
                heading->setText(b.heading);
                QFont bold = heading->font();
                bold.setBold(true);
                heading->setFont(bold);
                // The heading spans both columns and uses up a grid row, so the label and controls
                // below land on the next one.
                layout->addWidget(heading, rows++, 0, 1, 2);
            }
            auto* l = new xlblstd(form);
            l->setObjectName(QStringLiteral("lbl") + name);
            l->setText(label(b));
            l->setBuddy(w);
            row = new QHBoxLayout;
            layout->addWidget(l, rows, 0, Qt::AlignLeft | (tall ? Qt::AlignTop : Qt::AlignVCenter));
            layout->addLayout(row, rows, 1);
            ++rows;
            ++boxrows;
            if (!b.lead.isEmpty()) {
                auto* lead = new xlblstd(form);
                lead->setObjectName(QStringLiteral("led") + name);
                lead->setText(b.lead);
                lead->setBuddy(w);
                row->addWidget(lead, 0, tall ? Qt::AlignTop : Qt::AlignVCenter);
            }
        } else if (b.label && !b.label->isEmpty()) {
            // The label function is not asked here: a box inside a row shows a label when the
            // descriptor gives one, and does not fall back on the field's caption.
            auto* l = new xlblstd(form);
            l->setObjectName(QStringLiteral("lbl") + name);
            l->setText(*b.label);
            l->setBuddy(w);
            row->addSpacing(8);
            row->addWidget(l, 0, tall ? Qt::AlignTop : Qt::AlignVCenter);
        }
        // a memo beside other boxes is a few lines high, one of its own a few more
        if (auto* e = qobject_cast<xedtstd*>(w)) {
            // What is already in the row counts, a lead text included; boxes that follow the memo
            // do not. With a line spacing of 16 and a frame of 1, five lines come to 80 + 2 + 8 =
            // 90 pixels.
            const int lines = b.sameRow || row->count() > 0 ? 3 : 5;
            e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 2 * e->frameWidth() + 8);
        }
        // The stretch of 1 lets a memo take the spare width of its row, ahead of the zero stretch
        // added at the end of the row below.
        row->addWidget(w, qobject_cast<xedtstd*>(w) ? 1 : 0);
    }
    // the boxes of a row keep their widths; what is left stays on the right
    for (int r = 0; r < layout->rowCount(); ++r)
        if (QLayoutItem* it = layout->itemAtPosition(r, 1); it && it->layout())
            if (auto* h = qobject_cast<QHBoxLayout*>(it->layout()))
                h->addStretch(0);
    layout->setColumnStretch(1, 1);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

QStringList BoxBuilder::labels(const QGridLayout* layout, bool inrows)
{
    QStringList out;
    if (!layout)
        return out;
    for (int r = 0; r < layout->rowCount(); ++r) {
        // An empty label still gives an entry, so the list keeps step with the labelled rows.
        if (QLayoutItem* it = layout->itemAtPosition(r, 0))
            if (auto* l = qobject_cast<QLabel*>(it->widget()); l && !l->objectName().startsWith(u"hdg"))
                out << l->text();
        // A heading is found in this column too, because it spans both, but it has no layout and
        // so drops out. The texts collected here include the leads.
        if (QLayoutItem* it = layout->itemAtPosition(r, 1); inrows && it && it->layout())
            for (int i = 0; i < it->layout()->count(); ++i)
                if (auto* l = qobject_cast<QLabel*>(it->layout()->itemAt(i)->widget()))
                    out << l->text();
    }
    return out;
}

// Tries the prefixes in turn. The name must match in case too, as bind took it from the field
// definition.
QWidget* BoxBuilder::control(const QWidget* form, const QString& field)
{
    if (!form || field.isEmpty())
        return nullptr;
    for (const char* prefix : {"txt", "chk", "edt", "opg", "cbo"})
        if (QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(prefix) + field))
            return w;
    return nullptr;
}

} // namespace framework
