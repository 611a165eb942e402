#pragma once
// Windows code page 1250, the code page of the files exchanged with partners and
// accounting. Through glibc's iconv (Qt guarantees only the UTF and Latin-1 codecs),
// encoding by a table of the code page's characters read from it once.

#include <QByteArray>
#include <QString>
#include <optional>

namespace framework {

class CodePage1250 {
public:
    // The text's bytes; nullopt when a character has no byte in the code page
    // (`badIndex`, when given, gets the position of the first such character).
    static std::optional<QByteArray> encode(const QString& text, qsizetype* badIndex = nullptr);
    // Writes the text's bytes, one a character, from `out` on; the index of the first
    // character without a byte, or -1 when every one has its byte.
    static qsizetype encodeInto(QStringView text, char* out);
    // The bytes' text; nullopt when a byte stands for no character (0x81, 0x83,
    // 0x88, 0x90, 0x98); `badIndex` gets the position of the first such byte.
    static std::optional<QString> decode(const QByteArray& bytes, qsizetype* badIndex = nullptr);
    // Whether every character of the text has a byte in the code page.
    static bool canEncode(const QString& text) { return encode(text).has_value(); }
    // Whether the character has a byte in the code page (a surrogate never has).
    static bool hasByte(QChar c);
};

} // namespace framework
