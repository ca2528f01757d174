#include "store/folio/FolioRecordBound.h"

#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/folio/FolioAssets.h"
#include "store/folio/WrittenBytes.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::store::folio {
namespace {

/// What the writer can make of a field's value, for its bound.
enum class ValueKind {
    text,       ///< a text, an id or the name of a case: written no longer than it is read
    integer,    ///< a whole number
    number,     ///< a number that may have a fraction: at most 24 characters
    boolean,    ///< true or false
    ids,        ///< a list of ids
    cachePath,  ///< a photo's picture: pointed at this computer's cache folder
    cartPath,   ///< a cart line's picture: pointed at this computer's cart folder
    crop,       ///< a photo's crop: four numbers
    list,       ///< an order's lines or payments, bounded element by element with the record's others
    other,      ///< anything else: the element holding it is measured
};

/// The longest a number is written: a sign, 17 digits, a point and an exponent.
constexpr std::int64_t kLongestNumber = 24;
/// The longest a whole number is written.
constexpr std::int64_t kLongestWholeNumber = 20;
/// What pointing a picture's name at this computer's folder can add to the name: a leading full stop written as a
/// one-dot leader, and a number that sets it apart from a name already given.
constexpr std::int64_t kRenamedNameRoom = 26;
/// An id as written, with its quotes.
constexpr std::int64_t kIdBytes = 38;
/// The longest a photo's crop is written: {"x":…,"y":…,"w":…,"h":…}.
constexpr std::int64_t kCropBytes = 2 + 4 * (4 + kLongestNumber) + 3;

struct Field {
    std::string key;
    std::int64_t defaultBytes = -1;  ///< what its default is written with; -1: written only when it is given
    ValueKind kind = ValueKind::other;
};

/// A record's fields as the writer writes a default one of it, and the bytes that takes.
struct Shape {
    std::int64_t defaultBytes = 0;
    std::vector<Field> fields;

    /// The field of `key`, or -1 for a key the record does not read (or past the 64 a record's fields are
    /// told apart by).
    int indexOf(std::string_view key) const {
        for (std::size_t i = 0; i < fields.size() && i < 64; ++i)
            if (fields[i].key == key) return int(i);
        return -1;
    }
};

ValueKind kindOfDefault(const json::Value& value) {
    if (value.is_string()) return ValueKind::text;
    if (value.is_number_float()) return ValueKind::number;
    if (value.is_number()) return ValueKind::integer;
    if (value.is_boolean()) return ValueKind::boolean;
    return ValueKind::other;
}

/// The shape of `T` from its default as the writer writes it; `special` names the fields read otherwise than their
/// default's kind says, and those written only when given.
template <class T>
Shape shapeOf(std::initializer_list<Field> special) {
    Shape shape;
    const json::Result<json::Value> encoded = json::encode(T{});
    shape.defaultBytes = std::int64_t(encoded->dump().size());
    for (auto it = encoded->begin(); it != encoded->end(); ++it)
        shape.fields.push_back({it.key(), std::int64_t(it.value().dump().size()), kindOfDefault(it.value())});
    for (const Field& field : special) {
        const int index = shape.indexOf(field.key);
        if (index >= 0)
            shape.fields[std::size_t(index)].kind = field.kind;
        else
            shape.fields.push_back(field);
    }
    return shape;
}

struct Shapes {
    Shape photo = shapeOf<ImageItem>({{"displayPath", -1, ValueKind::cachePath},
                                      {"thumbnailPath", -1, ValueKind::cachePath},
                                      {"tagIDs", -1, ValueKind::ids},
                                      {"crop", -1, ValueKind::crop}});
    Shape line = shapeOf<CartItem>({{"thumbnailPath", -1, ValueKind::cartPath}, {"imageIDs", -1, ValueKind::ids}});
    Shape payment = shapeOf<Payment>({});
    Shape tag = shapeOf<TagDef>({{"colorHex", -1, ValueKind::text}});
    Shape order = shapeOf<CustomerOrder>({{"cart", -1, ValueKind::list}, {"payments", -1, ValueKind::list}});
    Shape revision = shapeOf<FolioRevision>({});
    /// The record the application holds for an empty one, every field present with its default, the revisions
    /// at their longest.
    std::int64_t emptyHeldBytes = [] {
        FolioData held = heldFolio(FolioData{});
        fillSingleCustomerFields(held);
        held.revision = FolioRevision{QUuid(), INT64_MAX};
        held.folioFileRevision = held.revision;
        return std::int64_t(json::serialize(held)->size());
    }();
};

const Shapes& shapes() {
    static const Shapes made;
    return made;
}

/// The bytes of `folder` as the writer writes it inside a text.
std::int64_t writtenFolderBytes(const QString& folder) {
    return std::int64_t(json::Value(folder.toStdString()).dump().size()) - 2;
}

/// What an element of a list is read as.
enum class Element { photo, line, payment, tag, design };

/// Reads the record's text once, adding up the bounds.
class Bounder {
public:
    Bounder(const QByteArray& text, RecordPaths paths)
        : m_at(text.constData()), m_end(text.constData() + text.size()), m_paths(paths), m_shapes(shapes()) {
        if (paths == RecordPaths::relinked) {
            m_cacheFolderBytes = writtenFolderBytes(platform::DataFolders::cacheFolder());
            m_cartFolderBytes = writtenFolderBytes(platform::DataFolders::cartFolder());
        }
    }

