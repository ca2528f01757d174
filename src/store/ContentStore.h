#pragma once
// ContentStore: the application's one observable model — the open Folio (photos, running order, tags,
// saved designs, customers' orders) and the studio's global settings, frames and custom layouts — with the
// debounced save of the two working files. One instance, created at start-up and living on the main thread;
// every published value has its own change signal, emitted on every assignment.

#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/CustomerOrder.h"
#include "model/Date.h"
#include "model/FrameStyle.h"
#include "model/ImageItem.h"
#include "model/ProductCategory.h"
#include "model/SavedDesign.h"
#include "model/TagDef.h"
#include "platform/ScreenDirectory.h"
#include "store/core/StoreHooks.h"
#include "store/core/StoreRecords.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::store {

class SaveQueue;

class ContentStore : public QObject {
    Q_OBJECT

public:
    /// A request to open the Buy screen on one photo.
    struct DesignRequest {
        QUuid id = QUuid::createUuid();
        QUuid imageID;
        ProductCategory category = ProductCategory::framed;
        std::optional<ProductKind> framedKind;
        bool operator==(const DesignRequest&) const = default;
    };
    /// The transient notice that something was added to a cart.
    struct CartToast {
        QUuid id = QUuid::createUuid();
        QString text;
        bool operator==(const CartToast&) const = default;
    };
    using DecisionBatch = std::vector<std::pair<QUuid, Decision>>;

    /// Builds the store and runs the start-up load (global settings, legacy store, working Folio, current
    /// Folio file, migrations, starter content, then "globals.json" is written). Never fails.
    explicit ContentStore(StoreHooks hooks = {}, QObject* parent = nullptr);
    ~ContentStore() override;

    // ---- published state ------------------------------------------------------------------------------
    const std::vector<ImageItem>& items() const { return m_items; }
    void setItems(std::vector<ImageItem> items);
    const AppSettings& settings() const { return m_settings; }
    void setSettings(AppSettings settings);
    const std::vector<TagDef>& folioTags() const { return m_folioTags; }
    void setFolioTags(std::vector<TagDef> tags);
    const std::vector<QUuid>& shuffledOrder() const { return m_shuffledOrder; }
    void setShuffledOrder(std::vector<QUuid> order);
    const std::vector<SavedDesign>& savedDesigns() const { return m_savedDesigns; }
    void setSavedDesigns(std::vector<SavedDesign> designs);
    std::int64_t designsReloadToken() const { return m_designsReloadToken; }
    void setDesignsReloadToken(std::int64_t token);
    std::optional<quint32> selectedDisplayID() const { return m_selectedDisplayID; }
    void setSelectedDisplayID(std::optional<quint32> id);
    bool singleScreenOnly() const { return m_singleScreenOnly; }
    /// Also writes the value to the preferences under "singleScreenOnly".
    void setSingleScreenOnly(bool value);
    const std::vector<FrameStyle>& frames() const { return m_frames; }
    void setFrames(std::vector<FrameStyle> frames);
    const std::vector<CustomerOrder>& orders() const { return m_orders; }
    void setOrders(std::vector<CustomerOrder> orders);
    std::optional<QUuid> activeOrderID() const { return m_activeOrderID; }
    void setActiveOrderID(std::optional<QUuid> id);
    const QString& customerNickname() const { return m_customerNickname; }
    void setCustomerNickname(QString nickname);
    const std::vector<CustomLayout>& customLayouts() const { return m_customLayouts; }
    void setCustomLayouts(std::vector<CustomLayout> layouts);
    bool isImporting() const { return m_isImporting; }
    void setIsImporting(bool value);
    double importProgress() const { return m_importProgress; }
    void setImportProgress(double value);
    std::int64_t importTotal() const { return m_importTotal; }
    void setImportTotal(std::int64_t value);
    const std::optional<ImageItem>& cropRequest() const { return m_cropRequest; }
    void setCropRequest(std::optional<ImageItem> item);
    /// Path of the open Folio file; none for a Folio never saved to a file.
    const std::optional<QString>& currentFolioURL() const { return m_currentFolioURL; }
    void setCurrentFolioURL(std::optional<QString> path);
    const std::optional<Date>& lastSavedAt() const { return m_lastSavedAt; }
    void setLastSavedAt(std::optional<Date> when);
    const std::optional<DesignRequest>& designRequest() const { return m_designRequest; }
    void setDesignRequest(std::optional<DesignRequest> request);
    const std::optional<CartToast>& cartToast() const { return m_cartToast; }
    void setCartToast(std::optional<CartToast> toast);

