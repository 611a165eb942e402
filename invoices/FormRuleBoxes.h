#pragma once
// RuleBoxes over the data-bound boxes of a form: a box is the control bound to the
// field of that name (case ignored) on the form; a name without a box is the field
// of the current row of the form's alias. Setting a box sets its value as code does
// (marked edited, checked at once, its own rule run); writing a field runs no rule
// and shows the new value in a box bound to it. What the clerk is told goes to the
// message sink.

#include "invoices/RuleBoxes.h"

class QWidget;

namespace framework {
class DataBoundControl;
}
namespace platform {
class Cursor;
}

namespace invoices {

class FormRuleBoxes : public RuleBoxes {
public:
    FormRuleBoxes(QWidget* form, platform::Cursor* row) : form_(form), row_(row) {}

    platform::Value value(const QString& name) const override;
    bool pending(const QString& box) const override;
    void set(const QString& box, const platform::Value& v) override;
    void write(const QString& field, const platform::Value& v) override;
    void enable(const QString& box, bool on) override;
    void tell(const QString& text) override;

    // The control bound to the field on the form; nullptr when none is.
    static framework::DataBoundControl* boxof(const QWidget* form, const QString& field);
    // The field a control is bound to (lower case); "" for an unbound one.
    static QString fieldof(const framework::DataBoundControl& box);

private:
    QWidget* form_;
    platform::Cursor* row_;
};

} // namespace invoices
