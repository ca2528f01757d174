#pragma once
// The strict JSON codec every stored record goes through.
//
// Rules (the same for every record):
//  - a missing key or a null reads as the field's default (the record's default member value);
//  - a value of the wrong type fails the whole record and every record around it;
//  - integers refuse fractions and Booleans; doubles must be finite when read and when written;
//  - UUIDs are 36 characters in either case, no braces, written upper-case;
//  - dates are seconds since 2001-01-01T00:00:00Z; bytes are Base64 text;
//  - enumerations are their raw texts, matched exactly;
//  - unknown keys are ignored; keys are written in the record's field order; absent optionals are left out;
//  - arrays and objects nest at most kDeepestNesting levels: text nesting deeper is refused where it is read;
//  - a text holds at most kLongestText characters: a longer one is kept cut at the bound where it is read (the read
//    goes on, and a `TextCuts` on the thread collects where), and a record holding a longer text is not written.
//
// A record type T takes part by declaring two free functions next to it (found by argument-dependent lookup):
//     void readJson(const json::Reader& r, T& out);     // r.field("key", out.member) ...
//     void writeJson(json::Writer& w, const T& value);  // w.field("key", value.member) ...
// Reading starts from a default-constructed T, so a default member initializer is the value a missing key
// gives (a fresh UUID included). Enumerations take part through `json::EnumTexts<E>` (see JsonFwd.h).
//
// A record's header needs only model/JsonFwd.h (the codec's names without the JSON library); the file that
// implements readJson/writeJson, and every caller of the entry points, includes this header.
//
// Callers outside the model use only `decode`, `encode`, `parse` and `serialize`; these never throw.
// Inside readJson/writeJson a failure unwinds as `json::Failure`, which the entry points turn into an Error
// naming the path of the offending key (for example "orders[0].cart[2].kind").

#include "model/Date.h"
#include "model/JsonFwd.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvane::json {

/// Thrown inside readJson/writeJson only; never leaves the json entry points below.
class Failure {
public:
    explicit Failure(std::string message) : m_message(std::move(message)) {}
    void prependKey(std::string_view key);
    void prependIndex(std::size_t index);
    const std::string& path() const { return m_path; }
    const std::string& message() const { return m_message; }

private:
    std::string m_path;
    std::string m_message;
};

[[noreturn]] void fail(std::string message);
std::string typeName(const Value& value);

// ---- what a record may hold ---------------------------------------------------------------------------

/// The deepest arrays and objects nest in the JSON of any record. The records nest about a dozen levels, and the
/// JSON library copies, compares and writes a value with one call per level: text nesting deeper is refused
/// where it is read, before anything walks it. Every reader of record text (parseText, and the readers that
/// build values as they go) holds to it.
inline constexpr int kDeepestNesting = 64;
/// Why text nesting deeper than kDeepestNesting is refused.
Error nestedTooDeep();

/// The longest text, in UTF-16 code units, a record holds: far more than any name, title or note a person types
/// (a one-line field takes 32,767) or the application makes of them, and little enough to measure or lay out in a
/// moment. A longer text read (an earlier version wrote no bound) is kept cut at the bound at a whole character,
/// and the rest of the record is read as it stands; a record holding one is not written (Writer refuses it), so
/// that what the application writes, it reads whole.
inline constexpr std::int64_t kLongestText = 100'000;
/// The UTF-16 code units of the UTF-8 text `utf8`.
std::int64_t utf16Length(std::string_view utf8);
/// Why a text of `length` code units, more than kLongestText, is not written: "a text of 268,434,856 characters is
/// longer than the 100,000 a text may hold".
std::string textTooLong(std::int64_t length);
/// Fails (as `fail`) when `text` is longer than kLongestText.
void requireStorableText(const QString& text);
/// The UTF-8 text `utf8` read from a record as the record holds it: whole when within kLongestText, else its first
/// whole characters within the bound (a character of two code units, or of several joined, is never split), the
/// cut noted for the `TextCuts` collecting on this thread. Only the characters around the cut are looked at.
QString readableText(std::string_view utf8);

/// Collects, while it lives, where the reads on its thread cut a text to kLongestText: a read that collects none
/// cuts all the same. Nested, the innermost collects. Lives on the stack of one thread.
class TextCuts {
public:
    TextCuts();
    ~TextCuts();
    TextCuts(const TextCuts&) = delete;
    TextCuts& operator=(const TextCuts&) = delete;

    /// The path of each text cut, as an error names a key ("settings.orderFooterText", "orders[1].cart[0].notes"),
    /// each once, in the order read.
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    friend QString readableText(std::string_view utf8);
    TextCuts* m_outer = nullptr;
    std::vector<std::string> m_paths;
};

