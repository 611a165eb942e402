/*
 * Scales a form's controls in proportion to the form. The constructor walks the widget tree once
 * and stores each starting size as a dynamic property on the widget itself; adjustcontrols walks
 * the tree again and works from those stored values, so rounding does not build up over repeated
 * resizes. Both walks branch on the same widget kinds in the same order, and a kind added to one
 * needs its counterpart in the other. Nothing here listens for resize events: the owner calls
 * adjustcontrols.
 */
#include "framework/controls/cusresizer.h"

#include "framework/procs/ObjFunc.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QTabWidget>
#include <QTableView>
#include <QVariantList>
#include <cmath>

namespace framework {

namespace {

const char* const OrigWidth = "nOriginalWidth";
const char* const OrigHeight = "nOriginalHeight";
const char* const OrigTop = "nOriginalTop";
const char* const OrigLeft = "nOriginalLeft";
const char* const OrigFontSize = "nOriginalFontSize";
const char* const OrigRowHeight = "nOriginalRowHeight";
const char* const OrigHeaderHeight = "nOriginalHeaderHeight";
const char* const OrigColumnWidths = "nOriginalColumnWidths";

// A plain container or a group: its own child widgets are controls.
bool iscontainer(const QWidget* w)
{
    // Climbs to the nearest class whose name starts with Q, since a class in a namespace reports a
    // qualified name: framework::xcntstd and framework::xcnt are passed over and QFrame decides. A
    // QLabel stops at its own name and is no container, although it derives from QFrame.
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) {
        const QByteArray name(m->className());
        if (name.startsWith('Q'))
            return name == "QWidget" || name == "QFrame" || name == "QGroupBox";
    }
    return false;
}

bool islistbox(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QListView*>(w);
}

QList<QWidget*> controlsof(QWidget* w)
{
    QList<QWidget*> out;
    // A dialog or other window can be a child of the form too, but it has its own place on the
    // screen and is left out.
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
            out << c;
    return out;
}

QList<QWidget*> pagesof(QTabWidget* t)
{
    QList<QWidget*> out;
    for (int i = 0; i < t->count(); ++i)
        out << t->widget(i);
    return out;
}

// The leading number of a text, as a list item is read.
double leadingnumber(const QString& s)
{
    const QString t = s.trimmed();
    qsizetype n = 0;
    // A sign counts only in first place. "75pt" gives 75, while an empty text or one such as
    // "1.2.3" fails the conversion and gives 0.
    while (n < t.size() && (t[n].isDigit() || t[n] == u'.' || (n == 0 && (t[n] == u'-' || t[n] == u'+'))))
        ++n;
    return t.left(n).toDouble();
}

int whole(double v)
{
    return int(std::lround(v));
}

} // namespace

cusresizer::cusresizer(QWidget* form) : QObject(form), form_(form)
{
    if (!form)
        return;
    form->setProperty(OrigHeight, form->height());
    form->setProperty(OrigWidth, form->width());
    form->setMinimumSize(form->width() / 2, form->height() / 2);
    for (QWidget* c : controlsof(form))
        saveoriginaldimensions(c);
}

void cusresizer::saveoriginaldimensions(QWidget* c)
{
    if (!c)
        return;
    // The stored width doubles as the mark that resizecontrols may move the control. One in a
    // layout gets no mark, but the branches below still visit what it holds.
    if (!ObjFunc::inlayout(c)) {
        c->setProperty(OrigWidth, c->width());
        c->setProperty(OrigHeight, c->height());
        c->setProperty(OrigTop, c->y());
        c->setProperty(OrigLeft, c->x());
        c->setProperty(OrigFontSize, c->font().pointSizeF());
    }
    if (auto* t = qobject_cast<QTabWidget*>(c)) {
        // The pages themselves are not recorded, because the tab widget sizes them.
        for (QWidget* page : pagesof(t))
            for (QWidget* inner : controlsof(page))
                saveoriginaldimensions(inner);
    } else if (auto* g = qobject_cast<QTableView*>(c)) {
        g->setProperty(OrigRowHeight, g->verticalHeader()->defaultSectionSize());
        g->setProperty(OrigHeaderHeight, g->horizontalHeader()->height());
        QVariantList widths;
        for (int i = 0; i < g->horizontalHeader()->count(); ++i)
            widths << g->columnWidth(i);
        g->setProperty(OrigColumnWidths, widths);
    } else if (islistbox(c)) {
        // Resizing overwrites "ColumnWidths", so the starting text is kept under a name of its
        // own.
        c->setProperty(OrigColumnWidths, c->property("ColumnWidths").toString());
    } else if (iscontainer(c)) {
        for (QWidget* inner : controlsof(c))
            saveoriginaldimensions(inner);
    }
}

