/*
 * Completes the text while the user edits it. keyPressEvent notes the key before the base class
 * changes the text, because that change raises textEdited at once and its handler decides by the
 * noted key whether to call handlekey. Separately, the focus events carry the session's exact
 * setting across the stay in the box.
 */
#include "framework/controls/xcboqfill.h"

#include "framework/forms/xfrmstd.h"
#include "platform/db/DataSession.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace framework {

xcboqfill::xcboqfill(QWidget* parent) : xcbostd(parent), completer_(new QCompleter(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // the box completes by its own key handler
    setCompleter(nullptr);
    completer_->setModel(model());
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setCompletionMode(QCompleter::InlineCompletion);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        // Backspace yields a control character, not a printable one, so it does not complete;
        // otherwise the erased text would come straight back.
        const bool handled = lastKeyPrintable_ || lastKey_ == Qt::Key_Delete;
        if (lineEdit()->cursorPosition() > 0 && handled)
            handlekey();
    });
}

platform::DataSession* xcboqfill::session() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<xfrmstd*>(w))
            return f->datasession();
    return nullptr;
}

bool xcboqfill::handlekey()
{
    QLineEdit* e = lineEdit();
    const int n = e->cursorPosition();
    const QString typed = e->text().left(n);
    completer_->setCompletionPrefix(typed);
    if (completer_->completionCount() == 0)
        return false;
    const QString item = completer_->currentCompletion();
    // With "za" typed and the item "Zagreb" the text becomes "zagreb". The selection runs
    // backwards from 6 by -4, leaving the cursor at 2, so the next key replaces "greb". setText
    // does not raise textEdited, so this does not call itself again.
    e->setText(typed + item.mid(n));
    e->setCursorPosition(n);
    if (n < item.size())
        e->setSelection(int(item.size()), n - int(item.size()));
    return true;
}

void xcboqfill::keyPressEvent(QKeyEvent* event)
{
    lastKey_ = event->key();
    lastKeyPrintable_ = !event->text().isEmpty() && event->text().at(0).isPrint();
    xcbostd::keyPressEvent(event);
}

void xcboqfill::focusInEvent(QFocusEvent* event)
{
    if (platform::DataSession* s = session())
        cOldExact = s->settings().exact ? QStringLiteral("ON") : QStringLiteral("OFF");
    xcbostd::focusInEvent(event);
}

void xcboqfill::focusOutEvent(QFocusEvent* event)
{
    if (platform::DataSession* s = session(); s && cOldExact == u"ON")
        s->settings().exact = true;
    xcbostd::focusOutEvent(event);
}

} // namespace framework
