#include "services/CrmOrderBounds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvane::services {

namespace {

// What the database's numeric type stores at most: digits before the point and digits after it.
constexpr std::int64_t kMostIntegerDigits = 131'072;
constexpr std::int64_t kMostScale = 16'383;
// Exponents beyond this are refused outright, zero included.
constexpr std::int64_t kMostExponent = 1'073'741'823;
// Deeper than any order, and than any body the stand-in's own reading takes.
constexpr int kMostDepth = 1024;

enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };

struct Member;

/// One JSON value as read: a number keeps its text, a string its text between the quotes, so that either
/// is measured as the database measures it.
struct Value {
    Kind kind = Kind::Null;
    QByteArrayView text;
    /// A string's code points once its escapes are read.
    qsizetype characters = 0;
    /// The characters of the text the database writes for the value.
    qsizetype written = 0;
    std::vector<Value> elements;
    /// Sorted by key; of a key given twice only the last.
    std::vector<Member> members;

    /// The member `key`, or null when it is left out.
    const Value* member(const char* key) const;
};

struct Member {
    std::string key;
    /// The characters the database writes for the key, quotes included.
    qsizetype keyWritten = 0;
    Value value;
};

const Value* Value::member(const char* key) const {
    const auto found =
        std::lower_bound(members.begin(), members.end(), key, [](const Member& m, const char* k) { return m.key < k; });
    return found != members.end() && found->key == key ? &found->value : nullptr;
}

/// A number's text read as the decimal the database stores: its digits, where its point falls among them,
/// and how many digits it keeps after the point.
struct Decimal {
    bool negative = false;
    std::string digits;
    /// The place of the point: digits before it; beyond the digits, zeros fill up.
    std::int64_t point = 0;
    std::int64_t scale = 0;
    /// The first digit that is not zero; digits.size() for zero.
    std::size_t first = 0;

    bool zero() const { return first == digits.size(); }
    /// The power of ten of the first digit that is not zero.
    std::int64_t magnitude() const { return point - std::int64_t(first) - 1; }
    /// The characters of the decimal as the database writes it: every digit it keeps, no exponent, no sign
    /// on zero.
    qsizetype written() const {
        const std::int64_t integer = zero() ? 1 : std::max<std::int64_t>(1, point - std::int64_t(first));
        return qsizetype((negative && !zero()) + integer + (scale > 0 ? 1 + scale : 0));
    }
    /// Whether the value, either way, is at most `most`, a power of ten, compared exactly.
    bool within(double most) const {
        if (zero()) return true;
        const auto power = std::int64_t(std::lround(std::log10(most)));
        if (magnitude() != power) return magnitude() < power;
        return digits[first] == '1' && digits.find_first_not_of('0', first + 1) == std::string::npos;
    }
};

/// The decimal of a number's text, which the reader has checked against JSON's grammar; none when the
/// database cannot store it.
std::optional<Decimal> decimalOf(QByteArrayView text) {
    Decimal d;
    qsizetype i = 0;
    d.negative = text[i] == '-';
    if (d.negative) ++i;
    std::int64_t fraction = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) d.digits += text[i];
    const auto integerDigits = std::int64_t(d.digits.size());
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fraction) d.digits += text[i];
    std::int64_t exponent = 0;
    if (i < text.size()) {
        ++i;  // e or E
        const bool down = text[i] == '-';
        if (text[i] == '-' || text[i] == '+') ++i;
        for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), kMostExponent);
        if (exponent >= kMostExponent) return std::nullopt;
        if (down) exponent = -exponent;
    }
    d.point = integerDigits + exponent;
    d.scale = std::max<std::int64_t>(0, fraction - exponent);
    d.first = std::min(d.digits.find_first_not_of('0'), d.digits.size());
    if (d.scale > kMostScale || (!d.zero() && d.point - std::int64_t(d.first) > kMostIntegerDigits))
        return std::nullopt;
    return d;
}

