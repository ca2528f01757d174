/*
 * Turns JSON text into a tree of values and back, and converts single values between that tree and
 * C++ types. A read starts in parseText, which bounds the nesting; the header's templates then
 * walk the tree down to the readValue overloads here. A refused value travels as a thrown Failure
 * that gathers its path on the way out, while an over-long text is cut and noted instead. Those
 * notes rest on thread-local state: a TextCuts must be alive before the ReadSteps open, or their
 * path is incomplete. Writing runs from writeValue to dumpText.
 */
#include "model/Json.h"

#include "platform/Text.h"

#include <QLocale>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace corvane::json {

QString Error::text() const {
    if (path.empty()) return QString::fromStdString(message);
    return QString::fromStdString(path + ": " + message);
}

// The path grows from its right end, because the innermost catch runs first: "kind", then index 2
// gives "[2].kind", then key "cart" gives "cart[2].kind". No dot goes in front of a bracket or an
// empty path.
void Failure::prependKey(std::string_view key) {
    if (m_path.empty() || m_path.front() == '[')
        m_path = std::string(key) + m_path;
    else
        m_path = std::string(key) + "." + m_path;
}

void Failure::prependIndex(std::size_t index) {
    const std::string part = "[" + std::to_string(index) + "]";
    if (m_path.empty() || m_path.front() == '[')
        m_path = part + m_path;
    else
        m_path = part + "." + m_path;
}

// Throws with an empty path; the catch blocks in the header's templates add the keys and indexes
// as the failure passes them.
void fail(std::string message) {
    throw Failure(std::move(message));
}

std::string typeName(const Value& value) {
    if (value.is_boolean()) return "a Boolean";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a text";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    if (value.is_null()) return "null";
    return "an unsupported value";
}

// ---- what a record may hold ---------------------------------------------------------------------------

Error nestedTooDeep() {
    return {{}, "arrays and objects nest deeper than " + std::to_string(kDeepestNesting) + " levels"};
}

std::int64_t utf16Length(std::string_view utf8) {
    // One unit per character begun (a byte that continues none), two for a character beyond the first plane.
    std::int64_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of the form 10xxxxxx continue a character and count nothing. A lead byte from 0xF0
        // starts a four-byte character, which UTF-16 stores as a surrogate pair: "é" (two bytes)
        // counts 1, an emoji of four bytes counts 2.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string textTooLong(std::int64_t length) {
    const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    return "a text of " + grouped.toString(qlonglong(length)).toStdString() + " characters is longer than the " +
           grouped.toString(qlonglong(kLongestText)).toStdString() + " a text may hold";
}

void requireStorableText(const QString& text) {
    // QString::size counts UTF-16 code units, the same measure utf16Length gives for UTF-8, so
    // reading and writing hold to one bound.
    if (text.size() > kLongestText) fail(textTooLong(text.size()));
}

namespace {

struct PathStep {
    // A view, not a copy: the key's characters must outlive the step, which the scoped ReadStep
    // sees to by popping it when the read of that key ends.
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
};

/// What the reads on this thread are collecting: the innermost `TextCuts`, and while one is, the path read now.
struct ReadPath {
    TextCuts* cuts = nullptr;
    std::vector<PathStep> steps;
};

// One per thread, so reads on different threads neither mix their paths nor need a lock.
thread_local ReadPath t_read;

/// The path read now, as an error names it.
std::string pathText(const std::vector<PathStep>& steps) {
    std::string path;
    for (const PathStep& step : steps) {
        if (step.isIndex)
            path += "[" + std::to_string(step.index) + "]";
        else
            path += (path.empty() ? "" : ".") + std::string(step.key);
    }
    return path;
}

}  // namespace

TextCuts::TextCuts() : m_outer(std::exchange(t_read.cuts, this)) {}

// Puts back the collector that was active before, which is right only when nested collectors end
// in reverse order of their creation, as they do on one stack.
TextCuts::~TextCuts() { t_read.cuts = m_outer; }

