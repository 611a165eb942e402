/*
 * Splits the kernel's version text into the object's numbers, and packs 32-bit numbers into bytes
 * and back.
 */
#include "shell/getversionex.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace shell {

getversionex::getversionex()
{
    int major = 0, minor = 0, build = 0;
    lValid = parse(QSysInfo::kernelVersion(), &major, &minor, &build);
    // On failure the two optional numbers stay empty and nBuild stays -1.
    if (!lValid)
        return;
    nMajorVersion = major;
    nMinorVersion = minor;
    // Keeps the low 16 bits: 65537 becomes 1.
    nBuild = build & 0xFFFF;
    cPlatform = QSysInfo::prettyProductName();
}

bool getversionex::parse(const QString& kernelVersion, int* major, int* minor, int* build)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = re.match(kernelVersion);
    if (!m.hasMatch())
        return false;
    *major = m.captured(1).toInt();
    *minor = m.captured(2).toInt();
    *build = m.captured(3).toInt();
    return true;
}

QByteArray getversionex::long2str(quint32 value)
{
    QByteArray out(4, '\0');
    // 0x01020304 gives the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
    return out;
}

quint32 getversionex::str2long(const QByteArray& bytes)
{
    quint32 value = 0;
    // Without the quint8 cast a byte from 0x80 up could widen as a negative number and set the
    // higher bits.
    for (int i = 0; i < 4 && i < bytes.size(); ++i)
        value |= quint32(quint8(bytes[i])) << (8 * i);
    return value;
}

} // namespace shell