    std::optional<std::int64_t> record() {
        if (!take('{')) return std::nullopt;
        std::uint32_t seen = 0;
        if (!take('}')) {
            do {
                const auto key = string();
                if (!key || key->escaped || !take(':') || !rootValue(key->inner(), seen)) return std::nullopt;
            } while (take(','));
            if (!take('}')) return std::nullopt;
        }
        skipSpace();
        if (m_at != m_end) return std::nullopt;
        // The first order's own fields are written in it and again as the single-customer fields; a record without
        // orders writes its single-customer fields in its one order and as they are. The first order's lines and
        // payments count twice, those of the single customer beside orders once (the record as read holds them),
        // and twice without orders.
        const std::int64_t own = m_shapes.emptyHeldBytes + 2 * (m_firstOrderOwn + m_singleCustomerOwn) + m_own;
        const std::int64_t lists =
            m_anyOrder ? m_firstOrder + std::max(m_firstOrder, m_singleCustomer) : 2 * m_singleCustomer;
        return own + m_once + lists;
    }

private:
    /// A text's place in the record's bytes, its quotes included.
    struct Token {
        const char* begin;
        const char* end;
        bool escaped;
        std::int64_t size() const { return end - begin; }
        std::string_view inner() const { return {begin + 1, std::size_t(end - begin - 2)}; }
    };
    /// A value's bound: its bytes as written, or null (the field keeps its default), or none (not bounded here).
    struct Bound {
        enum { bytes, null, none } kind = none;
        std::int64_t value = 0;
    };

