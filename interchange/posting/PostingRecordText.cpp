/*
 * Joins fields into one record text and remembers where each data value lies, so that report() can
 * check those values later and name their field. Delimited records get a "#" after every field,
 * the last included; fixed ones rely on values arriving at full width.
 */
#include "interchange/posting/PostingRecordText.h"

#include "framework/procs/CodePage1250.h"
#include "interchange/posting/PostingFormat.h"

namespace interchange {

void PostingRecordText::append(const QString& value)
{
    text_ += value;
    if (layout_ == Layout::Delimited)
        text_ += u'#';
}

void PostingRecordText::add(const QString& value)
{
    append(value);
}

void PostingRecordText::add(const QString& value, const QString& source)
{
    const QString flat = PostingFormat::flat(value);
    // Noted before the append, while text_.size() is still the value's start. The size leaves out
    // the separator, which report() would otherwise take for a bad "#".
    named_.append({text_.size(), flat.size(), source});
    append(flat);
}

void PostingRecordText::report(const InvoiceRecord& invoice, PostingProblems& problems) const
{
    for (const Named& n : named_) {
        const QStringView value = QStringView(text_).mid(n.from, n.size);
        if (layout_ == Layout::Delimited && value.contains(u'#'))
            problems.add(invoice, QStringLiteral("polje %1 sadrži znak \"#\", koji dijeli polja zapisa").arg(n.source));
        // A quick pass first: encode() runs only when some character failed it, and gives the
        // position to report.
        bool fits = true;
        for (QChar c : value)
            fits = fits && (c.unicode() < 0x80 || framework::CodePage1250::hasByte(c));
        if (fits)
            continue;
        qsizetype bad = -1;
        const QString text = value.toString();
        if (!framework::CodePage1250::encode(text, &bad))
            problems.add(invoice, QStringLiteral("polje %1 sadrži znak %2 koji kodna stranica 1250 nema")
                                      .arg(n.source, PostingProblems::describeCharacter(text, bad)));
    }
}

} // namespace interchange
