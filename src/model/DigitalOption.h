#pragma once
// Digital-file products of the studio's catalogue: DigitalOption (a file per photo, a slideshow, ...) and
// DigitalPriceTier (a bundle price for an exact count or a range of counts). Plain values held in the
// settings record; the built-in options are shared read-only by every thread.

#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

struct DigitalOption {
    QUuid id = QUuid::createUuid();
    QString name;
    /// True: one file per chosen photo at `price` each; false: one item whatever the number of photos.
    bool perImage = false;
    double price = 0;
    bool enabled = true;

    /// The built-in options "Digital File", "Slideshow" and "Low-res files", in that order. Built once per
    /// process on first use (thread-safe), so their ids stay the same within a run and differ between runs.
    static const std::vector<DigitalOption>& defaults();

    bool operator==(const DigitalOption&) const = default;
};

struct DigitalPriceTier {
    QUuid id = QUuid::createUuid();
    double price = 0;         ///< price of the whole bundle
    std::int64_t minQty = 0;  ///< the exact count, or the lowest count of a range
    std::optional<std::int64_t> maxQty;

    /// The highest count the tier covers: `maxQty` when present and greater than `minQty`, else `minQty`.
    std::int64_t upperQty() const;
    /// True when the tier covers `count` files: minQty <= count <= upperQty().
    bool covers(std::int64_t count) const;

    bool operator==(const DigitalPriceTier&) const = default;
};

// Every DigitalOption key is optional. Every DigitalPriceTier key but "maxQty" is required, and "maxQty" is
// written only when present.
void readJson(const json::Reader& r, DigitalOption& out);
void writeJson(json::Writer& w, const DigitalOption& value);
void readJson(const json::Reader& r, DigitalPriceTier& out);
void writeJson(json::Writer& w, const DigitalPriceTier& value);

}  // namespace corvane