    // ---- flags and internal state other parts of the store use ----------------------------------------
    bool globalsDirty() const { return m_globalsDirty; }
    bool folioDirty() const { return m_folioDirty; }
    void setFolioDirty(bool dirty) { m_folioDirty = dirty; }
    bool bucketingStarted() const { return m_bucketingStarted; }
    void setBucketingStarted(bool started) { m_bucketingStarted = started; }
    Date lastAutosave() const { return m_lastAutosave; }
    void setLastAutosave(Date when) { m_lastAutosave = when; }
    Date lastBackup() const { return m_lastBackup; }
    void setLastBackup(Date when) { m_lastBackup = when; }
    std::vector<DecisionBatch>& decisionUndoStack() { return m_decisionUndoStack; }
    /// Called on the main thread by a save that found the global settings dirty.
    void setOnGlobalsSaved(std::function<void()> callback) { m_onGlobalsSaved = std::move(callback); }
    const StoreHooks& hooks() const { return m_hooks; }
    SaveQueue& saveQueue() { return *m_saveQueue; }

    /// Photos sorted by file name in the file manager's order; built on demand, dropped when items change.
    const std::vector<ImageItem>& itemsByFilename();

    /// Edits the settings through one assignment (one change announced, globals marked dirty).
    void editSettings(const std::function<void(AppSettings&)>& edit);

    // ---- state operations -----------------------------------------------------------------------------
    /// The global tags followed by the Folio's own, duplicates kept.
    std::vector<TagDef> allTags() const;
    /// The settings-sync client, created by the first call.
    SettingsSyncClient& sync();
    /// The screen for the customer display: the chosen one, else the second, else the only one.
    std::optional<platform::ScreenEntry> customerScreen() const;
    /// A new uniformly random running order of every photo; marks the Folio dirty and saves.
    void reshuffle();
    /// True when any order, active or not, has a cart line.
    bool hasCartItems() const;

    // ---- customers ------------------------------------------------------------------------------------
    int activeOrderIndex() const;
    const CustomerOrder& activeOrder() const { return m_orders[static_cast<std::size_t>(activeOrderIndex())]; }
    QString activeCustomerName() const { return activeOrder().customerName; }
    QString activeCustomerEmail() const { return activeOrder().customerEmail; }
    QString activeOrderNotes() const { return activeOrder().orderNotes; }
    double activePriceAdjustment() const { return activeOrder().priceAdjustment; }
    QString customerDisplayName() const;
    QString orderDisplayName(const CustomerOrder& order) const;
    QString activeCartName() const;
    void addOrder();
    void selectOrder(const QUuid& id);
    void removeOrder(const QUuid& id);

    // ---- saving ---------------------------------------------------------------------------------------
    /// Asks for a save of both working files 0.4 s after the last call.
    void scheduleSave();
    /// Snapshots the state and writes both working files on the save queue; waits for the writes when `wait`.
    void performSave(bool wait);
    /// Runs a pending save now and waits for it, or waits until every queued write has finished.
    void flushPendingSave();
    /// True while a debounced save is pending.
    bool isSavePending() const { return m_saveDebounce.isActive(); }
    /// Writes "library.json" alone, after every queued write (so an older snapshot never lands last).
    void saveLibrary();
    /// Writes "globals.json" alone, after every queued write. Dirty flags and the sync callback are untouched.
    void saveGlobals();
    /// The Folio record of the working state.
    FolioData folioSnapshot() const;
    Globals globalsSnapshot() const;
    /// Makes a decoded Folio record the open Folio (photos without a display copy dropped, undecided
    /// photos become yes, orders taken over or built from the single-customer keys).
    void applyFolio(const FolioData& folio);

