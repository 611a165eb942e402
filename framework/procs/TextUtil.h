#pragma once
// Text procedures that belong to no class: splitting a text into an array, the
// line-break marks of NAD text, flattening a text to one line and converting the
// Croatian letters between character codes.

#include "framework/messages/MessageSink.h"
#include "platform/db/Catalog.h"
#include "platform/value/Value.h"

#include <QList>
#include <QStringList>

namespace framework {

class TextUtil {
public:
    using Rows = QList<QList<platform::Value>>;

    // The text's lines, one per row of one column.
    static bool stringtoarray(const QString& text, Rows& array);
    // The text's parts split at the row mark (lines when it is not a non-empty text),
    // one per row of one column.
    static bool stringtoarray(const QString& text, Rows& array, const platform::Value& rowMark);
    // Rows at the row mark (lines when it is empty), each split into columns at the
    // column mark. The row count is not used. Every cell holds text.
    static bool stringtoarray(const QString& text, Rows& array, const platform::Value& rowMark,
                              const platform::Value& colMark, const platform::Value& rowCount = {},
                              const platform::Value& colCount = {});

    static QString encodeCRLF(const QString& text);
    static QString decodeCRLF(const QString& text);
    static QString removeCRLF(const QString& text);
    static QString CRLFtoSpace(const QString& text);

    // Converts the ten Croatian letters from one character code to another ("437",
    // "852" or "1250"); each character of the text stands for its character number.
    // Empty text when the text is not text or a code is unknown (reported).
    static QString f_cpconvert(const platform::Value& text, const QString& from = QStringLiteral("437"),
                               const QString& to = QStringLiteral("437"), MessageSink* sink = nullptr);

    // Text is kept as Unicode and never translated between code pages, so the
    // character and memo fields of a table need no marking: returns their names,
    // none when no table is given.
    static QStringList f_NoCPTranAll(const platform::TableDef* table);

    // Blanks (U+0020 only) off the ends.
    static QString trimBlanks(const QString& s);
    static QString rtrimBlanks(const QString& s);
    static QString ltrimBlanks(const QString& s);
    // The same as views of the text, without a copy.
    static QStringView trimBlanks(QStringView s);
    static QStringView rtrimBlanks(QStringView s);

    // Splits at CR LF, CR or LF.
    static QStringList splitLines(const QString& text);
};

} // namespace framework
