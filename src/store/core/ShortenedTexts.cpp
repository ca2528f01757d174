/*
 * Turns the key paths of shortened texts into wording for a person. A path is split into a shape
 * without indices, which selects the wording, and the indices, which look up an owner's name in
 * ShortenedOwners. Fields of the same kind are then merged into one name with a count, and the
 * sentence functions put these names into their messages. The owners must come from the same
 * record as the paths, since they are matched by position alone.
 */
#include "store/core/ShortenedTexts.h"

#include "model/Json.h"
#include "platform/Text.h"
#include "store/core/StoreRecords.h"

#include <QLocale>

#include <algorithm>

namespace corvane::store {
namespace {

/// A path taken apart: its keys in words, its shape with the indices left out ("orders[].cart[].notes") and the
/// indices in order.
struct PathParts {
    QStringList keys;
    QString shape;
    std::vector<qsizetype> indices;
};

// Example: "orders[2].cart[0].notes" gives the keys orders, cart, notes, the shape
// "orders[].cart[].notes" and the indices 2, 0. Each "[]" in the shape adds exactly one index, so
// a caller that has matched a shape knows how many indices there are.
PathParts partsOf(const QString& path) {
    PathParts parts;
    for (const QString& segment : path.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        const qsizetype bracket = segment.indexOf(QLatin1Char('['));
        const QString key = bracket < 0 ? segment : segment.left(bracket);
        if (!key.isEmpty()) parts.keys.append(key);
        parts.shape += (parts.shape.isEmpty() ? QString() : QStringLiteral(".")) + key;
        // Runs once per bracket, so a list within a list ("a[1][2]") gives "a[][]" and both
        // indices. It does not run when the segment has no bracket.
        for (qsizetype at = bracket; at >= 0; at = segment.indexOf(QLatin1Char('['), at + 1)) {
            const qsizetype close = segment.indexOf(QLatin1Char(']'), at);
            parts.indices.push_back(segment.mid(at + 1, close - at - 1).toLongLong());
            parts.shape += QStringLiteral("[]");
        }
    }
    return parts;
}

/// A key as words: "orderFooterText" reads "order footer text".
QString wordsOf(const QString& key) {
    QString words;
    for (const QChar c : key) {
        if (c.isUpper() && !words.isEmpty()) words += QLatin1Char(' ');
        words += c.toLower();
    }
    return words;
}

/// The entry `index` of `names`, made fit to stand in a sentence: a name from outside, itself perhaps kept
/// shortened, is cut to a few words. Empty when there is none.
QString ownerName(const std::vector<QString>& names, qsizetype index) {
    // The sign is tested before the cast, which would turn a negative index into a huge unsigned
    // one.
    if (index < 0 || std::size_t(index) >= names.size()) return {};
    const QString name = names[std::size_t(index)].trimmed();
    if (name.isEmpty()) return {};
    constexpr qsizetype kLongest = 40;
    const bool cut = platform::characterCount(name) > kLongest;
    // The ellipsis comes on top of the 40 characters and is added only when something was cut.
    return platform::isolated(cut ? platform::firstCharacters(name, kLongest) + QChar(0x2026) : name);
}

QString quoted(const QString& name) { return QChar(0x201C) + name + QChar(0x201D); }
QString inParentheses(const QString& name) { return name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name); }

/// One field's name: `kind` groups the fields named together, `one` names it alone and `many` (with %1 for the
/// count) names the fields of its kind together.
struct FieldName {
    QString kind;
    QString one;
    QString many;
};

FieldName cartLineNotes(const QString& title, const QString& customer) {
    return {
        QStringLiteral("cart notes"),
        (title.isEmpty() ? QStringLiteral("the notes of a cart line") : "the notes of the cart line " + quoted(title)) +
            inParentheses(customer),
        QStringLiteral("the notes of %1 cart lines")};
}

// The layout's index is part of the kind, so text boxes are counted per layout: two in layout 0
// and one in layout 3 give two names, even if both layouts are called the same. Boxes of layouts
// without a name share one kind and are counted together.
FieldName layoutText(qsizetype layout, const QString& name) {
    if (name.isEmpty())
        return {QStringLiteral("layout text"), QStringLiteral("a text box of a layout"),
                QStringLiteral("%1 text boxes of layouts")};
    return {QStringLiteral("layout text %1").arg(layout), "a text box of the layout " + quoted(name),
            "%1 text boxes of the layout " + quoted(name)};
}

// The shape picks the wording, so a path is recognised whatever its indices. The kind decides what
// shortenedFieldNames merges: wordings that share a kind must also share their `many`, because
// only the first one met is kept.
FieldName fieldName(const QString& path, const ShortenedOwners& owners) {
    const PathParts parts = partsOf(path);
    const auto& at = parts.indices;
    const QString& shape = parts.shape;
    // Uses the shape itself as the kind. An empty `many` marks a field with no plural wording;
    // shortenedFieldNames then uses `one` whatever the count.
    const auto same = [&](const char* one, const char* many) { return FieldName{shape, one, many}; };
    if (shape == u"settings.orderFooterText") return same("the order PDF footer", "");
    if (shape == u"settings.companyName") return same("the company name of the order PDF", "");
    if (shape == u"settings.vatLabel") return same("the tax label", "");
    // `lines` is subscripted directly, so the order's index is compared with its size here;
    // ownerName checks the line's index and the customer's.
    if (shape == u"orders[].cart[].notes")
        return cartLineNotes(at[0] < qsizetype(owners.lines.size()) ? ownerName(owners.lines[at[0]], at[1]) : QString(),
                             ownerName(owners.customers, at[0]));
    // The single customer goes through ownerName as a list of one, so that it is trimmed and cut
    // like the others.
    if (shape == u"cart[].notes")
        return cartLineNotes(ownerName(owners.cartLines, at[0]), ownerName({owners.customer}, 0));
    if (shape == u"orders[].orderNotes")
        return {QStringLiteral("order notes"), "the order notes" + inParentheses(ownerName(owners.customers, at[0])),
                QStringLiteral("the order notes of %1 orders")};
    // Has the same kind as the notes within `orders`, so both forms are counted together.
    if (shape == u"orderNotes")
        return {QStringLiteral("order notes"), "the order notes" + inParentheses(ownerName({owners.customer}, 0)),
                QStringLiteral("the order notes of %1 orders")};
    if (shape == u"orders[].customerName" || shape == u"customerName")
        return {QStringLiteral("customer name"), QStringLiteral("the customer's name"),
                QStringLiteral("the customer's names of %1 orders")};
    if (shape == u"customerNickname") return same("the customer's nickname", "");
    if (shape == u"customLayouts[].texts[].placeholder") return layoutText(at[0], ownerName(owners.layouts, at[0]));
    if (shape == u"customLayouts[].name") return same("the name of a layout", "the names of %1 layouts");
    if (shape == u"frames[].name") return same("the name of a frame", "the names of %1 frames");
    if (shape == u"items[].filename") return same("the file name of a photo", "the file names of %1 photos");
    // Any other field is named from its keys: "settings.currencyCode" loses "settings" and reads
    // "the field “currency code”". A path of "settings" alone keeps its word, so the name is not
    // empty.
    QStringList words;
    for (const QString& key : parts.keys) words.append(wordsOf(key));
    if (words.size() > 1 && words.first() == u"settings") words.removeFirst();
    const QString field = quoted(words.join(QStringLiteral(" \u203A ")));
    return {shape, "the field " + field, "%1 fields " + field};
}

}  // namespace

