/*
 * Turns a result row into values, sending character fields through a small per-field memory of
 * recent texts when sharing is on. Both read() overloads meet in one template, which picks the
 * field, and text() either returns a kept value or converts and keeps a new one.
 */
#include "platform/db/internal/RepeatedTexts.h"

#include "platform/db/FieldCodec.h"

namespace platform {

Value RepeatedTexts::text(Field& field, const FieldDef& f, const QVariant& v)
{
    if (field.off)
        return FieldCodec::fromSql(f, v);
    const QString stored = v.toString();
    ++field.looked;
    for (int k = 0; k < Kept; ++k) {
        const size_t s = size_t(k);
        if (field.shown[s].isText() && field.stored[s].size() == stored.size() && field.stored[s] == stored) {
            ++field.found;
            return field.shown[s];
        }
    }
    // fewer than one in four found again: not worth the looking
    if (field.looked >= Trial && field.found * 4 < field.looked) {
        // Assigning a fresh Field also lets go of the kept texts. At 256 looked up, 63 finds give
        // up (252 < 256) and 64 go on.
        field = Field{};
        field.off = true;
        return FieldCodec::fromSql(f, v);
    }
    Value shown = FieldCodec::fromSql(f, v);
    // The slots form a ring: the ninth text kept overwrites the first.
    field.stored[size_t(field.next)] = stored;
    field.shown[size_t(field.next)] = shown;
    field.next = (field.next + 1) % Kept;
    return shown;
}

template <class Rows>
void RepeatedTexts::readRow(const Rows& q, const QList<int>& columns, QList<Value>* values)
{
    const qsizetype n = columns.isEmpty() ? def_.fields.size() : columns.size();
    for (qsizetype k = 0; k < n; ++k) {
        const int i = columns.isEmpty() ? int(k) : columns[k];
        const FieldDef& f = def_.fields[i];
        // The row id and version come first, so field k is at 2 + k.
        const QVariant v = q.value(2 + int(k));
        (*values)[i] = f.type == FieldType::Character && !fields_.empty() ? text(fields_[size_t(i)], f, v)
                                                                           : FieldCodec::fromSql(f, v);
    }
}

void RepeatedTexts::read(const QSqlQuery& q, const QList<int>& columns, QList<Value>* values)
{
    readRow(q, columns, values);
}

void RepeatedTexts::read(const NativeRows& q, const QList<int>& columns, QList<Value>* values)
{
    readRow(q, columns, values);
}

} // namespace platform