// Remembers whether this step was pushed, so that the destructor pops exactly what the constructor
// pushed, even if a collector starts or ends in between.
ReadStep::ReadStep(std::string_view key) : m_taken(t_read.cuts != nullptr) {
    if (m_taken) t_read.steps.push_back({key, 0, false});
}

ReadStep::ReadStep(std::size_t index) : m_taken(t_read.cuts != nullptr) {
    if (m_taken) t_read.steps.push_back({{}, index, true});
}

ReadStep::~ReadStep() {
    if (m_taken) t_read.steps.pop_back();
}

QString readableText(std::string_view utf8) {
    // A text has at most as many code units as bytes: only a long one is counted.
    if (std::int64_t(utf8.size()) <= kLongestText || utf16Length(utf8) <= kLongestText)
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // The bytes of the bound's code units and a few characters past them, so that the cut finds where the
    // character at the bound ends: the text beyond is never decoded.
    constexpr std::int64_t kPast = 64;
    std::int64_t units = 0;
    std::size_t end = 0;
    for (; end < utf8.size(); ++end) {
        const auto byte = static_cast<unsigned char>(utf8[end]);
        // Skipping continuation bytes means the loop can break only where a character starts, so
        // the prefix up to `end` never holds half a character. For 200,000 ASCII bytes `end` stops
        // at 100,064, and the cut below then brings the text to the bound.
        if ((byte & 0xC0) == 0x80) continue;
        if (units >= kLongestText + kPast) break;
        units += byte >= 0xF0 ? 2 : 1;
    }
    const QString kept =
        platform::withinCodeUnits(QString::fromUtf8(utf8.data(), qsizetype(end)), qsizetype(kLongestText));
    if (TextCuts* cuts = t_read.cuts) {
        std::string path = pathText(t_read.steps);
        // A path already noted is not added again, and the first-seen order is kept. With no
        // collector on the thread the text is cut all the same, without a note.
        if (std::find(cuts->m_paths.begin(), cuts->m_paths.end(), path) == cuts->m_paths.end())
            cuts->m_paths.push_back(std::move(path));
    }
    return kept;
}

std::string echoed(std::string_view text) {
    // Counted in bytes, not characters. If a two-byte character fills bytes 59 and 60, the cut
    // moves back from 60 to 59 and the whole character is dropped.
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return std::string(text);
    // Cut before a byte that continues a character, so that the message stays UTF-8.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "…";
}

// ---- reading ------------------------------------------------------------------------------------------

void readValue(const Value& v, bool& out) {
    if (!v.is_boolean()) fail("expected a Boolean, found " + typeName(v));
    out = v.get<bool>();
}

void readValue(const Value& v, std::int64_t& out) {
    // Must come before the signed test, since the library's is_number_integer is also true for
    // unsigned numbers. Without the range check 18446744073709551615 would come out as -1.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) fail("integer out of range");
        out = static_cast<std::int64_t>(u);
        return;
    }
    if (v.is_number_integer()) {
        out = v.get<std::int64_t>();
        return;
    }
    if (v.is_number_float()) {
        // A whole number written as 4000.0 is still an integer; 4000.5 is not.
        const double d = v.get<double>();
        // The finite test is needed on its own: truncating an infinity gives the same infinity,
        // which would pass as a whole number.
        if (!std::isfinite(d) || std::trunc(d) != d) fail("expected an integer, found a number with a fraction");
        // The bounds are -2^63, which fits, and 2^63, which does not, hence `<` on one side and
        // `>=` on the other. The largest int64 has no exact double to compare with, and casting a
        // value outside the range is undefined.
        if (d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) fail("integer out of range");
        out = static_cast<std::int64_t>(d);
        return;
    }
    fail("expected an integer, found " + typeName(v));
}

void readValue(const Value& v, int& out) {
    std::int64_t wide = 0;
    // Reads at full width first, so fractions and wrong types are refused by the same rules;
    // 3000000000 passes there and is refused by the narrower check below.
    readValue(v, wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) fail("integer out of range");
    out = static_cast<int>(wide);
}

