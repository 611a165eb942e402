#include "shell/PasswordHash.h"

#include "framework/procs/TextUtil.h"

#include <argon2.h>
#include <sys/random.h>

#include <cerrno>
#include <string>
#include <vector>

namespace shell {

namespace {

// Fills the buffer from the kernel's random source; false when it cannot.
bool randomBytes(unsigned char* buf, size_t len)
{
    size_t got = 0;
    while (got < len) {
        ssize_t n = getrandom(buf + got, len - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

void wipe(void* p, size_t len)
{
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    while (len--)
        *v++ = 0;
}

} // namespace

QString PasswordHash::hash(const QString& password, const Cost& cost)
{
    unsigned char salt[kSaltBytes];
    if (!randomBytes(salt, sizeof salt))
        return QString();

    QByteArray pwd = password.toUtf8();
    const size_t len = argon2_encodedlen(cost.iterations, cost.memoryKiB, cost.parallelism, kSaltBytes,
                                         kHashBytes, Argon2_id);
    std::vector<char> encoded(len + 1, '\0');
    const int rc = argon2id_hash_encoded(cost.iterations, cost.memoryKiB, cost.parallelism, pwd.constData(),
                                         static_cast<size_t>(pwd.size()), salt, sizeof salt, kHashBytes,
                                         encoded.data(), encoded.size());
    wipe(pwd.data(), static_cast<size_t>(pwd.size()));
    wipe(salt, sizeof salt);
    if (rc != ARGON2_OK)
        return QString();
    return QString::fromLatin1(encoded.data());
}

QString PasswordHash::hash(const QString& password)
{
    return hash(password, Cost());
}

bool PasswordHash::verify(const QString& password, const QString& encoded)
{
    // A hash of a password nobody types: a stored hash that is blank or malformed is
    // checked against it, so that every answer costs one full check.
    static const std::string stand = hash(QStringLiteral("\x01-")).toStdString();
    const QString stored = framework::TextUtil::trimBlanks(encoded);
    bool wellFormed = !stored.isEmpty() && stored.startsWith(QLatin1String("$argon2id$"));
    // The encoded form is plain ASCII; anything else is malformed.
    for (QChar c : stored) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            wellFormed = false;
    }
    const std::string enc = wellFormed ? stored.toStdString() : std::string();
    QByteArray pwd = password.toUtf8();
    int rc = wellFormed ? argon2id_verify(enc.c_str(), pwd.constData(), static_cast<size_t>(pwd.size()))
                        : ARGON2_DECODING_FAIL;
    // Refused before any hashing (it does not decode, or names a cost of nothing):
    // spend the check all the same.
    const bool checked = rc == ARGON2_OK || rc == ARGON2_VERIFY_MISMATCH;
    if (!checked)
        argon2id_verify(stand.c_str(), pwd.constData(), static_cast<size_t>(pwd.size()));
    wipe(pwd.data(), static_cast<size_t>(pwd.size()));
    return checked && rc == ARGON2_OK;
}

QString PasswordHash::newPasswordRefusal(const QString& password, const QString& repeated)
{
    if (password.isEmpty())
        return QStringLiteral("Šifra ne smije biti prazna.");
    if (password != repeated)
        return QStringLiteral("Šifre se ne podudaraju. Upišite istu šifru dvaput.");
    return QString();
}

} // namespace shell
