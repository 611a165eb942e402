/*
 * Lays out field values under a mask for display and turns typed text back into values, or into a
 * message that says why it was refused. Both directions branch on the field type: numbers go by
 * the digit positions counted in the mask, text goes through the mask character by character, and
 * dates are left to the session settings. The format codes are read once, in the constructor, and
 * the flags then steer the const methods. Parsing checks the mask and the field's own limits, so
 * an accepted number or character text fits both.
 */
#include "framework/procs/InputMask.h"

#include "framework/procs/TextUtil.h"

namespace framework {

using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;
using platform::Value;

namespace {

bool isInputChar(QChar m)
{
    // The match is by case, so a lower case "x" in a mask is a literal.
    return QStringView(u"9#XANUWLY!").contains(m);
}

bool isDigitPosition(QChar m)
{
    return m == u'9' || m == u'#';
}

// "1 decimalu", "2 decimale", "5 decimala"
QString decimalsText(int n)
{
    // The noun form follows the last digit, except for the teens: 1 and 21 take the first form, 2
    // to 4 and 22 to 24 the second, while 11 to 14 take the third with 0 and 5.
    if (n % 10 == 1 && n % 100 != 11)
        return QStringLiteral("%1 decimalu").arg(n);
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
        return QStringLiteral("%1 decimale").arg(n);
    return QStringLiteral("%1 decimala").arg(n);
}

QString digitsText(int n)
{
    if (n % 10 == 1 && n % 100 != 11)
        return QStringLiteral("%1 znamenka").arg(n);
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
        return QStringLiteral("%1 znamenke").arg(n);
    return QStringLiteral("%1 znamenaka").arg(n);
}

InputMask::Result refused(const QString& why)
{
    return {std::nullopt, why};
}

InputMask::Result accepted(const Value& v)
{
    return {v, QString()};
}

bool allDigits(QStringView s)
{
    // Empty text passes, so callers that need at least one digit test for that themselves. Digits
    // of other scripts fail.
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

InputMask::InputMask(const QString& mask, const QString& format, const platform::SessionSettings& settings)
    : mask_(mask), settings_(settings)
{
    // Upper casing first lets the codes be given in either case, and their order does not matter.
    QString f = format.trimmed().toUpper();
    if (f.startsWith(u'@'))
        f.remove(0, 1);
    upper_ = f.contains(u'!');
    trim_ = f.contains(u'T');
    literalsNotKept_ = f.contains(u'R');
    blankZero_ = f.contains(u'Z');
    selectOnEntry_ = f.contains(u'K');
}

InputMask::NumberPicture InputMask::numberPicture() const
{
    NumberPicture p;
    bool point = false;
    for (QChar m : mask_) {
        // "999,999.99" gives six integer digits and two decimals; commas and literals count for
        // nothing. A second point is passed over and the digits after it still count as decimals.
        if (isDigitPosition(m)) {
            p.valid = true;
            (point ? p.decimals : p.integerDigits)++;
        } else if (m == u'.' && !point) {
            point = true;
        }
    }
    return p;
}

// --- display ------------------------------------------------------------------------

QString InputMask::display(const Value& value, const FieldDef& field) const
{
    switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Integer: return displayNumber(value.number(), field);
    case FieldType::Date: return settings_.dateToText(value.date());
    case FieldType::DateTime: {
        const QDateTime t = value.dateTime();
        return settings_.dateToText(t.date()) + u' '
               + (t.isValid() ? t.time().toString(QStringLiteral("HH:mm")) : QStringLiteral("  :  "));
    }
    case FieldType::Logical: {
        const bool b = value.logical();
        // "Y" is tested before "L", so a mask holding both shows Y or N.
        if (mask_.contains(u'Y'))
            return b ? QStringLiteral("Y") : QStringLiteral("N");
        if (mask_.contains(u'L'))
            return b ? QStringLiteral("T") : QStringLiteral("F");
        return b ? QStringLiteral(".T.") : QStringLiteral(".F.");
    }
    case FieldType::Character:
    case FieldType::Memo: return displayText(value.text());
    }
    return QString();
}

QString InputMask::displayNumber(const Decimal& value, const FieldDef& field) const
{
    if (blankZero_ && value.isZero())
        return QString();
    const NumberPicture p = numberPicture();
    if (!p.valid)
        return settings_.numberToText(value, field.type == FieldType::Numeric ? field.decimals : 0);

    // Rounding comes before the layout because it can add a digit: 99.96 under "99.9" becomes
    // 100.0, which no longer fits and shows as asterisks.
    const Decimal n = value.round(p.decimals);
    const QString plain = n.abs().toString(p.decimals, u'.');
    const qsizetype dot = plain.indexOf(u'.');
    QString whole = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    // Otherwise the lone zero of 0.50 would find no position and the box would fill with
    // asterisks.
    if (whole == u"0" && p.integerDigits == 0)
        whole.clear();   // ".99" shows no units digit
    bool sign = n.sign() < 0;

    QString out(mask_.size(), u' ');
    // Without a point in the mask this is the mask's length, so the whole part uses the full mask
    // and the decimals loop does not run.
    const qsizetype pointAt = [&] {
        for (qsizetype i = 0; i < mask_.size(); ++i)
            if (mask_[i] == u'.')
                return i;
        return mask_.size();
    }();
    // the whole part fills its positions from the right, the sign goes just left of it
    qsizetype left = whole.size();
    // With a decimal comma, -12.5 under "9,999.99" puts 2 and 1 in the two positions left of the
    // point, the minus in the next, and leaves the rest blank: "  -12,50".
    for (qsizetype i = pointAt - 1; i >= 0; --i) {
        const QChar m = mask_[i];
        if (isDigitPosition(m)) {
            if (left > 0)
                out[i] = whole[--left];
            else if (sign)
                out[i] = u'-', sign = false;
        } else if (m == u',') {
            // A separator shows just when digits remain to its left. Otherwise its position may
            // take the sign, so -123 under "9,999" shows as " -123".
            if (left > 0)
                out[i] = settings_.separator;
            else if (sign)
                out[i] = u'-', sign = false;
        } else {
            out[i] = m;
        }
    }
    // Digits or a sign left over mean the number does not fit, and a cut number would read as a
    // different value.
    if (left > 0 || sign)
        return QString(mask_.size(), u'*');
    qsizetype next = 0;
    for (qsizetype i = pointAt; i < mask_.size(); ++i) {
        const QChar m = mask_[i];
        if (i == pointAt)
            out[i] = settings_.point;
        else if (isDigitPosition(m))
            out[i] = next < fraction.size() ? fraction[next++] : u'0';
        else if (m == u',')
            out[i] = u' ';
        else
            out[i] = m;
    }
    return out;
}

QString InputMask::displayText(const QString& text) const
{
    if (mask_.isEmpty())
        return upper_ ? text.toUpper() : text;
    // The mask index i and the text index next move separately. Under "99:99" the value "12:30"
    // shows as it is; with code R the value is "1230" and the colon comes from the mask alone.
    // Short text is filled with blanks and long text is cut at the mask's end.
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < mask_.size(); ++i) {
        const QChar m = mask_[i];
        if (!isInputChar(m)) {
            out += m;
            if (!literalsNotKept_)
                ++next;   // the value holds the mask's own characters
            continue;
        }
        QChar c = next < text.size() ? text[next] : QChar(u' ');
        ++next;
        if (m == u'!' || m == u'U' || m == u'L' || m == u'Y')
            c = c.toUpper();
        else if (m == u'W')
            c = c.toLower();
        out += c;
    }
    // This raises the mask's literals too, not just the text.
    return upper_ ? out.toUpper() : out;
}

// --- parse --------------------------------------------------------------------------

InputMask::Result InputMask::parse(const QString& typed, const FieldDef& field) const
{
    switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Integer: return parseNumber(typed, field);
    case FieldType::Date: {
        auto d = settings_.textToDate(typed);
        if (!d)
            return refused(QStringLiteral("\"%1\" nije ispravan datum: upišite dan, mjesec i godinu (dd.mm.gggg).")
                               .arg(typed.trimmed()));
        return accepted(*d);
    }
    case FieldType::DateTime: {
        auto d = settings_.textToDateTime(typed);
        if (!d)
            return refused(QStringLiteral("\"%1\" nije ispravan datum i vrijeme: upišite dd.mm.gggg hh:mm.")
                               .arg(typed.trimmed()));
        return accepted(*d);
    }
    case FieldType::Logical: return parseLogical(typed);
    case FieldType::Character:
    case FieldType::Memo: return parseText(typed, field);
    }
    return refused(QStringLiteral("Polje nepoznate vrste."));
}

