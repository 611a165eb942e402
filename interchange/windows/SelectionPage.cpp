/*
 * Builds the page on which the user sets a period and ticks kinds of documents, and turns both
 * into the criteria for DocumentSelection. criteria() is the way out: it checks the dates through
 * period(), reads the ticks from the session's cursor and adds the state of the optional check
 * box. The page does no listing itself; its owner gives the list button an action that calls
 * criteria().
 */
#include "interchange/windows/SelectionPage.h"

#include "framework/binding/xchkstd.h"
#include "framework/controls/xcmdstddisable.h"
#include "framework/controls/xlblstd.h"
#include "framework/controls/xtxtstd.h"
#include "interchange/windows/TickGrid.h"
#include "interchange/windows/WindowParts.h"
#include "interchange/windows/WorkCursors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace interchange {

namespace {

framework::xtxtstd* dateBox(const char* name, QWidget* parent)
{
    auto* b = new framework::xtxtstd(parent);
    b->setObjectName(QString::fromLatin1(name));
    // The mask admits digits only and keeps the dots in place; an untouched box reads as "..",
    // which period() refuses as no date.
    b->setInputMask(QStringLiteral("99.99.9999"));
    // Measured with one digit more than the mask holds, to leave some room.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
    return b;
}

framework::xlblstd* label(const QString& text, QWidget* parent)
{
    auto* l = new framework::xlblstd(parent);
    l->setText(text);
    return l;
}

void tell(const QString& text)
{
    WindowParts::tell(QStringLiteral(APP_NAME), text, true);
}

} // namespace

SelectionPage::SelectionPage(platform::DataSession* session, bool postedFilter, bool editableGrid, QWidget* parent)
    : QWidget(parent), session_(session)
{
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    start_ = dateBox("startdate1", this);
    end_ = dateBox("enddate1", this);
    auto* from = label(QStringLiteral("Izdvoji dokumente napravljene u periodu  od"), this);
    auto* to = label(QStringLiteral("do"), this);
    from->setBuddy(start_);
    to->setBuddy(end_);
    row->addWidget(from);
    row->addWidget(start_);
    row->addWidget(to);
    row->addWidget(end_);
    row->addStretch(1);
    v->addLayout(row);

    v->addWidget(label(QStringLiteral("Obuhvaćene vrste dokumenata"), this));
    // Init() is not called here; the owner does it through kindsGrid(), as ReceiverWindow does
    // after building the page.
    kinds_ = new TickGrid(session, WorkCursors::Kinds, this);
    kinds_->setObjectName(QStringLiteral("Grid1"));
    kinds_->seteditable(editableGrid);
    v->addWidget(kinds_, 1);

    // Only pages asked for this filter get the box, which is why onlyNotAccounted() tests the
    // pointer first. It starts ticked.
    if (postedFilter) {
        notAccounted_ = new framework::xchkstd(this);
        notAccounted_->setObjectName(QStringLiteral("notaccounted"));
        notAccounted_->setText(QStringLiteral("Uključi samo neproknjižene dokumente"));
        notAccounted_->setChecked(true);
        auto* tick = new QHBoxLayout;
        tick->addWidget(notAccounted_);
        tick->addStretch(1);
        v->addLayout(tick);
    }
    list_ = WindowParts::button("cmdselectdoc1", QStringLiteral("Izdvoji dokumente"), this);
    WindowParts::placeRight(v, list_);
}

void SelectionPage::setPeriod(const QDate& from, const QDate& to)
{
    // period() reads the boxes back as dd.MM.yyyy, so the text set here has to keep that form.
    start_->setText(dateText(from));
    end_->setText(dateText(to));
}

std::optional<std::pair<QDate, QDate>> SelectionPage::period() const
{
    // The format is strict about order and dots, and a day that does not exist, such as
    // 31.02.2024, comes out invalid.
    const QDate from = QDate::fromString(start_->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    const QDate to = QDate::fromString(end_->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!from.isValid() || !to.isValid()) {
        tell(QStringLiteral("Upišite ispravan datum početka i kraja perioda (dd.mm.gggg)."));
        return std::nullopt;
    }
    // Equal dates pass and make a period of one day.
    if (to < from) {
        tell(QStringLiteral("Kraj perioda (%1) je prije njegova početka (%2).").arg(dateText(to), dateText(from)));
        return std::nullopt;
    }
    return std::pair{from, to};
}

bool SelectionPage::onlyNotAccounted() const
{
    // False as well when the page has no such box, so documents are then not narrowed by posting.
    return notAccounted_ && notAccounted_->isChecked();
}

std::optional<DocumentSelection::Criteria> SelectionPage::criteria() const
{
    const auto p = period();
    // period() has already told the user what is wrong, so nothing more is said here.
    if (!p)
        return std::nullopt;
    DocumentSelection::Criteria c;
    // Read from the cursor on every call, so the criteria follow the ticks as they stand at that
    // moment.
    c.kinds = WorkCursors::tickedKinds(*session_);
    c.from = p->first;
    c.to = p->second;
    c.notAccounted = onlyNotAccounted();
    return c;
}

} // namespace interchange
