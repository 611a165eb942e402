#include "framework/procs/CodePage1250.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace framework {
namespace {

// One conversion through iconv; -1 in `badUnit` marks success, else the index of
// the input unit (of `unitSize` bytes) that could not be converted.
QByteArray convert(const char* to, const char* from, const QByteArray& in, int unitSize, qsizetype& badUnit)
{
    badUnit = -1;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        badUnit = 0;
        return {};
    }
    QByteArray out;
    out.resize(in.size() * 4 + 16);
    char* ip = const_cast<char*>(in.constData());
    size_t il = static_cast<size_t>(in.size());
    char* op = out.data();
    size_t ol = static_cast<size_t>(out.size());
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    if (r == static_cast<size_t>(-1) || r > 0) // r > 0: characters replaced, which we never accept
        badUnit = (ip - in.constData()) / unitSize;
    iconv_close(cd);
    out.truncate(op - out.data());
    return out;
}

// The byte of every character the code page has (0 for none but U+0000 itself),
// read once from the codec.
const std::array<unsigned char, 0x10000>& bytesOf()
{
    static const std::unique_ptr<std::array<unsigned char, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<unsigned char, 0x10000>>();
        t->fill(0);
        for (int b = 1; b < 0x100; ++b)
            if (auto text = CodePage1250::decode(QByteArray(1, char(b))); text && text->size() == 1)
                (*t)[text->at(0).unicode()] = static_cast<unsigned char>(b);
        return t;
    }();
    return *table;
}

} // namespace

bool CodePage1250::hasByte(QChar c)
{
    return c.unicode() == 0 || bytesOf()[c.unicode()] != 0;
}

qsizetype CodePage1250::encodeInto(QStringView text, char* out)
{
    const auto& table = bytesOf();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = in[i].unicode();
        const unsigned char b = table[u];
        if (b == 0 && u != 0)
            return i;
        out[i] = char(b);
    }
    return -1;
}

std::optional<QByteArray> CodePage1250::encode(const QString& text, qsizetype* badIndex)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    const qsizetype bad = encodeInto(text, out.data());
    if (bad >= 0) {
        if (badIndex)
            *badIndex = bad;
        return std::nullopt;
    }
    return out;
}

std::optional<QString> CodePage1250::decode(const QByteArray& bytes, qsizetype* badIndex)
{
    qsizetype bad = -1;
    QByteArray out = convert("UTF-16LE", "CP1250", bytes, 1, bad);
    if (bad >= 0) {
        if (badIndex)
            *badIndex = bad;
        return std::nullopt;
    }
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size() / 2);
}

} // namespace framework
