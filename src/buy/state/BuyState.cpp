/*
 * Holds the values of the Buy screen as members and announces each change through a Qt signal
 * after the new value is in place. Plain setters go through assign(), kept preferences through
 * assignPreference(), which also writes to the store, and the framed and flat design through
 * setDesign(), whose signal carries the old and new value. A change in the store comes back
 * through preferenceChanged(), which looks the key up in the same table the constructor reads
 * from. The resolved design is a cache: a new design or a change in the catalogue or photo lists
 * empties it, and product() fills it again when asked. Delayed work and the key registration sit
 * beside that cache in Hidden.
 */
#include "buy/state/BuyState.h"

#include "buy/state/BuyChangeTracker.h"

#include "buy/core/ProductDesign.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include "platform/Clock.h"
#include "platform/Debouncer.h"
#include "platform/KeyMonitor.h"
#include "platform/Preferences.h"
#include "render/display/CompareWindowController.h"
#include "render/display/PresentationController.h"
#include "render/display/scene3d/Scene3DHub.h"

#include <QWidget>

namespace corvane::buy {

namespace prefkeys {
// These strings are the names the values are stored under. Changing one leaves the value kept so
// far unread, and the preference starts again from its fallback.
const QString savedPhotosWidth = QStringLiteral("vmv.filmstripWidth");
const QString buyPhotoThumb = QStringLiteral("vmv.filmstripThumb");
const QString savedComparePaneWidth = QStringLiteral("vmv.buyComparePaneWidth");
const QString customerDisplayModeRaw = QStringLiteral("vmv.buyCustomerDisplayMode");
const QString tagsExpanded = QStringLiteral("vmv.chooseTagsExpanded");
const QString album3D = QStringLiteral("vmv.buyAlbum3D");
const QString framed3D = QStringLiteral("vmv.buyFramed3D");
}  // namespace prefkeys

namespace {

// The type of the fallback picks the overload, so each fallback in forEachPreference() must have
// exactly the member's type. An int such as 220 would be ambiguous between double and bool.
double readPreference(const platform::Preferences& prefs, const QString& key, double fallback) {
    return prefs.doubleValue(key, fallback);
}
bool readPreference(const platform::Preferences& prefs, const QString& key, bool fallback) {
    return prefs.boolValue(key, fallback);
}
QString readPreference(const platform::Preferences& prefs, const QString& key, const QString& fallback) {
    return prefs.stringValue(key, fallback);
}

}  // namespace

// The debouncer's callback captures this, so the object must stay at one address; BuyState holds
// it through a unique_ptr and never moves it.
struct BuyState::Hidden {
    /// The design resolved; none until asked for after a change.
    std::optional<ProductDesign> product;
    // Declared before the debouncer, so it is destroyed after it and outlasts the timer that would
    // call it.
    std::function<void()> autoUpdateWork;
    platform::Debouncer autoUpdate;
    platform::KeyMonitor::Token keyToken;

