/*
 * Wraps libsodium for password hashes, random values, token digests and comparison. The password
 * hash is text that carries its own salt and cost settings, so verifyPassword() needs nothing but
 * that text. Without a usable hash it checks against one made from randomToken(), so the costly
 * step still runs.
 */
#include "core/Crypto.h"

#include <sodium.h>

#include <QUuid>

namespace corvane::backend {

namespace {

// A valid hash of a random password, verified against when there is no real hash to check.
const QByteArray& dummyHash() {
    static const QByteArray hash = hashPassword(randomToken()).value_or(QByteArray());
    return hash;
}

}  // namespace

bool initCrypto() { return sodium_init() >= 0; }

std::optional<QByteArray> hashPassword(const QByteArray& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.constData(), static_cast<unsigned long long>(password.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return QByteArray(out);
}

bool verifyPassword(const QByteArray& hash, const QByteArray& password) {
    // The text and its closing zero fit in crypto_pwhash_STRBYTES, so a longer value cannot have
    // come from hashPassword().
    const bool usable = !hash.isEmpty() && hash.size() < crypto_pwhash_STRBYTES;
    const QByteArray& checked = usable ? hash : dummyHash();
    const bool match = crypto_pwhash_str_verify(checked.constData(), password.constData(),
                                                static_cast<unsigned long long>(password.size())) == 0;
    // A match with the dummy hash must not count, hence the second condition.
    return usable && match;
}

QByteArray randomToken() {
    QByteArray bytes(32, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString randomUuid() {
    QByteArray bytes(16, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    // A random byte 0xff becomes 0x4f here and 0xbf on the next line.
    bytes[6] = char((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = char((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces);
}

QByteArray tokenDigest(const QByteArray& token) {
    // No key and no salt: equal tokens give equal digests, so a stored one can be looked up.
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char*>(token.constData()), size_t(token.size()), nullptr, 0);
    return out;
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    // Sizes are compared first because sodium_memcmp reads the same number of bytes from both.
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

}  // namespace corvane::backend
