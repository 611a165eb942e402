/*
 * Converts goods values to memo text and back, and holds the one test, kept, that both a
 * GoodsValue and a cursor row go through.
 */
#include "shipments/GoodsValueMemo.h"

#include "platform/db/Cursor.h"

namespace shipments {

using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;
using platform::Value;

namespace {

// Built on first use and shared by read and write, so both use the same format and delimiter.
const framework::MemoRows& memoRows()
{
    static const framework::MemoRows m(framework::MemoRows::Format::Delimited, GoodsValueMemo::Delimiter);
    return m;
}

bool kept(const Decimal& amount, const QString& currency)
{
    return amount > Decimal(0) && !currency.trimmed().isEmpty();
}

} // namespace

QList<FieldDef> GoodsValueMemo::fields()
{
    // The order counts: read takes the amount from position 0 and the currency from 1, and write
    // lists them likewise.
    return {
        FieldDef::make(QStringLiteral("fakvri"), FieldType::Numeric, 12, 2),
        FieldDef::make(QStringLiteral("cid_val"), FieldType::Character, 3),
    };
}

bool GoodsValueMemo::keeps(const GoodsValue& value)
{
    return kept(value.fakvri, value.cid_val);
}

framework::MemoRows::RowRule GoodsValueMemo::rowRule()
{
    return [](const platform::Cursor& c) { return kept(c.value(u"fakvri").number(), c.value(u"cid_val").text()); };
}

// Rows are returned unfiltered; a caller that wants only the kept ones applies keeps.
QList<GoodsValue> GoodsValueMemo::read(const QString& text)
{
    QList<GoodsValue> values;
    for (const QList<Value>& row : memoRows().rowsOf(fields(), text))
        values.append({row.value(0).number(), row.value(1).text()});
    return values;
}

std::optional<QString> GoodsValueMemo::write(const QList<GoodsValue>& values, QString* error)
{
    QList<QList<Value>> rows;
    // A value that fails the rule is left out without an error.
    for (const GoodsValue& v : values)
        if (keeps(v))
            rows.append({v.fakvri, v.cid_val});
    return memoRows().textOf(fields(), rows, error);
}

} // namespace shipments
