#pragma once
// What one value of a Folio record takes when the application writes it: the one count that both the measure of
// a record and its bound give each element they measure, so that the two never disagree on it. Plain functions;
// any thread.

#include "model/Json.h"

#include <cstdint>

namespace corvane::store::folio {

/// The bytes the writer writes `value` with; fails where writing it fails. The writer serialises the value; its
/// encoding alone already refuses what serialising refuses (a number that is not finite), so the encoded value is
/// dumped as it is, without looking through it once more.
template <class T>
json::Result<std::int64_t> writtenBytes(const T& value) {
    const auto encoded = json::encode(value);
    if (!encoded) return std::unexpected(encoded.error());
    return std::int64_t(encoded->dump().size());
}

/// The bytes `value`, read as a `T`, is written with again (an element none of whose paths a reader points);
/// fails where reading or writing it fails.
template <class T>
json::Result<std::int64_t> rewrittenBytes(const json::Value& value) {
    const auto read = json::decode<T>(value);
    if (!read) return std::unexpected(read.error());
    return writtenBytes(*read);
}

}  // namespace corvane::store::folio
