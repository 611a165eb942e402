#pragma once
// What the export and import windows build alike: their buttons, a row that puts
// buttons at the right, and the message boxes they tell the clerk with.

#include <QString>

class QBoxLayout;
class QWidget;

namespace framework {
class xcmdstddisable;
}

namespace interchange {

class WindowParts {
public:
    static framework::xcmdstddisable* button(const char* name, const QString& text, QWidget* parent);
    // The widgets in a row of their own at the right of the layout.
    static void placeRight(QBoxLayout* layout, QWidget* first, QWidget* second = nullptr);
    // A problem with the exclamation mark, else for information.
    static void tell(const QString& caption, const QString& text, bool problem);
};

} // namespace interchange