ShortenedOwners shortenedOwnersOf(const FolioData& folio) {
    ShortenedOwners owners;
    // Every order adds one entry to `customers` and one to `lines`, even with a blank name or an
    // empty cart. Skipping one would shift the later entries and name the wrong customer.
    for (const CustomerOrder& order : folio.orders.value_or(std::vector<CustomerOrder>{})) {
        owners.customers.push_back(order.customerName);
        // The reference is good only until `lines` grows again, so it is used within this turn
        // alone.
        auto& titles = owners.lines.emplace_back();
        for (const CartItem& line : order.cart) titles.push_back(line.title);
    }
    owners.customer = folio.customerName.value_or(QString());
    for (const CartItem& line : folio.cart.value_or(std::vector<CartItem>{})) owners.cartLines.push_back(line.title);
    return owners;
}

ShortenedOwners shortenedOwnersOf(const Globals& globals) {
    ShortenedOwners owners;
    for (const CustomLayout& layout : globals.customLayouts.value_or(std::vector<CustomLayout>{}))
        owners.layouts.push_back(layout.name);
    return owners;
}

ShortenedOwners shortenedOwnersOf(const SyncPayload& payload) {
    ShortenedOwners owners;
    for (const CustomLayout& layout : payload.customLayouts) owners.layouts.push_back(layout.name);
    return owners;
}