/// The characters the database writes for code point `c` inside a string.
qsizetype writtenCharacters(char32_t c) {
    switch (c) {
        case '"':
        case '\\':
        case '\b':
        case '\f':
        case '\n':
        case '\r':
        case '\t':
            return 2;
        default:
            return c < 0x20 ? 6 : 1;
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

/// Reads one JSON text whole, strictly (RFC 8259, UTF-8), into Values, refusing what the database refuses
/// to store: a lone surrogate, U+0000 in a string, a number beyond its numeric type.
class Reader {
public:
    explicit Reader(QByteArrayView text) : m_text(text) {}

    std::optional<Value> document() {
        Value v;
        skipSpace();
        if (!value(v, 0)) return std::nullopt;
        skipSpace();
        if (m_at != m_text.size()) return std::nullopt;
        return v;
    }
    bool nullCharacter() const { return m_nullCharacter; }

    /// The text of `string`, a string Value this reader read, with its escapes read.
    std::string decoded(const Value& string) {
        std::string text;
        Value again;
        m_at = string.text.data() - 1 - m_text.data();
        this->string(again, &text);
        return text;
    }

private:
    int peek() const { return m_at < m_text.size() ? static_cast<unsigned char>(m_text[m_at]) : -1; }
    void skipSpace() {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++m_at;
    }
    bool literal(const char* word, Kind kind, Value& out) {
        const QByteArrayView w(word);
        if (m_text.sliced(m_at).first(std::min(w.size(), m_text.size() - m_at)) != w) return false;
        m_at += w.size();
        out.kind = kind;
        out.written = w.size();
        return true;
    }

    bool value(Value& out, int depth) {
        if (depth > kMostDepth) return false;
        switch (peek()) {
            case '{':
                return object(out, depth);
            case '[':
                return array(out, depth);
            case '"':
                return string(out, nullptr);
            case 't':
                return literal("true", Kind::True, out);
            case 'f':
                return literal("false", Kind::False, out);
            case 'n':
                return literal("null", Kind::Null, out);
            default:
                return number(out);
        }
    }

    bool digits() {
        const qsizetype start = m_at;
        while (peek() >= '0' && peek() <= '9') ++m_at;
        return m_at > start;
    }

    bool number(Value& out) {
        const qsizetype start = m_at;
        if (peek() == '-') ++m_at;
        if (peek() == '0')
            ++m_at;
        else if (!digits())
            return false;
        if (peek() == '.' && (++m_at, !digits())) return false;
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-') ++m_at;
            if (!digits()) return false;
        }
        out.kind = Kind::Number;
        out.text = m_text.sliced(start, m_at - start);
        const auto decimal = decimalOf(out.text);
        if (!decimal) return false;
        out.written = decimal->written();
        return true;
    }

    /// Four hexadecimal digits of a \u escape.
    std::optional<char32_t> hex4() {
        if (m_at + 4 > m_text.size()) return std::nullopt;
        char32_t c = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = peek();
            ++m_at;
            c <<= 4;
            if (h >= '0' && h <= '9')
                c |= char32_t(h - '0');
            else if (h >= 'a' && h <= 'f')
                c |= char32_t(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                c |= char32_t(h - 'A' + 10);
            else
                return std::nullopt;
        }
        return c;
    }

    std::optional<char32_t> escaped() {
        const int e = peek();
        ++m_at;
        switch (e) {
            case '"':
            case '\\':
            case '/':
                return char32_t(e);
            case 'b':
                return U'\b';
            case 'f':
                return U'\f';
            case 'n':
                return U'\n';
            case 'r':
                return U'\r';
            case 't':
                return U'\t';
            case 'u':
                break;
            default:
                return std::nullopt;
        }
        auto c = hex4();
        if (!c || (*c >= 0xDC00 && *c <= 0xDFFF)) return std::nullopt;
        if (*c >= 0xD800 && *c <= 0xDBFF) {
            if (peek() != '\\' || (++m_at, peek()) != 'u') return std::nullopt;
            ++m_at;
            const auto low = hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((*c - 0xD800) << 10) + (*low - 0xDC00);
        }
        return c;
    }

    /// One character of UTF-8 that does not fit in one byte, its first byte `lead` already read.
    std::optional<char32_t> multiByte(int lead) {
        int more = 0;
        char32_t c = 0, least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1, c = char32_t(lead & 0x1F), least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2, c = char32_t(lead & 0x0F), least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3, c = char32_t(lead & 0x07), least = 0x10000;
        } else {
            return std::nullopt;
        }
        for (; more > 0; --more) {
            const int next = peek();
            if (next < 0x80 || next > 0xBF) return std::nullopt;
            ++m_at;
            c = (c << 6) | char32_t(next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        return c;
    }

    /// A string; its text decoded into `decoded` when given (keys).
    bool string(Value& out, std::string* decoded) {
        ++m_at;
        const qsizetype start = m_at;
        qsizetype characters = 0, written = 2;
        for (;;) {
            const int b = peek();
            if (b < 0x20) return false;  // the end of the text, or a control character left raw
            ++m_at;
            if (b == '"') break;
            std::optional<char32_t> c = char32_t(b);
            if (b == '\\')
                c = escaped();
            else if (b >= 0x80)
                c = multiByte(b);
            if (!c) return false;
            if (*c == 0) {
                m_nullCharacter = true;
                return false;
            }
            ++characters;
            written += writtenCharacters(*c);
            if (decoded) appendUtf8(*decoded, *c);
        }
        out.kind = Kind::String;
        out.text = m_text.sliced(start, m_at - 1 - start);
        out.characters = characters;
        out.written = written;
        return true;
    }

    bool array(Value& out, int depth) {
        ++m_at;
        out.kind = Kind::Array;
        skipSpace();
        if (peek() == ']') {
            ++m_at;
            out.written = 2;
            return true;
        }
        qsizetype written = 2;
        for (;;) {
            Value element;
            skipSpace();
            if (!value(element, depth + 1)) return false;
            written += element.written + (out.elements.empty() ? 0 : 2);
            out.elements.push_back(std::move(element));
            skipSpace();
            const int next = peek();
            ++m_at;
            if (next == ']') break;
            if (next != ',') return false;
        }
        out.written = written;
        return true;
    }

    bool object(Value& out, int depth) {
        ++m_at;
        out.kind = Kind::Object;
        skipSpace();
        if (peek() == '}') {
            ++m_at;
        } else {
            for (;;) {
                Member member;
                skipSpace();
                Value key;
                if (peek() != '"' || !string(key, &member.key)) return false;
                member.keyWritten = key.written;
                skipSpace();
                if (peek() != ':') return false;
                ++m_at;
                skipSpace();
                if (!value(member.value, depth + 1)) return false;
                out.members.push_back(std::move(member));
                skipSpace();
                const int next = peek();
                ++m_at;
                if (next == '}') break;
                if (next != ',') return false;
            }
        }
        keepLastOfEachKey(out.members);
        qsizetype written = 2;
        for (const Member& m : out.members) written += (written > 2 ? 2 : 0) + m.keyWritten + 2 + m.value.written;
        out.written = written;
        return true;
    }

    /// Sorts the members by key and keeps, of a key given twice, the last: what the database keeps.
    static void keepLastOfEachKey(std::vector<Member>& members) {
        if (members.size() < 2) return;
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& a, const Member& b) { return a.key < b.key; });
        auto kept = members.begin();
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (std::next(it) != members.end() && std::next(it)->key == it->key) continue;
            if (kept != it) *kept = std::move(*it);
            ++kept;
        }
        members.erase(kept, members.end());
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
    bool m_nullCharacter = false;
};

