/*
 * Turns refused values into user messages, one line for each distinct problem, and joins them
 * under a heading when asked.
 */
#include "interchange/posting/PostingProblems.h"

#include "framework/procs/TextUtil.h"

namespace interchange {

void PostingProblems::add(const InvoiceRecord& invoice, const QString& what)
{
    const QString date = invoice.datumDok.isValid() ? invoice.datumDok.toString(QStringLiteral("dd.MM.yyyy"))
                                                    : QStringLiteral("(bez datuma)");
    const QString line = QStringLiteral("faktura \"%1\" od %2: %3")
                             .arg(framework::TextUtil::trimBlanks(invoice.oznDok), date, what);
    // An invoice can repeat the same bad value, as when its number goes into several fields; it is
    // told once.
    if (!lines_.contains(line))
        lines_.append(line);
}

QString PostingProblems::message() const
{
    if (lines_.isEmpty())
        return QString();
    return QStringLiteral("Izvoz nije napravljen, ništa nije zapisano:\n- ") + lines_.join(QStringLiteral("\n- "));
}

QString PostingProblems::describeCharacter(const QString& value, qsizetype index)
{
    char32_t code = value[index].unicode();
    QString shown(value[index]);
    // A character outside the basic plane takes two units, and both are needed for its code point;
    // a lone surrogate is shown by its own value.
    if (value[index].isHighSurrogate() && index + 1 < value.size() && value[index + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(value[index], value[index + 1]);
        shown = value.mid(index, 2);
    }
    return QStringLiteral("\"%1\" (U+%2)").arg(shown, QString::number(code, 16).toUpper().rightJustified(4, u'0'));
}

} // namespace interchange
