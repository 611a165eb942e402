#pragma once
// General procedures: elapsed time, dates in words, ages, weekdays of a month,
// values to and from text, amounts in English words, list items, a text
// scrambler, a guarded move to a record and two small tests. Their texts are
// English. Bad arguments are reported to a MessageSink as application errors.

#include "framework/messages/MessageSink.h"
#include "framework/core/RecordPointer.h"
#include "framework/core/xParameters.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataSession.h"
#include "platform/db/SessionSettings.h"
#include "platform/value/Value.h"

#include <optional>

namespace framework {

class Funkcije {
public:
    struct ElapsedTime {
        platform::Decimal nDays, nHours, nMins, nSecs;
    };

    // Days, hours, minutes and seconds, in that order, by position.
    static xParameters GetElapsedTime1(const platform::Decimal& seconds);
    static ElapsedTime GetElapsedTime2(const platform::Decimal& seconds);
    // "  1 Days 02 Hrs 03 Min 04 Sec "
    static QString GetElapsedTime3(const platform::Decimal& seconds);

    // "Friday, March 15th, 2024"; empty text for an empty date.
    static QString DateInWords(const QDate& date);
    // Completed years and months between the birth date and the base date (today when
    // the base is not a date or empty): "35 Years, 08 Months". Empty text without a
    // birth date.
    static QString CalcAge(const QDate& birth, const platform::Value& base = {});
    // The n-th weekday (1 Sunday .. 7 Saturday) of a month; the last one when the month
    // has fewer. An empty date for a weekday outside 1..7 or a month that is no month.
    static QDate nthSomedayOfMonth(int weekday, int occurrence, int month, int year);

    // The text as a value of the type ("I", "N", "Y", "C", "M", "L", "D", "T"); no value
    // for another type, a whole-number type with decimals, or a text that does not
    // read as that type.
    static std::optional<platform::Value> Str2Exp(const QString& text, const platform::Value& type,
                                                  const platform::SessionSettings& settings = {},
                                                  MessageSink* sink = nullptr);
    // The text form of a value that Str2Exp reads back; the type defaults to the value's
    // own. No text for another type or a value that is not of that type.
    static std::optional<QString> Exp2Str(const platform::Value& value, const platform::Value& type = {},
                                          const platform::SessionSettings& settings = {});

    // Whether the table (null: none selected) has an index tag of that name.
    static bool IsTag(const platform::Value& tagName, const platform::TableDef* table, MessageSink* sink = nullptr);
    // Whether the text holds one of the letters A to Z, in either case.
    static bool ContainsAlpha(const QString& text);

    // The number in English words, with hundredths: "One Thousand and Five".
    static QString NumToStr(const platform::Value& number);
    static QString Con_Tens(int n);    // 0..99
    static QString Con_Teens(int n);   // 0..19

    // The n-th item (default 1) of a list split at the separator (default ","),
    // trimmed; no value when there is no such item or it is empty.
    static std::optional<QString> GetItem(const QString& list, const platform::Value& n = {},
                                          const platform::Value& separator = {});

    // A reversible scrambler. NOT encryption: anyone can undo it, so it must never
    // protect a password or any other secret.
    static QString AEnCode(const platform::Value& text, MessageSink* sink = nullptr);
    // With a given digit in place of the random one.
    static QString AEnCode(const platform::Value& text, int digit, MessageSink* sink);
    static QString ADeCode(const platform::Value& text, MessageSink* sink = nullptr);

    // Moves the table to the record; on failure the table goes back to where it was.
    // table is null when no table is selected or the named one is not open.
    static bool GoSafe(const platform::Value& recno, RecordPointer* table, bool showMessage = false,
                       MessageSink* sink = nullptr);
    // The same on the alias named (trimmed, case ignored), else the selected one.
    static bool GoSafe(platform::DataSession& session, const platform::Value& recno,
                       const platform::Value& alias = {}, bool showMessage = false, MessageSink* sink = nullptr);
};

} // namespace framework