QStringList shortenedTexts(const json::TextCuts& cuts) {
    QStringList paths;
    for (const std::string& path : cuts.paths()) paths.append(QString::fromStdString(path));
    return paths;
}

// `kinds` and `counts` run in parallel, one entry per kind in the order first met. Notes shortened
// on two cart lines and on one order give two names: "the notes of 2 cart lines" and the order's
// own.
QStringList shortenedFieldNames(const QStringList& paths, const ShortenedOwners& owners) {
    std::vector<FieldName> kinds;
    std::vector<qsizetype> counts;
    for (const QString& path : paths) {
        FieldName name = fieldName(path, owners);
        const auto known = std::ranges::find(kinds, name.kind, &FieldName::kind);
        if (known != kinds.end()) {
            ++counts[std::size_t(known - kinds.begin())];
            continue;
        }
        // Moved only after the search, which still reads name.kind.
        kinds.push_back(std::move(name));
        counts.push_back(1);
    }
    QStringList names;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        names.append(counts[i] == 1 || kinds[i].many.isEmpty() ? kinds[i].one : kinds[i].many.arg(counts[i]));
    return names;
}

QString longestTextCount() {
    // A fixed locale keeps the comma grouping the same whatever the computer's language, to suit
    // the English sentences around it.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(json::kLongestText));
}

QString shortenedTextsSentence(const QString& what, const QStringList& names, qsizetype texts) {
    if (texts == 0) return {};
    constexpr qsizetype kNamed = 5;
    // first() must not be asked for more than the list holds, hence the min. Seven names give five
    // and then "and 2 more".
    QString named = names.first(std::min(kNamed, names.size())).join(QStringLiteral(", "));
    if (names.size() > kNamed) named += QStringLiteral(" and %1 more").arg(names.size() - kNamed);
    const QString bound = longestTextCount();
    // All values go in with one arg call, which replaces them in a single pass. With chained
    // calls, a "%1" inside a layout's or customer's name would be taken for a placeholder.
    return QStringLiteral(
               "%1 held %2 longer than the %3 characters a text may hold (%4). %5 kept shortened to its "
               "first %3 characters; everything else is as it was.")
        .arg(what, texts == 1 ? QStringLiteral("a text") : QStringLiteral("texts"), bound, named,
             texts == 1 ? QStringLiteral("It is") : QStringLiteral("Each is"));
}

QString shortenedTextsSentence(const QString& what, const QStringList& paths, const ShortenedOwners& owners) {
    // Passes the number of paths, not of names: three notes merged into one name are still
    // "texts".
    return shortenedTextsSentence(what, shortenedFieldNames(paths, owners), paths.size());
}

QString shortenedInRowText(const QStringList& paths, const ShortenedOwners& owners) {
    if (paths.isEmpty()) return {};
    return QStringLiteral("a text of the shared settings longer than %1 characters is kept shortened here: %2")
        .arg(longestTextCount(), shortenedFieldNames(paths, owners).join(QStringLiteral(", ")));
}

}  // namespace corvane::store
