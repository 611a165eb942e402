#include "framework/procs/CodePage1250.h"

#include <bitset>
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

} // namespace

bool CodePage1250::hasByte(QChar c)
{
    // the characters of the 256 bytes, read once from the codec
    static const std::unique_ptr<std::bitset<0x10000>> set = [] {
        auto s = std::make_unique<std::bitset<0x10000>>();
        for (int b = 0; b < 0x100; ++b)
            if (auto text = decode(QByteArray(1, char(b))); text && text->size() == 1)
                s->set(text->at(0).unicode());
        return s;
    }();
    return set->test(c.unicode());
}

std::optional<QByteArray> CodePage1250::encode(const QString& text, qsizetype* badIndex)
{
    QByteArray in(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    qsizetype bad = -1;
    QByteArray out = convert("CP1250", "UTF-16LE", in, 2, bad);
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
