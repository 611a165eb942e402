#include "masterdata/ForeignText.h"

#include "framework/procs/MemoRows.h"
#include "framework/procs/TextUtil.h"

using framework::TextUtil;
using platform::FieldDef;
using platform::FieldType;

namespace masterdata {

std::optional<QString> ForeignText::find(const QString& inoTxtMemo, const QString& langId)
{
    const QString code = TextUtil::trimBlanks(langId);
    if (code.isEmpty())
        return std::nullopt;
    static const QList<FieldDef> fields{FieldDef::make(QStringLiteral("lang_id"), FieldType::Character, 10),
                                        FieldDef::make(QStringLiteral("text"), FieldType::Character, 80)};
    const auto rows = framework::MemoRows(framework::MemoRows::Format::Delimited, QStringLiteral("/"))
                          .readValues(fields, inoTxtMemo);
    for (const auto& r : rows.value_or(QList<QList<platform::Value>>()))
        if (TextUtil::trimBlanks(r[0].text()) == code)
            return TextUtil::rtrimBlanks(r[1].text());
    return std::nullopt;
}

} // namespace masterdata
