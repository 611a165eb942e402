/*
 * Derives single field values from invoice, line and customer data without keeping any state;
 * results depend on the arguments and the fixed constants alone. Unmatched input ends in a
 * fallback value, except in transferScheme(), which answers with nothing so that SapR3File can
 * leave the invoice out.
 */
#include "interchange/posting/PostingRules.h"

#include "framework/procs/TextUtil.h"
#include "interchange/posting/PostingConstants.h"
#include "interchange/posting/PostingFormat.h"

#include <algorithm>

using framework::TextUtil;
using platform::Decimal;

namespace interchange {

namespace {

constexpr int NumberFieldWidth = 20;

// A character read as a digit: itself, or "0" when it is none or missing.
QChar digitOf(QChar c)
{
    return (c >= u'0' && c <= u'9') ? c : u'0';
}

// The value of the leading digits (after leading blanks) as text, "0" without any.
QString leadingNumber(const QString& part)
{
    // Works on text, so a long run of digits cannot overflow: "  0042 A" gives "42" and "000"
    // gives "0".
    qsizetype i = 0;
    while (i < part.size() && part[i] == u' ')
        ++i;
    qsizetype start = i;
    while (i < part.size() && part[i] >= u'0' && part[i] <= u'9')
        ++i;
    QString digits = part.mid(start, i - start);
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

} // namespace

Decimal PostingRules::kuna(const Decimal& x, const Decimal& rate)
{
    // Each amount is rounded on its own: 3.33 at rate 7.123 is 23.71959 and becomes 23.72. Totals
    // must add these rounded values to agree with the lines.
    return (x * rate).round(2);
}

std::optional<QString> PostingRules::transferScheme(const QString& kind)
{
    const QString k = TextUtil::trimBlanks(kind);
    if (k == PostingConstants::KindKuna || k == PostingConstants::KindAirKuna)
        return QString(PostingConstants::TransferSchemeKuna);
    if (k == PostingConstants::KindForeign || k == PostingConstants::KindAirForeign)
        return QString(PostingConstants::TransferSchemeForeign);
    return std::nullopt;
}

QString PostingRules::lineScheme(const InvoiceLine& line, bool fromService)
{
    // A service scheme that is present but blank still wins; schKnj steps in only when there is
    // none.
    return fromService && line.serviceSchKnj ? *line.serviceSchKnj : line.schKnj;
}

PostingRules::TaxNumber PostingRules::taxNumber(const std::optional<CustomerRecord>& customer)
{
    if (!customer)
        return {QString(), PostingConstants::NoVat};
    const QString porBr = TextUtil::trimBlanks(customer->porBr);
    // KunaCode is compared with the country here. A customer from elsewhere, or one without porBr,
    // keeps porBr as its number and gets "NE".
    if (porBr.isEmpty() || TextUtil::trimBlanks(customer->sifDrzave) != PostingConstants::KunaCode)
        return {porBr, PostingConstants::NoVat};
    const QString oib = TextUtil::trimBlanks(customer->oib);
    // The length of porBr decides, not its content: 13 characters give "R2", up to 8 give "R1",
    // and 9 to 12 or more than 13 give the unknown marks.
    if (porBr.size() == 13)
        return {oib, PostingConstants::VatR2};
    if (porBr.size() <= 8)
        return {oib.rightJustified(11, u'0'), PostingConstants::VatR1};
    return {PostingConstants::UnknownTaxNumber, PostingConstants::VatUnknown};
}

QString PostingRules::documentNumber(const QString& oznDok)
{
    const QString field = oznDok.leftJustified(NumberFieldWidth, u' ');
    // "12ZL-345-2013" gives "S3-12ZL- 345": the year digit is the last character of the third
    // part, and the second part's number is filled to four places with blanks. Without a third
    // part the year digit is 0.
    if (field.contains(QStringLiteral("ZL"))) {
        QStringList parts = field.split(u'-');
        // The field's padding must go before the last character of the third part is read.
        for (QString& p : parts)
            p = TextUtil::rtrimBlanks(p);
        const QString first = TextUtil::trimBlanks(parts.value(0));
        const QString second = parts.value(1);
        const QString third = parts.value(2);
        const QChar year = digitOf(third.isEmpty() ? QChar() : third.back());
        return QStringLiteral("S") + year + u'-' + first + u'-' + leadingNumber(second).rightJustified(4, u' ');
    }
    const qsizetype dash = field.indexOf(u'-');
    // "1234-13" gives "S3-1234", the digit being the second character after the dash. With no
    // dash, or one at the start, the padded field is returned.
    if (dash >= 1) {
        const QChar year = digitOf(dash + 2 < field.size() ? field[dash + 2] : QChar());
        return QStringLiteral("S") + year + u'-' + TextUtil::trimBlanks(field.left(dash));
    }
    return field;
}

QString PostingRules::position(const QString& pozicija)
{
    if (TextUtil::trimBlanks(pozicija).isEmpty())
        return pozicija;
    // the first three parts at "-" and "/"; further parts are dropped
    QStringView parts[3];
    const QStringView text(pozicija);
    qsizetype from = 0;
    // from may equal the length, which gives an empty part after a closing separator; the next
    // round then stops.
    for (int k = 0; k < 3 && from <= text.size(); ++k) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'-' && text[end] != u'/')
            ++end;
        parts[k] = TextUtil::rtrimBlanks(text.sliced(from, end - from));
        from = end + 1;
    }
    QString out;
    out.reserve(parts[0].size() + parts[1].size() + std::max<qsizetype>(parts[2].size(), 4));
    // "12-345/7" gives "123450007": the separators vanish and the third part is filled with zeros
    // to four characters. A longer third part is kept whole.
    out.append(parts[0]).append(parts[1]);
    for (qsizetype n = parts[2].size(); n < 4; ++n)
        out.append(u'0');
    out.append(parts[2]);
    return TextUtil::trimBlanks(out);
}

