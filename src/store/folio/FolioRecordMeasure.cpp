#include "store/folio/FolioRecordMeasure.h"

#include "model/Json.h"
#include "store/folio/FolioAssets.h"
#include "store/folio/WrittenBytes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace corvane::store::folio {
namespace {

/// An opened photo still undecided is shown, and kept, as a yes.
void decideOpenedPhoto(ImageItem& photo) {
    if (photo.decision == Decision::undecided) photo.decision = Decision::yes;
}

}  // namespace

FolioData heldFolio(FolioData read) {
    FolioData held;
    held.items = std::move(read.items);
    for (ImageItem& item : held.items) decideOpenedPhoto(item);
    held.shuffledOrder = std::move(read.shuffledOrder);
    std::vector<CustomerOrder> orders;
    if (read.orders && !read.orders->empty()) {
        orders = std::move(*read.orders);
        held.activeOrderID = orders.front().id;
        if (read.activeOrderID && std::ranges::find(orders, *read.activeOrderID, &CustomerOrder::id) != orders.end())
            held.activeOrderID = read.activeOrderID;
    } else {
        CustomerOrder order;
        order.customerName = read.customerName.value_or(QString());
        order.customerEmail = read.customerEmail.value_or(QString());
        order.cart = std::move(read.cart).value_or(std::vector<CartItem>{});
        order.payments = std::move(read.payments).value_or(std::vector<Payment>{});
        order.orderNotes = read.orderNotes.value_or(QString());
        order.priceAdjustment = read.priceAdjustment.value_or(0);
        held.activeOrderID = order.id;
        orders.push_back(std::move(order));
    }
    held.orders = std::move(orders);
    held.customerNickname = read.customerNickname.value_or(QString());
    held.folioTags = std::move(read.folioTags).value_or(std::vector<TagDef>{});
    held.savedDesigns = std::move(read.savedDesigns).value_or(std::vector<SavedDesign>{});
    held.revision = read.revision;
    held.folioFileRevision = read.folioFileRevision;
    return held;
}

void pointPaths(FolioData& folio, RecordPaths paths) {
    if (paths == RecordPaths::relinked)
        relinkFolio(folio);
    else
        keepPathsInDataFolder(folio);
}

void fillSingleCustomerFields(FolioData& folio) {
    const CustomerOrder none;
    const CustomerOrder& first = folio.orders && !folio.orders->empty() ? folio.orders->front() : none;
    folio.cart = first.cart;
    folio.orderNotes = first.orderNotes;
    folio.priceAdjustment = first.priceAdjustment;
    folio.customerName = first.customerName;
    folio.customerEmail = first.customerEmail;
    folio.payments = first.payments;
}

namespace {

/// The records that hold the lists of a Folio record, measured one element at a time.
enum class ListHolder { folio, order, other };
enum class ListElement { photo, uuid, line, tag, design, payment, order };
constexpr std::size_t kListElementKinds = 7;

/// A list of the record: where it is, and what each of its elements is.
struct MeasuredList {
    ListHolder holder;
    std::string_view key;
    ListElement element;
};

// The lists that grow with a shoot or a sale; everything else a record holds is a handful of fields.
constexpr std::array kMeasuredLists{
    MeasuredList{ListHolder::folio, "items", ListElement::photo},
    MeasuredList{ListHolder::folio, "shuffledOrder", ListElement::uuid},
    MeasuredList{ListHolder::folio, "cart", ListElement::line},
    MeasuredList{ListHolder::folio, "folioTags", ListElement::tag},
    MeasuredList{ListHolder::folio, "savedDesigns", ListElement::design},
    MeasuredList{ListHolder::folio, "payments", ListElement::payment},
    MeasuredList{ListHolder::folio, "orders", ListElement::order},
    MeasuredList{ListHolder::order, "cart", ListElement::line},
    MeasuredList{ListHolder::order, "payments", ListElement::payment},
};

/// Where the bytes of a list's elements count: the first order's lists are written twice (in the order and in
/// the single-customer fields), and so are the single-customer lists of a record without orders, which become
/// its one order; with orders, those are read and dropped.
enum class Tally { once, firstOrder, singleCustomer };

/// Distinct elements remembered with their size, per kind: enough for a list that repeats a few elements, and
/// small beside the lists a Folio holds.
constexpr std::size_t kRemembered = 4096;
/// Photos, lines and designs read and waiting for their paths to be pointed, which costs per call: few enough
/// to be nothing beside a Folio's lists.
constexpr std::size_t kBatch = 256;

/// A path of the codec's errors with `inner` (a path inside) after `outer`.
std::string joinedErrorPath(const std::string& outer, const std::string& inner) {
    if (outer.empty()) return inner;
    if (inner.empty() || inner.front() == '[') return outer + inner;
    return outer + "." + inner;
}

/// Builds the record's JSON as the codec's parser does, except that each element of a list the record holds is
/// measured as soon as it is whole and then dropped: what is held at once is the record's other fields and one
/// element (of an order: its own fields and one of its lines).
class MeasuringBuilder {
public:
    MeasuringBuilder(RecordPaths paths, std::int64_t limit) : m_paths(paths), m_limit(limit) {}

