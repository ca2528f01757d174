#pragma once
// What a Folio archive may unpack to: the sizes its members may have for what each is, and the budget of the
// whole. The reader refuses an archive that passes them; the writer carries only what they let through, so a
// Folio file it writes always opens again. Plain values and functions; any thread.

#include <QHash>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace corvane::store::folio {

/// What one carried asset is, for the size it may have.
enum class AssetRole { displayCopy, thumbnail, picture };

/// One asset to unpack: the archive's copy of `name`, written over the file at `target`.
struct AssetExtraction {
    QString name;
    QString target;
    AssetRole role = AssetRole::picture;
    std::int64_t pixels = 0;  ///< a display copy: its photo's pixel count, which the size it may have grows with
};

/// What a reader accepts. A member is held to the size it declares; the declared sizes must be plausible for
/// what each member is, and together within a budget tied to how many photos and pictures the Folio carries and
/// to the size of the file itself.
struct ArchiveLimits {
    std::int64_t displayCopyBytes = std::int64_t(64) << 20;
    std::int64_t thumbnailBytes = std::int64_t(4) << 20;
    std::int64_t pictureBytes = std::int64_t(32) << 20;  ///< a cart line's picture, a saved design's image
    /// Unpacked bytes allowed in all, per carried display copy, thumbnail and picture. A thumbnail counts on its
    /// own: a Folio may carry a photo's thumbnail without its display copy, which is then made again from the
    /// original.
    std::int64_t bytesPerPhoto = std::int64_t(24) << 20;
    std::int64_t bytesPerThumbnail = std::int64_t(1) << 20;
    std::int64_t bytesPerPicture = std::int64_t(16) << 20;
    /// A display copy may also hold this many bytes per pixel of its photo, as a member and in the budget: one
    /// made at a large display size from a detailed photo is larger than the fixed allowances (a JPEG of noise
    /// at the quality display copies are written with takes about two bytes a pixel).
    std::int64_t displayBytesPerPixel = 4;
    /// The manifest: a base and more per archive member, or as much as the archive file allows what it holds
    /// (the ratio below), never more than the maximum. The writer stores the manifest as it is, so a file always
    /// allows its own manifest; one past the maximum is refused before anything is written.
    std::int64_t manifestBaseBytes = std::int64_t(8) << 20;
    std::int64_t manifestBytesPerMember = std::int64_t(32) << 10;
    std::int64_t manifestMaxBytes = std::int64_t(256) << 20;
    /// The assets together unpack to at most this many times the archive file's size, or to the floor when
    /// that is more. One nearly black picture may pack a hundredfold, but a Folio's pictures as a whole hardly
    /// pack at all; without this, a small file listing thousands of photos, each a member of zeros within its
    /// kind's size, would fill the disk within the budget its own manifest claims.
    std::int64_t unpackedFloorBytes = std::int64_t(256) << 20;
    int archiveRatio = 20;

    /// The most bytes a manifest may have in an archive of `members` members and `fileBytes` bytes. The older
    /// plain-JSON form is a manifest carrying nothing, with no archive around it: 0 members, 0 bytes.
    std::int64_t manifestLimit(std::int64_t members, std::int64_t fileBytes = 0) const {
        return std::min(manifestMaxBytes,
                        std::max(manifestBaseBytes + manifestBytesPerMember * members, fileBytes * archiveRatio));
    }
    /// The most the assets of an archive file of `fileBytes` bytes may unpack to in all.
    std::int64_t unpackedLimit(std::int64_t fileBytes) const {
        return std::max(unpackedFloorBytes, fileBytes * archiveRatio);
    }
    /// The most one member unpacked as `role` may hold (`pixels`: a display copy's photo's pixel count).
    std::int64_t memberLimit(AssetRole role, std::int64_t pixels) const;
    /// What one target of `role` adds to the budget of the whole.
    std::int64_t memberBudget(AssetRole role, std::int64_t pixels) const;
};

/// What the limits allow one member that an unpacking plan names, over all the targets it is unpacked to.
struct MemberAllowance {
    std::int64_t most = 0;     ///< the most the member may hold: the least any of its targets allows
    std::int64_t budget = 0;   ///< what it adds to the budget of the whole
    std::int64_t targets = 0;  ///< how many files it is unpacked to; each counts its whole size
};

/// The allowance of every bare name `plan` unpacks.
QHash<QString, MemberAllowance> memberAllowances(const std::vector<AssetExtraction>& plan, const ArchiveLimits& limits);

/// `a + b`, or the largest value when that overflows (budgets of hostile pixel counts).
inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? INT64_MAX : sum;
}

}  // namespace corvane::store::folio
