#pragma once
// What a record's header needs to take part in the strict JSON codec, without the JSON library itself:
// the codec's names (Value, Reader, Writer, Error, Result), the raw texts of enumerations and UUID text.
// Implementing readJson/writeJson, or calling decode/encode/parse/serialize, needs model/Json.h (which
// explains the rules).

#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <concepts>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane::json {

using Value = nlohmann::ordered_json;

class Reader;
class Writer;

/// A decoding or encoding failure: where it happened and what was wrong.
struct Error {
    std::string path;     ///< key path such as "cart[2].kind"; empty for the top level
    std::string message;  ///< what was wrong, e.g. "expected a number"

    /// One sentence for logs and error text: "cart[2].kind: Unknown CartLineKind 'x'".
    QString text() const;
};

template <class T>
using Result = std::expected<T, Error>;

/// UUID text as stored: 36 characters, upper-case, no braces.
QString uuidText(const QUuid& id);
/// Parses 36-character UUID text in either case; braces, other lengths and nil-looking garbage fail.
std::optional<QUuid> parseUuid(std::string_view text);

// ---- enumerations -------------------------------------------------------------------------------------
//
// An enumeration stored as raw text specialises EnumTexts:
//     template <> struct json::EnumTexts<Decision> {
//         static constexpr std::string_view name = "Decision";
//         static constexpr std::array cases{std::pair{Decision::yes, std::string_view("yes")}, ...};
//     };
// The order of `cases` is the declaration order (what `allCases` lists). A specialisation may also define
//     static std::optional<E> alias(std::string_view text);
// for older texts that still read (they are never written).

template <class E>
struct EnumTexts;

template <class E>
concept TextEnum = std::is_enum_v<E> && requires {
    EnumTexts<E>::cases;
    EnumTexts<E>::name;
};

template <TextEnum E>
constexpr std::string_view rawValue(E value) {
    for (const auto& [c, text] : EnumTexts<E>::cases)
        if (c == value) return text;
    return {};
}

/// The case whose raw text equals `text` exactly; aliases are not accepted here.
template <TextEnum E>
constexpr std::optional<E> fromRaw(std::string_view text) {
    for (const auto& [c, raw] : EnumTexts<E>::cases)
        if (raw == text) return c;
    return std::nullopt;
}

template <TextEnum E>
std::vector<E> allCases() {
    std::vector<E> out;
    for (const auto& entry : EnumTexts<E>::cases) out.push_back(entry.first);
    return out;
}

}  // namespace corvane::json
