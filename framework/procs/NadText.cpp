/*
 * Formats single values as text and handles NAD text, a list of "NAME=value" lines parted by
 * carriage returns. ArrayToNad() builds such a text from rows of name and value, using
 * ConvToChar() for the values, and NadToText() picks values out of one by field name. Names are
 * written in upper case and looked up with regard to case, so a request must spell them in upper
 * case to find them. RotateArray() stands apart and swaps rows and columns.
 */
#include "framework/procs/NadText.h"

#include "framework/procs/TextUtil.h"

#include <algorithm>

namespace framework {

using platform::Decimal;
using platform::SessionSettings;
using platform::Value;

namespace {

// A numeric picture: 9 and # take digits, "." marks the decimals, "," a thousands
// separator; anything else is copied. Too narrow a picture gives asterisks.
QString numberByPicture(const Decimal& d, const QString& pic, const SessionSettings& s)
{
    const qsizetype dot = pic.indexOf(u'.');
    const QString intPic = dot < 0 ? pic : pic.left(dot);
    const QString fracPic = dot < 0 ? QString() : pic.mid(dot + 1);
    int decimals = 0;
    for (QChar c : fracPic)
        if (c == u'9' || c == u'#')
            ++decimals;

    // Rounded to the picture's decimals before the digits are taken, so a carry reaches the
    // integer part. With "." as separator and "," as point, 1234.5 in "9,999.99" gives "1.234,50".
    const Decimal r = d.round(decimals);
    QString digits = r.abs().toString(decimals, u'.');
    QString intDigits = digits.section(u'.', 0, 0);
    const QString fracDigits = decimals > 0 ? digits.section(u'.', 1, 1) : QString();
    int places = 0;
    for (QChar c : intPic)
        if (c == u'9' || c == u'#')
            ++places;
    if (places == 0 && intDigits == u"0" && decimals > 0)
        intDigits.clear(); // ",50" fits a picture without integer places
    // The minus takes up an integer place: -5 fits "99" but gives asterisks in "9".
    if (r.sign() < 0)
        intDigits.prepend(u'-');
    if (intDigits.size() > places)
        return QString(pic.size(), u'*');

    QString intOut;
    qsizetype k = intDigits.size() - 1;
    // Filled from the right, so places left over at the front become blanks.
    for (qsizetype i = intPic.size() - 1; i >= 0; --i) {
        const QChar c = intPic[i];
        if (c == u'9' || c == u'#') {
            intOut.prepend(k >= 0 ? intDigits[k--] : QChar(u' '));
        } else if (c == u',') {
            // A separator is written only with a digit still to come on its left; before a minus
            // or a blank place it turns into a blank.
            const bool digitBefore = k >= 0 && intDigits[k] != u'-';
            intOut.prepend(digitBefore ? s.separator : QChar(u' '));
        } else {
            intOut.prepend(c);
        }
    }
    if (dot < 0)
        return intOut;
    QString fracOut;
    qsizetype f = 0;
    // fracDigits has exactly one digit for each place counted above, so the index stays within it.
    for (QChar c : fracPic) {
        if (c == u'9' || c == u'#')
            fracOut.append(fracDigits[f++]);
        else
            fracOut.append(c);
    }
    return intOut + s.point + fracOut;
}

// At least one digit place and at most one point are required; with any other picture ConvToChar()
// falls back to the plain text of the value.
bool isNumericPicture(const QString& pic)
{
    bool digit = false;
    for (QChar c : pic) {
        if (c == u'9' || c == u'#')
            digit = true;
        else if (c != u'.' && c != u',' && c != u' ')
            return false;
    }
    return digit && pic.count(u'.') <= 1;
}

// The line of the NAD text for the field `name`: the line must begin with the
// whole name, followed by "=" (blanks before it allowed).
const QString* findLine(const QStringList& lines, const QString& name)
{
    // Every line begins with an empty name, so without this test a line starting with "=" would
    // match.
    if (name.isEmpty())
        return nullptr;
    for (const QString& line : lines) {
        if (!line.startsWith(name, Qt::CaseSensitive))
            continue;
        // Keeps a name from matching a longer one: "IME" does not find "IMENA=x". The first
        // matching line is taken.
        if (TextUtil::ltrimBlanks(line.mid(name.size())).startsWith(u'='))
            return &line;
    }
    return nullptr;
}

} // namespace

QString NadText::ConvToChar(const Value& tedata, const QString& tcformat, const SessionSettings& settings)
{
    if (!tcformat.isEmpty()) {
        if (tedata.isText() && tcformat.trimmed().compare(u"@!") == 0)
            return tedata.text().toUpper();
        if (tedata.isNumber() && isNumericPicture(tcformat))
            return numberByPicture(tedata.number(), tcformat, settings);
    }
    if (tedata.isEmptyKind())
        return QStringLiteral(".NULL.");
    return settings.toText(tedata);
}

QString NadText::ArrayToNad(const Rows& tasource, const SessionSettings& settings)
{
    QStringList lines;
    lines.reserve(tasource.size());
    for (const QList<Value>& row : tasource) {
        const Value name = row.value(0);
        const QString n = TextUtil::trimBlanks(name.isText() ? name.text() : ConvToChar(name, {}, settings)).toUpper();
        const QString line = TextUtil::rtrimBlanks(n + u'=' + ConvToChar(row.value(1), {}, settings));
        // Encoded before the lines are joined, so that a break inside a value does not count as
        // the end of its line; NadToText() decodes it at its end.
        lines.append(TextUtil::encodeCRLF(line));
    }
    return lines.join(u'\r');
}

// Every line of tcdata gives one line of output. With ";" as tclinedel and a blank as tcdatasep,
// "A+B;C" over A=1, B=2 and C=3 gives "1 2" and, on the next line, "3".
QString NadText::NadToText(const QString& tcsource, const QString& tcdata, bool tltrim, const QString& tclinedel,
                           const QString& tcdatasep)
{
    QStringList lines = TextUtil::splitLines(tcsource);
    for (QString& l : lines)
        l = TextUtil::trimBlanks(l);

    QString fields = tcdata;
    if (!tclinedel.isEmpty())
        fields.replace(tclinedel, QStringLiteral("\r"));
    const QStringList fieldLines = TextUtil::splitLines(fields);

    QStringList out;
    out.reserve(fieldLines.size());
    for (const QString& fieldLine : fieldLines) {
        QString o;
        bool any = false;
        for (const QString& part : TextUtil::trimBlanks(fieldLine).split(u'+')) {
            const QString* line = findLine(lines, TextUtil::trimBlanks(part));
            if (!line)
                continue;
            // Cut at the first "=", so the value may hold further ones.
            QString value = line->mid(line->indexOf(u'=') + 1);
            if (tltrim)
                value = TextUtil::trimBlanks(value);
            // Missing and empty values are passed over without a separator, so none is doubled or
            // left at the start.
            if (value.isEmpty())
                continue;
            if (any)
                o += tcdatasep;
            o += value;
            any = true;
        }
        // Appended even when nothing was found, which keeps the output lines in step with the
        // requested ones.
        out.append(TextUtil::decodeCRLF(TextUtil::rtrimBlanks(o)));
    }
    return out.join(u'\r');
}

bool NadText::RotateArray(const Rows& tasource, Rows& tadest)
{
    // The destination is left as it was, not cleared.
    if (tasource.isEmpty())
        return true;
    // The widest row sets the number of result rows; shorter rows are filled up with default
    // values.
    qsizetype columns = 0;
    for (const QList<Value>& row : tasource)
        columns = std::max(columns, row.size());
    // Built apart from tadest, so the same array may be given as source and destination.
    Rows dest(columns);
    for (qsizetype i = 0; i < columns; ++i) {
        dest[i].reserve(tasource.size());
        for (const QList<Value>& row : tasource)
            dest[i].append(row.value(i));
    }
    tadest = std::move(dest);
    return true;
}

} // namespace framework
