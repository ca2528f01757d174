#include "buy/designs/DesignsPane.h"

#include "buy/state/DesignCartLine.h"
#include "buy/drawing/DesignPictures.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/ProductDesign.h"
#include "buy/core/KindTraits.h"
#include "buy/designs/SavedDesigns.h"
#include "model/DimensionText.h"
#include "model/IdHash.h"
#include "platform/BareName.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "store/folio/StoreFiles.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace corvane::buy {
namespace {

/// The display name, size text, snapshot and outer size of the design on screen.
void describeDesign(const BuyState& state, SavedDesign& record) {
    const AppSettings& settings = state.catalogue().settings();
    const QSizeF outer = outerSize(state);
    record.title = settings.categoryName(state.design().category);
    record.sizeText = dimensionText(settings, outer.width(), outer.height());
    record.design = state.design();
    record.outerW = outer.width();
    record.outerH = outer.height();
}

/// Appends `record` with its picture as the design being edited and the only one selected.
void appendAsCurrent(BuyState& state, SavedDesign record, QImage picture) {
    const QUuid id = record.id;
    // The picture first: the views that follow the records find it.
    state.buyCompare().setPicture(id, std::move(picture));
    editSavedDesigns(state, [&](std::vector<SavedDesign>& records) { records.push_back(std::move(record)); });
    state.setCurrentDesignID(id);
    state.session().setCompareSelection({id});
    state.session().setCompareSelectAnchor(id);
}

/// Puts `record` in place of the saved design with its id.
void replaceRecord(BuyState& state, const SavedDesign& record) {
    editSavedDesigns(state, [&](std::vector<SavedDesign>& records) {
        std::replace_if(
            records.begin(), records.end(), [&](const SavedDesign& r) { return r.id == record.id; }, record);
    });
}

/// Draws `snapshot` and writes it as the picture file `name` of the saved design `id` in a job of the order
/// book's (so a save waits for it, and of two drawings of the design the newest stays); once written the pane
/// keeps it as that design's picture and the views that follow the records draw it.
void drawPanePictureBehind(BuyState& state, const QUuid& id, DesignSnapshotDrawing snapshot, const QString& name) {
    store::OrderBook& orders = state.orders();
    // Shown from the order book, which outlives the screen's state: the pane's picture cache is guarded.
    auto show = [&orders, pane = QPointer<BuyCompareSession>(&state.buyCompare()), id](QImage picture) {
        if (!pane) return;
        pane->setPicture(id, std::move(picture));
        orders.editSavedDesigns(orders.savedDesigns());
    };
    orders.drawDesignPicture(
        id, name, [snapshot = std::move(snapshot)] { return snapshot.render(); }, std::move(show));
}

/// Lets the pictures an Add to Cart is still drawing land first, so that a picture drawn now is never
/// overwritten by an older one.
void awaitPanePictures(BuyState& state) { state.orders().finishPictures(); }

/// The saved design being edited, or null.
const SavedDesign* currentRecord(const BuyState& state) {
    const auto& id = state.currentDesignID();
    return id ? savedDesign(state, *id) : nullptr;
}

/// The file name a picture is written under; none for a record without one.
std::optional<QString> pictureName(const SavedDesign& record) {
    return record.imageFile.isEmpty() ? std::nullopt : std::optional(record.imageFile);
}

/// Makes the saved design that already shows the product on screen as it is now (the newest of several) the
/// one being edited and the only one selected; false when none does.
bool takeUpRecordShowingScreen(BuyState& state) {
    const auto& records = state.orders().savedDesigns();
    const auto it = std::find_if(records.rbegin(), records.rend(),
                                 [&](const SavedDesign& r) { return showsSameProduct(r.design, state.design()); });
    if (it == records.rend()) return false;
    const QUuid id = it->id;
    state.setCurrentDesignID(id);
    state.session().setCompareSelection({id});
    state.session().setCompareSelectAnchor(id);
    return true;
}

/// The product on screen is, as it stands, a design the person took out of the pane during the visit: coming
/// back to it is no request to keep it. Only an edit (a new design) or Add to Cart saves it again.
bool showsRemovedDesign(const BuyState& state) {
    const auto& removed = state.session().removedDesigns();
    return std::any_of(removed.begin(), removed.end(),
                       [&](const BuyDesignSnapshot& design) { return showsSameProduct(design, state.design()); });
}

/// Whether the design on screen is to be saved to the pane without being asked.
bool savesItself(const BuyState& state) { return canAddDesign(state) && !showsRemovedDesign(state); }

void openSavedDesign(BuyState& state, const QUuid& id) {
    if (!loadSavedDesign(state, id)) return;
    state.session().setCompareSelectAnchor(id);
    state.session().setShowCompare(false);
}

}  // namespace