    bool null() { return scalar(json::Value(nullptr)); }
    bool boolean(bool value) { return scalar(json::Value(value)); }
    bool number_integer(json::Value::number_integer_t value) { return scalar(json::Value(value)); }
    bool number_unsigned(json::Value::number_unsigned_t value) { return scalar(json::Value(value)); }
    bool number_float(json::Value::number_float_t value, const json::Value::string_t&) {
        return scalar(json::Value(value));
    }
    bool string(json::Value::string_t& value) { return scalar(json::Value(std::move(value))); }
    bool binary(json::Value::binary_t& value) { return scalar(json::Value::binary(std::move(value))); }
    bool key(json::Value::string_t& key) {
        m_key = std::move(key);
        return true;
    }
    bool start_object(std::size_t) { return open(json::Value::object()); }
    bool start_array(std::size_t) {
        // A record is an object: a list in its place would be built whole before the codec refused it.
        if (m_frames.empty())
            return failWith({{}, "expected an object, found " + json::typeName(json::Value::array())});
        return open(json::Value::array());
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    /// The measure once the parse is over, or why there is none.
    std::expected<RecordMeasure, RecordMeasureFailure> result(bool parsed) {
        if (m_failure) return std::unexpected(*m_failure);
        if (!parsed)
            return std::unexpected(RecordMeasureFailure{RecordMeasureFailure::Kind::notJson, {{}, "not valid JSON"}});
        if (const auto failed = countWaiting())
            return std::unexpected(RecordMeasureFailure{RecordMeasureFailure::Kind::notFolio, *failed});
        auto own = json::decode<FolioData>(m_root);
        if (!own) return std::unexpected(RecordMeasureFailure{RecordMeasureFailure::Kind::notFolio, own.error()});
        // The record's own fields, every list empty but the first order's fields: each element and the comma before
        // each but the first count beside them.
        if (m_firstOrder) own->orders = std::vector<CustomerOrder>{*m_firstOrder};
        const auto built = json::serialize(*own);
        const std::optional<FolioRevision> fileRevision = own->revision;
        FolioData held = heldFolio(std::move(*own));
        fillSingleCustomerFields(held);
        // The document notes the file's revision, and gives the Folio its own: room for the longest it can be.
        held.folioFileRevision = fileRevision;
        held.revision = FolioRevision{QUuid(), INT64_MAX};
        const auto written = json::serialize(held);
        if (!built || !written)
            return std::unexpected(
                RecordMeasureFailure{RecordMeasureFailure::Kind::notFolio, built ? written.error() : built.error()});
        const std::int64_t heldBytes =
            written->size() + m_bytes + 2 * (m_firstOrder ? m_firstOrderBytes : m_singleCustomerBytes);
        const std::int64_t readBytes = built->size() + m_bytes + m_firstOrderBytes + m_singleCustomerBytes;
        const std::int64_t bytes = std::max(heldBytes, readBytes);
        if (bytes > m_limit)
            return std::unexpected(RecordMeasureFailure{RecordMeasureFailure::Kind::tooLarge, {}, m_limit});
        return RecordMeasure{bytes, m_mostHeld};
    }

private:
    struct Frame {
        json::Value* value = nullptr;
        ListHolder holder = ListHolder::other;
        bool firstOrder = false;                       ///< the record's first order
        const MeasuredList* list = nullptr;            ///< a list of the record: its elements are measured and dropped
        Tally tally = Tally::once;                     ///< a list: where its elements count
        std::int64_t count = 0;                        ///< a list: the elements seen
        std::int64_t heldBefore = 0;                   ///< a list: the values held before its current element
        std::variant<std::string, std::int64_t> name;  ///< its key in its object, or its index in its list
    };

    /// Places a new value where the parse stands, and returns it.
    json::Value* place(json::Value&& value) {
        m_mostHeld = std::max(m_mostHeld, ++m_held);
        if (m_frames.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame& top = m_frames.back();
        if (top.value->is_array()) {
            if (top.list) top.heldBefore = m_held - 1;
            top.value->push_back(std::move(value));
            ++top.count;
            return &top.value->back();
        }
        json::Value& slot = (*top.value)[m_key];
        slot = std::move(value);
        return &slot;
    }

    bool scalar(json::Value&& value) {
        place(std::move(value));
        return elementDone();
    }

    bool open(json::Value&& container) {
        // Every value is held one level inside the last: nesting is bounded here as where any record is read.
        if (m_frames.size() >= std::size_t(json::kDeepestNesting)) {
            m_failure = RecordMeasureFailure{RecordMeasureFailure::Kind::notFolio, json::nestedTooDeep()};
            return false;
        }
        Frame frame;
        if (m_frames.empty()) {
            frame.holder = ListHolder::folio;
        } else {
            const Frame& parent = m_frames.back();
            if (parent.value->is_array()) {
                frame.name = parent.count;
                if (parent.list && parent.list->element == ListElement::order) {
                    frame.holder = ListHolder::order;
                    frame.firstOrder = parent.count == 0;
                }
            } else {
                frame.name = m_key;
                if (container.is_array())
                    for (const MeasuredList& list : kMeasuredLists)
                        if (list.holder == parent.holder && list.key == m_key) frame.list = &list;
                const bool orderList = frame.list && (frame.list->element == ListElement::line ||
                                                      frame.list->element == ListElement::payment);
                if (orderList && parent.holder == ListHolder::folio) frame.tally = Tally::singleCustomer;
                if (orderList && parent.firstOrder) frame.tally = Tally::firstOrder;
            }
        }
        frame.value = place(std::move(container));
        m_frames.push_back(std::move(frame));
        return true;
    }

    bool close() {
        m_frames.pop_back();
        return elementDone();
    }

    /// The path of the codec's errors of the element of the innermost list.
    std::string elementPath() const {
        std::string path;
        for (const Frame& frame : m_frames) {
            if (const auto* key = std::get_if<std::string>(&frame.name))
                path = joinedErrorPath(path, *key);
            else
                path += "[" + std::to_string(std::get<std::int64_t>(frame.name)) + "]";
        }
        return path + "[" + std::to_string(m_frames.back().count - 1) + "]";
    }

    /// After a value is whole: when it is an element of a list of the record, measures it and drops it.
    bool elementDone() {
        if (m_frames.empty()) return true;
        Frame& list = m_frames.back();
        if (!list.list || !list.value->is_array()) return true;
        const json::Value& element = list.value->back();
        std::int64_t* tally = &m_bytes;
        if (list.tally == Tally::firstOrder) tally = &m_firstOrderBytes;
        if (list.tally == Tally::singleCustomer) tally = &m_singleCustomerBytes;
        if (list.list->element == ListElement::order && list.count == 1) {
            // The first order's own fields are written with the record's (and again as its single-customer fields).
            auto first = json::decode<CustomerOrder>(element);
            if (!first) return failWith({joinedErrorPath(elementPath(), first.error().path), first.error().message});
            m_firstOrder = std::move(*first);
        } else if (const auto failed = count(list.list->element, element, tally, list.count > 1 ? 1 : 0)) {
            // A list is written "[]" with the record around it; each element adds itself, and a comma after the first.
            return failWith({joinedErrorPath(elementPath(), failed->path), failed->message});
        }
        list.value->erase(list.value->size() - 1);
        m_held = list.heldBefore;
        // What is known to be written already: the first order's lists twice, the single-customer lists at least
        // once (twice when no order follows).
        const std::int64_t atLeast =
            m_bytes + (m_firstOrder ? std::max(2 * m_firstOrderBytes, m_firstOrderBytes + m_singleCustomerBytes)
                                    : m_singleCustomerBytes);
        if (atLeast > m_limit) {
            m_failure = RecordMeasureFailure{RecordMeasureFailure::Kind::tooLarge, {}, m_limit};
            return false;
        }
        return true;
    }

    /// Counts the written size of `element` in `tally`, with `comma` before it: at once when it is one like an
    /// element before, or when it names no path; else once its batch has its paths pointed. Remembers it for the
    /// next one like it.
    std::optional<json::Error> count(ListElement kind, const json::Value& element, std::int64_t* tally,
                                     std::int64_t comma) {
        auto& remembered = m_remembered[std::size_t(kind)];
        if (const auto found = remembered.find(element); found != remembered.end()) {
            *tally += found->second + comma;
            return std::nullopt;
        }
        const bool remember = remembered.size() + m_waiting.size() < kRemembered;
        std::optional<json::Error> failed;
        bool waits = false;
        const auto wait = [&](auto& list, auto read) {
            waits = true;
            if (!read) return void(failed = read.error());
            list.push_back(std::move(*read));
            m_waiting.push_back({kind, tally, comma, remember ? element : json::Value()});
        };
        json::Result<std::int64_t> size = 0;
        switch (kind) {
            case ListElement::photo:
                wait(m_batch.items, json::decode<ImageItem>(element));
                break;
            case ListElement::line:
                wait(*m_batch.cart, json::decode<CartItem>(element));
                break;
            case ListElement::design:
                wait(*m_batch.savedDesigns, json::decode<SavedDesign>(element));
                break;
            case ListElement::uuid:
                size = rewrittenBytes<QUuid>(element);
                break;
            case ListElement::tag:
                size = rewrittenBytes<TagDef>(element);
                break;
            case ListElement::payment:
                size = rewrittenBytes<Payment>(element);
                break;
            case ListElement::order:
                size = rewrittenBytes<CustomerOrder>(element);
                break;
        }
        if (failed) return failed;
        if (waits) return m_waiting.size() < kBatch ? std::nullopt : countWaiting();
        if (!size) return size.error();
        *tally += *size + comma;
        if (remember) remembered.emplace(element, *size);
        return std::nullopt;
    }

    /// Points the paths of the photos, lines and designs waiting, and counts them.
    std::optional<json::Error> countWaiting() {
        pointPaths(m_batch, m_paths);
        std::size_t photo = 0, line = 0, design = 0;
        for (Waiting& waiting : m_waiting) {
            json::Result<std::int64_t> size = 0;
            if (waiting.kind == ListElement::photo) {
                ImageItem& read = m_batch.items[photo++];
                decideOpenedPhoto(read);
                size = writtenBytes(read);
            } else if (waiting.kind == ListElement::line) {
                size = writtenBytes((*m_batch.cart)[line++]);
            } else {
                size = writtenBytes((*m_batch.savedDesigns)[design++]);
            }
            if (!size) return size.error();
            *waiting.tally += *size + waiting.comma;
            if (!waiting.element.is_null())
                m_remembered[std::size_t(waiting.kind)].emplace(std::move(waiting.element), *size);
        }
        m_waiting.clear();
        m_batch.items.clear();
        m_batch.cart->clear();
        m_batch.savedDesigns->clear();
        return std::nullopt;
    }

    bool failWith(json::Error error) {
        m_failure = RecordMeasureFailure{RecordMeasureFailure::Kind::notFolio, std::move(error)};
        return false;
    }

    RecordPaths m_paths;
    std::int64_t m_limit;
    json::Value m_root;
    std::vector<Frame> m_frames;
    std::string m_key;
    std::int64_t m_bytes = 0;                ///< elements written once
    std::int64_t m_firstOrderBytes = 0;      ///< elements of the first order's lists
    std::int64_t m_singleCustomerBytes = 0;  ///< elements of the single-customer lists
    std::optional<CustomerOrder> m_firstOrder;
    std::int64_t m_held = 0;
    std::int64_t m_mostHeld = 0;
    std::array<std::unordered_map<json::Value, std::int64_t>, kListElementKinds> m_remembered;
    /// A photo, line or design read, waiting in the batch: where its size counts, and its JSON to remember the size
    /// under (null: not remembered).
    struct Waiting {
        ListElement kind;
        std::int64_t* tally;
        std::int64_t comma;
        json::Value element;
    };
    FolioData m_batch = [] {
        FolioData batch;
        batch.cart.emplace();
        batch.savedDesigns.emplace();
        return batch;
    }();
    std::vector<Waiting> m_waiting;
    std::optional<RecordMeasureFailure> m_failure;
};

}  // namespace

std::expected<RecordMeasure, RecordMeasureFailure> measureFolioRecord(const QByteArray& text, RecordPaths paths,
                                                                      std::int64_t limit) {
    MeasuringBuilder builder(paths, limit);
    const bool parsed = json::Value::sax_parse(text.constData(), text.constData() + text.size(), &builder);
    return builder.result(parsed);
}

}  // namespace corvane::store::folio
