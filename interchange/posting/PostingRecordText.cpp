#include "interchange/posting/PostingRecordText.h"

#include "framework/procs/CodePage1250.h"
#include "interchange/posting/PostingFormat.h"

#include <bitset>
#include <memory>

namespace interchange {

namespace {

// The characters that have a byte in code page 1250, read once from the codec.
const std::bitset<0x10000>& inCodePage()
{
    static const std::unique_ptr<std::bitset<0x10000>> set = [] {
        auto s = std::make_unique<std::bitset<0x10000>>();
        for (int b = 0; b < 0x100; ++b)
            if (auto text = framework::CodePage1250::decode(QByteArray(1, char(b))); text && text->size() == 1)
                s->set(text->at(0).unicode());
        return s;
    }();
    return *set;
}

} // namespace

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
    named_.append({text_.size(), flat.size(), source});
    append(flat);
}

void PostingRecordText::report(const InvoiceRecord& invoice, PostingProblems& problems) const
{
    for (const Named& n : named_) {
        const QStringView value = QStringView(text_).mid(n.from, n.size);
        if (layout_ == Layout::Delimited && value.contains(u'#'))
            problems.add(invoice, QStringLiteral("polje %1 sadrži znak \"#\", koji dijeli polja zapisa").arg(n.source));
        const auto& known = inCodePage();
        bool fits = true;
        for (QChar c : value)
            fits = fits && (c.unicode() < 0x80 || known.test(c.unicode()));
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
