#include "framework/binding/xtxtsearch.h"

#include "framework/forms/DataSourceAccess.h"
#include "framework/procs/KeepSelection.h"
#include "framework/procs/TextUtil.h"
#include "platform/db/DataSession.h"

#include <QKeyEvent>

using platform::Cursor;
using platform::Value;

namespace framework {

const PropertyTable<xtxtsearch>& xtxtsearch::searchsettings()
{
    using P = PropertyTable<xtxtsearch>;
    using T = xtxtsearch;
    static const P table{
        P::member("CALIAS", &T::cAlias),
        P::member("CFIELD", &T::cField),
        P::member("CTAG", &T::cTag),
        P::member("LREFRESHPARENT", &T::lRefreshParent),
    };
    return table;
}

bool xtxtsearch::setsetting(const QString& name, const Value& v)
{
    return xtxtbase::setsetting(name, v) || searchsettings().set(*this, name.toUpper(), v);
}

Cursor* xtxtsearch::table() const
{
    platform::DataSession* s = session();
    return s && !cAlias.trimmed().isEmpty() ? s->cursor(cAlias.trimmed()) : nullptr;
}

void xtxtsearch::keyPressEvent(QKeyEvent* event)
{
    lastKey_ = event->key();
    // printable by its text: Croatian letters as well as the ASCII ones
    lastKeyPrintable_ = !event->text().isEmpty() && event->text().at(0).isPrint();
    completionRemoved_ = lastKey_ == Qt::Key_Backspace && hasSelectedText()
                         && selectionStart() + selectedText().size() == text().size();
    xtxtbase::keyPressEvent(event);
}

void xtxtsearch::textedited(const QString& text)
{
    (void)text;
    const bool handled = lastKeyPrintable_ || lastKey_ == Qt::Key_Backspace || lastKey_ == Qt::Key_Delete;
    if (cursorPosition() > 0 && handled)
        handlekey(lastKey_);
}

void xtxtsearch::show(const QString& shown, int n)
{
    takevalue(Value(shown));
    if (text() != shown)
        setText(shown);
    setCursorPosition(n);
    if (n < shown.size())
        setSelection(int(shown.size()), n - int(shown.size()));
}

void xtxtsearch::handlekey(int key)
{
    int n = cursorPosition();
    if (key == Qt::Key_Backspace && completionRemoved_)
        --n;
    completionRemoved_ = false;
    Cursor* c = table();
    const QString alias = cAlias.trimmed();
    if (c && !DataSourceAccess::maymove(thisform(), alias)) {
        // the form set keeps the table where its edits are: the text stays as typed
        return;
    }
    if (n <= 0) {
        show(QString(), 0);
        if (c) {
            c->goBottom();
            c->skip();
            DataSourceAccess::moved(thisform(), alias);
        }
        if (lRefreshParent)
            refreshparent();
        return;
    }
    const QString prefix = text().left(n);
    QString shown = prefix;
    if (c) {
        const QString want = prefix.toUpper();
        bool found = false;
        if (!cTag.trimmed().isEmpty()) {
            found = c->seek(Value(want), cTag.trimmed());
        } else {
            KeepSelection keep(c->session());
            const int field = c->def().fieldIndex(cField.trimmed());
            platform::RowFilter begins;
            begins.test = [field, want](const platform::RowView& row) {
                return TextUtil::trimBlanks(row.value(field).text()).toUpper().startsWith(want);
            };
            found = field >= 0 && c->locate(begins);
        }
        if (found) {
            shown = TextUtil::rtrimBlanks(c->value(cField.trimmed()).text());
        } else if (!c->eof()) {
            c->goBottom();
            c->skip();
        }
        DataSourceAccess::moved(thisform(), alias);
    }
    if (lRefreshParent)
        refreshparent();
    show(shown, n);
}

void xtxtsearch::refreshparent()
{
    QWidget* container = parentWidget();
    if (!container)
        return;
    for (QObject* o : container->children())
        if (o != this)
            if (auto* r = dynamic_cast<Refreshable*>(o))
                r->refreshme();
}

void xtxtsearch::synchronize()
{
    Cursor* c = table();
    if (!c)
        return;
    const int at = cursorPosition();
    const QString shown = c->eof() ? QString() : TextUtil::rtrimBlanks(c->value(cField.trimmed()).text());
    takevalue(Value(shown));
    if (text() != shown)
        setText(shown);
    setCursorPosition(std::min(at, int(shown.size())));
    const int trimmed = int(TextUtil::trimBlanks(shown).size());
    if (at < trimmed)
        setSelection(trimmed, at - trimmed);
}

} // namespace framework