QString PostingRules::transformToCustomFormat(const QString& formatId, const QString& dataId, const QString& data)
{
    Q_UNUSED(formatId);
    if (dataId == QLatin1String("x_broj_dokumenta"))
        return documentNumber(data);
    if (dataId == QLatin1String("x_projekt"))
        return position(data);
    return data;
}

PostingRules::PaymentTerm PostingRules::paymentTerm(int rokPlac, const QDate& datumDvo, const QDate& datumVal)
{
    const auto& known = PostingConstants::PaymentTerms;
    // 7 days gives "PL07" with the supply date; 12 is not in the list, so four blanks and the due
    // date are returned.
    if (std::find(std::begin(known), std::end(known), rokPlac) != std::end(known))
        return {PostingConstants::PaymentTermMark + QString::number(rokPlac).rightJustified(2, u'0'), datumDvo};
    return {QString(4, u' '), datumVal};
}

QString PostingRules::taxCode(const Decimal& porStopa, int bookPosition)
{
    // Only position 0 looks at the rate: zero gives "A0", 25 gives "D1", other rates "C1".
    // Positions outside 0 to 5 end in "D1".
    switch (bookPosition) {
    case 0:
        if (porStopa.isZero())
            return QStringLiteral("A0");
        return porStopa == Decimal(25) ? QStringLiteral("D1") : QStringLiteral("C1");
    case 1:
        return QStringLiteral("A0");
    case 2:
        return QStringLiteral("AI");
    case 3:
        return QStringLiteral("AZ");
    case 4:
        return QStringLiteral("AT");
    case 5:
        return QStringLiteral("AX");
    default:
        return QStringLiteral("D1");
    }
}

QString PostingRules::assignment(const QString& pozicija, const QDate& datumDok)
{
    QString part;
    if (datumDok < PostingConstants::AssignmentChange) {
        part = pozicija.section(u'/', 0, 0);
    } else {
        // "10-20-12345" gives "2345" and 14 blanks; fewer than three parts give 18 blanks. The
        // earlier rule makes "8765" of "98765/3".
        const QStringList parts = pozicija.split(u'-');
        if (parts.size() >= 3)
            part = parts[2];
    }
    return PostingFormat::fit(PostingFormat::lastChars(TextUtil::trimBlanks(part), 4), 18);
}

QString PostingRules::taxScheme(const QDate& datumDok)
{
    // The change date itself already takes the new scheme; taxPartner() must switch on the same
    // day.
    return datumDok < PostingConstants::TaxAccountChange ? PostingConstants::TaxSchemeBefore
                                                         : PostingConstants::TaxSchemeFrom;
}

QString PostingRules::taxPartner(const QDate& datumDok)
{
    return datumDok < PostingConstants::TaxAccountChange ? PostingConstants::TaxPartnerBefore
                                                         : PostingConstants::TaxPartnerFrom;
}

QString PostingRules::currencyCode(const InvoiceRecord& invoice)
{
    return invoice.isKuna() ? QString(PostingConstants::KunaCurrency) : TextUtil::trimBlanks(invoice.nidVal);
}

} // namespace interchange