void readValue(const Value& v, double& out) {
    if (!v.is_number()) fail("expected a number, found " + typeName(v));
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail("number is not finite");
    out = d;
}

void readValue(const Value& v, QString& out) {
    if (!v.is_string()) fail("expected a text, found " + typeName(v));
    out = readableText(v.get_ref<const std::string&>());
}

std::optional<QUuid> parseUuid(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = (i == 8 || i == 13 || i == 18 || i == 23);
        // The shape is checked by hand because QUuid::fromString also takes other forms, such as
        // braces. The cast matters: isxdigit is undefined for a negative char.
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    const QUuid id = QUuid::fromString(QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())));
    // QUuid reports a failed parse as the null id, so a null result counts as a real value only
    // when the text spells it out.
    if (id.isNull() && text != "00000000-0000-0000-0000-000000000000") return std::nullopt;
    return id;
}

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

void readValue(const Value& v, QUuid& out) {
    if (!v.is_string()) fail("expected a UUID text, found " + typeName(v));
    // A text of any other length is no UUID: it is told by its start.
    const auto& text = v.get_ref<const std::string&>();
    const auto id = parseUuid(text);
    if (!id) fail("invalid UUID " + echoed(text));
    out = *id;
}

void readValue(const Value& v, Date& out) {
    double seconds = 0;
    // Goes through the double overload, so a date takes whole or fractional seconds and must be
    // finite.
    readValue(v, seconds);
    out = Date{seconds};
}

void readValue(const Value& v, QByteArray& out) {
    if (!v.is_string()) fail("expected Base64 text, found " + typeName(v));
    const auto& text = v.get_ref<const std::string&>();
    // Without the abort flag Qt skips characters outside the alphabet and returns damaged bytes as
    // if they were good.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                  QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) fail("invalid Base64 text");
    out = std::move(*decoded);
}

void readValue(const Value& v, Value& out) {
    out = v;
}

// ---- writing ------------------------------------------------------------------------------------------

Value writeValue(bool value) { return Value(value); }
Value writeValue(std::int64_t value) { return Value(value); }
Value writeValue(int value) { return Value(static_cast<std::int64_t>(value)); }

Value writeValue(double value) {
    // The library would write a NaN or an infinity as null, which reads back as a missing value,
    // so it is refused here while the key can still be named.
    if (!std::isfinite(value)) fail("number is not finite");
    return Value(value);
}

// Does not measure the text: Writer::field and the list overload call requireStorableText on a
// QString before they come here.
Value writeValue(const QString& value) { return Value(value.toStdString()); }
Value writeValue(const QUuid& value) { return Value(uuidText(value).toStdString()); }
Value writeValue(const Date& value) { return writeValue(value.sinceReference); }
Value writeValue(const QByteArray& value) { return Value(value.toBase64().toStdString()); }
Value writeValue(const Value& value) { return value; }

// ---- objects and text ---------------------------------------------------------------------------------

Reader::Reader(const Value& object) : m_object(object) {
    if (!object.is_object()) fail("expected an object, found " + typeName(object));
}

// Gives nullptr for a missing key but a pointer to a JSON null for a key set to null, so callers
// test both. The pointer leads into the object being read. Each lookup of a non-null value,
// including one through has(), makes foundAny() true.
const Value* Reader::find(std::string_view key) const {
    auto it = m_object.find(key);
    if (it == m_object.end()) return nullptr;
    if (!it->is_null()) m_foundAny = true;
    return &*it;
}

