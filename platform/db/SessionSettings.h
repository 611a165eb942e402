#pragma once
// Session settings of a data session (the SET block) and the text conversions
// that follow them: numbers with a decimal comma and thousands point, dates as
// dd.mm.yyyy.

#include "platform/value/Value.h"

#include <optional>

namespace platform {

struct SessionSettings {
    QChar point = u',';
    QChar separator = u'.';
    QChar dateMark = u'.';
    bool century = true;
    bool deletedHidden = true;   // deleted rows hidden from every read
    bool exact = false;          // "=" compares up to the right-hand side's length
    bool exclusive = false;
    bool multiLocks = true;
    bool talk = false;
    bool safety = false;
    int lockRetries = 0;         // 0: the engine's default
    QString database;            // current database ("data" or empty)

    // The fixed block every private data session applies.
    static SessionSettings setBlock(bool currentDatabase = true);

    // Text of a number with `decimals` places, decimal comma, no thousands separator.
    QString numberToText(const Decimal& d, int decimals = -1) const;
    // With thousands separators ("1.234,56").
    QString numberToDisplay(const Decimal& d, int decimals) const;
    std::optional<Decimal> textToNumber(QStringView text) const;

    QString dateToText(const QDate& d) const;           // "dd.mm.yyyy", blanks for an empty date
    QString dateTimeToText(const QDateTime& d) const;   // "dd.mm.yyyy hh:mm:ss"
    // Parses "dd.mm.yyyy" (also d.m.yyyy, yy for 19xx/20xx when century is off, and
    // the blank date "  .  .    "). nullopt when the text is not a date.
    std::optional<QDate> textToDate(QStringView text) const;
    std::optional<QDateTime> textToDateTime(QStringView text) const;

    // Any value as text for messages, NAD text and ini strings.
    QString toText(const Value& v) const;
};

} // namespace platform
