#pragma once
// Conversions of field values: assignment (truncation, rounding, width checks; a text
// that would not read back as written is refused, and a cut never splits a surrogate
// pair) and the stored form in SQL (text right-trimmed, numbers as scaled integers,
// dates as yyyymmdd, logicals as 0/1).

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
    // A text without its trailing blanks, as texts are stored.
    static QString rightTrimmed(const QString& s);
    // Compares two values of one field in the order SQL sorts their stored form (texts
    // by code point, as UTF-8 sorts byte by byte).
    static int compare(const FieldDef& f, const Value& a, const Value& b);
    // Valid UTF-16 without NUL: a text that SQL can be given (no half of a surrogate
    // pair alone).
    static bool isValidText(QStringView s);
    // Why a text cannot be stored in the field (for the clerk, without the value): NUL,
    // invalid UTF-16, the non-characters U+FFFE and U+FFFF, or a leading U+FEFF.
    static std::optional<EngineError> textRefusal(const FieldDef& f, QStringView s);
};

} // namespace platform
