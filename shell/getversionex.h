#pragma once
// The version of the operating system, queried when the object is made: the
// kernel's version numbers and the system's name. long2str and str2long turn
// 32-bit numbers into four bytes, least significant first, and back.

#include <QByteArray>
#include <QString>
#include <optional>

namespace shell {

class getversionex {
public:
    getversionex();

    bool lValid = false;
    std::optional<int> nMajorVersion;
    std::optional<int> nMinorVersion;
    int nBuild = -1;
    QString cPlatform;
    QString cCSDVersion;

    // Reads "6.1.0-18-amd64" as 6, 1 and 0 (a missing part is 0); false when the text
    // does not begin with a number.
    static bool parse(const QString& kernelVersion, int* major, int* minor, int* build);

    static QByteArray long2str(quint32 value);
    // The first four bytes (missing ones count as zero).
    static quint32 str2long(const QByteArray& bytes);
};

} // namespace shell
