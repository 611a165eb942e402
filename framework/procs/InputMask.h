#pragma once
// The input mask and format of a text box: how a field's value is shown, and how
// typed text becomes a value of the field's kind again, with the session's
// decimal comma, thousands point and dates dd.mm.yyyy.
//
// Mask characters: 9 a digit (numbers: a digit or the sign), # a digit, blank or
// sign, X any character, A a letter, N a letter or digit, ! any character in upper
// case, U a letter in upper case, W a letter in lower case, L T/F/Y/N, Y Y/N;
// in a number "." is the decimal comma and "," the thousands point. Any other
// character is shown as it is ("99:99", "999.99%").
// Format codes: ! upper case, T blanks trimmed, R mask characters shown but not
// kept in the value, Z a zero shown blank, K the whole text selected on entry;
// a leading "@" and other codes are ignored.

#include "platform/db/Catalog.h"
#include "platform/db/SessionSettings.h"

#include <optional>

namespace framework {

class InputMask {
public:
    explicit InputMask(const QString& mask = QString(), const QString& format = QString(),
                       const platform::SessionSettings& settings = platform::SessionSettings::setBlock());

    const QString& mask() const { return mask_; }
    bool selectOnEntry() const { return selectOnEntry_; }

    // The text shown for a value of the field. Text under a mask is as wide as the
    // mask; a number under a mask is right-aligned in it, "*" over the whole width
    // when it does not fit.
    QString display(const platform::Value& value, const platform::FieldDef& field) const;

    struct Result {
        std::optional<platform::Value> value;   // nothing when the text was refused
        QString error;                           // why, for the clerk
        bool ok() const { return value.has_value(); }
    };
    // The typed text as a value of the field's kind: refused when it does not fit the
    // mask or the field (too many characters or digits, more decimals than allowed, a
    // thousands point out of place, no date).
    Result parse(const QString& typed, const platform::FieldDef& field) const;

    // The conversion codes of a data-bound box applied to a text, letter by letter:
    // U upper case, D lower case, L left-aligned, R right-aligned, C centred; the
    // length is kept and other letters are ignored.
    static QString applyConvertCodes(const QString& text, const QString& codes);

private:
    struct NumberPicture {
        int integerDigits = 0;   // digit positions before the decimal comma
        int decimals = 0;
        bool valid = false;      // the mask has digit positions
    };
    NumberPicture numberPicture() const;

    QString displayNumber(const platform::Decimal& n, const platform::FieldDef& field) const;
    QString displayText(const QString& text) const;
    Result parseNumber(const QString& typed, const platform::FieldDef& field) const;
    Result parseText(const QString& typed, const platform::FieldDef& field) const;
    Result parseLogical(const QString& typed) const;

    QString mask_;
    platform::SessionSettings settings_;
    bool upper_ = false;
    bool trim_ = false;
    bool literalsNotKept_ = false;
    bool blankZero_ = false;
    bool selectOnEntry_ = false;
};

} // namespace framework
