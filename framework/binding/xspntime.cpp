/*
 * Edits a time of day one segment at a time: hours, minutes and, with lShowSeconds, seconds.
 * value_ packs the digits into one integer, 930 for 09:30 or 93005 for 09:30:05, and textvalue and
 * timetext convert between it and the masked text. nSelStart is the text position of the current
 * segment (0, 3 or 6), which stepping and highlighting work on. Typing checks the segment it
 * changed, and lSegmentIsValid then holds the user there while it is wrong. The time reaches
 * cControlSource when the focus leaves with every segment in range.
 */
#include "framework/binding/xspntime.h"

#include "framework/forms/DataSourceAccess.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/procs/TextUtil.h"
#include "platform/db/DataSession.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

using platform::Value;

namespace framework {

namespace {

// Steps within 0 to highest and wraps at both ends. A number above the range is brought back into
// it: with highest 59, 75 becomes 59 going down and 0 going up.
int stepped(int n, bool decrement, int highest)
{
    if (decrement)
        return n <= 0 || n > highest ? highest : n - 1;
    return n > highest - 1 ? 0 : n + 1;
}

// A focus change that does not leave the control: a menu or another window took it.
bool staysin(const QFocusEvent* event)
{
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
}

} // namespace

xspntime::xspntime(QWidget* parent) : xspn(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setKeyboardTracking(false);
    // Clicks on the text go to the inner line edit and not to the spinner, so they are caught by a
    // filter.
    lineEdit()->installEventFilter(this);
    setup();
}

// --- the rules ---------------------------------------------------------------------------

int xspntime::segmentstart(int position, bool showSeconds)
{
    // The position just behind a segment still belongs to it: 2 gives the hours and 5 the minutes.
    // Without seconds, a position past 5 falls back to the hours.
    if (position <= 2)
        return 0;
    if (position <= 5)
        return 3;
    return showSeconds ? 6 : 0;
}

int xspntime::movedstart(int start, bool left, bool showSeconds)
{
    // The segments form a ring, so left from the hours goes to the last segment shown, and right
    // from the last goes to the hours.
    switch (start) {
    case 0: return left ? (showSeconds ? 6 : 3) : 3;
    case 3: return left ? 0 : (showSeconds ? 6 : 0);
    default: return left ? 3 : 0;
    }
}

int xspntime::stephours(int value, bool decrement, bool showSeconds)
{
    // The hours sit above four digits when seconds are shown, otherwise above two. Stepping 2359
    // up gives 0 * 100 + 59, shown as 00:59.
    const int unit = showSeconds ? 10000 : 100;
    return stepped(value / unit, decrement, 23) * unit + value % unit;
}

int xspntime::stepminutes(int value, bool decrement, bool showSeconds)
{
    // Minutes wrap without a carry into the hours: 1259 stepped up gives 1200, and 125930 with
    // seconds gives 120030.
    if (!showSeconds)
        return value / 100 * 100 + stepped(value % 100, decrement, 59);
    return value / 10000 * 10000 + stepped(value % 10000 / 100, decrement, 59) * 100 + value % 100;
}

int xspntime::stepseconds(int value, bool decrement)
{
    return value / 100 * 100 + stepped(value % 100, decrement, 59);
}

QString xspntime::segmenterror(int value, int start, bool showSeconds)
{
    // The value is split by its digits alone, so lShowSeconds must be the setting it was packed
    // with. 1274 without seconds splits into 12 and 74, which is an error for start 3 but not for
    // start 0.
    const int hours = showSeconds ? value / 10000 : value / 100;
    const int minutes = showSeconds ? value % 10000 / 100 : value % 100;
    const int seconds = value % 100;
    if (start == 0 && (hours < 0 || hours > 23))
        return QStringLiteral("Hours must be between 0 and 23");
    if (start == 3 && (minutes < 0 || minutes > 59))
        return QStringLiteral("Minutes must be between 0 and 59");
    if (start == 6 && showSeconds && (seconds < 0 || seconds > 59))
        return QStringLiteral("Seconds must be between 0 and 59");
    return QString();
}

QString xspntime::timetext(int value, bool showSeconds)
{
    // Leading zeros are padded first so that the cuts fall between the segments: 905 becomes
    // "0905" and then "09:05".
    const QString digits = QStringLiteral("%1").arg(value, showSeconds ? 6 : 4, 10, QChar(u'0'));
    QString out = digits.left(2) + u':' + digits.mid(2, 2);
    if (showSeconds)
        out += u':' + digits.mid(4, 2);
    return out;
}

int xspntime::textvalue(const QString& text, bool showSeconds)
{
    QString t = showSeconds ? text : text.left(5);
    t.remove(u':');
    // A place left blank counts as 0 and the digits after it keep their rank: "1 :30" becomes
    // "1030", not "130". Text without digits gives 0, which is midnight.
    t.replace(u' ', u'0');
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : 0;
}

// --- showing ------------------------------------------------------------------------------

void xspntime::setup()
{
    // The mask and the packing of value_ both follow lShowSeconds, so a change of that setting
    // needs setup again, which also reloads the value.
    lineEdit()->setInputMask(lShowSeconds ? QStringLiteral("99:99:99") : QStringLiteral("99:99"));
    refreshspinner();
}

void xspntime::setvalue(int v)
{
    value_ = v;
    lineEdit()->setText(timetext(v, lShowSeconds));
}

xfrmstd* xspntime::thisform() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<xfrmstd*>(w))
            return f;
    return nullptr;
}

