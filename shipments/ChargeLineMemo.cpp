/*
 * Converts charge lines to memo text and back, with MemoRows handling the text format. The mapping
 * is purely positional: fields(), values() and line() must list the same ten fields in the same
 * order. Writing drops lines without a service code, while reading applies no such filter of its
 * own.
 */
#include "shipments/ChargeLineMemo.h"

#include "platform/db/Cursor.h"

namespace shipments {

using platform::FieldDef;
using platform::FieldType;
using platform::Value;

namespace {

// One shared instance, built on first use, so reading and writing agree on the format and
// delimiter.
const framework::MemoRows& memoRows()
{
    static const framework::MemoRows m(framework::MemoRows::Format::Delimited, ChargeLineMemo::Delimiter);
    return m;
}

} // namespace

QList<FieldDef> ChargeLineMemo::fields()
{
    // The order is part of the stored format. A field inserted in the middle would shift the
    // meaning of the values after it in existing memos.
    return {
        FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 40),
        FieldDef::make(QStringLiteral("iznbp"), FieldType::Numeric, 16, 2),
        FieldDef::make(QStringLiteral("iznpor"), FieldType::Numeric, 16, 2),
        FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 16, 2),
        FieldDef::make(QStringLiteral("por_stopa"), FieldType::Numeric, 6, 2),
        FieldDef::make(QStringLiteral("cijena"), FieldType::Numeric, 16, 4),
        FieldDef::make(QStringLiteral("kolicina"), FieldType::Numeric, 16, 4),
        FieldDef::make(QStringLiteral("tip_stranke"), FieldType::Character, 20),
        FieldDef::make(QStringLiteral("ozn_ugo"), FieldType::Character, 20),
        FieldDef::make(QStringLiteral("iznfix"), FieldType::Logical),
    };
}

bool ChargeLineMemo::keeps(const ChargeLine& line)
{
    return !line.sifra.trimmed().isEmpty();
}

framework::MemoRows::RowRule ChargeLineMemo::rowRule()
{
    // The same test as keeps(), applied to a cursor row instead of a line; the two must change
    // together.
    return [](const platform::Cursor& c) { return !c.value(u"sifra").text().trimmed().isEmpty(); };
}

QList<Value> ChargeLineMemo::values(const ChargeLine& l)
{
    return {l.sifra, l.iznbp, l.iznpor, l.iznos, l.por_stopa, l.cijena, l.kolicina, l.tip_stranke, l.ozn_ugo, l.iznfix};
}

ChargeLine ChargeLineMemo::line(const QList<Value>& v)
{
    ChargeLine l;
    // value() returns a default Value for a missing index, so a row with fewer than ten values
    // does not read out of range.
    l.sifra = v.value(0).text();
    l.iznbp = v.value(1).number();
    l.iznpor = v.value(2).number();
    l.iznos = v.value(3).number();
    l.por_stopa = v.value(4).number();
    l.cijena = v.value(5).number();
    l.kolicina = v.value(6).number();
    l.tip_stranke = v.value(7).text();
    l.ozn_ugo = v.value(8).text();
    l.iznfix = v.value(9).logical();
    return l;
}

QList<ChargeLine> ChargeLineMemo::read(const QString& text)
{
    QList<ChargeLine> lines;
    for (const QList<Value>& row : memoRows().rowsOf(fields(), text))
        lines.append(line(row));
    return lines;
}

std::optional<QString> ChargeLineMemo::write(const QList<ChargeLine>& lines, QString* error)
{
    QList<QList<Value>> rows;
    // Lines without a code are left out silently, even if they carry amounts; they do not count as
    // an error.
    for (const ChargeLine& l : lines)
        if (keeps(l))
            rows.append(values(l));
    return memoRows().textOf(fields(), rows, error);
}

} // namespace shipments
