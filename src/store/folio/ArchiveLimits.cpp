/*
 * Works out how large the members of an archive may unpack, from fixed allowances and photo pixel
 * counts. A member's limit holds one file, while its budget is its share of a total;
 * memberAllowances folds both into one entry per name. Products and sums stop at the largest value
 * instead of wrapping negative.
 */
#include "store/folio/ArchiveLimits.h"

namespace corvane::store::folio {
namespace {

/// `pixels` × `perPixel`, the largest value when that overflows.
std::int64_t bytesForPixels(std::int64_t pixels, std::int64_t perPixel) {
    std::int64_t bytes = 0;
    // Without a usable pixel count the result is 0, so the callers' std::max falls back to the
    // fixed allowance.
    if (pixels <= 0 || perPixel <= 0) return 0;
    return __builtin_mul_overflow(pixels, perPixel, &bytes) ? INT64_MAX : bytes;
}

}  // namespace

std::int64_t ArchiveLimits::memberLimit(AssetRole role, std::int64_t pixels) const {
    switch (role) {
        case AssetRole::displayCopy:
            // With the default limits, pixels start to matter above 16,777,216 of them: 64 MiB at
            // 4 bytes each.
            return std::max(displayCopyBytes, bytesForPixels(pixels, displayBytesPerPixel));
        case AssetRole::thumbnail:
            return thumbnailBytes;
        case AssetRole::picture:
            break;
    }
    return pictureBytes;
}

std::int64_t ArchiveLimits::memberBudget(AssetRole role, std::int64_t pixels) const {
    switch (role) {
        case AssetRole::displayCopy:
            return std::max(bytesPerPhoto, bytesForPixels(pixels, displayBytesPerPixel));
        case AssetRole::thumbnail:
            return bytesPerThumbnail;
        case AssetRole::picture:
            break;
    }
    return bytesPerPicture;
}

QHash<QString, MemberAllowance> memberAllowances(const std::vector<AssetExtraction>& plan,
                                                 const ArchiveLimits& limits) {
    QHash<QString, MemberAllowance> allowances;
    for (const AssetExtraction& asset : plan) {
        const std::int64_t most = limits.memberLimit(asset.role, asset.pixels);
        auto found = allowances.find(asset.name);
        if (found == allowances.end()) found = allowances.insert(asset.name, MemberAllowance{most, 0, 0});
        // A name planned once as thumbnail and once as picture ends, by default, with most 4 MiB,
        // budget 1 + 16 = 17 MiB and 2 targets.
        found->most = std::min(found->most, most);
        found->budget = saturatingAdd(found->budget, limits.memberBudget(asset.role, asset.pixels));
        ++found->targets;
    }
    return allowances;
}

}  // namespace corvane::store::folio
