/*
 * Supplies the catalogue's starter mount colours and carries single colours to and from JSON. The
 * starter list is filled by a lambda on the first call and handed out by reference afterwards,
 * while the reader and writer use the same four keys.
 */
#include "model/MountColour.h"

#include "model/Json.h"

namespace corvane {

const std::vector<MountColour>& MountColour::builtInMountColours() {
    // A function-local static is built exactly once, even when several threads ask at the same time.
    static const std::vector<MountColour> colours = [] {
        // An omitted third argument leaves the keyline absent, so four of the five colours have
        // none.
        auto make = [](const char* name, const char* fill, std::optional<QString> keyline = std::nullopt) {
            return MountColour{QUuid::createUuid(), QString::fromUtf8(name), QString::fromUtf8(fill),
                               std::move(keyline)};
        };
        return std::vector<MountColour>{
            make("Black", "#1A1A1A"), make("Black with white keyline", "#1A1A1A", QStringLiteral("#FFFFFF")),
            make("Grey", "#9B9B9B"),  make("White", "#FAFAFA"),
            make("Cream", "#F2EAD6"),
        };
    }();
    return colours;
}

void readJson(const json::Reader& r, MountColour& out) {
    r.required("id", out.id)
        .required("name", out.name)
        .required("fillHex", out.fillHex)
        .field("keylineHex", out.keylineHex);
}

void writeJson(json::Writer& w, const MountColour& value) {
    w.field("id", value.id)
        .field("name", value.name)
        .field("fillHex", value.fillHex)
        .optional("keylineHex", value.keylineHex);
}

}  // namespace corvane