bool given(const Value* v) { return v && v->kind != Kind::Null; }

/// Whether `amount`, when given, is a number within `most` either way, compared as the exact decimal its
/// text writes (the database compares jsonb numbers so: 1000000000000.000001 is beyond 10^12).
bool decimalWithin(const Value* amount, double most) {
    if (!amount) return true;
    if (amount->kind != Kind::Number) return false;
    const auto decimal = decimalOf(amount->text);
    return decimal && decimal->within(most);
}

/// Whether `amount`, when given, is a number within `most` either way once read as a double-precision
/// number, as the database reads a column of that type: a text beyond its range is refused, one that
/// rounds to the bound is not.
bool doubleWithin(const Value* amount, double most) {
    if (!given(amount)) return true;
    if (amount->kind != Kind::Number) return false;
    double d = 0;
    const auto [end, error] = std::from_chars(amount->text.data(), amount->text.data() + amount->text.size(), d);
    return error == std::errc() && std::abs(d) <= most;
}

bool longerThan(const Value* text, qsizetype most) {
    return text && text->kind == Kind::String && text->characters > most;
}

/// The first of the lines' amounts beyond its bound.
std::optional<CrmBreach> lineAmountBreach(const Value& lines) {
    for (std::size_t index = 0; index < lines.elements.size(); ++index) {
        const Value& line = lines.elements[index];
        if (line.kind != Kind::Object) return CrmBreach{CrmBound::Unreadable};
        const auto at = qsizetype(index);
        if (!decimalWithin(line.member("price"), kCrmMostPrice)) return CrmBreach{CrmBound::LinePrice, at};
        if (!decimalWithin(line.member("quantity"), kCrmMostQuantity)) return CrmBreach{CrmBound::LineQuantity, at};
        if (!decimalWithin(line.member("line_total"), kCrmMostLineTotal)) return CrmBreach{CrmBound::LineTotal, at};
    }
    return std::nullopt;
}

