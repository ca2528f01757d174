#pragma once
// The small pieces every product designer of the Buy screen shares, as plain values: text bindings keyed by a
// catalogue item's identifier, the rows of the catalogue pickers (named records, sizes, option entries) and
// the clamp that keeps a photo covering its opening. Free functions without state; main thread (they read the
// caller's state and settings). The size and price texts the rows and labels show are the buy core's,
// included here.

#include "buy/core/ProductTexts.h"
#include "model/AlbumType.h"
#include "model/ImageItem.h"
#include "model/Placement.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace corvane::buy {

/// A two-way text binding of one control: `get` reads the live state, `set` writes the whole new text into it.
struct TextBinding {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

/// Reads the text kept for the item `id` (an option group or a wording field) from the live state.
using TextGetter = std::function<QString(const QUuid& id)>;
/// Writes `text` as the whole text kept for the item `id` into the live state.
using TextSetter = std::function<void(const QString& text, const QUuid& id)>;

/// The binding of the item `id`: reads call `get` with `id`, writes call `set` with the text and `id`. The
/// getter and setter must reach the screen's shared state (not a copy of it), so a write shows at once.
TextBinding textBinding(const QUuid& id, TextGetter get, TextSetter set);

/// One row of a picker whose selection is a text.
struct TextRow {
    QString label;
    QString value;
    bool operator==(const TextRow&) const = default;
};

/// One row of a picker whose selection is an optional identifier.
struct IdRow {
    QString label;
    std::optional<QUuid> value;
    bool operator==(const IdRow&) const = default;
};

/// The text as the row's label and as its selection value.
TextRow taggedTextRow(const QString& text);

/// A record's `name`, shown verbatim, selecting its `id`. Records of the same name stay separate rows.
template <class Record>
IdRow namedItemPickerRow(const Record& record) {
    return IdRow{record.name, record.id};
}

/// One row per record of `records`, in list order.
template <class Record>
std::vector<IdRow> namedItemPickerRows(std::span<const Record> records) {
    std::vector<IdRow> rows;
    rows.reserve(records.size());
    for (const Record& record : records) rows.push_back(namedItemPickerRow(record));
    return rows;
}

/// "8 × 10 in", "8.5 × 11 in": always inches, whatever unit the studio shows elsewhere; selects the size's id.
IdRow sizePickerRow(const AlbumSize& size);
/// One row per size of a product type, in list order.
std::vector<IdRow> sizePickerRows(std::span<const AlbumSize> sizes);

/// "—" selecting the empty text (no choice), then one row per entry of the group, in order.
std::vector<TextRow> optionEntryRows(const AlbumOptionGroup& group);

/// Keeps a placement usable after a change: zoom held within 1 to 4, and each offset held so that the
/// zoomed photo still covers an opening of aspect `openingAspect` (width ÷ height). Without the photo among
/// `photos`, or with a photo of no pixel size, the offsets become 0. Only the photo's pixel size counts, not
/// its crop. An opening of aspect 0 has no width to shift across: its horizontal offset becomes 0.
void clampPlacement(Placement& placement, double openingAspect, std::span<const ImageItem> photos);

}  // namespace corvane::buy
