/*
 * Holds the built-in functions of the expression language: a table of names, argument bounds and
 * code, and the lookup in it. Each function pulls its arguments from the call by index, so an
 * argument it does not ask for is not evaluated. When a typed getter returns false the function
 * gives back the empty value; failed() tells whether an error lies behind that. Padding, repeating
 * and replacing announce the length of their result with chargeText() before making it, which
 * keeps the evaluation within its limits. The forms of dates and numbers come from the session
 * settings carried by the call.
 */
#include "framework/expr/ExprFunctions.h"

#include "framework/expr/ExprCall.h"

#include <algorithm>

namespace framework {

using platform::Decimal;
using platform::Value;

// The empty value has to be caught before the settings are asked, as it is shown by a fixed word.
// TRANSFORM relies on this, while pad() returns earlier for an empty value.
QString ExprFunctions::displayText(const Value& v, const platform::SessionSettings& settings)
{
    if (v.isEmptyKind())
        return QStringLiteral(".NULL.");
    return settings.toText(v);
}

namespace {

// --- helpers ------------------------------------------------------------------

QString trimLeft(const QString& s)
{
    // Only the plain blank is removed, here and in trimRight(); tabs and line breaks stay, unlike
    // with QString::trimmed().
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString dtos(const QDate& d)
{
    // The empty date gives eight blanks, so the result is eight characters wide either way and
    // sorts before the real dates.
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
}

// Text of a number in a picture of 9 (or #), an optional decimal point and
// thousands commas; nullopt for any other picture.
std::optional<QString> numberPicture(const Decimal& d, const QString& picture, const platform::SessionSettings& s)
{
    // The picture sets the number of decimals and the total width, its points and commas included.
    // "999.99" means 2 decimals in 6 characters: 12.5 is written with 5 characters and gets one
    // blank in front. A second point falls through to the last branch and makes the picture
    // invalid.
    int decimals = 0;
    bool point = false, thousands = false;
    for (QChar c : picture) {
        if (c == u'9' || c == u'#') {
            if (point)
                ++decimals;
        } else if (c == u'.' && !point) {
            point = true;
        } else if (c == u',') {
            thousands = true;
        } else {
            return std::nullopt;
        }
    }
    QString t = thousands ? s.numberToDisplay(d, decimals) : s.numberToText(d, decimals);
    // A number too wide for the picture is replaced by stars, not cut, since a cut number would
    // read as another value. 1234.5 in "999.99" needs 7 characters and gives six stars.
    if (t.size() > picture.size())
        return QString(picture.size(), u'*');
    return t.rightJustified(picture.size(), u' ');
}

// --- text -----------------------------------------------------------------------

template <QString (*F)(const QString&)>
Value textFn(ExprCall& c)
{
    // Wraps a plain text-to-text function in the signature the table needs, so the trimming and
    // case functions hold no argument handling of their own.
    QString s;
    if (!c.text(0, &s))
        return {};
    return Value(F(s));
}

QString fnAlltrim(const QString& s) { return trimRight(trimLeft(s)); }
QString fnLtrim(const QString& s) { return trimLeft(s); }
QString fnRtrim(const QString& s) { return trimRight(s); }
QString fnUpper(const QString& s) { return s.toUpper(); }
QString fnLower(const QString& s) { return s.toLower(); }

Value fnLeft(ExprCall& c)
{
    QString s;
    qint64 n;
    if (!c.text(0, &s) || !c.whole(1, &n))
        return {};
    // Negative counts are raised to 0 because QString::left() takes a negative length as the whole
    // text; RIGHT does the same for right().
    return Value(s.left(qsizetype(std::max<qint64>(n, 0))));
}

Value fnRight(ExprCall& c)
{
    QString s;
    qint64 n;
    if (!c.text(0, &s) || !c.whole(1, &n))
        return {};
    return Value(s.right(qsizetype(std::max<qint64>(n, 0))));
}

// A length of -1 marks the missing third argument and means "to the end"; a negative length that
// was passed is an error, as is a start below 1. SUBSTR("abcdef", 3, 2) becomes mid(2, 2) and
// gives "cd". A start past the end gives an empty text, not an error.
Value fnSubstr(ExprCall& c)
{
    QString s;
    qint64 start, len = -1;
    if (!c.text(0, &s) || !c.whole(1, &start))
        return {};
    if (c.count() > 2 && !c.whole(2, &len))
        return {};
    if (start < 1 || (c.count() > 2 && len < 0))
        return c.argumentError();
    if (start > s.size())
        return Value(QString());
    return Value(len < 0 ? s.mid(qsizetype(start - 1)) : s.mid(qsizetype(start - 1), qsizetype(len)));
}

// Accepts any kind of value: what is not a text is first turned into display text. Only the first
// character of the fill is used, and an empty fill is an error because there would be nothing to
// pad with.
Value pad(ExprCall& c, int where) // -1 left, 0 centre, 1 right
{
    Value v = c.arg(0);
    qint64 n;
    if (c.failed() || v.isEmptyKind() || !c.whole(1, &n))
        return {};
    QString fill = QStringLiteral(" ");
    if (c.count() > 2 && !c.text(2, &fill))
        return {};
    if (n < 0 || fill.isEmpty())
        return c.argumentError();
    if (!c.chargeText(qsizetype(n)))
        return {};
    QString s = v.isText() ? v.text() : ExprFunctions::displayText(v, c.settings());
    // All three variants cut on the right and keep the first n characters, so PADL("12345", 3)
    // gives "123".
    if (s.size() >= n)
        return Value(s.left(qsizetype(n)));
    const qsizetype missing = qsizetype(n) - s.size();
    const QChar f = fill[0];
    if (where < 0)
        return Value(QString(missing, f) + s);
    if (where > 0)
        return Value(s + QString(missing, f));
    // An odd blank goes to the right: "ab" centred in 5 misses 3 characters and gets 1 before and
    // 2 after.
    return Value(QString(missing / 2, f) + s + QString(missing - missing / 2, f));
}

Value fnPadl(ExprCall& c) { return pad(c, -1); }
Value fnPadr(ExprCall& c) { return pad(c, 1); }
Value fnPadc(ExprCall& c) { return pad(c, 0); }

Value fnLen(ExprCall& c)
{
    QString s;
    if (!c.text(0, &s))
        return {};
    return Value(qint64(s.size()));
}

// Returns a position counted from 1, or 0 when the text is not found or the searched text is
// empty. An occurrence below 1 is an error.
Value at(ExprCall& c, Qt::CaseSensitivity cs)
{
    QString needle, hay;
    qint64 occurrence = 1;
    if (!c.text(0, &needle) || !c.text(1, &hay))
        return {};
    if (c.count() > 2 && !c.whole(2, &occurrence))
        return {};
    if (occurrence < 1)
        return c.argumentError();
    if (needle.isEmpty())
        return Value(0);
    qsizetype from = 0, found = -1;
    for (qint64 k = 0; k < occurrence; ++k) {
        found = hay.indexOf(needle, from, cs);
        if (found < 0)
            return Value(0);
        // The search goes on one character after the last hit, so occurrences may overlap:
        // AT("aa", "aaa", 2) finds index 0, then index 1, and returns 2.
        from = found + 1;
    }
    return Value(qint64(found + 1));
}

Value fnAt(ExprCall& c) { return at(c, Qt::CaseSensitive); }
Value fnAtc(ExprCall& c) { return at(c, Qt::CaseInsensitive); }

// Without a third argument the replacement stays empty and the occurrences are deleted. An empty
// search text returns the source unchanged.
Value fnStrtran(ExprCall& c)
{
    QString s, find, repl;
    if (!c.text(0, &s) || !c.text(1, &find))
        return {};
    if (c.count() > 2 && !c.text(2, &repl))
        return {};
    if (find.isEmpty())
        return Value(s);
    // The new length is worked out before the text is made: "a-b-c" with "-" replaced by "--" has
    // 2 hits, so 5 + 2 * (2 - 1) = 7 characters are charged.
    const qsizetype hits = s.count(find);
    if (!c.chargeText(s.size() + hits * (repl.size() - find.size())))
        return {};
    return Value(s.replace(find, repl));
}

Value fnSpace(ExprCall& c)
{
    qint64 n;
    if (!c.whole(0, &n))
        return {};
    if (n < 0)
        return c.argumentError();
    if (!c.chargeText(qsizetype(n)))
        return {};
    return Value(QString(qsizetype(n), u' '));
}

Value fnReplicate(ExprCall& c)
{
    QString s;
    qint64 n;
    if (!c.text(0, &s) || !c.whole(1, &n))
        return {};
    if (n < 0)
        return c.argumentError();
    // Dividing the limit avoids a product that could overflow. For a text of 3 characters the
    // largest n is 4194304 / 3 = 1398101; beyond it one character more than the limit is charged,
    // simply to record the error. An empty text skips the division by zero.
    if (!s.isEmpty() && n > ExprEvaluator::MaxText / s.size()) {
        c.chargeText(ExprEvaluator::MaxText + 1);
        return {};
    }
    if (!c.chargeText(s.size() * qsizetype(n)))
        return {};
    return Value(s.repeated(qsizetype(n)));
}

Value fnChr(ExprCall& c)
{
    qint64 n;
    if (!c.whole(0, &n))
        return {};
    // The code is one UTF-16 unit, hence the upper bound of 0xFFFF.
    if (n < 0 || n > 0xFFFF)
        return c.argumentError();
    return Value(QString(QChar(char16_t(n))));
}

Value fnAsc(ExprCall& c)
{
    QString s;
    if (!c.text(0, &s))
        return {};
    // Reads one UTF-16 unit, so a character outside the basic plane gives the first half of its
    // surrogate pair.
    return Value(s.isEmpty() ? 0 : int(s[0].unicode()));
}

// --- any kind -------------------------------------------------------------------

Value fnEmpty(ExprCall& c)
{
    // Takes the raw argument, not a typed one, so that the empty value reaches isBlank(). failed()
    // has to be checked, as an error would otherwise look like a blank value.
    Value v = c.arg(0);
    return c.failed() ? Value() : Value(v.isBlank());
}

Value fnIsnull(ExprCall& c)
{
    Value v = c.arg(0);
    return c.failed() ? Value() : Value(v.isEmptyKind());
}

Value fnNvl(ExprCall& c)
{
    Value v = c.arg(0);
    if (c.failed())
        return {};
    // The second argument is evaluated only when the first is empty, so an error in an unused
    // fallback does not arise.
    return v.isEmptyKind() ? c.arg(1) : v;
}

Value fnIif(ExprCall& c)
{
    Value cond = c.arg(0);
    if (c.failed())
        return {};
    // An empty condition is let through to the choice below; any other kind that is not logical is
    // an error.
    if (!cond.isEmptyKind() && !cond.isLogical())
        return c.kindError(0, cond);
    // Asking for one index only is what leaves the other branch unevaluated, so IIF can guard a
    // division by zero.
    return c.arg(cond.logical() ? 1 : 2);
}

Value fnVartype(ExprCall& c)
{
    Value v = c.arg(0);
    // Without this check a failed argument would be reported as "X", the letter of the empty
    // value.
    if (c.failed())
        return {};
    switch (v.kind()) {
    case platform::ValueKind::Text: return Value("C");
    case platform::ValueKind::Number: return Value("N");
    case platform::ValueKind::Date: return Value("D");
    case platform::ValueKind::DateTime: return Value("T");
    case platform::ValueKind::Logical: return Value("L");
    case platform::ValueKind::Empty: break;
    }
    return Value("X");
}

// Evaluates all three arguments before comparing. An empty bound makes the result empty even if
// the other comparison is already false: BETWEEN(5, .NULL., 3) is empty, not false.
Value fnBetween(ExprCall& c)
{
    Value x = c.arg(0), lo = c.arg(1), hi = c.arg(2);
    if (c.failed())
        return {};
    ExprEvaluator& ev = c.evaluator();
    Value a = ev.compare(ExprNode::Kind::Ge, x, lo, c.position());
    Value b = ev.compare(ExprNode::Kind::Le, x, hi, c.position());
    if (c.failed() || a.isEmptyKind() || b.isEmptyKind())
        return {};
    return Value(a.logical() && b.logical());
}

// Stops at the first match, so later arguments are not evaluated. An empty x ends it before the
// list is read. Matching uses the "=" of the language with x on the left, so texts follow the
// session's rule for it and not plain equality.
Value fnInlist(ExprCall& c)
{
    Value x = c.arg(0);
    if (c.failed() || x.isEmptyKind())
        return {};
    for (int i = 1; i < c.count(); ++i) {
        Value v = c.arg(i);
        if (c.failed())
            return {};
        Value eq = c.evaluator().compare(ExprNode::Kind::Eq, x, v, c.position());
        if (c.failed())
            return {};
        if (eq.logical())
            return Value(true);
    }
    return Value(false);
}

// Shared by MAX (want 1) and MIN (want -1); order() compares the new value with the best so far.
// MAX(3, 7, 5) goes from 3 to 7, and 5 then orders as -1 and is passed over. One empty argument
// makes the whole result empty, and on a tie the earlier value stays.
Value extreme(ExprCall& c, int want)
{
    Value best = c.arg(0);
    if (c.failed() || best.isEmptyKind())
        return {};
    for (int i = 1; i < c.count(); ++i) {
        Value v = c.arg(i);
        if (c.failed() || v.isEmptyKind())
            return {};
        int o;
        if (!c.evaluator().order(v, best, c.position(), &o))
            return {};
        if (o == want)
            best = v;
    }
    return best;
}

Value fnMax(ExprCall& c) { return extreme(c, 1); }
Value fnMin(ExprCall& c) { return extreme(c, -1); }

// The value of the NAD text's line for the field: the text after the line's first
// "=", right-trimmed, "&CR" and "&LF" turned back into line breaks. A line matches
// when it begins with the whole name (letter case included) followed by "=".
Value fnNadtotext(ExprCall& c)
{
    QString text, name;
    if (!c.text(0, &text) || !c.text(1, &name))
        return {};
    name = fnAlltrim(name);
    // An empty name would match a line that starts with "=", so it is answered with an empty text
    // at once.
    if (name.isEmpty())
        return Value(QString());
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Splitting at both characters copes with lines ended by either or both; the empty pieces
        // this makes match no name.
        for (QStringView part : line.split(u'\r')) {
            const QString l = fnAlltrim(part.toString());
            if (!l.startsWith(name))
                continue;
            // The "=" must follow the name, with only blanks between: for the name AB the line
            // "ABC=1" leaves "C=1" and is skipped. The value keeps its leading blanks, so "AB = 1"
            // gives " 1". The first matching line wins.
            const QString rest = trimLeft(l.mid(name.size()));
            if (!rest.startsWith(u'='))
                continue;
            QString v = trimRight(rest.mid(1));
            v.replace(QStringLiteral("&CR"), QStringLiteral("\r"));
            v.replace(QStringLiteral("&LF"), QStringLiteral("\n"));
            return Value(v);
        }
    }
    return Value(QString());
}

// A missing or empty picture, or one that gives no text without an error, falls back to display
// text. "@!" demands a text and any other picture a number, so the empty value with such a picture
// is an argument error.
Value fnTransform(ExprCall& c)
{
    Value v = c.arg(0);
    if (c.failed())
        return {};
    if (c.count() < 2)
        return Value(ExprFunctions::displayText(v, c.settings()));
    QString picture;
    if (!c.text(1, &picture)) {
        return c.failed() ? Value() : Value(ExprFunctions::displayText(v, c.settings()));
    }
    if (picture.isEmpty())
        return Value(ExprFunctions::displayText(v, c.settings()));
    if (picture == u"@!") {
        if (!v.isText())
            return c.argumentError();
        return Value(v.text().toUpper());
    }
    if (!v.isNumber())
        return c.argumentError();
    // The result is as long as the picture, stars included, so the picture's length is what gets
    // charged.
    if (!c.chargeText(picture.size()))
        return {};
    auto t = numberPicture(v.number(), picture, c.settings());
    return t ? Value(*t) : c.argumentError();
}

// --- numbers --------------------------------------------------------------------

Value fnRound(ExprCall& c)
{
    Decimal d;
    qint64 places;
    if (!c.number(0, &d) || !c.whole(1, &places))
        return {};
    // Checked while still 64 bits wide, so the narrowing to int below cannot change the value.
    if (places < -18 || places > Decimal::MaxScale)
        return c.argumentError();
    return Value(d.round(int(places)));
}

Value fnInt(ExprCall& c)
{
    Decimal d;
    if (!c.number(0, &d))
        return {};
    // Cuts toward zero: INT(-2.7) is -2, where FLOOR gives -3.
    return Value(d.truncate(0));
}

Value fnAbs(ExprCall& c)
{
    Decimal d;
    if (!c.number(0, &d))
        return {};
    return Value(d.abs());
}

// Truncation already rounds negatives up and positives down, so just one case of each function
// needs a step of 1: CEILING(2.1) goes from 2 to 3, FLOOR(-2.1) from -2 to -3. The sign is taken
// from d, since t may be 0: CEILING(0.4) must still become 1.
Value floorOrCeiling(ExprCall& c, bool ceiling)
{
    Decimal d;
    if (!c.number(0, &d))
        return {};
    Decimal t = d.truncate(0);
    if (t == d)
        return Value(t);
    if (ceiling && d.sign() > 0)
        t += Decimal(1);
    if (!ceiling && d.sign() < 0)
        t -= Decimal(1);
    return Value(t);
}

Value fnCeiling(ExprCall& c) { return floorOrCeiling(c, true); }
Value fnFloor(ExprCall& c) { return floorOrCeiling(c, false); }

// MOD(-7, 3) truncates the quotient to -2, leaves -7 + 6 = -1 and then adds 3, giving 2. MOD(7,
// -3) leaves 1 and ends at -2.
Value fnMod(ExprCall& c)
{
    Decimal a, b;
    if (!c.number(0, &a) || !c.number(1, &b))
        return {};
    if (b.isZero())
        return c.evaluator().fail(ExprError::Code::DivisionByZero, QStringLiteral("Dijeljenje s nulom."),
                                  c.position());
    // the remainder of the truncated quotient first; the quotient is rounded to
    // MaxScale decimals, so it may come out one too far
    Decimal q = (a / b).truncate(0);
    Decimal r = a - b * q;
    // A quotient just below 3 may be rounded up to 3, which leaves a remainder of the opposite
    // sign to a. One step of b's size toward a's sign undoes that, and it has to happen before the
    // sign of the divisor is applied.
    if (!r.isZero() && r.sign() != a.sign())
        r += a.sign() == b.sign() ? b : -b;
    // then the sign of the divisor, as a - b * floor(a / b)
    if (!r.isZero() && r.sign() != b.sign())
        r += b;
    return Value(r);
}

Value fnVal(ExprCall& c)
{
    QString s;
    if (!c.text(0, &s))
        return {};
    return Value(Decimal::parseLeading(s, c.settings().point));
}

Value fnStr(ExprCall& c)
{
    Decimal d;
    qint64 width = 10, decimals = 0;
    if (!c.number(0, &d))
        return {};
    if (c.count() > 1 && !c.whole(1, &width))
        return {};
    if (c.count() > 2 && !c.whole(2, &decimals))
        return {};
    if (width < 1 || width > 255 || decimals < 0 || decimals > Decimal::MaxScale)
        return c.argumentError();
    // Decimals are given up one by one until the number fits: STR(123.25, 5, 2) needs 6 characters
    // with two decimals and 5 with one, so one is kept. If even the whole part is too wide, as in
    // STR(12345, 3), the result is all stars.
    for (qint64 k = decimals; k >= 0; --k) {
        QString t = c.settings().numberToText(d, int(k));
        if (t.size() <= width)
            return Value(t.rightJustified(qsizetype(width), u' '));
    }
    return Value(QString(qsizetype(width), u'*'));
}

// --- dates ----------------------------------------------------------------------

Value fnDate(ExprCall& c)
{
    // The table allows 0 to 3 arguments, but only none (today) or all three make sense, so 1 and 2
    // are refused here.
    if (c.count() == 0)
        return Value(QDate::currentDate());
    if (c.count() != 3)
        return c.argumentError();
    qint64 y, m, d;
    if (!c.whole(0, &y) || !c.whole(1, &m) || !c.whole(2, &d))
        return {};
    // The clamp keeps large 64-bit numbers from wrapping into a valid int; months and days out of
    // range land on 0, 13 or 32, which QDate rejects.
    QDate r(int(std::clamp<qint64>(y, -1, 9999)), int(std::clamp<qint64>(m, 0, 13)),
            int(std::clamp<qint64>(d, 0, 32)));
    // QDate accepts years before 1, so these need a check of their own.
    if (!r.isValid() || y < 1)
        return c.argumentError();
    return Value(r);
}

Value fnDtoc(ExprCall& c)
{
    QDate d;
    if (!c.date(0, &d))
        return {};
    if (c.count() > 1) {
        qint64 mode;
        if (!c.whole(1, &mode))
            return {};
        // Only 1 is a known mode; any other number is an error, not a fallback to the session's
        // form.
        if (mode != 1)
            return c.argumentError();
        return Value(dtos(d));
    }
    return Value(c.settings().dateToText(d));
}

Value fnDtos(ExprCall& c)
{
    QDate d;
    if (!c.date(0, &d))
        return {};
    return Value(dtos(d));
}

Value fnCtod(ExprCall& c)
{
    QString s;
    if (!c.text(0, &s))
        return {};
    auto d = c.settings().textToDate(s);
    // A text that is no date gives the empty date and no error, so the caller has to test the
    // result with EMPTY.
    return Value(d ? *d : QDate());
}

// The part is a template argument so that each instance has the plain signature the table stores.
// The empty date gives 0 for each part.
template <int Part>
Value datePart(ExprCall& c)
{
    QDate d;
    if (!c.date(0, &d))
        return {};
    if (!d.isValid())
        return Value(0);
    return Value(Part == 0 ? d.year() : (Part == 1 ? d.month() : d.day()));
}

// The empty date comes back unchanged. QDate::addMonths() falls back to the last day of a shorter
// month, so 31 January plus 1 is the end of February.
Value fnGomonth(ExprCall& c)
{
    QDate d;
    qint64 months;
    if (!c.date(0, &d) || !c.whole(1, &months))
        return {};
    if (!d.isValid())
        return Value(d);
    // The clamp makes the narrowing to int harmless; a result that is not a valid date is reported
    // as an argument error.
    QDate r = d.addMonths(int(std::clamp<qint64>(months, -200000, 200000)));
    if (!r.isValid())
        return c.argumentError();
    return Value(r);
}

// --- the table ------------------------------------------------------------------

const ExprFunction functions[] = {
    // text
    {"ALLTRIM", 1, 1, textFn<fnAlltrim>, "ALLTRIM(c): c without blanks at either end"},
    {"LTRIM", 1, 1, textFn<fnLtrim>, "LTRIM(c): c without leading blanks"},
    {"RTRIM", 1, 1, textFn<fnRtrim>, "RTRIM(c): c without trailing blanks"},
    {"TRIM", 1, 1, textFn<fnRtrim>, "TRIM(c): as RTRIM"},
    {"UPPER", 1, 1, textFn<fnUpper>, "UPPER(c)"},
    {"LOWER", 1, 1, textFn<fnLower>, "LOWER(c)"},
    {"LEFT", 2, 2, fnLeft, "LEFT(c, n): the first n characters"},
    {"RIGHT", 2, 2, fnRight, "RIGHT(c, n): the last n characters"},
    {"SUBSTR", 2, 3, fnSubstr, "SUBSTR(c, start [, length]): start counts from 1"},
    {"PADL", 2, 3, fnPadl, "PADL(x, n [, fill]): x as text, filled on the left or cut to n"},
    {"PADR", 2, 3, fnPadr, "PADR(x, n [, fill]): filled on the right or cut to n"},
    {"PADC", 2, 3, fnPadc, "PADC(x, n [, fill]): centred in n"},
    {"LEN", 1, 1, fnLen, "LEN(c): the number of characters"},
    {"AT", 2, 3, fnAt, "AT(find, c [, occurrence]): position from 1, 0 when not found"},
    {"ATC", 2, 3, fnAtc, "ATC(find, c [, occurrence]): as AT, case ignored"},
    {"STRTRAN", 2, 3, fnStrtran, "STRTRAN(c, find [, replacement]): every occurrence replaced"},
    {"SPACE", 1, 1, fnSpace, "SPACE(n): n blanks"},
    {"REPLICATE", 2, 2, fnReplicate, "REPLICATE(c, n): c n times"},
    {"CHR", 1, 1, fnChr, "CHR(n): the character of code n"},
    {"ASC", 1, 1, fnAsc, "ASC(c): the code of the first character, 0 for an empty text"},
    {"TRANSFORM", 1, 2, fnTransform,
     "TRANSFORM(x [, picture]): display text; pictures \"@!\" (upper case) and 9 . , for numbers"},
    {"NADTOTEXT", 2, 2, fnNadtotext, "NADTOTEXT(text, name): the value of the NAD text's line for the field name"},
    // numbers
    {"ROUND", 2, 2, fnRound, "ROUND(n, places): half away from zero; places may be negative"},
    {"INT", 1, 1, fnInt, "INT(n): without the fraction"},
    {"ABS", 1, 1, fnAbs, "ABS(n)"},
    {"CEILING", 1, 1, fnCeiling, "CEILING(n): the nearest whole number not below n"},
    {"FLOOR", 1, 1, fnFloor, "FLOOR(n): the nearest whole number not above n"},
    {"MOD", 2, 2, fnMod, "MOD(a, b): remainder with the sign of b"},
    {"VAL", 1, 1, fnVal, "VAL(c): the number at the start of c (session decimal point), else 0"},
    {"STR", 1, 3, fnStr, "STR(n [, width [, decimals]]): right-aligned, width 10 and 0 decimals by default"},
    // dates
    {"DATE", 0, 3, fnDate, "DATE() today; DATE(y, m, d)"},
    {"DTOC", 1, 2, fnDtoc, "DTOC(d [, 1]): dd.mm.yyyy, or yyyymmdd with 1"},
    {"DTOS", 1, 1, fnDtos, "DTOS(d): yyyymmdd, blanks for the empty date"},
    {"CTOD", 1, 1, fnCtod, "CTOD(c): the date of a dd.mm.yyyy text, the empty date when it is none"},
    {"YEAR", 1, 1, datePart<0>, "YEAR(d): 0 for the empty date"},
    {"MONTH", 1, 1, datePart<1>, "MONTH(d)"},
    {"DAY", 1, 1, datePart<2>, "DAY(d)"},
    {"GOMONTH", 2, 2, fnGomonth, "GOMONTH(d, n): n months later (earlier when negative)"},
    // any kind
    {"IIF", 3, 3, fnIif, "IIF(condition, a, b): a when the condition is true, else b; only one is evaluated"},
    {"EMPTY", 1, 1, fnEmpty, "EMPTY(x): blank text, 0, empty date, false or the empty value"},
    {"ISNULL", 1, 1, fnIsnull, "ISNULL(x): x is the empty value"},
    {"NVL", 2, 2, fnNvl, "NVL(x, y): y when x is the empty value, else x"},
    {"BETWEEN", 3, 3, fnBetween, "BETWEEN(x, low, high): x >= low AND x <= high"},
    {"INLIST", 2, 25, fnInlist, "INLIST(x, a, ...): x = a or x = one of the others"},
    {"MAX", 2, 25, fnMax, "MAX(a, b, ...): the greatest, of one kind"},
    {"MIN", 2, 25, fnMin, "MIN(a, b, ...): the least, of one kind"},
    {"VARTYPE", 1, 1, fnVartype, "VARTYPE(x): C, N, D, T, L, or X for the empty value"},
};

} // namespace

// Goes through the table row by row, letter case ignored, and returns nullptr for an unknown name.
// The pointer leads into the static table, so it stays valid and is not to be freed. A new
// function needs only a row there to be found.
const ExprFunction* ExprFunctions::find(QStringView name)
{
    for (const ExprFunction& f : functions)
        if (name.compare(QLatin1StringView(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// A view of the same static table, in the order of its rows and without a copy.
std::span<const ExprFunction> ExprFunctions::all()
{
    return std::span<const ExprFunction>(functions);
}

} // namespace framework