InputMask::Result InputMask::parseLogical(const QString& typed) const
{
    const QString t = typed.trimmed().toUpper();
    // A "Y" in the mask narrows the accepted letters to Y and N; otherwise T and F are taken as
    // well. Empty text counts as false in both cases.
    const bool yesNoOnly = mask_.contains(u'Y');
    if (t.isEmpty())
        return accepted(false);
    if (t == u"Y" || t == u".Y." || (!yesNoOnly && (t == u"T" || t == u".T.")))
        return accepted(true);
    if (t == u"N" || t == u".N." || (!yesNoOnly && (t == u"F" || t == u".F.")))
        return accepted(false);
    return refused(yesNoOnly ? QStringLiteral("Upišite Y (da) ili N (ne).")
                             : QStringLiteral("Upišite T (da) ili F (ne)."));
}

InputMask::Result InputMask::parseText(const QString& typed, const FieldDef& field) const
{
    QString t = trim_ ? TextUtil::trimBlanks(typed) : typed;
    QString out;
    if (mask_.isEmpty()) {
        out = t;
    } else {
        // The index j runs over the typed text and i over the mask. Under "99:99" both "1230" and
        // "12:30" give "12:30", or "1230" with code R.
        qsizetype j = 0;
        for (qsizetype i = 0; i < mask_.size(); ++i) {
            const QChar m = mask_[i];
            if (!isInputChar(m)) {
                if (j < t.size() && t[j] == m)
                    ++j;   // typed with the mask's own character, or without it
                if (!literalsNotKept_)
                    out += m;
                continue;
            }
            // Typed text that ends early is read as blanks, and a blank passes at each input
            // position, so a partly filled mask is accepted.
            QChar c = j < t.size() ? t[j] : QChar(u' ');
            if (j < t.size())
                ++j;
            const bool blank = c == u' ';
            QString wants;
            switch (m.unicode()) {
            case u'9':
                if (!blank && !c.isDigit())
                    wants = QStringLiteral("samo znamenka");
                break;
            case u'#':
                if (!blank && !c.isDigit() && c != u'+' && c != u'-')
                    wants = QStringLiteral("samo znamenka ili predznak");
                break;
            case u'A':
            case u'U':
            case u'W':
                if (!blank && !c.isLetter())
                    wants = QStringLiteral("samo slovo");
                break;
            case u'N':
                if (!blank && !c.isLetterOrNumber())
                    wants = QStringLiteral("samo slovo ili znamenka");
                break;
            case u'L':
                if (!blank && !QStringView(u"TFYNtfyn").contains(c))
                    wants = QStringLiteral("samo T, F, Y ili N");
                break;
            case u'Y':
                if (!blank && !QStringView(u"YNyn").contains(c))
                    wants = QStringLiteral("samo Y ili N");
                break;
            default: break;
            }
            // The position reported counts the mask's literals: the first minute digit in "99:99"
            // is number 4.
            if (!wants.isEmpty())
                return refused(QStringLiteral("Na %1. mjestu dopušteno je %2, a upisano je \"%3\".")
                                   .arg(i + 1).arg(wants, QString(c)));
            if (m == u'!' || m == u'U' || m == u'L' || m == u'Y')
                c = c.toUpper();
            else if (m == u'W')
                c = c.toLower();
            out += c;
        }
        // Blanks beyond the mask do no harm; other leftover characters refuse the text, so nothing
        // typed is dropped silently.
        if (!TextUtil::trimBlanks(t.mid(j)).isEmpty())
            return refused(QStringLiteral("Upisano je previše znakova za masku \"%1\".").arg(mask_));
    }
    if (upper_)
        out = out.toUpper();
    // Memo text returns before the width check and keeps its trailing blanks.
    if (field.type == FieldType::Memo)
        return accepted(out);
    // Blanks filled in by the mask must go before the width check, or a mask wider than the field
    // would refuse short text.
    out = TextUtil::rtrimBlanks(out);
    if (out.size() > field.width)
        return refused(QStringLiteral("Upisano je previše znakova: polje prima najviše %1.").arg(field.width));
    return accepted(out);
}

