#pragma once
// Hashed containers keyed by ids (photos, cart lines, orders, tags, designs). Qt's own qHash(QUuid) folds
// the id's words into 32 bits, so ids made to cancel out (the first 32 bits equal to the last, the rest
// alike) all land in one bucket and every lookup walks all of them: a crafted Folio of many photos would
// stall the application for minutes. Every QSet and QHash keyed by an id is an IdSet or an IdHash, whose
// hash covers all 128 bits mixed with a seed drawn once per process. Plain values; any thread.

#include <QHash>
#include <QSet>
#include <QUuid>

#include <cstddef>

namespace corvane {

/// A QUuid as the key of an IdSet or IdHash; converts to and from QUuid freely.
class IdKey : public QUuid {
public:
    IdKey() noexcept = default;
    IdKey(const QUuid& id) noexcept : QUuid(id) {}  // NOLINT(google-explicit-constructor): a key is its id
};

/// All 128 bits of the id, hashed with `seed` and the process's own seed.
std::size_t qHash(const IdKey& key, std::size_t seed = 0) noexcept;

using IdSet = QSet<IdKey>;
template <class T>
using IdHash = QHash<IdKey, T>;

}  // namespace corvane
