#include "model/Version.h"

#include <QList>

#include <algorithm>

#include <cstdint>
#include <limits>

namespace corvane {

namespace {

/// A piece as a signed decimal integer: an optional sign, then only digits, within 64 bits; else 0.
std::int64_t pieceNumber(QStringView piece) {
    bool negative = false;
    if (!piece.isEmpty() && (piece.front() == u'+' || piece.front() == u'-')) {
        negative = piece.front() == u'-';
        piece = piece.mid(1);
    }
    if (piece.isEmpty()) return 0;
    // Accumulate as a negative number so that the most negative 64-bit value still fits.
    std::int64_t value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9') return 0;
        const int digit = c.unicode() - u'0';
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return 0;
        value = value * 10 - digit;
    }
    if (negative) return value;
    if (value == std::numeric_limits<std::int64_t>::min()) return 0;
    return -value;
}

QList<std::int64_t> versionNumbers(QStringView text) {
    QList<std::int64_t> numbers;
    for (QStringView piece : text.split(u'.', Qt::SkipEmptyParts)) numbers.append(pieceNumber(piece));
    return numbers;
}

}  // namespace

bool isVersion(QStringView a, QStringView olderThan) {
    const QList<std::int64_t> left = versionNumbers(a);
    const QList<std::int64_t> right = versionNumbers(olderThan);
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const std::int64_t x = i < left.size() ? left[i] : 0;
        const std::int64_t y = i < right.size() ? right[i] : 0;
        if (x != y) return x < y;
    }
    return false;
}

}  // namespace corvane
