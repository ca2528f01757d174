#include "model/IdHash.h"

#include <QRandomGenerator>

#include <array>
#include <cstring>

namespace corvane {
namespace {

/// Drawn once per process, so ids cannot be made to collide ahead of time even where Qt's own seed is
/// fixed (QT_HASH_SEED).
std::size_t processSeed() {
    static const std::size_t seed = std::size_t(QRandomGenerator::system()->generate64());
    return seed;
}

}  // namespace

std::size_t qHash(const IdKey& key, std::size_t seed) noexcept {
    std::array<unsigned char, 16> bytes;
    std::memcpy(bytes.data(), &key.data1, 4);
    std::memcpy(bytes.data() + 4, &key.data2, 2);
    std::memcpy(bytes.data() + 6, &key.data3, 2);
    std::memcpy(bytes.data() + 8, key.data4, 8);
    return qHashBits(bytes.data(), bytes.size(), seed ^ processSeed());
}

}  // namespace corvane