    // ---- synced settings ------------------------------------------------------------------------------
    /// Takes over a merged sync payload: asset paths cut to bare names, rooms and frames whose files are
    /// missing here dropped, "globals.json" written at once.
    void applySyncPayload(const SyncPayload& payload);

    // ---- photos: order, decisions, favourites, tags, crops, removal, import ----------------------------
    // (photo operations section)

    // ---- Folio files, autosave and backups ------------------------------------------------------------
    // (Folio file section)

    // ---- cart lines, payments, totals; library assets; recycle bin; album import ---------------------
    // (cart and library section)

Q_SIGNALS:
    void itemsChanged();
    void settingsChanged();
    void folioTagsChanged();
    void shuffledOrderChanged();
    void savedDesignsChanged();
    void designsReloadTokenChanged();
    void selectedDisplayIDChanged();
    void singleScreenOnlyChanged();
    void framesChanged();
    void ordersChanged();
    void activeOrderIDChanged();
    void customerNicknameChanged();
    void customLayoutsChanged();
    void isImportingChanged();
    void importProgressChanged();
    void importTotalChanged();
    void cropRequestChanged();
    void currentFolioURLChanged();
    void lastSavedAtChanged();
    void designRequestChanged();
    void cartToastChanged();

private:
    friend class StoreLoader;

    void load();
    void applyLoadedGlobals(const Globals& globals);
    void runMigrations();
    void migrateLegacyMusicPath();
    void migrateWelcomeSlides();
    void seedStarterContent();
    void writeGlobalsFile(const Globals& globals) const;
    void writeLibraryFile(const FolioData& folio) const;

    StoreHooks m_hooks;

    std::vector<ImageItem> m_items;
    AppSettings m_settings;
    std::optional<std::vector<ImageItem>> m_filenameOrderedCache;
    std::vector<TagDef> m_folioTags;
    std::unique_ptr<SettingsSyncClient> m_sync;
    std::function<void()> m_onGlobalsSaved;
    std::vector<QUuid> m_shuffledOrder;
    std::vector<SavedDesign> m_savedDesigns;
    std::int64_t m_designsReloadToken = 0;
    std::optional<quint32> m_selectedDisplayID;
    bool m_singleScreenOnly = false;
    std::vector<FrameStyle> m_frames;
    std::vector<CustomerOrder> m_orders;
    std::optional<QUuid> m_activeOrderID;
    QString m_customerNickname;
    std::vector<CustomLayout> m_customLayouts;
    bool m_isImporting = false;
    double m_importProgress = 0;
    std::int64_t m_importTotal = 0;
    std::optional<ImageItem> m_cropRequest;
    std::optional<QString> m_currentFolioURL;
    std::optional<Date> m_lastSavedAt;
    bool m_bucketingStarted = false;
    bool m_folioDirty = false;
    Date m_lastAutosave;
    std::vector<DecisionBatch> m_decisionUndoStack;
    std::optional<DesignRequest> m_designRequest;
    std::optional<CartToast> m_cartToast;
    bool m_globalsDirty = false;
    QTimer m_saveDebounce;
    std::unique_ptr<SaveQueue> m_saveQueue;
    bool m_isAutosaving = false;
    Date m_lastBackup = Date::distantPast();
    bool m_isBackingUp = false;

    // (photo operations private section)

    // (Folio file private section)

    // (cart and library private section)
};

}  // namespace corvane::store
