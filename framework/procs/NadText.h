#pragma once
// NAD text: the copy of a picked partner's record kept beside a partner field, one
// line per field ("NAZIV=..."), lines joined by a carriage return, line breaks
// inside values written as "&CR" and "&LF".

#include "platform/db/SessionSettings.h"
#include "platform/value/Value.h"

#include <QList>

namespace framework {

class NadText {
public:
    using Rows = QList<QList<platform::Value>>;

    // The NAD text of [field name, value] rows, in their order.
    static QString ArrayToNad(const Rows& tasource, const platform::SessionSettings& settings = {});

    // The lines that the field list asks for. Its lines are separated by tclinedel;
    // each names fields joined by "+", whose non-empty values are joined by tcdatasep.
    // A name matches only the line of that very field (letter case included).
    static QString NadToText(const QString& tcsource, const QString& tcdata, bool tltrim = false,
                             const QString& tclinedel = QStringLiteral(";"),
                             const QString& tcdatasep = QStringLiteral(" "));

    // Display text of a value: text as is, numbers with their decimals and the session's
    // decimal comma, dates dd.mm.yyyy, ".T."/".F.", ".NULL." for no value. A picture
    // ("@!" for text; 9, #, "," and "." for numbers) formats the value by it.
    static QString ConvToChar(const platform::Value& tedata, const QString& tcformat = QString(),
                              const platform::SessionSettings& settings = {});

    // tadest becomes the transpose of tasource (short rows read as no value). An empty
    // tasource leaves tadest unchanged.
    static bool RotateArray(const Rows& tasource, Rows& tadest);
};

} // namespace framework
