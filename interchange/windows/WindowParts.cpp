/*
 * Builds the buttons and button rows the windows share and sends their messages to the framework's
 * sink.
 */
#include "interchange/windows/WindowParts.h"

#include "framework/controls/xcmdstddisable.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"

#include <QHBoxLayout>

namespace interchange {

framework::xcmdstddisable* WindowParts::button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new framework::xcmdstddisable(parent);
    // The object name is read as Latin-1, so it should keep to that character set.
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
}

void WindowParts::placeRight(QBoxLayout* layout, QWidget* first, QWidget* second)
{
    auto* row = new QHBoxLayout;
    // The stretch comes first and takes up the spare width, which pushes the buttons to the right;
    // first stands left of second, and second may be null.
    row->addStretch(1);
    row->addWidget(first);
    if (second)
        row->addWidget(second);
    layout->addLayout(row);
}

void WindowParts::tell(const QString& caption, const QString& text, bool problem)
{
    framework::FrameworkContext::instance().sink()->messageBox(
        text, problem ? framework::MessageSink::IconExclamation : framework::MessageSink::IconInformation, caption);
}

} // namespace interchange