/// One step of the path a record is read along (a key, or an index in a list) for as long as it lives: what names
/// a text a read cuts. Costs a test of one pointer while no `TextCuts` collects on the thread.
class ReadStep {
public:
    explicit ReadStep(std::string_view key);
    explicit ReadStep(std::size_t index);
    ~ReadStep();
    ReadStep(const ReadStep&) = delete;
    ReadStep& operator=(const ReadStep&) = delete;

private:
    bool m_taken = false;
};

/// `text`, read from a record, as an error message repeats it: whole when short, else its first characters and
/// "…", so that a message never carries a record's worth of text to a log line or an alert.
std::string echoed(std::string_view text);

// ---- values -------------------------------------------------------------------------------------------

void readValue(const Value& v, bool& out);
void readValue(const Value& v, std::int64_t& out);
void readValue(const Value& v, int& out);
void readValue(const Value& v, double& out);
void readValue(const Value& v, QString& out);
void readValue(const Value& v, QUuid& out);
void readValue(const Value& v, Date& out);
void readValue(const Value& v, QByteArray& out);
/// Keeps the raw JSON as it stands (for records this code does not interpret).
void readValue(const Value& v, Value& out);

Value writeValue(bool value);
Value writeValue(std::int64_t value);
Value writeValue(int value);
Value writeValue(double value);
Value writeValue(const QString& value);
Value writeValue(const QUuid& value);
Value writeValue(const Date& value);
Value writeValue(const QByteArray& value);
Value writeValue(const Value& value);
Value writeValue(const char*) = delete;  // would silently become a Boolean

template <TextEnum E>
void readValue(const Value& v, E& out) {
    if (!v.is_string()) fail("expected a text for " + std::string(EnumTexts<E>::name) + ", found " + typeName(v));
    // A text longer than any case's name is no case, whatever its length: it is told by its start.
    const auto& text = v.template get_ref<const std::string&>();
    if (auto c = fromRaw<E>(text)) {
        out = *c;
        return;
    }
    if constexpr (requires { EnumTexts<E>::alias(std::string_view{}); }) {
        if (auto c = EnumTexts<E>::alias(text)) {
            out = *c;
            return;
        }
    }
    fail("Unknown " + std::string(EnumTexts<E>::name) + " " + echoed(text));
}

template <TextEnum E>
Value writeValue(E value) {
    return Value(std::string(rawValue(value)));
}

template <class T>
concept Record = requires(const Reader& r, Writer& w, T& t, const T& ct) {
    readJson(r, t);
    writeJson(w, ct);
};

template <class T>
void readValue(const Value& v, std::vector<T>& out);
template <class T>
void readValue(const Value& v, std::optional<T>& out);
template <class T>
void readValue(const Value& v, std::map<QString, T>& out);
template <Record T>
void readValue(const Value& v, T& out);

template <class T>
Value writeValue(const std::vector<T>& values);
template <class T>
Value writeValue(const std::optional<T>& value);
template <class T>
Value writeValue(const std::map<QString, T>& values);
template <Record T>
Value writeValue(const T& value);

// ---- objects ------------------------------------------------------------------------------------------

/// Reads the fields of one JSON object. Construction fails unless the value is an object.
class Reader {
public:
    explicit Reader(const Value& object);

    /// Optional key: missing or null keeps `out` as it is (the default); otherwise reads it strictly.
    template <class T>
    const Reader& field(std::string_view key, T& out) const {
        const Value* v = find(key);
        if (v == nullptr || v->is_null()) return *this;
        readAt(key, *v, out);
        return *this;
    }

    /// Required key: missing or null fails the record.
    template <class T>
    const Reader& required(std::string_view key, T& out) const {
        const Value* v = find(key);
        if (v == nullptr || v->is_null()) fail(std::string("missing required key '") + std::string(key) + "'");
        readAt(key, *v, out);
        return *this;
    }

    /// As field(), and a value read must lie within [low, high]; one beyond fails the record. `out` is a
    /// number or an optional number.
    template <class T, class Bound>
    const Reader& fieldWithin(std::string_view key, T& out, Bound low, Bound high) const {
        field(key, out);
        if constexpr (requires { out.has_value(); }) {
            if (out) requireWithin(key, *out, low, high);
        } else {
            requireWithin(key, out, low, high);
        }
        return *this;
    }

    /// As required(), and the value must lie within [low, high]; one beyond fails the record.
    template <class T>
    const Reader& requiredWithin(std::string_view key, T& out, T low, T high) const {
        required(key, out);
        requireWithin(key, out, low, high);
        return *this;
    }