double cusresizer::widthratio() const
{
    // Without a form or a recorded size the ratio is 1, which leaves the stored sizes as they are.
    const double w = form_ ? form_->property(OrigWidth).toDouble() : 0;
    return w > 0 ? form_->width() / w : 1;
}

double cusresizer::heightratio() const
{
    const double h = form_ ? form_->property(OrigHeight).toDouble() : 0;
    return h > 0 ? form_->height() / h : 1;
}

// Rounds down: 9 points at ratio 1.5 give 13, not 14. The lower limit is there because Qt accepts
// only point sizes above zero.
int cusresizer::fontsize(double original, double ratio)
{
    return std::max(1, int(std::floor(original * ratio)));
}

// With ratio 1.5 and three columns "60,40,20" becomes "90,60,30", and "60" becomes "90,0,0"
// because missing items read as 0. With two columns the last item is the whole rest, "40,20", of
// which only the leading 40 counts, giving "90,60".
QString cusresizer::columnwidths(const QString& saved, int columns, int newWidth, double ratio)
{
    if (columns < 2)
        return QString::number(newWidth);
    QStringList out;
    qsizetype from = 0;
    for (int i = 0; i < columns; ++i) {
        QString item;
        if (i < columns - 1) {
            const qsizetype comma = saved.indexOf(u',', from);
            item = saved.mid(from, comma < 0 ? -1 : comma - from);
            from = comma < 0 ? saved.size() : comma + 1;
        } else {
            item = saved.mid(from);
        }
        out << QString::number(whole(leadingnumber(item) * ratio));
    }
    return out.join(u',');
}

void cusresizer::resizecontrols(QWidget* c)
{
    if (!c)
        return;
    const double wr = widthratio();
    const double hr = heightratio();
    // Nested controls use the form's ratio as well, not their parent's, since their positions are
    // relative to a parent scaled by that same ratio.
    if (c->property(OrigWidth).isValid()) {
        c->setGeometry(whole(c->property(OrigLeft).toDouble() * wr), whole(c->property(OrigTop).toDouble() * hr),
                       whole(c->property(OrigWidth).toDouble() * wr), whole(c->property(OrigHeight).toDouble() * hr));
        const double size = c->property(OrigFontSize).toDouble();
        // A font set in pixels reports a point size of -1 and is left alone. Other fonts follow
        // the width ratio only.
        if (size > 0) {
            QFont f = c->font();
            f.setPointSize(fontsize(size, wr));
            c->setFont(f);
        }
    }
    if (auto* t = qobject_cast<QTabWidget*>(c)) {
        for (QWidget* page : pagesof(t))
            for (QWidget* inner : controlsof(page))
                resizecontrols(inner);
    } else if (auto* g = qobject_cast<QTableView*>(c)) {
        if (g->property(OrigRowHeight).isValid())
            g->verticalHeader()->setDefaultSectionSize(whole(g->property(OrigRowHeight).toDouble() * hr));
        if (g->property(OrigHeaderHeight).isValid())
            g->horizontalHeader()->setFixedHeight(whole(g->property(OrigHeaderHeight).toDouble() * hr));
        // The model may have gained or lost columns since the widths were stored, so both counts
        // limit the loop.
        const QVariantList widths = g->property(OrigColumnWidths).toList();
        for (int i = 0; i < widths.size() && i < g->horizontalHeader()->count(); ++i)
            g->setColumnWidth(i, whole(widths[i].toDouble() * wr));
    } else if (islistbox(c)) {
        const int columns = c->property("ColumnCount").isValid() ? c->property("ColumnCount").toInt() : 1;
        // The width is read after setGeometry above, so a box of one column gets its new width.
        c->setProperty("ColumnWidths",
                       columnwidths(c->property(OrigColumnWidths).toString(), columns, c->width(), wr));
    } else if (iscontainer(c)) {
        for (QWidget* inner : controlsof(c))
            resizecontrols(inner);
    }
}

void cusresizer::adjustcontrols()
{
    if (!form_)
        return;
    form_->setUpdatesEnabled(false);
    for (QWidget* c : controlsof(form_))
        resizecontrols(c);
    form_->setUpdatesEnabled(true);
}

} // namespace framework
