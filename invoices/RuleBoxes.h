#pragma once
// What the rules of a document's boxes read and change, named by the field a box is
// bound to (lower case). A form gives them over its data-bound boxes: a value set
// counts as an edit of that box, which is then checked and runs its own rule at
// once; a box is pending from its change until its check has accepted the value,
// its own rule included. Fields without a box are written straight.

#include "platform/value/Value.h"

#include <QString>

namespace invoices {

class RuleBoxes {
public:
    virtual ~RuleBoxes() = default;

    // The box's value, or the field's where no box shows it.
    virtual platform::Value value(const QString& name) const = 0;
    virtual bool pending(const QString& box) const = 0;
    // Sets the box as code does: marked edited, checked at once, its rule run.
    virtual void set(const QString& box, const platform::Value& v) = 0;
    // Writes the field; no rule runs.
    virtual void write(const QString& field, const platform::Value& v) = 0;
    virtual void enable(const QString& box, bool on) = 0;
    // A message for the clerk.
    virtual void tell(const QString& text) = 0;

    // Sets the box unless it is pending, so that no rule writes back into the box
    // whose change started it.
    void setUnlessPending(const QString& box, const platform::Value& v)
    {
        if (!pending(box))
            set(box, v);
    }
    bool blank(const QString& name) const { return value(name).isBlank(); }
};

} // namespace invoices
