/*
 * Turns dates, amounts and texts into field strings. date() and fit() return their full width even
 * for an empty value, since fixed-width records have nothing else to separate fields.
 */
#include "interchange/posting/PostingFormat.h"

#include "framework/procs/TextUtil.h"

namespace interchange {

QString PostingFormat::date(const QDate& d)
{
    if (!d.isValid())
        return QString(8, u' ');
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    QString out(8, u'0');
    QChar* c = out.data();
    // Filled from the right, so year 987 becomes "0987"; 5 January 2013 gives "20130105".
    for (int i = 3; i >= 0; --i, y /= 10)
        c[i] = QChar(u'0' + y % 10);
    c[4] = QChar(u'0' + m / 10);
    c[5] = QChar(u'0' + m % 10);
    c[6] = QChar(u'0' + day / 10);
    c[7] = QChar(u'0' + day % 10);
    return out;
}

QString PostingFormat::amount(const platform::Decimal& x)
{
    return x.toString(2, u',');
}

std::optional<QString> PostingFormat::cents(const platform::Decimal& x, int width)
{
    // An amount too large for 64 bits of cents counts as one that does not fit.
    std::int64_t c = 0;
    try {
        c = x.toScaled(2);
    } catch (const platform::DecimalOverflow&) {
        return std::nullopt;
    }
    const QString text = QString::number(c);
    // The minus takes a place: width 13 holds thirteen digits of cents, or twelve when negative.
    if (text.size() > width)
        return std::nullopt;
    return text.rightJustified(width, u' ');
}

QString PostingFormat::fit(const QString& text, int width)
{
    return flat(text).leftJustified(width, u' ', true);
}

QString PostingFormat::flat(const QString& text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    return framework::TextUtil::CRLFtoSpace(text);
}

QString PostingFormat::lastChars(const QString& text, int n)
{
    return text.size() <= n ? text : text.right(n);
}

} // namespace interchange