std::optional<QString> xspntime::boundtext() const
{
    const QString source = cControlSource.trimmed();
    xfrmstd* form = thisform();
    // nullopt means that there is nothing to read: no source, no form, no such cursor or field, or
    // a form property that is not text. A cursor at its end gives an empty text instead.
    if (source.isEmpty() || !form)
        return std::nullopt;
    const qsizetype dot = source.indexOf(u'.');
    const QString table = dot < 0 ? QString() : source.left(dot).trimmed();
    const QString field = dot < 0 ? source : source.mid(dot + 1).trimmed();
    if (table.compare(u"thisform", Qt::CaseInsensitive) == 0) {
        const std::optional<Value> v = form->getproperty(field);
        return v && v->isText() ? std::optional<QString>(v->text()) : std::nullopt;
    }
    platform::DataSession* s = form->datasession();
    // A source without a dot names a field of the selected cursor.
    platform::Cursor* c = !s ? nullptr : table.isEmpty() ? s->selected() : s->cursor(table);
    if (!c || c->def().fieldIndex(field) < 0)
        return std::nullopt;
    return c->eof() ? QString() : c->value(field).text();
}

void xspntime::refreshspinner()
{
    if (!cControlSource.trimmed().isEmpty()) {
        // A bound spinner never falls back to the clock: an unreadable or empty source shows
        // 00:00.
        setvalue(textvalue(boundtext().value_or(QString()), lShowSeconds));
        return;
    }
    const QTime now = clock();
    setvalue(textvalue(now.toString(lShowSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm")),
                       lShowSeconds));
}

void xspntime::selectsegment(int start)
{
    lineEdit()->setSelection(start, 2);
}

void xspntime::sethighlight()
{
    QLineEdit* e = lineEdit();
    const int at = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    nSelStart = segmentstart(at, lShowSeconds);
    selectsegment(nSelStart);
}

void xspntime::movehighlight(int nKeyCode)
{
    // The old start is normalised first, since a 6 kept from a display with seconds is no segment
    // without them.
    nSelStart = movedstart(segmentstart(nSelStart, lShowSeconds), nKeyCode == Qt::Key_Left, lShowSeconds);
    selectsegment(nSelStart);
}

// --- stepping -----------------------------------------------------------------------------

void xspntime::incrementhours(bool tlDecrement)
{
    setvalue(stephours(value_, tlDecrement, lShowSeconds));
}

void xspntime::incrementminutes(bool tlDecrement)
{
    setvalue(stepminutes(value_, tlDecrement, lShowSeconds));
}

void xspntime::changetime(bool tlDecrement)
{
    switch (segmentstart(nSelStart, lShowSeconds)) {
    case 0: incrementhours(tlDecrement); break;
    case 3: incrementminutes(tlDecrement); break;
    default: setvalue(stepseconds(value_, tlDecrement)); break;
    }
    // Stepping always leaves the stepped segment in range, so it also mends a wrong one. The other
    // segments are checked again when the focus leaves.
    lSegmentIsValid = true;
}

void xspntime::stepBy(int steps)
{
    // The size of steps is ignored; its sign picks one step up or down. A wrong segment stops the
    // steps that come this way, while the Up and Down keys go straight to changetime.
    if (!lSegmentIsValid || steps == 0)
        return;
    changetime(steps < 0);
    selectsegment(nSelStart);
}

QAbstractSpinBox::StepEnabled xspntime::stepEnabled() const
{
    // Both directions stay open because the segments wrap and have no end to stop at.
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

// --- checking and writing -----------------------------------------------------------------

bool xspntime::validatesegment(int start)
{
    const QString why = segmenterror(value_, start, lShowSeconds);
    // The flag speaks for the segment just checked, not for the whole time.
    lSegmentIsValid = why.isEmpty();
    if (!lSegmentIsValid)
        FrameworkContext::instance().sink()->messageBox(why, MessageSink::IconStop, QString::fromLatin1(InvalidTitle));
    return lSegmentIsValid;
}

int xspntime::invalidsegment() const
{
    // The leftmost wrong segment is reported. Start 6 gives no error when seconds are hidden, so
    // it needs no case of its own.
    for (int start : {0, 3, 6})
        if (!segmenterror(value_, start, lShowSeconds).isEmpty())
            return start;
    return -1;
}

bool xspntime::updatecontrolsource()
{
    const QString source = cControlSource.trimmed();
    xfrmstd* form = thisform();
    if (source.isEmpty() || !form)
        return false;
    const QString shown = timetext(value_, lShowSeconds);
    const qsizetype dot = source.indexOf(u'.');
    const QString table = dot < 0 ? QString() : source.left(dot).trimmed();
    const QString field = dot < 0 ? source : source.mid(dot + 1).trimmed();
    if (table.compare(u"thisform", Qt::CaseInsensitive) == 0)
        return form->setproperty(field, Value(shown));
    platform::DataSession* s = form->datasession();
    platform::Cursor* c = !s ? nullptr : table.isEmpty() ? s->selected() : s->cursor(table);
    if (!c || c->eof() || c->def().fieldIndex(field) < 0)
        return false;
    // An unchanged time counts as success without a write, so passing through the control does not
    // mark the form as edited. Trailing blanks in the stored text are ignored for this.
    if (TextUtil::rtrimBlanks(c->value(field).text()) == shown)
        return true;
    if (!c->setValue(field, Value(shown)))
        return false;
    // an edit like a bound box's: the caption mark, and the form set keeps the row
    DataSourceAccess::markedited(form, c->alias());
    return true;
}

// --- keys, clicks, focus ------------------------------------------------------------------

void xspntime::typeddigit(QKeyEvent* event)
{
    QLineEdit* e = lineEdit();
    const QString before = e->displayText();
    // The place is worked out before the base class handles the key, because that moves the
    // cursor. At position 2 of "12:34" the digit skips the colon and lands at 3.
    int at = e->cursorPosition();
    if (at < before.size() && before[at] == u':')
        ++at;
    xspn::keyPressEvent(event);
    // Behind the last place there is no room for a digit, so there is nothing to check.
    if (at >= before.size())
        return;
    // displayText() keeps blank places as spaces, which textvalue needs to hold the digits in
    // their positions. Typing 3 at the start of "12:34" gives "32:34", so the hours are refused at
    // once.
    value_ = textvalue(e->displayText(), lShowSeconds);
    // the segment the digit went into is the one checked
    nSelStart = segmentstart(at, lShowSeconds);
    if (!validatesegment(nSelStart))
        selectsegment(nSelStart);
}

void xspntime::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // The key is accepted either way, so while a segment is wrong it does nothing and the
        // cursor cannot slip out.
        if (lSegmentIsValid)
            movehighlight(key);
        event->accept();
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        changetime(key == Qt::Key_Down);
        selectsegment(nSelStart);
        event->accept();
        return;
    }
    // typing overwrites in place instead of taking away the selected segment
    QLineEdit* e = lineEdit();
    if (e->hasSelectedText())
        e->setCursorPosition(e->selectionStart());
    const QString text = event->text();
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        typeddigit(event);
        event->accept();
        return;
    }
    // Keys such as Backspace change the text without a check here; the value is read again and
    // judged when the focus leaves.
    xspn::keyPressEvent(event);
    value_ = textvalue(e->displayText(), lShowSeconds);
}

