#pragma once
// Field formats of the accounting files.

#include "platform/value/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace interchange {

class PostingFormat {
public:
    // yyyymmdd; eight blanks for an empty date.
    static QString date(const QDate& d);
    // Two decimals with a decimal comma, no thousands mark: "12,50", "0,00", "-3,10".
    static QString amount(const platform::Decimal& x);
    // Whole cents right-aligned in the width, "-" before a negative value; none when
    // they do not fit.
    static std::optional<QString> cents(const platform::Decimal& x, int width = 13);
    // Line breaks to blanks, then left-aligned in the width: cut or filled with blanks.
    static QString fit(const QString& text, int width);
    // The value's line breaks (CR LF, CR, LF) each as one blank.
    static QString flat(const QString& text);
    // The last n characters (all when shorter).
    static QString lastChars(const QString& text, int n);
};

} // namespace interchange