std::optional<CrmBreach> amountBreach(const Value& row, const Value* lines, const Value* totals) {
    if (!doubleWithin(row.member("price_adjustment"), kCrmMostPrice)) return CrmBreach{CrmBound::PriceAdjustment};
    if (given(lines))
        if (auto breach = lineAmountBreach(*lines)) return breach;
    if (given(totals))
        for (const char* key : {"items", "adjustment", "net", "vat", "gross"})
            if (!decimalWithin(totals->member(key), kCrmMostTotal)) return CrmBreach{CrmBound::Total};
    return std::nullopt;
}

std::optional<CrmBreach> sizeBreach(const Value& row, const Value* lines, const Value* totals) {
    const struct {
        const char* column;
        qsizetype most;
        CrmBound bound;
    } texts[] = {
        {"customer_name", kCrmMostNameCharacters, CrmBound::CustomerName},
        {"customer_email", kCrmMostEmailCharacters, CrmBound::CustomerEmail},
        {"notes", kCrmMostNotesCharacters, CrmBound::Notes},
        {"lightblue_xml", kCrmMostGrowingCharacters, CrmBound::LightBlueXml},
    };
    for (const auto& text : texts)
        if (longerThan(row.member(text.column), text.most)) return CrmBreach{text.bound};
    if (given(lines) && lines->written > kCrmMostGrowingCharacters) return CrmBreach{CrmBound::Lines};
    if (given(totals) && totals->written > kCrmMostTotalsCharacters) return CrmBreach{CrmBound::Totals};
    return std::nullopt;
}

std::optional<CrmBreach> rowBreach(Reader& reader, const Value& row) {
    if (row.kind != Kind::Object) return CrmBreach{CrmBound::Unreadable};
    const Value* lines = row.member("items");
    const Value* totals = row.member("totals");
    if ((given(lines) && lines->kind != Kind::Array) || (given(totals) && totals->kind != Kind::Object))
        return CrmBreach{CrmBound::Unreadable};
    // Left out, the column takes its default, "pending"; given, it must be that.
    const Value* status = row.member("status");
    if (status && !(status->kind == Kind::String && reader.decoded(*status) == "pending"))
        return CrmBreach{CrmBound::Status};
    if (auto breach = amountBreach(row, lines, totals)) return breach;
    return sizeBreach(row, lines, totals);
}

}  // namespace

std::optional<CrmBreach> crmOrderBreach(QByteArrayView json) {
    Reader reader(json);
    const auto row = reader.document();
    if (!row) return CrmBreach{reader.nullCharacter() ? CrmBound::NullCharacter : CrmBound::Unreadable};
    return rowBreach(reader, *row);
}

bool crmOrdersWithinBounds(QByteArrayView json) {
    Reader reader(json);
    const auto body = reader.document();
    if (!body) return false;
    if (body->kind != Kind::Array) return !rowBreach(reader, *body);
    return std::none_of(body->elements.begin(), body->elements.end(),
                        [&reader](const Value& row) { return rowBreach(reader, row).has_value(); });
}

std::optional<qsizetype> crmJsonbCharacters(QByteArrayView json) {
    const auto value = Reader(json).document();
    if (!value) return std::nullopt;
    return value->written;
}

}  // namespace corvane::services