namespace {

/// The shortest text that reads back as `value`, whatever the locale.
template <class T>
std::string numberText(T value) {
    // Large enough for the shortest form of any double (at most 24 characters) and any int64 (at
    // most 20), so the error code of to_chars needs no test.
    char buffer[32];
    const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
    return std::string(buffer, end);
}

template <class T>
void requireBetween(std::string_view key, T value, T low, T high) {
    // Both ends are allowed. Written as "inside, then return", so that a NaN, which fails every
    // comparison, is refused.
    if (value >= low && value <= high) return;
    Failure failure(numberText(value) + " is out of range (" + numberText(low) + " to " + numberText(high) + ")");
    // This check runs after readAt has returned, so nothing further out would add this key; it is
    // added here, and outer levels put theirs in front.
    failure.prependKey(key);
    throw failure;
}

}  // namespace

// Plain overloads for double and int64 let the header's templates reach requireBetween while it
// stays local here.
void Reader::requireWithin(std::string_view key, double value, double low, double high) {
    requireBetween(key, value, low, high);
}

void Reader::requireWithin(std::string_view key, std::int64_t value, std::int64_t low, std::int64_t high) {
    requireBetween(key, value, low, high);
}

bool Reader::has(std::string_view key) const {
    const Value* v = find(key);
    return v != nullptr && !v->is_null();
}

namespace {

/// Builds the value of JSON text as the library's own parse does, and stops at an array or object nested past
/// kDeepestNesting.
class NestingBoundBuilder : public nlohmann::detail::json_sax_dom_parser<Value> {
    using Builder = nlohmann::detail::json_sax_dom_parser<Value>;

public:
    // The `false` turns the library's exceptions off: a syntax error ends the parse with a false
    // result instead of a throw.
    explicit NestingBoundBuilder(Value& root) : Builder(root, false) {}

    // sax_parse is a template over the handler's type, so these methods are the ones called
    // although they hide the base's rather than override them. Returning false stops the parse
    // before the base builds the refused level.
    bool start_object(std::size_t size) { return enter() && Builder::start_object(size); }
    bool start_array(std::size_t size) { return enter() && Builder::start_array(size); }
    bool end_object() {
        --m_depth;
        return Builder::end_object();
    }
    bool end_array() {
        --m_depth;
        return Builder::end_array();
    }
    bool tooDeep() const { return m_tooDeep; }

private:
    bool enter() {
        // With a bound of 64 the 64th open level passes and the 65th is refused. Siblings do not
        // add up, since each end lowers the depth again.
        m_tooDeep = ++m_depth > kDeepestNesting;
        return !m_tooDeep;
    }

    int m_depth = 0;
    bool m_tooDeep = false;
};

}  // namespace

Result<Value> parseText(const QByteArray& text) {
    Value v;
    NestingBoundBuilder builder(v);
    const bool parsed = Value::sax_parse(text.constData(), text.constData() + text.size(), &builder);
    // Asked before `parsed`, because stopping at the bound also makes sax_parse return false and
    // would otherwise be reported as invalid JSON.
    if (builder.tooDeep()) return std::unexpected(nestedTooDeep());
    if (!parsed) return std::unexpected(Error{{}, "not valid JSON"});
    return v;
}

namespace {
// Returns false at the first non-finite number and builds its path while returning, joined as
// Failure does: for a NaN at index 1 of the list under "a", the path goes from empty to "[1]" to
// "a[1]".
bool allFinite(const Value& v, std::string& path) {
    if (v.is_number_float()) return std::isfinite(v.get<double>());
    if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!allFinite(v[i], path)) {
                path = "[" + std::to_string(i) + "]" + (path.empty() || path.front() == '[' ? "" : ".") + path;
                return false;
            }
    } else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (!allFinite(it.value(), path)) {
                path = it.key() + (path.empty() || path.front() == '[' ? "" : ".") + path;
                return false;
            }
    }
    return true;
}
}  // namespace

Result<QByteArray> dumpText(const Value& value) {
    std::string path;
    // Needed although writeValue checks doubles: a raw Value is copied into the tree unchecked,
    // and dump would turn a non-finite number in it into null.
    if (!allFinite(value, path)) return std::unexpected(Error{path, "number is not finite"});
    return QByteArray::fromStdString(value.dump());
}

}  // namespace corvane::json
