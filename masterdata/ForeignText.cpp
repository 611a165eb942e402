/*
 * Looks up a service's text in one language by unpacking the memo into rows and scanning them in
 * order, so the first of duplicate codes wins.
 */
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
    // The order matters: r[0] below is the code, r[1] the text.
    static const QList<FieldDef> fields{FieldDef::make(QStringLiteral("lang_id"), FieldType::Character, 10),
                                        FieldDef::make(QStringLiteral("text"), FieldType::Character, 80)};
    const framework::MemoRows memo(framework::MemoRows::Format::Delimited, QStringLiteral("/"));
    // Case counts here: "en" does not find a row coded "EN".
    for (const auto& r : memo.rowsOf(fields, inoTxtMemo))
        if (TextUtil::trimBlanks(r[0].text()) == code)
            return TextUtil::rtrimBlanks(r[1].text());
    return std::nullopt;
}

} // namespace masterdata
