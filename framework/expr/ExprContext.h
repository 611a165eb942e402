#pragma once
// Where an expression finds the values of its names and the session settings that
// its conversions follow.

#include "platform/db/RowView.h"
#include "platform/db/SessionSettings.h"

#include <QStringView>
#include <optional>

namespace framework {

class ExprContext {
public:
    virtual ~ExprContext() = default;

    // The value of a name: alias empty for a field of the row being tested, else a
    // field of the current row of that alias. nullopt: the name is undefined. This
    // context knows no names.
    virtual std::optional<platform::Value> name(QStringView alias, QStringView field) const;

    // The row being tested, when the context has one. An expression bound to this
    // row's table definition reads its unqualified names from it by field index;
    // name() must then give the same values for them.
    virtual const platform::RowView* row() const { return nullptr; }

    // The session's settings (the fixed block by default).
    virtual const platform::SessionSettings& settings() const;
};

} // namespace framework
