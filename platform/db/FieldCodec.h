#pragma once
// Conversions of field values: assignment (truncation, rounding, width checks) and
// the stored form in SQL (text right-trimmed, numbers as scaled integers, dates as
// yyyymmdd, logicals as 0/1).

#include "platform/db/Catalog.h"
#include "platform/db/EngineError.h"

#include <QVariant>
#include <optional>

namespace platform {

class FieldCodec {
public:
    // The value as the field holds it; nullopt and error when it cannot be assigned.
    static std::optional<Value> assign(const FieldDef& f, const Value& v, EngineError* error);
    static QVariant toSql(const FieldDef& f, const Value& v);
    static Value fromSql(const FieldDef& f, const QVariant& v);
    // Compares two values of one field in the order SQL sorts their stored form.
    static int compare(const FieldDef& f, const Value& a, const Value& b);
};

} // namespace platform
