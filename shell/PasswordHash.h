#pragma once
// Password hashes kept in `operateri.sifra`: Argon2id in its encoded form
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), so the salt and the cost travel
// with the hash. Nothing here logs or shows a password or a hash.

#include <QString>
#include <cstdint>

namespace shell {

class PasswordHash {
public:
    struct Cost {
        uint32_t iterations = 3;       // t
        uint32_t memoryKiB = 65536;    // m: 64 MiB
        uint32_t parallelism = 1;      // p
    };

    static constexpr int kSaltBytes = 16;
    static constexpr int kHashBytes = 32;

    // The encoded hash of the password (UTF-8) under a fresh random salt from the
    // system's random source; "" when no salt could be drawn or hashing failed.
    static QString hash(const QString& password, const Cost& cost);
    static QString hash(const QString& password);

    // Whether the password matches the encoded hash, compared in constant time.
    // A blank, malformed or non-Argon2id hash never matches, and is answered as slowly
    // as a wrong password (one full check every time). Blanks around the
    // stored text (a fixed-width field) are ignored.
    static bool verify(const QString& password, const QString& encoded);

    // Why a new password typed twice cannot be set; "" when it can.
    static QString newPasswordRefusal(const QString& password, const QString& repeated);
};

} // namespace shell
