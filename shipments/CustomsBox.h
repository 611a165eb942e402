#pragma once
// A customs box of a shipment header: the office, control number or date of the
// border crossing or the declaration, its role by its name (CI_GRANICA_SIFRA1,
// CI_GR_KONTBR1, ...). A number box checks its serial as it is accepted: written
// right-aligned, or refused (red, with the reason, the text kept) when it holds
// anything but digits. An accepted value runs the box's steps of its variant (the
// model's, or the air forms' whose border data also fill the declaration), each
// setting a sibling box by its name through its value, so that box is checked and
// runs its own steps in turn.
//
// A number box edits over its mask: it always shows the three "/", a typed
// character replaces the one under the caret, the "/" are stepped over, and
// Backspace and Delete blank a character instead of closing the gap; entered by
// the keyboard, the caret stands after the number's last character.

#include "shipments/CustomsControlNumber.h"

#include "framework/binding/xtxtbase.h"

namespace shipments {

class CustomsBox : public framework::xtxtbase {
    Q_OBJECT
public:
    explicit CustomsBox(QWidget* parent = nullptr,
                        CustomsControlNumber::Variant variant = CustomsControlNumber::Variant::Model);

    CustomsControlNumber::Variant variant;

    // The box its name makes it; nullptr for a name that is no customs box's.
    const CustomsControlNumber::Box* role() const;
    bool isnumber() const;

    bool datavalid(framework::ValueArray& laData) override;
    bool updateruledobjects(framework::ValueArray& laData) override;

protected:
    void showvalue(const platform::Value& v) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Entered by the keyboard, the caret stands after the last character typed, so
    // typing goes on where the number ends.
    void focusInEvent(QFocusEvent* event) override;

private:
    // The number as the box edits it: full width, the mask's "/" where it has blanks.
    static QString masked(const QString& text);
    bool overwrite(QKeyEvent* event);
};

} // namespace shipments