bool canAddDesign(const BuyState& state) {
    // In another product's category the framed and flat design is not on screen: its category would name
    // the product shown, not the design.
    if (!traitsOf(state.design().category).keptInDesignsPane) return false;
    return buy::canAddDesign(state.product(), state.catalogue().settings());
}

bool isOnlyCurrentDesignSelected(const BuyState& state) {
    const SavedDesign* record = currentRecord(state);
    return record && state.session().compareSelection() == IdSet{record->id};
}

void saveDesignToPane(BuyState& state) {
    awaitPanePictures(state);
    const QImage picture = renderDesignSnapshot(designPictureSource(state), kPanePictureSide);
    if (picture.isNull()) return;
    SavedDesign record;
    describeDesign(state, record);
    record.price = 0;
    record.imageFile = store::saveDesignThumbnail(picture).value_or(QString());
    appendAsCurrent(state, std::move(record), picture);
}

void duplicateDesignInPane(BuyState& state) {
    awaitPanePictures(state);
    const SavedDesign* source = currentRecord(state);
    if (!source) return saveDesignToPane(state);
    const QImage picture = savedDesignPicture(state, *source);
    SavedDesign copy = *source;
    copy.id = QUuid::createUuid();
    copy.imageFile = store::saveDesignThumbnail(picture).value_or(QString());
    appendAsCurrent(state, std::move(copy), picture);
}

void updateDesignInPane(BuyState& state) {
    awaitPanePictures(state);
    const SavedDesign* current = currentRecord(state);
    if (!current) return;
    const QImage picture = renderDesignSnapshot(designPictureSource(state), kPanePictureSide);
    if (picture.isNull()) return;
    SavedDesign record = *current;
    record.imageFile = store::saveDesignThumbnail(picture, pictureName(record)).value_or(QString());
    describeDesign(state, record);
    state.buyCompare().setPicture(record.id, picture);
    replaceRecord(state, record);
}

void syncDesignInPane(BuyState& state) {
    if (!canAddDesign(state)) return;
    DesignSnapshotDrawing snapshot = designSnapshotDrawing(designPictureSource(state), kPanePictureSide);
    if (!snapshot.drawing.hasArea()) return;
    // This brings the saved design up to date: a refresh still waiting for the edits has nothing left to do.
    state.cancelAutoUpdate();
    const SavedDesign* current = currentRecord(state);
    SavedDesign record = current ? *current : SavedDesign{};
    // A stored name that is not a bare file name names no file of the designs folder: the picture gets a new one.
    if (!current || platform::bareName(record.imageFile) != record.imageFile)
        record.imageFile = store::newDesignPictureName();
    describeDesign(state, record);
    const QUuid id = record.id;
    const QString name = record.imageFile;
    if (current) {
        replaceRecord(state, record);
    } else {
        record.price = 0;
        QImage placeholder = placeholderDesignPicture(record);
        appendAsCurrent(state, std::move(record), std::move(placeholder));
    }
    drawPanePictureBehind(state, id, std::move(snapshot), name);
}

void saveDesignIfNoneCurrent(BuyState& state) {
    // The state may have changed since the work was scheduled: check again now.
    if (!state.currentDesignID() && savesItself(state)) saveDesignToPane(state);
}

void designSnapshotChanged(BuyState& state) {
    state.cancelAutoUpdate();
    // An album, print box or digital files on screen: nothing of the pane's is shown, so nothing is saved and
    // the saved design being edited stays the one to come back to.
    if (!traitsOf(state.design().category).keptInDesignsPane) return;
    if (const SavedDesign* record = currentRecord(state)) {
        const BuyDesignSnapshot snapshot = state.design();
        // The entry shows the product as the screen shows it: what the other slots hold is nobody's edit of it.
        if (showsSameProduct(record->design, snapshot)) return;
        if (record->design.category != snapshot.category || record->design.framedKind != snapshot.framedKind) {
            // Another product: the entry that shows it already becomes the one being edited, else it becomes a
            // saved design of its own; the old one keeps its design. Coming back to a product saves no copy.
            if (takeUpRecordShowingScreen(state)) return;
            if (savesItself(state)) {
                saveDesignToPane(state);
            } else {
                state.setCurrentDesignID(std::nullopt);
                state.session().setCompareSelection({});
            }
            return;
        }
        state.scheduleAutoUpdate([&state] { updateDesignInPane(state); });
        return;
    }
    if (takeUpRecordShowingScreen(state)) return;
    if (!savesItself(state)) return;
    state.scheduleAutoUpdate([&state] { saveDesignIfNoneCurrent(state); });
}

