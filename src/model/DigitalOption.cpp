/*
 * Supplies the built-in digital options, decides which file counts a price tier covers, and reads
 * and writes both types as JSON.
 */
#include "model/DigitalOption.h"

#include "model/Json.h"

namespace corvane {

const std::vector<DigitalOption>& DigitalOption::defaults() {
    // A function-local static is initialised once, safely when first used from several threads.
    static const std::vector<DigitalOption> options = [] {
        // Price and enabled keep their member defaults, 0 and true, and each call draws a new id.
        auto make = [](const char* name, bool perImage) {
            DigitalOption option;
            option.name = QString::fromUtf8(name);
            option.perImage = perImage;
            return option;
        };
        return std::vector<DigitalOption>{make("Digital File", true), make("Slideshow", false),
                                          make("Low-res files", true)};
    }();
    return options;
}

// A maxQty not above minQty is ignored: 5 with 10 gives 10, while 5 with 3, or with none, gives 5.
std::int64_t DigitalPriceTier::upperQty() const { return maxQty && *maxQty > minQty ? *maxQty : minQty; }

// Both ends count. As upperQty is never below minQty, a tier of 5 with maxQty 3 still covers
// exactly 5.
bool DigitalPriceTier::covers(std::int64_t count) const { return minQty <= count && count <= upperQty(); }

void readJson(const json::Reader& r, DigitalOption& out) {
    r.field("id", out.id)
        .field("name", out.name)
        .field("perImage", out.perImage)
        .field("price", out.price)
        .field("enabled", out.enabled);
}

void writeJson(json::Writer& w, const DigitalOption& value) {
    w.field("id", value.id)
        .field("name", value.name)
        .field("perImage", value.perImage)
        .field("price", value.price)
        .field("enabled", value.enabled);
}

// Only maxQty may be missing, which makes the tier an exact count.
void readJson(const json::Reader& r, DigitalPriceTier& out) {
    r.required("id", out.id).required("price", out.price).required("minQty", out.minQty).field("maxQty", out.maxQty);
}

void writeJson(json::Writer& w, const DigitalPriceTier& value) {
    w.field("id", value.id).field("price", value.price).field("minQty", value.minQty).optional("maxQty", value.maxQty);
}

}  // namespace corvane
