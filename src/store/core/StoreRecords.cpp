#include "store/core/StoreRecords.h"

#include "model/Json.h"

namespace corvane::store {

void readJson(const json::Reader& r, Globals& out) {
    r.required("settings", out.settings).field("frames", out.frames).field("customLayouts", out.customLayouts);
}

void writeJson(json::Writer& w, const Globals& value) {
    w.field("settings", value.settings).optional("frames", value.frames).optional("customLayouts", value.customLayouts);
}

void readJson(const json::Reader& r, SyncPayload& out) {
    const json::Value* settings = r.find("settings");
    if (settings == nullptr || settings->is_null()) json::fail("missing required key 'settings'");
    bool heldAny = false;
    try {
        const json::Reader fields(*settings);
        readJson(fields, out.settings);
        heldAny = fields.foundAny();
    } catch (json::Failure& f) {
        f.prependKey("settings");
        throw;
    }
    if (!heldAny) json::fail(std::string(kHoldsNoSettings));
    r.required("frames", out.frames).required("customLayouts", out.customLayouts);
}

void writeJson(json::Writer& w, const SyncPayload& value) {
    w.field("settings", value.settings).field("frames", value.frames).field("customLayouts", value.customLayouts);
}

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