void toggleCompareSelection(BuyState& state, const QUuid& id) {
    IdSet selection = state.session().compareSelection();
    if (!selection.remove(id)) selection.insert(id);
    state.session().setCompareSelection(std::move(selection));
}

void selectDesignInPane(BuyState& state, const QUuid& id, Qt::KeyboardModifiers modifiers) {
    if (!savedDesign(state, id)) return;
    if (state.session().showCompare() || !state.photoCompare().ids().empty()) {
        state.photoCompare().clear();
        return openSavedDesign(state, id);
    }
    if (modifiers & Qt::ShiftModifier) {
        const auto& items = state.orders().savedDesigns();
        const auto position = [&](const QUuid& of) {
            return std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.id == of; });
        };
        const auto& anchor = state.session().compareSelectAnchor();
        const auto from = anchor ? position(*anchor) : items.end();
        const auto to = position(id);
        if (from != items.end() && to != items.end()) {
            IdSet range;
            for (auto it = std::min(from, to); it <= std::max(from, to); ++it) range.insert(it->id);
            const bool several = range.size() > 1;
            state.session().setCompareSelection(std::move(range));
            state.session().setShowCompare(several);
            return;
        }
    }
    // The command key of the original is Control here.
    if (modifiers & Qt::ControlModifier) {
        toggleCompareSelection(state, id);
        state.session().setCompareSelectAnchor(id);
        state.session().setShowCompare(state.session().compareSelection().size() > 1);
        return;
    }
    openSavedDesign(state, id);
}

void removeDesignFromPane(BuyState& state, const QUuid& id) {
    std::vector<BuyDesignSnapshot> removed = state.session().removedDesigns();
    if (const SavedDesign* record = savedDesign(state, id)) removed.push_back(record->design);
    // The design on screen may hold edits its entry had not taken up yet: it goes with the entry.
    if (state.currentDesignID() == id) removed.push_back(state.design());
    state.session().setRemovedDesigns(std::move(removed));
    editSavedDesigns(state, [&](std::vector<SavedDesign>& records) {
        std::erase_if(records, [&](const SavedDesign& r) { return r.id == id; });
    });
    IdSet selection = state.session().compareSelection();
    selection.remove(id);
    const bool several = selection.size() > 1;
    state.session().setCompareSelection(std::move(selection));
    state.session().setShowCompare(several);
    if (state.currentDesignID() == id) {
        state.setCurrentDesignID(std::nullopt);
        state.cancelAutoUpdate();
    }
}

void compareAllDesigns(BuyState& state) {
    state.session().setCompareSelection({});
    state.session().setShowCompare(true);
}

std::optional<QSizeF> outerSizeInches(const SavedDesign& record, LengthUnit units) {
    if (record.outerW && record.outerH && *record.outerW > 0.1 && *record.outerH > 0.1)
        return QSizeF(*record.outerW, *record.outerH);
    std::vector<double> numbers;
    QString piece;
    const auto take = [&] {
        bool ok = false;
        const double value = piece.toDouble(&ok);  // C locale: digits and points only
        if (ok && std::isfinite(value)) numbers.push_back(value);
        piece.clear();
    };
    for (const QChar c : record.sizeText) {
        if (c.isDigit() && c.unicode() < 128) {
            piece += c;
        } else if (c == u'.') {
            piece += c;
        } else if (!piece.isEmpty()) {
            take();
        }
    }
    if (!piece.isEmpty()) take();
    if (numbers.size() < 2) return std::nullopt;
    const double factor = lengthFactor(units);
    const QSizeF size(numbers[0] / factor, numbers[1] / factor);
    if (!(size.width() > 0.1 && size.height() > 0.1)) return std::nullopt;
    return size;
}

std::optional<RoomPinnedDesign> refreshedPinnedDesign(const BuyState& state, const RoomPinnedDesign& pinned) {
    if (state.currentDesignID() == pinned.id) return std::nullopt;
    const SavedDesign* record = savedDesign(state, pinned.id);
    if (!record) return std::nullopt;
    const auto size = outerSizeInches(*record, state.catalogue().settings().units);
    if (!size) return std::nullopt;
    RoomPinnedDesign refreshed = pinned;
    refreshed.image = savedDesignPicture(state, *record);
    refreshed.wInches = size->width();
    refreshed.hInches = size->height();
    return refreshed;
}

}  // namespace corvane::buy
