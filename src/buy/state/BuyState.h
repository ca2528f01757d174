#pragma once
// BuyState: everything the Buy screen and its designers remember while the Buy section is shown, with the
// initial values of a fresh visit, the screen's kept preferences, the owned helper objects and the design on
// screen. Made when the Buy section is shown, dropped when another section is; owned by the Buy page; main
// thread.
//
// How a widget uses it:
// - The visit's comparisons, strip filters and room view are `state.session()` (BuySession), watched there.
// - Read: `state.design()` is the framed and flat design as one value (category, framed kind, the seven
//   slots, the framed choices and wording); what is derived from it (the current slot, its frame, mount,
//   openings, outer size, photos) are the free functions of buy/state/DesignSlots.h. `state.album()`, ...
// - Write: `state.editDesign([&](BuyDesignSnapshot& d) { d.collage.gapInches = 1; })`, or through
//   DesignSlots.h's writers, which pick the current slot; `state.setAlbum(...)`, ... Setting a preference
//   writes it to the preferences store at once.
// - Watch: every value has a signal `<name>Changed()`, emitted once after each assignment that changed the
//   value (never for an equal value, never at creation); `designChanged` carries the value it left.
//   Preferences changed elsewhere (the Choose screen shares three keys) are taken over and announced too. The
//   decisions of the design's photos are announced with old and new value (`designPhotoDecisionsChanged`). The
//   state's own reactions to its changes are BuyChangeTracker's.

#include "buy/state/BuyCompareSession.h"
#include "buy/state/BuySession.h"
#include "buy/state/BuyTypes.h"
#include "choose/CompareSession.h"
#include "model/AlbumDesign.h"
#include "model/BuyDesignSnapshot.h"
#include "model/CustomLayout.h"
#include "model/IdHash.h"
#include "model/ImageItem.h"
#include "model/PrintBoxDesign.h"
#include "model/RoomScene.h"

#include <QObject>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace corvane {
class ImageCache;
}
namespace corvane::store {
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class Clock;
class Preferences;
}  // namespace corvane::platform
namespace corvane::display {
class CompareWindowController;
struct CompareContentOptions;
class PresentationController;
class Scene3DHub;
}  // namespace corvane::display

namespace corvane::buy {

class BuyChangeTracker;
struct ProductDesign;

/// What the state works with; the open Folio's facets and the saved designs' pictures outlive it.
struct BuyStateServices {
    store::PhotoLibrary& photos;
    store::OrderBook& orders;
    store::StudioCatalogue& catalogue;
    BuyCompareSession& buyCompare;
    platform::Preferences& preferences;
    ImageCache& images;
    const platform::Clock& clock;
};

class BuyState : public QObject {
    Q_OBJECT
public:
    /// Delay of the Designs pane's automatic update after the last change.
    static constexpr int autoUpdateDelayMs = 500;
    using KeyHandler = std::function<bool(const QKeyEvent& press)>;
    using CompareContentFactory =
        std::function<std::unique_ptr<QWidget>(const display::CompareContentOptions& options)>;

    /// Every value at its initial value, the preferences read from `services.preferences`.
    explicit BuyState(BuyStateServices services, QObject* parent = nullptr);
    ~BuyState() override;

    // ---- shared and owned objects --------------------------------------------------------------------
    store::PhotoLibrary& photos() const { return m_services.photos; }
    store::OrderBook& orders() const { return m_services.orders; }
    store::StudioCatalogue& catalogue() const { return m_services.catalogue; }
    BuyCompareSession& buyCompare() const { return m_services.buyCompare; }
    ImageCache& images() const { return m_services.images; }
    platform::Preferences& preferences() const { return m_services.preferences; }
    choose::CompareSession& photoCompare() { return m_photoCompare; }
    const choose::CompareSession& photoCompare() const { return m_photoCompare; }
    /// Built on first use; its views come from the factory set with setPhotoCompareContent().
    display::CompareWindowController& photoCompareWindow();
    void setPhotoCompareContent(CompareContentFactory factory) { m_photoCompareContent = std::move(factory); }
    display::PresentationController& presenter() const { return *m_presenter; }
    display::Scene3DHub& scene3DHub() const { return *m_scene3DHub; }

