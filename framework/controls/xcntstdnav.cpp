/*
 * Moves the selected table of the form's session and shows the result on four buttons. A click
 * reaches navigate with the target stored in the button; navigate checks that the move is allowed,
 * lets move step the cursor and name the position reached, reports the move to DataSourceAccess,
 * then sets the buttons and refreshes the form. move touches nothing but the cursor, so it can be
 * used without a navigator.
 */
#include "framework/controls/xcntstdnav.h"

#include "framework/controls/xcmdstd.h"
#include "framework/forms/DataSourceAccess.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/Cursor.h"
#include "platform/db/DataSession.h"

#include <QHBoxLayout>

using platform::Cursor;
using platform::Value;

namespace framework {

namespace {

// The word a target or position begins with, of those given; empty when none.
QString recognised(const QString& text, std::initializer_list<const char*> words)
{
    // " next row" gives "NEXT". No word in the lists used here begins another, so their order does
    // not matter.
    const QString t = text.trimmed().toUpper();
    for (const char* w : words)
        if (t.startsWith(QLatin1String(w)))
            return QString::fromLatin1(w);
    return QString();
}

// Whether the row after (ahead) or before the current one lies outside the rows.
bool lastinline(Cursor& c, bool ahead)
{
    // Tries the step and returns by record number, so the cursor ends on the row it started from.
    const qint64 at = c.recno();
    c.skip(ahead ? 1 : -1);
    const bool outside = ahead ? c.eof() : c.bof();
    c.goRecord(at);
    return outside;
}

} // namespace

xcntstdnav::xcntstdnav(QWidget* parent) : xcntstd(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    cmdFirst = button(QStringLiteral("&First"), QStringLiteral("prvi zapis u datoteci"), QStringLiteral("FIRST"));
    cmdPrev = button(QStringLiteral("&Prev"), QStringLiteral("prethodni zapis"), QStringLiteral("PREV"));
    cmdNext = button(QStringLiteral("&Next"), QStringLiteral("slijedeci zapis"), QStringLiteral("NEXT"));
    cmdLast = button(QStringLiteral("&Last"), QStringLiteral("zadnji zapis u datoteci"), QStringLiteral("LAST"));
    for (xcmdstd* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        row->addWidget(b);
}

xcmdstd* xcntstdnav::button(const QString& caption, const QString& tooltip, const QString& target)
{
    auto* b = new xcmdstd(this);
    // The target "FIRST" gives the object name "cmdFirst".
    b->setObjectName(QStringLiteral("cmd") + target.left(1) + target.mid(1).toLower());
    b->setText(caption);
    b->setToolTip(tooltip);
    b->setonclick([this, target] { return navigate(target); });
    return b;
}

xfrmstd* xcntstdnav::thisform() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<xfrmstd*>(w))
            return f;
    return nullptr;
}

std::optional<QString> xcntstdnav::move(Cursor& c, const QString& tcMoveTo)
{
    const QString target = recognised(tcMoveTo, {"NEXT", "PREV", "LAST", "FIRST"});
    if (target == u"NEXT") {
        // Of five rows, a step from 3 to 4 answers "MID" and one from 4 to 5 answers "LAST",
        // because the probe finds nothing beyond. A step from 5 runs off the end, is brought back
        // to 5 and also answers "LAST".
        c.skip(1);
        if (c.eof()) {
            c.goBottom();
            return QStringLiteral("LAST");
        }
        return lastinline(c, true) ? QStringLiteral("LAST") : QStringLiteral("MID");
    }
    if (target == u"PREV") {
        c.skip(-1);
        if (c.bof() || c.eof()) {
            c.goTop();
            return QStringLiteral("FIRST");
        }
        return lastinline(c, false) ? QStringLiteral("FIRST") : QStringLiteral("MID");
    }
    if (target == u"LAST") {
        c.goBottom();
        return target;
    }
    if (target == u"FIRST") {
        c.goTop();
        return target;
    }
    return std::nullopt;
}

bool xcntstdnav::navigate(const QString& tcMoveTo)
{
    // Turns away unknown targets before anything moves. It also guarantees that move returns a
    // position, which is read below without a check, so this word list must match the one in move.
    if (recognised(tcMoveTo, {"NEXT", "PREV", "LAST", "FIRST"}).isEmpty())
        return false;
    xfrmstd* form = thisform();
    platform::DataSession* s = form ? form->datasession() : nullptr;
    Cursor* c = s ? s->selected() : nullptr;
    // The permission is asked while the cursor still stands on the old row.
    if (!c || !DataSourceAccess::maymove(form, c->alias()))
        return false;
    const std::optional<QString> position = move(*c, tcMoveTo);
    // Reported before the refresh, so the form is redrawn only after whatever follows the move has
    // been told of it.
    DataSourceAccess::moved(form, c->alias());
    form->setUpdatesEnabled(false);
    setbuttons(Value(*position));
    refreshparent();
    form->setUpdatesEnabled(true);
    return true;
}

bool xcntstdnav::setbuttons(const Value& tuNewPos)
{
    QString position;
    if (tuNewPos.isText()) {
        position = recognised(tuNewPos.text(), {"FIRST", "MID", "LAST"});
    } else if (tuNewPos.isNumber()) {
        const platform::Decimal& n = tuNewPos.number();
        if (n == platform::Decimal(1))
            position = QStringLiteral("FIRST");
        else if (n == platform::Decimal(2))
            position = QStringLiteral("MID");
        else if (n == platform::Decimal(3))
            position = QStringLiteral("LAST");
        else
            return false;
    } else {
        return false;
    }
    // All four are enabled first, so that nothing stays off from the previous position: going from
    // "FIRST" to "MID" brings First and Prev back.
    for (xcmdstd* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        b->setEnabled(true);
    if (position == u"FIRST") {
        cmdFirst->setEnabled(false);
        cmdPrev->setEnabled(false);
    } else if (position == u"LAST") {
        cmdLast->setEnabled(false);
        cmdNext->setEnabled(false);
    }
    return !position.isEmpty();
}

void xcntstdnav::refreshparent()
{
    // Outside a standard form there is no data to refresh, and the window is only repainted.
    if (xfrmstd* form = thisform())
        form->refreshform();
    else if (window())
        window()->update();
}

} // namespace framework