    explicit Hidden(const platform::Clock& clock)
        : autoUpdate(
              autoUpdateDelayMs,
              [this] {
                  // The work may schedule the next update; take it out first.
                  auto work = std::exchange(autoUpdateWork, {});
                  // Calling an empty std::function throws, hence the test.
                  if (work) work();
              },
              clock) {}
};

BuyState::BuyState(BuyStateServices services, QObject* parent)
    : QObject(parent),
      m_services(services),
      m_presenter(std::make_unique<display::PresentationController>()),
      m_scene3DHub(std::make_unique<display::Scene3DHub>()),
      m_hidden(std::make_unique<Hidden>(services.clock)),
      m_session(std::make_unique<BuySession>()) {
    // Written straight into the members, without signals: nobody can be connected to the state
    // yet.
    forEachPreference([this](const QString& key, auto& member, const auto& fallback, auto) {
        member = readPreference(m_services.preferences, key, fallback);
    });
    connect(&m_services.preferences.changes(), &platform::PreferenceChanges::changed, this,
            &BuyState::preferenceChanged);
    // Before any other listener of the state is connected, so none reads a resolved design of the lists before.
    const auto forgetProduct = [this] { m_hidden->product.reset(); };
    // The three lists connected here are the ones product() hands to resolveDesign(). A further
    // input there needs its own connection here, or product() would go on returning a result built
    // from old data.
    connect(&m_services.catalogue, &store::StudioCatalogue::framesChanged, this, forgetProduct);
    connect(&m_services.catalogue, &store::StudioCatalogue::customLayoutsChanged, this, forgetProduct);
    connect(&m_services.photos, &store::PhotoLibrary::itemsChanged, this, forgetProduct);
    // Made last, when the preferences are read and the connections stand, because it is given the
    // whole state.
    m_tracker = std::make_unique<BuyChangeTracker>(*this);
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full definitions.
BuyState::~BuyState() = default;

display::CompareWindowController& BuyState::photoCompareWindow() {
    if (!m_photoCompareWindow) {
        m_photoCompareWindow = std::make_unique<display::CompareWindowController>(
            m_services.catalogue, m_services.preferences,
            [this](const display::CompareContentOptions& options) -> std::unique_ptr<QWidget> {
                // The factory is looked up at each call, not when the window is built, so it may
                // be set or replaced afterwards. Without one the window gets a null widget.
                return m_photoCompareContent ? m_photoCompareContent(options) : nullptr;
            });
    }
    return *m_photoCompareWindow;
}

template <class T, class Signal>
void BuyState::assign(T& member, T value, Signal changed) {
    // An equal value stops here. This also ends the loop when a listener sets the same value again
    // from within the signal.
    if (member == value) return;
    member = std::move(value);
    Q_EMIT(this->*changed)();
}

template <class T, class Signal>
void BuyState::assignPreference(T& member, T value, const QString& key, Signal changed) {
    // An equal value is not written either: setting a width of 220 while the fallback of 220 is in
    // force leaves the key absent from the store.
    if (member == value) return;
    member = std::move(value);
    // The store announces the write back to us; by then the value is equal and nothing is announced twice.
    m_services.preferences.setValue(key, QVariant::fromValue(member));
    Q_EMIT(this->*changed)();
}

// The one table of kept preferences, used for the first read and for following later changes. A
// preference missing here would still be written by its setter but never read back. The members
// differ in type, so fn must be a generic callable.
template <class Fn>
void BuyState::forEachPreference(Fn fn) {
    fn(prefkeys::savedPhotosWidth, m_savedPhotosWidth, 220.0, &BuyState::savedPhotosWidthChanged);
    fn(prefkeys::buyPhotoThumb, m_buyPhotoThumb, 72.0, &BuyState::buyPhotoThumbChanged);
    fn(prefkeys::savedComparePaneWidth, m_savedComparePaneWidth, 210.0, &BuyState::savedComparePaneWidthChanged);
    // Must be a QString: a bare "off" would convert to bool before QString and select the wrong
    // readPreference().
    fn(prefkeys::customerDisplayModeRaw, m_customerDisplayModeRaw, QStringLiteral("off"),
       &BuyState::customerDisplayModeRawChanged);
    fn(prefkeys::tagsExpanded, m_tagsExpanded, true, &BuyState::tagsExpandedChanged);
    fn(prefkeys::album3D, m_album3D, false, &BuyState::album3DChanged);
    fn(prefkeys::framed3D, m_framed3D, false, &BuyState::framed3DChanged);
}

void BuyState::preferenceChanged(const QString& key) {
    // A key removed elsewhere reads as its default again.
    forEachPreference([&](const QString& name, auto& member, const auto& fallback, auto changed) {
        // Uses assign(), not assignPreference(), since the store already has the value. A key that
        // is not in the table matches nothing and is ignored.
        if (key == name) assign(member, readPreference(m_services.preferences, name, fallback), changed);
    });
}

void BuyState::setDesign(BuyDesignSnapshot value) {
    // An equal design also keeps the resolved product, so setting it again costs no new resolve.
    if (m_design == value) return;
    const BuyDesignSnapshot from = std::exchange(m_design, std::move(value));
    // Emptied before the signal, so a listener calling product() gets the new design resolved, not
    // the one before.
    m_hidden->product.reset();
    const BuyDesignSnapshot to = m_design;  // a listener may set the design again before the last one hears
    Q_EMIT designChanged(from, to);
}

// The edit works on a copy, so several fields changed in one call give a single designChanged, and
// none if the copy ends up equal. If the edit throws, the design is untouched.
void BuyState::editDesign(const std::function<void(BuyDesignSnapshot&)>& edit) {
    BuyDesignSnapshot design = m_design;
    edit(design);
    setDesign(std::move(design));
}

// The reference points into the cache. It is good only until the design or one of the lists
// changes, so don't hold it across a setter or a return to the event loop.
const ProductDesign& BuyState::product() const {
    if (!m_hidden->product)
        m_hidden->product = resolveDesign(
            m_design, {m_services.catalogue.frames(), m_services.catalogue.customLayouts(), m_services.photos.items()});
    return *m_hidden->product;
}

void BuyState::applyDesignSnapshot(const BuyDesignSnapshot& snapshot) {
    // The design goes first, so designChanged is sent before this call moves the selection to 0.
    setDesign(snapshot);
    setSelectedCell(0);
}

void BuyState::forgetFolio() {
    // First of all, so work scheduled for the Folio before cannot run against the emptied state.
    cancelAutoUpdate();
    m_session->setCompareSelection({});
    m_session->setCompareSelectAnchor(std::nullopt);
    // Cleared ahead of the design below, so the reset to an empty design is not announced with the
    // old saved design still marked as current.
    setCurrentDesignID(std::nullopt);
    m_session->setShowCompare(false);
    m_photoCompare.clear();
    m_session->setCompareBackStack({});
    m_session->setCompareForwardStack({});
    m_session->setRemovedDesigns({});
    m_session->setSelectedPhotoID(std::nullopt);
    applyDesignSnapshot(BuyDesignSnapshot{});
    setAppliedMountDefaults(false);
    setAlbum(AlbumDesign{});
    setShowAlbumCrop(false);
    setAlbumPanBase({});
    setPrintBox(PrintBoxDesign{});
    setDigitalSelection({});
    m_session->setRoomPinned({});
    m_session->setRoomWallMemory({});
}

void BuyState::scheduleAutoUpdate(std::function<void()> work) {
    // Replaces work still waiting. With calls at 0 ms and 300 ms the first work is dropped and the
    // second runs at about 800 ms.
    m_hidden->autoUpdateWork = std::move(work);
    m_hidden->autoUpdate.start();
}

void BuyState::cancelAutoUpdate() {
    m_hidden->autoUpdate.stop();
    // Letting go of the work also frees whatever it captured, instead of keeping it until the next
    // schedule.
    m_hidden->autoUpdateWork = {};
}

bool BuyState::autoUpdatePending() const { return m_hidden->autoUpdate.isActive(); }

void BuyState::setKeyHandler(KeyHandler handler) {
    // The old registration ends before the new one is added, so two handlers are never registered
    // together.
    m_hidden->keyToken.reset();
    if (handler) m_hidden->keyToken = platform::KeyMonitor::instance().add(std::move(handler));
}

void BuyState::setSelectedCell(int value) { assign(m_selectedCell, std::move(value), &BuyState::selectedCellChanged); }
void BuyState::setShowFrameMounts(bool value) {
    assign(m_showFrameMounts, std::move(value), &BuyState::showFrameMountsChanged);
}
void BuyState::setAppliedMountDefaults(bool value) {
    assign(m_appliedMountDefaults, std::move(value), &BuyState::appliedMountDefaultsChanged);
}
void BuyState::setAlbum(AlbumDesign value) { assign(m_album, std::move(value), &BuyState::albumChanged); }
void BuyState::setShowAlbumCrop(bool value) {
    assign(m_showAlbumCrop, std::move(value), &BuyState::showAlbumCropChanged);
}
void BuyState::setAlbumPanBase(QPointF value) {
    // QPointF compares approximately, so a shift within its tolerance counts as equal and is
    // neither stored nor announced.
    assign(m_albumPanBase, std::move(value), &BuyState::albumPanBaseChanged);
}
void BuyState::setAlbum3D(bool value) {
    assignPreference(m_album3D, std::move(value), prefkeys::album3D, &BuyState::album3DChanged);
}
void BuyState::setPrintBox(PrintBoxDesign value) { assign(m_printBox, std::move(value), &BuyState::printBoxChanged); }
void BuyState::setDigitalSelection(IdSet value) {
    assign(m_digitalSelection, std::move(value), &BuyState::digitalSelectionChanged);
}
void BuyState::setSavedPhotosWidth(double value) {
    assignPreference(m_savedPhotosWidth, std::move(value), prefkeys::savedPhotosWidth,
                     &BuyState::savedPhotosWidthChanged);
}
// Kept in memory only: it leaves savedPhotosWidth and the store alone.
void BuyState::setPhotosWidth(double value) { assign(m_photosWidth, std::move(value), &BuyState::photosWidthChanged); }
void BuyState::setBuyPhotoThumb(double value) {
    assignPreference(m_buyPhotoThumb, std::move(value), prefkeys::buyPhotoThumb, &BuyState::buyPhotoThumbChanged);
}
void BuyState::setSavedComparePaneWidth(double value) {
    assignPreference(m_savedComparePaneWidth, std::move(value), prefkeys::savedComparePaneWidth,
                     &BuyState::savedComparePaneWidthChanged);
}
void BuyState::setComparePaneWidth(double value) {
    assign(m_comparePaneWidth, std::move(value), &BuyState::comparePaneWidthChanged);
}
void BuyState::setRowWidth(double value) { assign(m_rowWidth, std::move(value), &BuyState::rowWidthChanged); }
void BuyState::setDesignerReserves(DesignerReserves value) {
    assign(m_designerReserves, std::move(value), &BuyState::designerReservesChanged);
}
void BuyState::setCurrentDesignID(std::optional<QUuid> value) {
    // Two empty optionals are equal, so clearing an id that is already empty announces nothing.
    assign(m_currentDesignID, std::move(value), &BuyState::currentDesignIDChanged);
}
void BuyState::setCustomerDisplayModeRaw(QString value) {
    assignPreference(m_customerDisplayModeRaw, std::move(value), prefkeys::customerDisplayModeRaw,
                     &BuyState::customerDisplayModeRawChanged);
}
void BuyState::setActualSizeOverride(bool value) {
    assign(m_actualSizeOverride, std::move(value), &BuyState::actualSizeOverrideChanged);
}
void BuyState::setFramed3D(bool value) {
    assignPreference(m_framed3D, std::move(value), prefkeys::framed3D, &BuyState::framed3DChanged);
}
void BuyState::setTagsExpanded(bool value) {
    assignPreference(m_tagsExpanded, std::move(value), prefkeys::tagsExpanded, &BuyState::tagsExpandedChanged);
}
void BuyState::setPreviewDropTargeted(bool value) {
    assign(m_previewDropTargeted, std::move(value), &BuyState::previewDropTargetedChanged);
}
// QSizeF equality is approximate too, so rounding noise from a layout pass does not set off a
// change.
void BuyState::setPreviewSize(QSizeF value) { assign(m_previewSize, std::move(value), &BuyState::previewSizeChanged); }
void BuyState::setShowCropBar(bool value) { assign(m_showCropBar, std::move(value), &BuyState::showCropBarChanged); }
void BuyState::setEditingLayout(std::optional<CustomLayout> value) {
    assign(m_editingLayout, std::move(value), &BuyState::editingLayoutChanged);
}

}  // namespace corvane::buy