    // ---- the design on screen -----------------------------------------------------------------------
    /// The category, the framed kind, the seven design slots and the framed option choices and wording, as
    /// one value: what the framed and flat designer shows.
    const BuyDesignSnapshot& design() const { return m_design; }
    /// Replaces the design; designChanged when the value differs.
    void setDesign(BuyDesignSnapshot value);
    /// Sets a copy of the design as `edit` leaves it (`state.editDesign([&](auto& d) { d.collage.gapInches = 1; })`).
    void editDesign(const std::function<void(BuyDesignSnapshot&)>& edit);
    /// The design resolved against the catalogue's mouldings and custom layouts and the Folio's photos (see
    /// buy/core/ProductDesign.h): resolved on first use after each change of any of them, and kept. What
    /// prices, words, checks and adds the design reads this value.
    const ProductDesign& product() const;
    /// setDesign, then opening 0 selected: a saved design opened.
    void applyDesignSnapshot(const BuyDesignSnapshot& snapshot);
    int selectedCell() const { return m_selectedCell; }
    void setSelectedCell(int value);
    bool showFrameMounts() const { return m_showFrameMounts; }
    void setShowFrameMounts(bool value);
    bool appliedMountDefaults() const { return m_appliedMountDefaults; }
    void setAppliedMountDefaults(bool value);
    /// Another Folio is open: drops what the screen held of the one before, as a fresh screen starts. Every
    /// design (framed and flat, album, print box, digital files) back at its initial value with the
    /// catalogue's mount defaults to apply again, no saved design being edited or selected, no pending
    /// automatic update, no photo selected or compared, no removed design remembered, no design pinned on a room's
    /// wall. Preferences, filters, pane widths and the customer display stay.
    void forgetFolio();

    // ---- album, print box, digital files -------------------------------------------------------------
    const AlbumDesign& album() const { return m_album; }
    void setAlbum(AlbumDesign value);
    bool showAlbumCrop() const { return m_showAlbumCrop; }
    void setShowAlbumCrop(bool value);
    QPointF albumPanBase() const { return m_albumPanBase; }
    void setAlbumPanBase(QPointF value);
    bool album3D() const { return m_album3D; }  ///< preference "vmv.buyAlbum3D"
    void setAlbum3D(bool value);
    const PrintBoxDesign& printBox() const { return m_printBox; }
    void setPrintBox(PrintBoxDesign value);
    const IdSet& digitalSelection() const { return m_digitalSelection; }
    void setDigitalSelection(IdSet value);

    // ---- photo strip and pane widths -----------------------------------------------------------------
    double savedPhotosWidth() const { return m_savedPhotosWidth; }  ///< preference "vmv.filmstripWidth"
    void setSavedPhotosWidth(double value);
    double photosWidth() const { return m_photosWidth; }
    void setPhotosWidth(double value);
    double buyPhotoThumb() const { return m_buyPhotoThumb; }  ///< preference "vmv.filmstripThumb"
    void setBuyPhotoThumb(double value);
    double savedComparePaneWidth() const { return m_savedComparePaneWidth; }  ///< "vmv.buyComparePaneWidth"
    void setSavedComparePaneWidth(double value);
    double comparePaneWidth() const { return m_comparePaneWidth; }
    void setComparePaneWidth(double value);
    double rowWidth() const { return m_rowWidth; }
    void setRowWidth(double value);
    /// The room every designer's cards keep (measured by the product area).
    const DesignerReserves& designerReserves() const { return m_designerReserves; }
    void setDesignerReserves(DesignerReserves value);

    // ---- Designs pane -------------------------------------------------------------------------------
    const std::optional<QUuid>& currentDesignID() const { return m_currentDesignID; }
    void setCurrentDesignID(std::optional<QUuid> value);
    /// `autoUpdateWork`: runs `work` once, autoUpdateDelayMs after the last call (an earlier pending one is
    /// dropped).
    void scheduleAutoUpdate(std::function<void()> work);
    void cancelAutoUpdate();
    bool autoUpdatePending() const;

    // ---- customer display and 3D ---------------------------------------------------------------------
    const QString& customerDisplayModeRaw() const { return m_customerDisplayModeRaw; }  ///< preference
    void setCustomerDisplayModeRaw(QString value);  ///< "vmv.buyCustomerDisplayMode": "off", "on", "pinned"
    bool actualSizeOverride() const { return m_actualSizeOverride; }
    void setActualSizeOverride(bool value);
    bool framed3D() const { return m_framed3D; }  ///< preference "vmv.buyFramed3D"
    void setFramed3D(bool value);

    // ---- the visit's comparisons, strip filters and room view ------------------------------------------
    BuySession& session() { return *m_session; }
    const BuySession& session() const { return *m_session; }