    void skipSpace() {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t')) ++m_at;
    }
    bool take(char c) {
        skipSpace();
        if (m_at >= m_end || *m_at != c) return false;
        ++m_at;
        return true;
    }
    bool takeWord(std::string_view word) {
        skipSpace();
        if (std::size_t(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }
    std::optional<Token> string() {
        skipSpace();
        if (m_at >= m_end || *m_at != '"') return std::nullopt;
        const char* begin = m_at++;
        bool escaped = false;
        while (m_at < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_at);
            if (c == '"') return Token{begin, ++m_at, escaped};
            if (c < 0x20) return std::nullopt;
            if (c == '\\') {
                escaped = true;
                ++m_at;
            }
            ++m_at;
        }
        return std::nullopt;
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    void digits() {
        while (m_at < m_end && isDigit(*m_at)) ++m_at;
    }
    /// A number's text: its bytes, and whether it is written as a whole number (no point, no exponent).
    std::optional<std::pair<std::int64_t, bool>> number() {
        skipSpace();
        const char* begin = m_at;
        if (m_at < m_end && *m_at == '-') ++m_at;
        if (m_at >= m_end || !isDigit(*m_at)) return std::nullopt;
        if (*m_at == '0')
            ++m_at;
        else
            digits();
        bool whole = true;
        if (m_at < m_end && *m_at == '.') {
            whole = false;
            if (++m_at >= m_end || !isDigit(*m_at)) return std::nullopt;
            digits();
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            if (++m_at < m_end && (*m_at == '+' || *m_at == '-')) ++m_at;
            if (m_at >= m_end || !isDigit(*m_at)) return std::nullopt;
            digits();
        }
        return std::pair{std::int64_t(m_at - begin), whole};
    }
    /// Steps over one value of any kind (a later reader says whether it reads).
    bool skipValue() {
        skipSpace();
        if (m_at >= m_end) return false;
        if (*m_at == '"') return string().has_value();
        if (*m_at != '{' && *m_at != '[') {
            if (*m_at == '-' || isDigit(*m_at)) return number().has_value();
            return takeWord("true") || takeWord("false") || takeWord("null");
        }
        std::int64_t depth = 0;
        while (m_at < m_end) {
            const char c = *m_at;
            if (c == '"') {
                if (!string()) return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return true;
        }
        return false;
    }
    /// Steps over a list, each element read by `each`; null is no list. False when it does not read.
    template <class Each>
    bool list(Each each) {
        if (takeWord("null")) return true;
        if (!take('[')) return false;
        if (take(']')) return true;
        std::int64_t index = 0;
        do {
            if (!each(index++)) return false;
        } while (take(','));
        return take(']');
    }

    std::int64_t pathBytes(const Token& token, std::int64_t folderBytes) const {
        if (m_paths == RecordPaths::keptInDataFolder || token.size() == 2) return token.size();
        // Only the name after the last "/" is kept (with an escape in the text, all of it counts).
        const std::string_view inner = token.inner();
        std::int64_t name = std::int64_t(inner.size());
        if (const auto slash = inner.rfind('/'); !token.escaped && slash != std::string_view::npos)
            name = std::int64_t(inner.size() - slash - 1);
        return 2 + folderBytes + 1 + name + kRenamedNameRoom;
    }

    /// The bound of the value that follows, read as `kind`; it is stepped over whatever it is.
    Bound value(ValueKind kind) {
        if (takeWord("null")) return {Bound::null};
        const auto bytes = [](std::int64_t value) { return Bound{Bound::bytes, value}; };
        switch (kind) {
            case ValueKind::text:
            case ValueKind::cachePath:
            case ValueKind::cartPath: {
                skipSpace();
                if (m_at >= m_end || *m_at != '"') break;
                const auto token = string();
                if (!token) return {};
                if (kind == ValueKind::text) return bytes(token->size());
                return bytes(pathBytes(*token, kind == ValueKind::cachePath ? m_cacheFolderBytes : m_cartFolderBytes));
            }
            case ValueKind::integer:
            case ValueKind::number: {
                skipSpace();
                if (m_at >= m_end || (*m_at != '-' && !isDigit(*m_at))) break;
                const auto read = number();
                if (!read) return {};
                if (kind == ValueKind::number) return bytes(kLongestNumber);
                return bytes(read->second ? read->first : kLongestWholeNumber);
            }
            case ValueKind::boolean:
                if (takeWord("true") || takeWord("false")) return bytes(5);
                break;
            case ValueKind::ids: {
                std::int64_t written = 2;
                const bool read = list([&](std::int64_t index) {
                    const auto id = string();
                    if (!id) return false;
                    written += std::max(id->size(), kIdBytes) + (index > 0 ? 1 : 0);
                    return true;
                });
                if (read) return bytes(written);
                return {};
            }
            case ValueKind::crop:
                // Written with its four numbers whatever the text holds (a text that holds other does not read).
                if (m_at < m_end && *m_at == '{') return skipValue() ? bytes(kCropBytes) : Bound{};
                break;
            case ValueKind::list:
            case ValueKind::other:
                break;
        }
        skipValue();
        return {};
    }

    /// What an element of `shape` in a list adds (the comma before it counted), from `begin`, its first byte; its
    /// measure where it holds what is not bounded here. None when it does not read, or, with `measured` false,
    /// when it would have to be measured.
    std::optional<std::int64_t> element(const Shape& shape, Element kind, bool measured = true) {
        skipSpace();
        const char* begin = m_at;
        if (!take('{')) return std::nullopt;
        std::int64_t bound = shape.defaultBytes + 1;
        std::uint64_t seen = 0;
        bool measure = false;
        if (!take('}')) {
            do {
                const auto key = string();
                if (!key || !take(':')) return std::nullopt;
                const int index = key->escaped ? -1 : shape.indexOf(key->inner());
                if (index < 0 || (seen >> index & 1) != 0) {
                    measure = true;
                    if (!skipValue()) return std::nullopt;
                    continue;
                }
                seen |= std::uint64_t(1) << index;
                const Field& field = shape.fields[std::size_t(index)];
                const Bound read = value(field.kind);
                if (read.kind == Bound::none)
                    measure = true;
                else if (read.kind == Bound::bytes)
                    bound += read.value + (field.defaultBytes >= 0 ? -field.defaultBytes : key->size() + 2);
            } while (take(','));
            if (!take('}')) return std::nullopt;
        }
        if (!measure) return bound;
        if (!measured) return std::nullopt;
        return measuredElement(kind, QByteArray::fromRawData(begin, qsizetype(m_at - begin)));
    }

    /// The bytes the element in `text` is written with, read as `kind` with its pictures pointed at this computer's
    /// folders (with room for a name set apart from others), and the comma before it.
    std::optional<std::int64_t> measuredElement(Element kind, const QByteArray& text) const {
        const auto value = json::parseText(text);
        if (!value) return std::nullopt;
        FolioData one;
        one.cart.emplace();
        one.savedDesigns.emplace();
        const auto readInto = [&value](auto& list) {
            auto read = json::decode<typename std::decay_t<decltype(list)>::value_type>(*value);
            if (!read) return false;
            list.push_back(std::move(*read));
            return true;
        };
        json::Result<std::int64_t> bytes = 0;
        if (kind == Element::payment) {
            bytes = rewrittenBytes<Payment>(*value);
        } else if (kind == Element::tag) {
            bytes = rewrittenBytes<TagDef>(*value);
        } else {
            const bool read = kind == Element::photo  ? readInto(one.items)
                              : kind == Element::line ? readInto(*one.cart)
                                                      : readInto(*one.savedDesigns);
            if (!read) return std::nullopt;
            pointPaths(one, m_paths);
            if (kind == Element::photo)
                bytes = writtenBytes(one.items.front());
            else if (kind == Element::line)
                bytes = writtenBytes(one.cart->front());
            else
                bytes = writtenBytes(one.savedDesigns->front());
            if (bytes) *bytes += 2 * kRenamedNameRoom;
        }
        if (!bytes) return std::nullopt;
        return *bytes + 1;
    }

    /// Adds what each element of the list that follows adds to `tally`.
    bool elements(const Shape& shape, Element kind, std::int64_t& tally) {
        return list([&](std::int64_t) {
            const auto bound = element(shape, kind);
            if (!bound) return false;
            tally += *bound;
            return true;
        });
    }

    /// One order of the record's orders.
    bool order(bool first) {
        if (!take('{')) return false;
        const Shape& shape = m_shapes.order;
        std::int64_t own = first ? 0 : shape.defaultBytes + 1;
        std::uint64_t seen = 0;
        if (!take('}')) {
            do {
                const auto key = string();
                if (!key || key->escaped || !take(':')) return false;
                const int index = shape.indexOf(key->inner());
                if (index < 0 || (seen >> index & 1) != 0) return false;
                seen |= std::uint64_t(1) << index;
                const Field& field = shape.fields[std::size_t(index)];
                if (field.kind == ValueKind::list) {
                    const bool lines = key->inner() == "cart";
                    if (!elements(lines ? m_shapes.line : m_shapes.payment, lines ? Element::line : Element::payment,
                                  first ? m_firstOrder : m_once))
                        return false;
                    continue;
                }
                const Bound read = value(field.kind);
                if (read.kind == Bound::none) return false;
                // The first order's defaults are written with the empty record's.
                if (read.kind == Bound::bytes) own += read.value - (first ? 0 : field.defaultBytes);
            } while (take(','));
            if (!take('}')) return false;
        }
        (first ? m_firstOrderOwn : m_once) += own;
        return true;
    }

    /// The value of the record's own `key`; false for a key the record does not read, or one given twice.
    bool rootValue(std::string_view key, std::uint32_t& seen) {
        static constexpr std::string_view keys[] = {
            "items",           "shuffledOrder",    "cart",          "payments",      "folioTags",
            "savedDesigns",    "orders",           "customerName",  "customerEmail", "orderNotes",
            "priceAdjustment", "customerNickname", "activeOrderID", "revision",      "folioFileRevision"};
        const auto found = std::ranges::find(keys, key);
        if (found == std::end(keys)) return false;
        const std::uint32_t bit = std::uint32_t(1) << (found - std::begin(keys));
        if (seen & bit) return false;
        seen |= bit;
        const Shapes& s = m_shapes;
        if (key == "items") return elements(s.photo, Element::photo, m_once);
        if (key == "cart") return elements(s.line, Element::line, m_singleCustomer);
        if (key == "payments") return elements(s.payment, Element::payment, m_singleCustomer);
        if (key == "folioTags") return elements(s.tag, Element::tag, m_once);
        if (key == "savedDesigns")
            return list([&](std::int64_t) {
                skipSpace();
                const char* begin = m_at;
                if (!skipValue()) return false;
                const auto bytes = measuredElement(Element::design, QByteArray::fromRawData(begin, m_at - begin));
                if (bytes) m_once += *bytes;
                return bytes.has_value();
            });
        if (key == "shuffledOrder")
            return list([&](std::int64_t) {
                const auto id = string();
                if (id) m_once += std::max(id->size(), kIdBytes) + 1;
                return id.has_value();
            });
        if (key == "orders")
            return list([&](std::int64_t index) {
                m_anyOrder = true;
                return order(index == 0);
            });
        if (key == "revision" || key == "folioFileRevision") {
            if (takeWord("null")) return true;
            const auto bound = element(s.revision, Element::tag, false);
            if (bound) m_own += *bound;
            return bound.has_value();
        }
        const bool single = key != "customerNickname" && key != "activeOrderID";
        const Bound read = value(key == "priceAdjustment" ? ValueKind::number : ValueKind::text);
        if (read.kind == Bound::none) return false;
        if (read.kind == Bound::bytes) (single ? m_singleCustomerOwn : m_own) += read.value;
        return true;
    }

    const char* m_at;
    const char* m_end;
    RecordPaths m_paths;
    const Shapes& m_shapes;
    std::int64_t m_cacheFolderBytes = 0;
    std::int64_t m_cartFolderBytes = 0;
    std::int64_t m_once = 0;               ///< written once: photos, ids, tags, designs, later orders and their lists
    std::int64_t m_firstOrder = 0;         ///< the first order's lines and payments
    std::int64_t m_singleCustomer = 0;     ///< the single-customer lines and payments
    std::int64_t m_firstOrderOwn = 0;      ///< the first order's own values
    std::int64_t m_singleCustomerOwn = 0;  ///< the single-customer values
    std::int64_t m_own = 0;                ///< the record's other values
    bool m_anyOrder = false;
};

}  // namespace

std::optional<std::int64_t> folioRecordBound(const QByteArray& text, RecordPaths paths) {
    return Bounder(text, paths).record();
}

}  // namespace corvane::store::folio
