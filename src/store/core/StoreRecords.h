#pragma once
// The records the store writes to disk and exchanges: Globals ("globals.json"), SyncPayload (the unit of
// settings sync), FolioData ("library.json" and the manifest of a Folio file) and Persisted (the earlier
// single-file store, read only).

#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/CustomerOrder.h"
#include "model/FrameStyle.h"
#include "model/ImageItem.h"
#include "model/JsonFwd.h"
#include "model/SavedDesign.h"
#include "model/TagDef.h"
#include "store/core/FolioRevision.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane::store {

struct Globals {
    AppSettings settings;
    std::optional<std::vector<FrameStyle>> frames;
    std::optional<std::vector<CustomLayout>> customLayouts;
};

/// Settings, frames and layouts as settings sync exchanges them: all three keys required. A "settings" object
/// that holds none of the settings record's keys is refused (`kHoldsNoSettings`): read, it would be the
/// built-in settings, and a merge would take it as every setting changed and every list emptied. A record of
/// an older version, which lacks only newer keys, reads as usual.
struct SyncPayload {
    AppSettings settings;
    std::vector<FrameStyle> frames;
    std::vector<CustomLayout> customLayouts;
    bool operator==(const SyncPayload&) const = default;
};

struct FolioData {
    std::vector<ImageItem> items;
    std::vector<QUuid> shuffledOrder;
    // The first order's values in the layout of a single-customer Folio (read only when `orders` is empty).
    std::optional<std::vector<CartItem>> cart;
    std::optional<QString> orderNotes;
    std::optional<double> priceAdjustment;
    std::optional<QString> customerName;
    std::optional<QString> customerEmail;
    std::optional<QString> customerNickname;
    std::optional<std::vector<TagDef>> folioTags;
    std::optional<std::vector<SavedDesign>> savedDesigns;
    std::optional<std::vector<Payment>> payments;
    std::optional<std::vector<CustomerOrder>> orders;
    std::optional<QUuid> activeOrderID;
    /// The working copy's revision the record was taken at (in "library.json" and in every Folio file written).
    std::optional<FolioRevision> revision;
    /// In "library.json" only: the revision the working Folio's own Folio file held when it was opened.
    std::optional<FolioRevision> folioFileRevision;
};

struct Persisted {
    std::vector<ImageItem> items;
    AppSettings settings;
    std::vector<QUuid> shuffledOrder;
    std::optional<std::vector<FrameStyle>> frames;
    std::optional<std::vector<CartItem>> cart;
    std::optional<std::vector<CustomLayout>> customLayouts;
    std::optional<QString> orderNotes;
    std::optional<double> priceAdjustment;
};

void readJson(const json::Reader& r, Globals& out);
void writeJson(json::Writer& w, const Globals& value);
/// The message of the error that refuses a payload whose settings hold none of their keys.
inline constexpr std::string_view kHoldsNoSettings = "they hold no settings";
void readJson(const json::Reader& r, SyncPayload& out);

/// Why a payload did not read: its settings hold none of their keys (`kHoldsNoSettings`: emptied, by hand or by a
/// client gone wrong), or anything else (not JSON, a key missing, a value of the wrong type).
enum class SyncPayloadFault { emptied, unreadable };
struct SyncPayloadUnread {
    SyncPayloadFault fault = SyncPayloadFault::unreadable;
    /// What the reader found wrong ("settings.currencyCode: expected a text, found a number"), for the log.
    QString detail;
};
/// Reads the payload settings sync exchanges from JSON text, telling an emptied payload from one that does not
/// read for any other reason. Never throws.
std::expected<SyncPayload, SyncPayloadUnread> readSyncPayload(const QByteArray& text);
void writeJson(json::Writer& w, const SyncPayload& value);
void readJson(const json::Reader& r, FolioData& out);
void writeJson(json::Writer& w, const FolioData& value);
void readJson(const json::Reader& r, Persisted& out);
/// Written only to make files in the earlier layout (tests, fixtures); the store never writes it.
void writeJson(json::Writer& w, const Persisted& value);

}  // namespace corvane::store