    bool has(std::string_view key) const;  ///< present and not null
    const Value* find(std::string_view key) const;
    const Value& object() const { return m_object; }
    /// Whether any key looked up so far held a value (present and not null): after a record's readJson, false
    /// when the object held none of the record's keys.
    bool foundAny() const { return m_foundAny; }

    /// Runs `read` and, on failure, puts `key` in front of the error path.
    template <class T>
    static void readAt(std::string_view key, const Value& v, T& out) {
        const ReadStep step(key);
        try {
            readValue(v, out);
        } catch (Failure& f) {
            f.prependKey(key);
            throw;
        }
    }

private:
    static void requireWithin(std::string_view key, double value, double low, double high);
    static void requireWithin(std::string_view key, std::int64_t value, std::int64_t low, std::int64_t high);

    const Value& m_object;
    mutable bool m_foundAny = false;
};

/// Builds one JSON object, keys in the order they are written.
class Writer {
public:
    Writer() : m_object(Value::object()) {}

    template <class T>
    Writer& field(std::string_view key, const T& value) {
        try {
            if constexpr (std::is_same_v<T, QString>) requireStorableText(value);
            m_object[std::string(key)] = writeValue(value);
        } catch (Failure& f) {
            f.prependKey(key);
            throw;
        }
        return *this;
    }

    /// Leaves the key out when the value is absent.
    template <class T>
    Writer& optional(std::string_view key, const std::optional<T>& value) {
        if (value) field(key, *value);
        return *this;
    }

    Value take() { return std::move(m_object); }

private:
    Value m_object;
};

// ---- entry points (never throw) -------------------------------------------------------------------------

template <class T>
Result<T> decode(const Value& v) {
    try {
        T out{};
        readValue(v, out);
        return out;
    } catch (const Failure& f) {
        return std::unexpected(Error{f.path(), f.message()});
    }
}

template <class T>
Result<Value> encode(const T& value) {
    try {
        return writeValue(value);
    } catch (const Failure& f) {
        return std::unexpected(Error{f.path(), f.message()});
    }
}

/// Parses JSON text; syntax errors and nesting past kDeepestNesting come back as an Error.
Result<Value> parseText(const QByteArray& text);
/// Compact JSON text. Fails on a non-finite number anywhere in the tree.
Result<QByteArray> dumpText(const Value& value);

template <class T>
Result<T> parse(const QByteArray& text) {
    auto v = parseText(text);
    if (!v) return std::unexpected(v.error());
    return decode<T>(*v);
}

template <class T>
Result<QByteArray> serialize(const T& value) {
    auto v = encode(value);
    if (!v) return std::unexpected(v.error());
    return dumpText(*v);
}

// ---- template definitions -----------------------------------------------------------------------------

template <class T>
void readValue(const Value& v, std::vector<T>& out) {
    if (!v.is_array()) fail("expected an array, found " + typeName(v));
    std::vector<T> result;
    result.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        T element{};
        const ReadStep step(i);
        try {
            readValue(v[i], element);
        } catch (Failure& f) {
            f.prependIndex(i);
            throw;
        }
        result.push_back(std::move(element));
    }
    out = std::move(result);
}

template <class T>
void readValue(const Value& v, std::optional<T>& out) {
    if (v.is_null()) {
        out.reset();
        return;
    }
    T value{};
    readValue(v, value);
    out = std::move(value);
}

template <class T>
void readValue(const Value& v, std::map<QString, T>& out) {
    if (!v.is_object()) fail("expected an object, found " + typeName(v));
    std::map<QString, T> result;
    for (auto it = v.begin(); it != v.end(); ++it) {
        T element{};
        Reader::readAt(it.key(), it.value(), element);
        result.emplace(QString::fromStdString(it.key()), std::move(element));
    }
    out = std::move(result);
}

template <Record T>
void readValue(const Value& v, T& out) {
    Reader reader(v);
    T result{};
    readJson(reader, result);
    out = std::move(result);
}

template <class T>
Value writeValue(const std::vector<T>& values) {
    Value array = Value::array();
    for (std::size_t i = 0; i < values.size(); ++i) {
        try {
            if constexpr (std::is_same_v<T, QString>) requireStorableText(values[i]);
            array.push_back(writeValue(values[i]));
        } catch (Failure& f) {
            f.prependIndex(i);
            throw;
        }
    }
    return array;
}

template <class T>
Value writeValue(const std::optional<T>& value) {
    return value ? writeValue(*value) : Value(nullptr);
}

template <class T>
Value writeValue(const std::map<QString, T>& values) {
    Writer w;
    for (const auto& [key, value] : values) w.field(key.toStdString(), value);
    return w.take();
}

template <Record T>
Value writeValue(const T& value) {
    Writer w;
    writeJson(w, value);
    return w.take();
}

}  // namespace corvane::json