bool xspntime::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        // the ordinary click first, then the segment clicked (or the one to mend)
        static_cast<QObject*>(lineEdit())->event(event);
        if (lSegmentIsValid)
            sethighlight();
        else
            selectsegment(nSelStart);
        // The line edit has already handled the event above, so true keeps it from being delivered
        // a second time.
        return true;
    }
    return xspn::eventFilter(watched, event);
}

void xspntime::focusInEvent(QFocusEvent* event)
{
    xspn::focusInEvent(event);
    if (lSegmentIsValid)
        sethighlight();
    else
        selectsegment(nSelStart);
}

void xspntime::focusOutEvent(QFocusEvent* event)
{
    xspn::focusOutEvent(event);
    // Opening a menu or switching windows neither checks nor writes the time, as the user is
    // expected back in the same control.
    if (staysin(event))
        return;
    // Every segment is checked, not just the current one, since nothing may be written while one
    // is out of range.
    const int wrong = invalidsegment();
    if (wrong < 0) {
        lSegmentIsValid = true;
        updatecontrolsource();
        return;
    }
    // Qt cannot refuse a focus change: the spinner takes the focus back
    lSegmentIsValid = false;
    nSelStart = wrong;
    // The zero timer waits until the present focus change is over; taking the focus back inside
    // the handler would interfere with it. With this as its context, the call is dropped if the
    // spinner is destroyed first.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectsegment(nSelStart);
    });
}

} // namespace framework
