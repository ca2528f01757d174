#pragma once
// The backend's cryptography, all through libsodium: password hashes (Argon2id), random tokens, token
// digests for storage, and a comparison in constant time. Free functions, safe on any thread once
// initCrypto() has succeeded.

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::backend {

/// Initialises libsodium; false when it cannot (then nothing else here may be used).
bool initCrypto();

/// An Argon2id hash in libsodium's self-describing text form; none when hashing fails (out of memory).
std::optional<QByteArray> hashPassword(const QByteArray& password);
/// Whether `password` matches `hash`. Always costs one hash, also for an empty or malformed `hash`, so
/// that an unknown account answers as slowly as a wrong password.
bool verifyPassword(const QByteArray& hash, const QByteArray& password);

/// 32 random bytes as unpadded URL-safe Base64 (43 characters).
QByteArray randomToken();
/// A random version-4 UUID, lower case without braces.
QString randomUuid();
/// The digest under which a token is stored, so the database never holds a usable token.
QByteArray tokenDigest(const QByteArray& token);
/// Equality in time independent of where the texts differ.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

}  // namespace corvane::backend
