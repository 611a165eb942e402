/*
 * Turns values into text and back, takes dates and durations apart, and moves a table's record
 * pointer with a way back. The functions keep no state between calls; they work from their
 * arguments, fixed word tables and, for a missing base date or scramble digit, today's date or a
 * random draw. Amounts run from NumToStr through wholeWords and below1000 down to Con_Tens and
 * Con_Teens. Exp2Str and Str2Exp are counterparts, as are AEnCode and ADeCode, so a change to one
 * side of a pair needs the same change in the other. The session form of GoSafe wraps a cursor in
 * a CursorRecordPointer and leaves the work to the other form.
 */
#include "framework/procs/Funkcije.h"

#include "framework/procs/CursorRecordPointer.h"

#include "framework/procs/TextUtil.h"

#include <QRandomGenerator>

#include <limits>

namespace framework {

using platform::DataSession;
using platform::Decimal;
using platform::SessionSettings;
using platform::Value;
using platform::ValueKind;

namespace {

// Added to every code of a scrambled text, with the drawn digit and the position.
// Large enough that a scrambled character is never a blank or a control character.
constexpr int ScrambleOffset = 31;

// The largest whole number not above x. Truncation alone drops the decimals towards zero, so a
// negative number with decimals goes one lower: -1.5 truncates to -1 and gives -2.
Decimal floorOf(const Decimal& x)
{
    Decimal t = x.truncate(0);
    if (x.sign() < 0 && t != x)
        t -= Decimal(1);
    return t;
}

// The remainder with the sign of the divisor.
Decimal modOf(const Decimal& a, const Decimal& b)
{
    // Flooring the quotient is what ties the sign to the divisor: for -1 and 60 it floors to -1,
    // and -1 + 60 leaves 59.
    return a - b * floorOf(a / b);
}

// Takes each part from the full number of seconds, not from what the part before left over. 93784
// gives 1 day; its remainder by 86400 is 7384, so 2 hours; by 3600 it is 184, so 3 minutes; by 60
// it is 4 seconds. Fractions of a second are dropped.
Funkcije::ElapsedTime split(const Decimal& s)
{
    Funkcije::ElapsedTime t;
    t.nDays = (s / Decimal(86400)).truncate(0);
    t.nHours = (modOf(s, Decimal(86400)) / Decimal(3600)).truncate(0);
    t.nMins = (modOf(s, Decimal(3600)) / Decimal(60)).truncate(0);
    t.nSecs = modOf(s, Decimal(60)).truncate(0);
    return t;
}

QString twoDigits(const Decimal& d)
{
    return d.toString(0).rightJustified(2, u'0');
}

bool isWhole(const Decimal& d)
{
    return d.truncate(0) == d;
}

// The type letter Exp2Str falls back on when it is given none. An empty value gets "X", which
// Exp2Str has no branch for, so it ends there without a text.
QString typeLetterOf(const Value& v)
{
    switch (v.kind()) {
    case ValueKind::Text: return QStringLiteral("C");
    case ValueKind::Number: return QStringLiteral("N");
    case ValueKind::Date: return QStringLiteral("D");
    case ValueKind::DateTime: return QStringLiteral("T");
    case ValueKind::Logical: return QStringLiteral("L");
    case ValueKind::Empty: break;
    }
    return QStringLiteral("X");
}

// Str2Exp removes these quotes again when it reads the text back.
QString quoted(const QString& s)
{
    return u'"' + s + u'"';
}

// Words of 1..999: "One Hundred and Twenty-Three".
QString below1000(int n)
{
    const int h = n / 100, r = n % 100;
    QString s;
    if (h)
        s = Funkcije::Con_Teens(h) + QStringLiteral(" Hundred");
    if (r)
        s += (h ? QStringLiteral(" and ") : QString()) + Funkcije::Con_Tens(r);
    return s;
}

// Words of a whole number of at least 1, given as its digits.
QString wholeWords(const QString& digits)
{
    // One entry for each group of three digits, thirteen in all, so the number may have at most 39
    // digits.
    static const char* const scales[] = {"",         " Thousand",    " Million",     " Billion",   " Trillion",
                                         " Quadrillion", " Quintillion", " Sextillion", " Septillion", " Octillion",
                                         " Nonillion", " Decillion",  " Undecillion"};
    QList<int> groups; // least significant first
    // Cuts from the right, so only the leading group can be shorter than three digits: "1234567"
    // becomes 567, 234, 1.
    for (qsizetype end = digits.size(); end > 0; end -= 3) {
        const qsizetype start = std::max<qsizetype>(0, end - 3);
        groups.append(digits.mid(start, end - start).toInt());
    }
    QString out;
    QString pending; // what follows the last group word when more words follow
    for (qsizetype g = groups.size() - 1; g >= 1; --g) {
        // A group of zeros writes nothing, not even its scale, and leaves the separator of the
        // last written group waiting.
        if (!groups[g])
            continue;
        out += pending + below1000(groups[g]) + QLatin1String(scales[g]);
        // The separator is held back until more words follow, so a round number does not end in a
        // comma. After the thousands it is a blank: "One Million, Two Hundred and Thirty-Four
        // Thousand Five Hundred and Sixty-Seven".
        pending = g == 1 ? QStringLiteral(" ") : QStringLiteral(", ");
    }
    const int rest = groups[0], h = rest / 100, r = rest % 100;
    if (h) {
        out += pending + Funkcije::Con_Teens(h) + QStringLiteral(" Hundred");
        if (r)
            out += QStringLiteral(" and ") + Funkcije::Con_Tens(r);
    } else if (r) {
        // Without hundreds the last words are joined by "and", as in "One Thousand and Five" for
        // 1005; a number below 100 stands alone.
        out += out.isEmpty() ? Funkcije::Con_Tens(r) : pending + QStringLiteral("and ") + Funkcije::Con_Tens(r);
    }
    return out;
}

} // namespace

xParameters Funkcije::GetElapsedTime1(const Decimal& seconds)
{
    const ElapsedTime t = split(seconds);
    return xParameters({Value(t.nDays), Value(t.nHours), Value(t.nMins), Value(t.nSecs)});
}

Funkcije::ElapsedTime Funkcije::GetElapsedTime2(const Decimal& seconds)
{
    return split(seconds);
}

QString Funkcije::GetElapsedTime3(const Decimal& seconds)
{
    const ElapsedTime t = split(seconds);
    // The padding only widens: 1000 days or more take the room they need and shift the rest of the
    // text. The blank at the end is part of the result.
    return t.nDays.toString(0).rightJustified(3, u' ') + QStringLiteral(" Days ") + twoDigits(t.nHours)
        + QStringLiteral(" Hrs ") + twoDigits(t.nMins) + QStringLiteral(" Min ") + twoDigits(t.nSecs)
        + QStringLiteral(" Sec ");
}

QString Funkcije::DateInWords(const QDate& date)
{
    static const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    if (!date.isValid())
        return QString();
    const int d = date.day();
    const char* ending = "th";
    // 11, 12 and 13 keep "th" although they end in 1, 2 and 3; 21, 22 and 23 take the ending of
    // their last digit.
    if (d < 11 || d > 13) {
        switch (d % 10) {
        case 1: ending = "st"; break;
        case 2: ending = "nd"; break;
        case 3: ending = "rd"; break;
        default: break;
        }
    }
    return QStringLiteral("%1, %2 %3%4, %5")
        .arg(QLatin1String(days[date.dayOfWeek() - 1]), QLatin1String(months[date.month() - 1]))
        .arg(d)
        .arg(QLatin1String(ending))
        .arg(date.year(), 4, 10, QChar(u'0'));
}

QString Funkcije::CalcAge(const QDate& birth, const Value& base)
{
    if (!birth.isValid())
        return QString();
    const QDate on = base.isDate() && base.date().isValid() ? base.date() : QDate::currentDate();
    // Completed months: the month-day of birth must have been reached (a day that the
    // month lacks counts as its last day).
    int total = (on.year() - birth.year()) * 12 + (on.month() - birth.month());
    // The difference of the month numbers counts the current month as complete. From 31 January
    // 2000 to 28 February 2001 it is 13, and 13 months on is 28 February, so it stays 13; a day
    // earlier it drops to 12.
    if (birth.addMonths(total) > on)
        --total;
    int years = total / 12;
    int months = total % 12;
    // Only a base date before the birth gets here, as C++ division rounds towards zero. A total of
    // -1 gives 0 years and -1 months, which becomes -1 years and 11 months.
    if (months < 0) {
        months += 12;
        --years;
    }
    return QStringLiteral("%1 Years, %2 Month%3")
        .arg(years)
        .arg(months, 2, 10, QChar(u'0'))
        .arg(months == 1 ? QString() : QStringLiteral("s"))
        .trimmed();
}

QDate Funkcije::nthSomedayOfMonth(int weekday, int occurrence, int month, int year)
{
    if (weekday < 1 || weekday > 7)
        return QDate();
    QDate d(year, month, 1);
    if (!d.isValid())
        return QDate();
    // dayOfWeek: 1 Monday .. 7 Sunday; here 1 Sunday .. 7 Saturday.
    while (d.dayOfWeek() % 7 + 1 != weekday)
        d = d.addDays(1);
    // Goes on week by week and stops before leaving the month: the fifth Monday of February 2021
    // gives the fourth, the 22nd. An occurrence below 2 gives the first.
    for (int count = 1; count < occurrence; ++count) {
        const QDate next = d.addDays(7);
        if (next.month() != month)
            break;
        d = next;
    }
    return d;
}

std::optional<Value> Funkcije::Str2Exp(const QString& text, const Value& type, const SessionSettings& settings,
                                       MessageSink* sink)
{
    if (!type.isText()) {
        MessageSink::orCurrent(sink)->error(
            QStringLiteral("Missing Parameter: Expression type is a required parameter to Str2Exp"));
        return std::nullopt;
    }
    // Blanks are trimmed before the quotes go, so blanks inside the quotes survive for a text
    // value. Quotes within the text are removed as well.
    QString t = TextUtil::trimBlanks(text);
    t.remove(u'"');
    const QString ty = TextUtil::trimBlanks(type.text()).toUpper();

    if (ty == u"I" || ty == u"N" || ty == u"Y") {
        const auto n = Decimal::parse(t, settings.point);
        if (!n)
            return std::nullopt;
        // "12.00" is read as 12 for "I" and "N", while "Y" keeps the number as parsed. With
        // decimals left, as in 12.5, "N" passes it on and "I" gives no value.
        if (ty != u"Y" && isWhole(*n))
            return Value(n->truncate(0));
        if (ty == u"I")
            return std::nullopt;
        return Value(*n);
    }
    if (ty == u"C" || ty == u"M")
        return Value(t);
    if (ty == u"L") {
        // ".F." is what Exp2Str writes for false.
        const QString u = TextUtil::trimBlanks(t).toUpper();
        return Value(!u.isEmpty() && u != u".F.");
    }
    if (ty == u"D") {
        if (const auto d = settings.textToDate(t))
            return Value(*d);
        return std::nullopt;
    }
    if (ty == u"T") {
        if (const auto d = settings.textToDateTime(t))
            return Value(*d);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> Funkcije::Exp2Str(const Value& value, const Value& type, const SessionSettings& settings)
{
    // A type that is blank or not a text counts as not given, and the value's own kind decides.
    QString ty = type.isText() ? TextUtil::trimBlanks(type.text()).toUpper() : QString();
    if (ty.isEmpty())
        ty = typeLetterOf(value);

    // Whole numbers are written without decimals and without the session settings. An "I" with
    // decimals matches no later branch and gives no text; an "N" goes on to the next one.
    if ((ty == u"I" || ty == u"N") && value.isNumber() && isWhole(value.number()))
        return value.number().toString(0);
    if ((ty == u"N" || ty == u"Y") && value.isNumber())
        return TextUtil::trimBlanks(settings.numberToText(value.number()));
    if (ty == u"C" && value.isText())
        return quoted(TextUtil::trimBlanks(value.text()));
    // The only branch that does not ask for a kind of value: whatever is blank is written as
    // false, all else as true.
    if (ty == u"L")
        return value.isBlank() ? QStringLiteral(".F.") : QStringLiteral(".T.");
    if (ty == u"D" && (value.isDate() || value.isDateTime()))
        return quoted(settings.dateToText(value.date()));
    if (ty == u"T" && (value.isDate() || value.isDateTime()))
        return quoted(settings.dateTimeToText(value.dateTime()));
    return std::nullopt;
}

bool Funkcije::IsTag(const Value& tagName, const platform::TableDef* table, MessageSink* sink)
{
    if (!tagName.isText()) {
        MessageSink::orCurrent(sink)->error(QStringLiteral("9000: Must Pass a Tag Name when calling ISTAG()"));
        return false;
    }
    // No table is an ordinary "no" without a message, unlike a tag name that is not a text.
    if (!table)
        return false;
    const QString wanted = TextUtil::trimBlanks(tagName.text()).toUpper();
    for (const platform::TagDef& tag : table->tags)
        if (TextUtil::trimBlanks(tag.name).toUpper() == wanted)
            return true;
    return false;
}

bool Funkcije::ContainsAlpha(const QString& text)
{
    for (QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return true;
    return false;
}

QString Funkcije::Con_Teens(int n)
{
    static const char* const words[] = {"",        "One",     "Two",       "Three",    "Four",
                                        "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                        "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                        "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
    // Zero is in range but its word is empty, so a caller that needs "Zero" has to write it
    // itself, as NumToStr does.
    if (n < 0 || n > 19)
        return QString();
    return QLatin1String(words[n]);
}

QString Funkcije::Con_Tens(int n)
{
    static const char* const tens[] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
    if (n < 0 || n > 99)
        return QString();
    if (n < 20)
        return Con_Teens(n);
    // The hyphen comes only with a unit: 40 is "Forty", 42 is "Forty-Two".
    QString s = QLatin1String(tens[n / 10]);
    if (n % 10)
        s += u'-' + Con_Teens(n % 10);
    return s;
}

QString Funkcije::NumToStr(const Value& number)
{
    if (!number.isNumber())
        return QString();
    // Rounded to hundredths first, so that .995 carries into the whole part.
    const Decimal r = number.number().round(2);
    // Tested after rounding, so -0.004 is plain "Zero" without the minus.
    if (r.isZero())
        return QStringLiteral("Zero");
    const Decimal a = r.abs();
    const Decimal whole = a.truncate(0);
    // Exact, because the rounding has left at most two decimals. -1005.5 has 1005 and 50 here and
    // ends as "[MINUS One Thousand and Five and Fifty Hundredths]".
    const int hundredths = int(((a - whole) * Decimal(100)).toInt64());

    QString s = whole.isZero() ? QStringLiteral("Zero") : wholeWords(whole.toString(0));
    if (hundredths)
        s += QStringLiteral(" and ") + Con_Tens(hundredths) + QStringLiteral(" Hundredths");
    if (r.sign() < 0)
        s = QStringLiteral("[MINUS ") + s.trimmed() + u']';
    return s;
}

std::optional<QString> Funkcije::GetItem(const QString& list, const Value& n, const Value& separator)
{
    const QString sep = separator.isText() && !separator.text().isEmpty() ? separator.text() : QStringLiteral(",");
    // The added separator closes the last item, so the search below needs no special case for the
    // end of the list.
    const QString l = TextUtil::trimBlanks(list) + sep;

    qint64 k = 1;
    if (n.isNumber() && !n.number().truncate(0).isZero()) {
        const Decimal nn = n.number().truncate(0);
        // Each item takes up at least its separator, so there cannot be more items than
        // characters. The test also keeps the number small enough for toInt64.
        if (nn.sign() < 0 || nn > Decimal(qint64(l.size())))
            return std::nullopt;
        k = nn.toInt64();
    }

    qsizetype start = 0;
    // Steps over k - 1 separators. For item 2 of "a,b,c" the start moves to 2, the next separator
    // is at 3, and "b" lies between.
    for (qint64 i = 1; i < k; ++i) {
        const qsizetype at = l.indexOf(sep, start);
        if (at < 0)
            return std::nullopt;
        start = at + sep.size();
    }
    const qsizetype end = l.indexOf(sep, start);
    if (end < 0)
        return std::nullopt;
    const QString item = TextUtil::trimBlanks(l.mid(start, end - start));
    if (item.isEmpty())
        return std::nullopt;
    return item;
}

QString Funkcije::AEnCode(const Value& text, MessageSink* sink)
{
    // The digit is drawn from 0 to 9, as the upper bound is exclusive.
    return AEnCode(text, int(QRandomGenerator::global()->bounded(10)), sink);
}

QString Funkcije::AEnCode(const Value& text, int digit, MessageSink* sink)
{
    // The text is put in capitals first, so decoding gives capitals back and not the original
    // case.
    const QString t = text.isText() ? TextUtil::trimBlanks(text.text()).toUpper() : QString();
    if (t.isEmpty() || digit < 0 || digit > 9) {
        MessageSink::orCurrent(sink)->error(QStringLiteral("9000: A Character string is the required parameter for AEnCode"));
        return QString();
    }
    // The digit goes in front in the clear, since ADeCode needs it to undo the shift.
    QString out(QChar(u'0' + digit));
    for (qsizetype i = 0; i < t.size(); ++i) {
        // i + 2 is the character's place in the result, counted from 1 with the digit in front.
        // "AB" with digit 3 becomes 65+31+3+2 = 101 and 66+31+3+3 = 103, so "3eg".
        const qint64 code = qint64(t[i].unicode()) + ScrambleOffset + digit + (i + 2);
        // Keeps the shifted code below the surrogate range, so it fits one char16_t and stands as
        // a character of its own.
        if (t[i].isSurrogate() || code >= 0xD800) {
            MessageSink::orCurrent(sink)->error(QStringLiteral("9000: AEnCode cannot scramble a character of this text"));
            return QString();
        }
        out.append(QChar(char16_t(code)));
    }
    return out;
}

QString Funkcije::ADeCode(const Value& text, MessageSink* sink)
{
    const QString t = text.isText() ? TextUtil::trimBlanks(text.text()) : QString();
    auto refuse = [sink] {
        MessageSink::orCurrent(sink)->error(QStringLiteral("9000: An Encrypted string is the required parameter for ADeCode"));
        return QString();
    };
    if (t.isEmpty() || t[0] < u'0' || t[0] > u'9')
        return refuse();
    const int digit = t[0].unicode() - u'0';
    QString out;
    out.reserve(t.size() - 1);
    // p counts from 1 and so matches the i + 2 of AEnCode. In "3eg" the "e" is 101 - 31 - 3 - 2 =
    // 65, an "A". A digit on its own gives an empty text without an error.
    for (qsizetype p = 2; p <= t.size(); ++p) {
        const qint64 code = qint64(t[p - 1].unicode()) - ScrambleOffset - digit - p;
        if (code < 0)
            return refuse();
        out.append(QChar(char16_t(code)));
    }
    return out;
}

bool Funkcije::GoSafe(const Value& recno, RecordPointer* table, bool showMessage, MessageSink* sink)
{
    MessageSink* out = MessageSink::orCurrent(sink);
    const Decimal wanted = recno.isNumber() ? recno.number().truncate(0) : Decimal();
    if (wanted.isZero()) {
        out->error(QStringLiteral("9000: A valid numeric parameter must be passed to GoSafe()"));
        return false;
    }
    if (!table) {
        out->error(QStringLiteral("GoSafe: No table was specified or the specified table is not open"));
        return false;
    }
    // An empty table fails quietly, even when showMessage is set.
    if (table->reccount() <= 0)
        return false;

    // Read before the move, because a failed one may leave the pointer elsewhere.
    const qint64 before = table->recno();
    RecordPointer::MoveError err;
    qint64 target = 0;
    // Compared as decimals, since a number beyond 64 bits has to be caught before toInt64.
    if (wanted > Decimal(std::numeric_limits<qint64>::max()) || wanted < Decimal(std::numeric_limits<qint64>::min())) {
        err = RecordPointer::MoveError::OutOfRange;
    } else {
        target = wanted.toInt64();
        err = table->go(target);
        // A move without an error counts only if the pointer really stands on the target.
        // Otherwise the pointer goes back and the result is false, but no box is shown, as there
        // is no error to name.
        if (err == RecordPointer::MoveError::None && table->recno() == target)
            return true;
    }

    if (showMessage && err != RecordPointer::MoveError::None) {
        const QString alias = TextUtil::trimBlanks(table->alias()).toUpper();
        const QString number = wanted.toString(0);
        QString text;
        switch (err) {
        case RecordPointer::MoveError::OutOfRange:
            text = QStringLiteral("Record Number ") + number + QStringLiteral(" is not available in Alias: ") + alias;
            break;
        case RecordPointer::MoveError::NotInIndex:
            // CursorRecordPointer does not return this error; it is for other kinds of
            // RecordPointer.
            text = QStringLiteral("Record Number ") + number + QStringLiteral(" is not in the Index for Alias: ") + alias
                + u'\n' + QStringLiteral("Table needs to be Re-Indexed");
            break;
        default:
            text = QStringLiteral("An unexpected error prevented the GOTO succeeding");
            break;
        }
        out->messageBox(text, MessageSink::IconStop, QStringLiteral("Command Failed"));
    }
    table->go(before);
    return false;
}

bool Funkcije::GoSafe(DataSession& session, const Value& recno, const Value& alias, bool showMessage, MessageSink* sink)
{
    const QString name = alias.isText() ? alias.text().trimmed() : QString();
    platform::Cursor* c = name.isEmpty() ? session.selected() : session.cursor(name);
    // The null table is passed on so that the record number is still checked first and both errors
    // are worded in one place.
    if (!c)
        return GoSafe(recno, nullptr, showMessage, sink);
    CursorRecordPointer table(*c);
    return GoSafe(recno, &table, showMessage, sink);
}

} // namespace framework
