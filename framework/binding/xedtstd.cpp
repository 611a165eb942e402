/*
 * Carries text between a plain text edit and the bound field, storing each change as it is typed
 * and leaving the check to the loss of focus. QPlainTextEdit keeps bare "\n" line ends, so crlf_
 * remembers whether the value used "\r\n" and memotext puts them back.
 */
#include "framework/binding/xedtstd.h"

#include "platform/db/DataSession.h"

#include <QFocusEvent>

using platform::Value;

namespace framework {

xedtstd::xedtstd(QWidget* parent) : xedt(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            interactivechange(Value(memotext()));
    });
}

xedtstd::~xedtstd()
{
    releaselinkedobject();
}

void xedtstd::typetext(const QString& text)
{
    showing_ = true;
    setPlainText(text);
    showing_ = false;
    crlf_ = text.contains(u"\r\n");
    interactivechange(Value(text));
}

QString xedtstd::memotext() const
{
    QString t = toPlainText();
    if (crlf_)
        t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void xedtstd::showvalue(const Value& v)
{
    QString shown;
    if (v.isText()) {
        shown = v.text();
    } else if (!v.isEmptyKind()) {
        const platform::DataSession* s = session();
        shown = (s ? s->settings() : platform::SessionSettings::setBlock()).toText(v);
    }
    // Set before the comparison, because memotext builds its line ends from it.
    crlf_ = shown.contains(u"\r\n");
    // Setting the same text again would move the cursor to the start and drop the undo history.
    if (shown == memotext())
        return;
    showing_ = true;
    setPlainText(shown);
    showing_ = false;
}

void xedtstd::applycolor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void xedtstd::focusOutEvent(QFocusEvent* event)
{
    valid();
    xedt::focusOutEvent(event);
}

} // namespace framework