InputMask::Result InputMask::parseNumber(const QString& typed, const FieldDef& field) const
{
    const NumberPicture p = numberPicture();
    QString t;
    // the mask's own characters ("%") may be typed or left out
    for (QChar c : typed) {
        // Signs, points and commas stay even when the mask contains them, because the steps below
        // need them to read the number.
        if (p.valid && mask_.contains(c) && !isDigitPosition(c) && !c.isDigit()
            && !QStringView(u"+-.,").contains(c) && c != settings_.point && c != settings_.separator)
            continue;
        t += c;
    }
    t = t.trimmed();
    const QString shown = typed.trimmed();
    // A cleared box means zero, at the field's own number of decimals.
    if (t.isEmpty())
        return accepted(Decimal::fromMantissa(0, field.type == FieldType::Numeric ? field.decimals : 0));

    bool negative = false;
    // One sign is taken off here; a second one stays in the text and fails the digit checks.
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1).trimmed();
    }
    const QStringList halves = t.split(settings_.point);
    if (halves.size() > 2)
        return refused(QStringLiteral("\"%1\" nije ispravan broj: decimalni zarez smije biti samo jedan.").arg(shown));
    const QString whole = halves[0];
    const QString fraction = halves.size() > 1 ? halves[1] : QString();
    if (!allDigits(fraction))
        return refused(QStringLiteral("\"%1\" nije ispravan broj.").arg(shown));
    QString digits;
    if (whole.contains(settings_.separator)) {
        // the thousands point only between groups of three digits
        const QStringList groups = whole.split(settings_.separator);
        // The first group has one to three digits and the others exactly three. With "." as
        // separator "1.234" is 1234, while "1.23" is refused instead of being read as 123.
        bool grouped = !groups[0].isEmpty() && groups[0].size() <= 3;
        for (qsizetype g = 1; g < groups.size() && grouped; ++g)
            grouped = groups[g].size() == 3;
        for (const QString& g : groups)
            grouped = grouped && allDigits(g);
        if (!grouped)
            return refused(QStringLiteral("\"%1\" nije ispravan broj: decimalni znak je zarez (%2), a točka (%3) "
                                          "odvaja tisuće u skupinama od tri znamenke.")
                               .arg(shown, QString(settings_.point), QString(settings_.separator)));
        digits = groups.join(QString());
    } else {
        if (!allDigits(whole))
            return refused(QStringLiteral("\"%1\" nije ispravan broj.").arg(shown));
        digits = whole;
    }
    // A lone sign or decimal comma ends up here, while ",5" and "5," pass because the missing half
    // is read as zero.
    if (digits.isEmpty() && fraction.isEmpty())
        return refused(QStringLiteral("\"%1\" nije ispravan broj.").arg(shown));

    auto parsed = Decimal::parse(QString(digits.isEmpty() ? QStringLiteral("0") : digits) + u'.'
                                 + (fraction.isEmpty() ? QStringLiteral("0") : fraction));
    if (!parsed)
        return refused(QStringLiteral("\"%1\" nije ispravan broj.").arg(shown));
    Decimal n = negative ? -*parsed : *parsed;

    const int fieldDecimals = field.type == FieldType::Numeric ? field.decimals : 0;
    // The stricter of mask and field decides. Extra decimals are refused, not rounded away: 1.25
    // with one decimal allowed differs from its rounded value.
    const int decimals = p.valid ? std::min(p.decimals, fieldDecimals) : fieldDecimals;
    if (!(n.round(decimals) == n)) {
        if (decimals == 0)
            return refused(QStringLiteral("\"%1\": upišite cijeli broj, bez decimala.").arg(shown));
        return refused(QStringLiteral("\"%1\": dopušteno je najviše %2.").arg(shown, decimalsText(decimals)));
    }
    n = n.round(decimals);

    // the sign takes a position of its own
    const int used = n.integerDigits() + (n.sign() < 0 ? 1 : 0);
    // The field width includes the decimal comma: width 8 with 2 decimals leaves 5 positions, so
    // -1234 fits and -12345 does not. A mask can narrow this further but not widen it.
    int room = field.type == FieldType::Numeric ? field.width - (field.decimals > 0 ? field.decimals + 1 : 0) : 18;
    if (p.valid)
        room = std::min(room, p.integerDigits);
    if (used > room) {
        // For a negative number the message leaves out the position the sign needs, with zero as
        // the lowest count.
        const int most = room - (n.sign() < 0 ? 1 : 0);
        return refused(QStringLiteral("\"%1\" je prevelik broj: dopušteno je najviše %2 prije decimalnog zareza%3.")
                           .arg(shown, digitsText(std::max(most, 0)),
                                n.sign() < 0 ? QStringLiteral(" uz predznak") : QString()));
    }
    // The value gets the field's scale even if the mask allows fewer decimals, so 1.5 in a field
    // with two decimals is stored as mantissa 150.
    return accepted(Decimal::fromMantissa(n.toScaled(fieldDecimals), fieldDecimals));
}

// --- conversion codes ---------------------------------------------------------------

QString InputMask::applyConvertCodes(const QString& text, const QString& codes)
{
    QString v = text;
    // The length is taken once, before the codes run, so each alignment fills up to the original
    // width.
    const qsizetype len = v.size();
    // Codes apply in the order given, each to the result of the one before, so the last of several
    // alignments decides.
    for (QChar code : codes) {
        switch (code.unicode()) {
        case u'U': v = v.toUpper(); break;
        case u'D': v = v.toLower(); break;
        case u'L': v = TextUtil::trimBlanks(v).leftJustified(len, u' '); break;
        case u'R': v = TextUtil::trimBlanks(v).rightJustified(len, u' '); break;
        case u'C': {
            const QString core = TextUtil::trimBlanks(v);
            // An odd blank goes to the right: "ab" in seven characters gets two blanks before it
            // and three after.
            const qsizetype before = (len - core.size()) / 2;
            v = (QString(before, u' ') + core).leftJustified(len, u' ');
            break;
        }
        default: break;
        }
    }
    return v;
}

} // namespace framework
