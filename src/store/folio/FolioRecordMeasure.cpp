#include "store/folio/FolioRecordMeasure.h"

#include "model/Json.h"
#include "store/folio/FolioAssets.h"
#include "store/folio/WrittenBytes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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

/// The sections of the order an open names pictures in.
constexpr int kPhotoSection = 0, kSingleCustomerSection = 1, kOrderSection = 2, kDesignSection = 3;

/// Where a picture stands in the order an open names pictures (forEachPicture): photos, the single-customer cart's
/// lines, each order's lines, saved designs; within each, in list order, and a photo's display copy before its
/// thumbnail.
struct PictureOrder {
    int section = 0;
    std::int64_t list = 0;     ///< an order's line: its order's index
    std::int64_t element = 0;  ///< the element's index in its list
    int field = 0;
    auto operator<=>(const PictureOrder&) const = default;
};

/// The bytes `text` takes written as a JSON string.
std::int64_t writtenTextBytes(const QString& text) {
    return std::int64_t(json::Value(text.toStdString()).dump().size());
}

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
        nameChangedPictures();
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

    /// Where the element of the innermost list stands in the order an open names pictures.
    PictureOrder pictureOrder() const {
        const Frame& list = m_frames.back();
        PictureOrder order{kPhotoSection, 0, list.count - 1, 0};
        if (list.list->element == ListElement::design) order.section = kDesignSection;
        if (list.list->element == ListElement::line) {
            order.section = list.list->holder == ListHolder::folio ? kSingleCustomerSection : kOrderSection;
            // An order's lines: the order is the element of the record's orders around the list.
            if (order.section == kOrderSection) order.list = std::get<std::int64_t>(m_frames[m_frames.size() - 2].name);
        }
        return order;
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
        } else if (const auto failed =
                       count(list.list->element, element, tally, list.count > 1 ? 1 : 0, pictureOrder())) {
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
        // A picture name waiting for its number may yet be written shorter (a number cut into a long name), or not
        // at all (no number free): at most by what it is counted with now.
        if (atLeast - 2 * m_mostShrink > m_limit) {
            m_failure = RecordMeasureFailure{RecordMeasureFailure::Kind::tooLarge, {}, m_limit};
            return false;
        }
        return true;
    }

    /// Counts the written size of `element` (at `order` among the record's pictures) in `tally`, with `comma` before
    /// it. Remembers it for the next one like it, unless a picture name of it waits for its number.
    std::optional<json::Error> count(ListElement kind, const json::Value& element, std::int64_t* tally,
                                     std::int64_t comma, PictureOrder order) {
        auto& remembered = m_remembered[std::size_t(kind)];
        if (const auto found = remembered.find(element); found != remembered.end()) {
            *tally += found->second + comma;
            return std::nullopt;
        }
        json::Result<std::int64_t> size = 0;
        bool numbered = false;
        switch (kind) {
            case ListElement::photo:
                size = pointedBytes<ImageItem>(element, tally, order, numbered);
                break;
            case ListElement::line:
                size = pointedBytes<CartItem>(element, tally, order, numbered);
                break;
            case ListElement::design:
                size = pointedBytes<SavedDesign>(element, tally, order, numbered);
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
        if (!size) return size.error();
        *tally += *size + comma;
        if (!numbered && remembered.size() < kRemembered) remembered.emplace(element, *size);
        return std::nullopt;
    }

    /// The bytes a photo, line or design is written with once its picture paths are pointed at this computer's
    /// folders as the reader points them. A name the name rule changes is counted unnumbered here and waits for the
    /// whole record's names (`numbered` is then set): its number, if any, is counted at the end.
    template <class T>
    json::Result<std::int64_t> pointedBytes(const json::Value& element, std::int64_t* tally, PictureOrder order,
                                            bool& numbered) {
        auto read = json::decode<T>(element);
        if (!read) return std::unexpected(read.error());
        FolioData& one = m_one;
        one.items.clear();
        one.cart->clear();
        one.savedDesigns->clear();
        if constexpr (std::is_same_v<T, ImageItem>) {
            decideOpenedPhoto(*read);
            one.items.push_back(std::move(*read));
        } else if constexpr (std::is_same_v<T, CartItem>) {
            one.cart->push_back(std::move(*read));
        } else {
            one.savedDesigns->push_back(std::move(*read));
        }
        if (m_paths == RecordPaths::keptInDataFolder) {
            keepPathsInDataFolder(one);
        } else {
            std::vector<ChangedName> changed;
            const QString imageFile = one.savedDesigns->empty() ? QString() : one.savedDesigns->front().imageFile;
            forEachPicture(one, m_folders, [&](QString& path, const QString& folder, AssetRole, std::int64_t) {
                m_names.reserve(path, folder);
                bool renamed = false;
                const QString pointed = PictureNames::unnumberedTarget(path, folder, &renamed);
                if (renamed) changed.push_back({order, path, folder, {}, tally, 0});
                ++order.field;
                path = pointed;
            });
            for (ChangedName& name : changed) {
                // What the element holds for the picture now: the path pointed, or a design's file name.
                name.written = writtenTextBytes(one.savedDesigns->empty() ? pointedPath(one, name.order.field)
                                                                          : one.savedDesigns->front().imageFile);
                name.imageFile = imageFile;
                m_mostShrink += name.written;
                m_changedNames.push_back(std::move(name));
            }
            numbered = !changed.empty();
        }
        if constexpr (std::is_same_v<T, ImageItem>)
            return writtenBytes(one.items.front());
        else if constexpr (std::is_same_v<T, CartItem>)
            return writtenBytes(one.cart->front());
        else
            return writtenBytes(one.savedDesigns->front());
    }

    /// The path of the picture `field` of the one photo or line in `one`, as pointed.
    static const QString& pointedPath(const FolioData& one, int field) {
        if (!one.items.empty()) return field == 0 ? one.items.front().displayPath : one.items.front().thumbnailPath;
        return one.cart->front().thumbnailPath;
    }

    /// Counts, once the whole record has reserved its picture names, what numbering the changed ones adds: each is
    /// given its name in the order the reader gives them, by the names the reader uses (PictureNames).
    void nameChangedPictures() {
        std::ranges::stable_sort(m_changedNames, {}, &ChangedName::order);
        for (const ChangedName& name : m_changedNames) {
            const QString target = m_names.target(name.path, name.folder);
            const QString written =
                name.order.section == kDesignSection ? designPictureName(name.imageFile, target, name.folder) : target;
            *name.tally += writtenTextBytes(written) - name.written;
        }
        m_changedNames.clear();
        m_mostShrink = 0;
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
    /// A picture name the name rule changes, counted unnumbered until the record is read to its end.
    struct ChangedName {
        PictureOrder order;
        QString path;  ///< as the record gives it
        QString folder;
        QString imageFile;     ///< a design's: the file name it records
        std::int64_t* tally;   ///< where its element's bytes count
        std::int64_t written;  ///< the bytes it is counted with now
    };
    std::vector<ChangedName> m_changedNames;
    std::int64_t m_mostShrink = 0;  ///< the bytes the changed names are counted with now, together
    PictureNames m_names;
    PictureFolders m_folders = PictureFolders::current();
    /// The one photo, line or design being pointed and counted.
    FolioData m_one = [] {
        FolioData one;
        one.cart.emplace();
        one.savedDesigns.emplace();
        return one;
    }();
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