    // ---- photo strip filters -------------------------------------------------------------------------
    bool tagsExpanded() const { return m_tagsExpanded; }  ///< preference "vmv.chooseTagsExpanded"
    void setTagsExpanded(bool value);

    // ---- preview canvas, openings and cropping -------------------------------------------------------
    bool previewDropTargeted() const { return m_previewDropTargeted; }
    void setPreviewDropTargeted(bool value);
    QSizeF previewSize() const { return m_previewSize; }
    void setPreviewSize(QSizeF value);
    bool showCropBar() const { return m_showCropBar; }
    void setShowCropBar(bool value);

    // ---- layout editing (the layout designer is not part of this build: nothing opens it yet) --------
    const std::optional<CustomLayout>& editingLayout() const { return m_editingLayout; }
    void setEditingLayout(std::optional<CustomLayout> value);

    // ---- keys ----------------------------------------------------------------------------------------
    /// `buyKeyHandler`: the Buy screen's key handler, seen before shortcuts and widgets while set; an empty
    /// function removes it. It goes with the state.
    void setKeyHandler(KeyHandler handler);

Q_SIGNALS:
    /// The design value changed (never for an equal one): what it was and what it is.
    void designChanged(const corvane::BuyDesignSnapshot& from, const corvane::BuyDesignSnapshot& to);
    void selectedCellChanged();
    void showFrameMountsChanged();
    void appliedMountDefaultsChanged();
    void albumChanged();
    void showAlbumCropChanged();
    void albumPanBaseChanged();
    void album3DChanged();
    void printBoxChanged();
    void digitalSelectionChanged();
    void savedPhotosWidthChanged();
    void photosWidthChanged();
    void buyPhotoThumbChanged();
    void savedComparePaneWidthChanged();
    void comparePaneWidthChanged();
    void rowWidthChanged();
    void designerReservesChanged();
    void currentDesignIDChanged();
    void customerDisplayModeRawChanged();
    void actualSizeOverrideChanged();
    void framed3DChanged();
    void tagsExpandedChanged();
    void previewDropTargetedChanged();
    void previewSizeChanged();
    void showCropBarChanged();
    void editingLayoutChanged();
    /// The decisions of the photos the screen's design uses (designPhotoDecisions) changed.
    void designPhotoDecisionsChanged(const std::map<QUuid, corvane::Decision>& from,
                                     const std::map<QUuid, corvane::Decision>& to);

private:
    template <class T, class Signal>
    void assign(T& member, T value, Signal changed);
    template <class T, class Signal>
    void assignPreference(T& member, T value, const QString& key, Signal changed);
    /// Calls `fn(key, member, default, signal)` for each kept preference.
    template <class Fn>
    void forEachPreference(Fn fn);
    /// Takes over a preference set or removed elsewhere.
    void preferenceChanged(const QString& key);

    BuyStateServices m_services;
    choose::CompareSession m_photoCompare;
    CompareContentFactory m_photoCompareContent;
    std::unique_ptr<display::CompareWindowController> m_photoCompareWindow;
    std::unique_ptr<display::PresentationController> m_presenter;
    std::unique_ptr<display::Scene3DHub> m_scene3DHub;
    struct Hidden;  // the pending automatic update and the key registration
    std::unique_ptr<Hidden> m_hidden;
    std::unique_ptr<BuySession> m_session;

    BuyDesignSnapshot m_design;
    int m_selectedCell = 0;
    bool m_showFrameMounts = false;
    bool m_appliedMountDefaults = false;

    AlbumDesign m_album;
    bool m_showAlbumCrop = false;
    QPointF m_albumPanBase;
    bool m_album3D = false;
    PrintBoxDesign m_printBox;
    IdSet m_digitalSelection;

    double m_savedPhotosWidth = 220;
    double m_photosWidth = 220;
    double m_buyPhotoThumb = 72;
    double m_savedComparePaneWidth = 210;
    double m_comparePaneWidth = 210;
    double m_rowWidth = 0;
    DesignerReserves m_designerReserves;

    std::optional<QUuid> m_currentDesignID;

    QString m_customerDisplayModeRaw = QStringLiteral("off");
    bool m_actualSizeOverride = false;
    bool m_framed3D = false;

    bool m_tagsExpanded = true;

    bool m_previewDropTargeted = false;
    QSizeF m_previewSize{0, 0};
    bool m_showCropBar = false;

    std::optional<CustomLayout> m_editingLayout;

    std::unique_ptr<BuyChangeTracker> m_tracker;  // last: it goes first
};

}  // namespace corvane::buy
