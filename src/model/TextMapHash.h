#pragma once
// Hash of a text-to-text map, as the album and print-box designs keep their option choices and text values.

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <map>

namespace corvane {

/// Order-dependent over the map's (sorted) entries, so equal maps hash alike.
inline std::size_t qHash(const std::map<QString, QString>& value, std::size_t seed = 0) {
    seed = ::qHash(value.size(), seed);
    for (const auto& [key, text] : value) seed = ::qHash(text, ::qHash(key, seed));
    return seed;
}

}  // namespace corvane
