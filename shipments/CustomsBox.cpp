/*
 * Gives a text box the behaviour of a customs office, number or date box, chosen by looking up its
 * object name. Accepting a value runs datavalid, which may rewrite the serial, and
 * updateruledobjects, which passes the value on to sibling boxes. For number boxes, showvalue,
 * focusInEvent and overwrite all work on the same 21-character masked text, so a caret position is
 * also an index into the number. Other boxes keep the base class's display and keys.
 */
#include "shipments/CustomsBox.h"

#include "shipments/FormBoxes.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace shipments {

using CCN = CustomsControlNumber;
using platform::Value;

namespace {

// Zero-based places of the "/" in the mask; masked lists the same three and must agree with it.
bool ismark(int position)
{
    return position == 5 || position == 9 || position == 16;
}

} // namespace

CustomsBox::CustomsBox(QWidget* parent, CCN::Variant v) : xtxtbase(parent), variant(v) {}

const CCN::Box* CustomsBox::role() const
{
    return CCN::box(objectName());
}

bool CustomsBox::isnumber() const
{
    // The role is looked up by name on each call, so a box with an unknown name acts as a plain
    // text box.
    const CCN::Box* b = role();
    return b && b->role == CCN::Role::Number;
}

bool CustomsBox::datavalid(framework::ValueArray& laData)
{
    (void)laData;
    if (!isnumber())
        return true;
    const CCN::SerialResult r = CCN::withSerial(value().text());
    if (!r.ok()) {
        framework::FrameworkContext::instance().sink()->messageBox(r.error, framework::MessageSink::IconExclamation);
        return false;
    }
    // The value is set only when the check changed it, for example when serial "42" moved to the
    // right edge of its six places.
    if (r.value != value().text())
        setvalue(Value(r.value));   // inside its own check: only the value is taken
    return true;
}

bool CustomsBox::updateruledobjects(framework::ValueArray& laData)
{
    (void)laData;
    const CCN::Box* b = role();
    if (!b)
        return true;
    for (const CCN::Step& step : CCN::steps(variant, QString::fromLatin1(b->name))) {
        framework::DataBoundControl* target = FormBoxes::box(this, QString::fromLatin1(step.target));
        // A form may lack some of the boxes; a missing one is skipped and the remaining steps
        // still run.
        if (!target)
            continue;
        // The target's value is read afresh at each step, because an earlier step may already have
        // changed it through another box.
        FormBoxes::put(target, CCN::stepValue(step, value(), target->value()));
    }
    return true;
}

QString CustomsBox::masked(const QString& text)
{
    // Normalizing first guarantees 21 characters, so the indexing below stays in range even for
    // empty text.
    QString t = CCN::normalized(text);
    for (int p : {5, 9, 16})
        if (t[p] == u' ')
            t[p] = u'/';
    return t;
}

void CustomsBox::showvalue(const Value& v)
{
    xtxtbase::showvalue(v);
    if (!isnumber())
        return;
    const QString t = masked(text());
    if (t != text()) {
        // The added "/" are display only, so signals are held back while the text is replaced. The
        // previous blocking state is restored, not simply switched off.
        const bool blocked = blockSignals(true);
        setText(t);
        blockSignals(blocked);
        setCursorPosition(0);
    }
}

void CustomsBox::focusInEvent(QFocusEvent* event)
{
    xtxtbase::focusInEvent(event);
    // A mouse click keeps the caret where the user put it, and an existing selection is left
    // alone.
    if (!isnumber() || event->reason() == Qt::MouseFocusReason || hasSelectedText())
        return;
    const QString t = masked(text());
    int end = 0;
    // The "/" are not counted, so an empty number puts the caret at 0, and one holding only a
    // five-character office puts it at 5.
    for (int p = 0; p < CCN::Width; ++p)
        if (!ismark(p) && t[p] != u' ')
            end = p + 1;
    setCursorPosition(end);
}

void CustomsBox::keyPressEvent(QKeyEvent* event)
{
    if (isnumber() && overwrite(event)) {
        event->accept();
        return;
    }
    xtxtbase::keyPressEvent(event);
}

bool CustomsBox::overwrite(QKeyEvent* event)
{
    // Shift and the keypad still count as plain typing; with Ctrl or Alt held, the key goes to the
    // base class, as do unprintable keys and keys in a read-only box.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const bool erase = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed[0].isPrint();
    if (mods != Qt::NoModifier || (!erase && !printable) || isReadOnly())
        return false;

    QString t = masked(text());
    int pos = cursorPosition();
    if (hasSelectedText()) {
        const int from = selectionStart();
        // The selection is blanked in place and its "/" stay. A typed character then goes on below
        // and lands at the selection's start.
        for (int p = from; p < from + int(selectedText().size()) && p < CCN::Width; ++p)
            if (!ismark(p))
                t[p] = u' ';
        pos = from;
        if (erase) {
            typetext(t);
            setCursorPosition(pos);
            return true;
        }
    } else if (event->key() == Qt::Key_Backspace) {
        // Steps left at least once and then past a "/": from 6 it skips 5 and blanks 4.
        do
            --pos;
        while (pos >= 0 && ismark(pos));
        if (pos < 0)
            return true;
        t[pos] = u' ';
        typetext(t);
        setCursorPosition(pos);
        return true;
    } else if (event->key() == Qt::Key_Delete) {
        // Delete blanks the character after the caret and leaves the caret on it, so from 5 it
        // blanks 6 and stays there.
        while (pos < CCN::Width && ismark(pos))
            ++pos;
        if (pos >= CCN::Width)
            return true;
        t[pos] = u' ';
        typetext(t);
        setCursorPosition(pos);
        return true;
    }
    // The erase keys have all returned by now, so typed holds exactly one character. A "/" typed
    // on a mark only moves the caret past it.
    if (ismark(pos) && typed[0] == u'/') {
        setCursorPosition(pos + 1);
        return true;
    }
    while (pos < CCN::Width && ismark(pos))
        ++pos;
    if (pos >= CCN::Width)
        return true;   // the number is full
    t[pos] = typed[0];
    typetext(t);
    int next = pos + 1;
    // Moves past a following "/" at once, so after filling position 4 the caret stands at 6.
    while (next < CCN::Width && ismark(next))
        ++next;
    setCursorPosition(next);
    return true;
}

} // namespace shipments
