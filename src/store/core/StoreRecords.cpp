/*
 * Maps the store's records to and from JSON, with a reader and a writer for each that must agree
 * on the key names. Required keys make a read fail when missing, while the others may be absent.
 * The sync payload is stricter than the rest: settings holding none of the known keys are refused,
 * and readSyncPayload tells that case apart from other failures.
 */
#include "store/core/StoreRecords.h"

#include "model/Json.h"

namespace corvane::store {

// Only the settings are required here; frames and layouts may be missing, unlike in SyncPayload.
void readJson(const json::Reader& r, Globals& out) {
    r.required("settings", out.settings).field("frames", out.frames).field("customLayouts", out.customLayouts);
}

void writeJson(json::Writer& w, const Globals& value) {
    w.field("settings", value.settings).optional("frames", value.frames).optional("customLayouts", value.customLayouts);
}

namespace {

/// Reads a payload's "settings" into `out`: whether the object held any of the settings record's keys. Fails as
/// the payload's reading does, the key path starting at "settings".
bool readPayloadSettings(const json::Value& settings, AppSettings& out) {
    const json::ReadStep step("settings");
    try {
        const json::Reader fields(settings);
        // foundAny is asked of the same reader, once the settings have been read through it.
        readJson(fields, out);
        return fields.foundAny();
    } catch (json::Failure& f) {
        // Caught by reference and passed on with a bare `throw`, so the caller gets this same
        // failure with the longer key path.
        f.prependKey("settings");
        throw;
    }
}

/// Whether `payload`, which did not read, was refused for its settings: present, readable, and holding none of
/// their keys. Read apart from the payload, only once it did not read, to tell why.
bool settingsEmptied(const json::Value& payload) {
    if (!payload.is_object()) return false;
    const auto settings = payload.find("settings");
    // Missing or null settings are not "emptied"; they count as unreadable, like a payload that is
    // not an object.
    if (settings == payload.end() || settings->is_null()) return false;
    try {
        AppSettings read;
        return !readPayloadSettings(*settings, read);
    } catch (const json::Failure&) {
        // Settings that hold a bad value fail here and are reported as unreadable, not as emptied.
        return false;
    }
}

}  // namespace

// The settings are checked by hand instead of with required(), because an object with none of the
// settings' keys must be refused too. Accepting it would pass off the values `out.settings`
// already had as the ones sent.
void readJson(const json::Reader& r, SyncPayload& out) {
    const json::Value* settings = r.find("settings");
    if (settings == nullptr || settings->is_null()) json::fail("missing required key 'settings'");
    if (!readPayloadSettings(*settings, out.settings)) json::fail(std::string(kHoldsNoSettings));
    r.required("frames", out.frames).required("customLayouts", out.customLayouts);
}

// Text that does not parse is unreadable at once. A tree that does not decode is looked at a
// second time, by settingsEmptied, only to choose the fault; the error text still comes from the
// first decode. So "settings": {} gives `emptied`, even when "frames" is missing as well.
std::expected<SyncPayload, SyncPayloadUnread> readSyncPayload(const QByteArray& text) {
    const json::Result<json::Value> tree = json::parseText(text);
    if (!tree) return std::unexpected(SyncPayloadUnread{SyncPayloadFault::unreadable, tree.error().text()});
    json::Result<SyncPayload> payload = json::decode<SyncPayload>(*tree);
    if (payload) return std::move(*payload);
    // The settings are read first: a payload whose settings were emptied fails for that, whatever else it holds.
    return std::unexpected(SyncPayloadUnread{
        settingsEmptied(*tree) ? SyncPayloadFault::emptied : SyncPayloadFault::unreadable, payload.error().text()});
}

void writeJson(json::Writer& w, const SyncPayload& value) {
    w.field("settings", value.settings).field("frames", value.frames).field("customLayouts", value.customLayouts);
}

// Only the items and their shuffled order are required, so a file without orders, payments or
// revisions still reads. The price adjustment is the one value held to a range here, from
// -kMoneyLimit to kMoneyLimit.
void readJson(const json::Reader& r, FolioData& out) {
    r.required("items", out.items)
        .required("shuffledOrder", out.shuffledOrder)
        .field("cart", out.cart)
        .field("orderNotes", out.orderNotes)
        .fieldWithin("priceAdjustment", out.priceAdjustment, -kMoneyLimit, kMoneyLimit)
        .field("customerName", out.customerName)
        .field("customerEmail", out.customerEmail)
        .field("customerNickname", out.customerNickname)
        .field("folioTags", out.folioTags)
        .field("savedDesigns", out.savedDesigns)
        .field("payments", out.payments)
        .field("orders", out.orders)
        .field("activeOrderID", out.activeOrderID)
        .field("revision", out.revision)
        .field("folioFileRevision", out.folioFileRevision);
}

// The two keys written with field() are the two the reader requires. A key made required there
// must be written unconditionally here, or files saved without it would no longer open.
void writeJson(json::Writer& w, const FolioData& value) {
    w.field("items", value.items)
        .field("shuffledOrder", value.shuffledOrder)
        .optional("cart", value.cart)
        .optional("orderNotes", value.orderNotes)
        .optional("priceAdjustment", value.priceAdjustment)
        .optional("customerName", value.customerName)
        .optional("customerEmail", value.customerEmail)
        .optional("customerNickname", value.customerNickname)
        .optional("folioTags", value.folioTags)
        .optional("savedDesigns", value.savedDesigns)
        .optional("payments", value.payments)
        .optional("orders", value.orders)
        .optional("activeOrderID", value.activeOrderID)
        .optional("revision", value.revision)
        .optional("folioFileRevision", value.folioFileRevision);
}

// Unlike FolioData, this record carries the settings along with the items and requires them, so
// JSON written from a FolioData does not read as one of these.
void readJson(const json::Reader& r, Persisted& out) {
    r.required("items", out.items)
        .required("settings", out.settings)
        .required("shuffledOrder", out.shuffledOrder)
        .field("frames", out.frames)
        .field("cart", out.cart)
        .field("customLayouts", out.customLayouts)
        .field("orderNotes", out.orderNotes)
        .field("priceAdjustment", out.priceAdjustment);
}

void writeJson(json::Writer& w, const Persisted& value) {
    w.field("items", value.items)
        .field("settings", value.settings)
        .field("shuffledOrder", value.shuffledOrder)
        .optional("frames", value.frames)
        .optional("cart", value.cart)
        .optional("customLayouts", value.customLayouts)
        .optional("orderNotes", value.orderNotes)
        .optional("priceAdjustment", value.priceAdjustment);
}

}  // namespace corvane::store
