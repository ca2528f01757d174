#include "store/ContentStore.h"

#include "platform/Preferences.h"
#include "platform/ScreenDirectory.h"
#include "store/core/SaveQueue.h"

#include <QUndoStack>

#include <algorithm>
#include <random>

namespace corvane::store {
namespace {
const QString kFolioDirtyKey = QStringLiteral("vmv.folioDirty");
}

ContentStore::ContentStore(StoreHooks hooks, QObject* parent)
    : QObject(parent),
      m_hooks(withDefaults(std::move(hooks))),
      m_lastAutosave(Date::now()),
      m_decisionUndo(new QUndoStack(this)),
      m_saveDebounce(
          400, [this] { performSave(false); }, *m_hooks.clock) {
    m_orders.push_back(CustomerOrder{});
    m_decisionUndo->setUndoLimit(100);
    m_singleScreenOnly = m_hooks.preferences->boolValue(QStringLiteral("singleScreenOnly"), false);
    m_saveQueue = std::make_unique<SaveQueue>(QStringLiteral("velmora.save"));
    load();
    // The working Folio has just come back from "library.json": what it holds beyond its Folio file when the
    // last run ended (quitting with "Don't Save" keeps it) is still unsaved, and replacing it must ask.
    m_folioDirty = m_hooks.preferences->boolValue(kFolioDirtyKey);
}

ContentStore::~ContentStore() = default;

// ---- published setters: store, then announce -----------------------------------------------------------

void ContentStore::setItems(std::vector<ImageItem> items) {
    m_items = std::move(items);
    itemsEdited();
}

void ContentStore::setSettings(AppSettings settings) {
    m_settings = std::move(settings);
    m_globalsDirty = true;
    Q_EMIT settingsChanged();
}

void ContentStore::setFolioTags(std::vector<TagDef> tags) {
    m_folioTags = std::move(tags);
    Q_EMIT folioTagsChanged();
}

void ContentStore::setShuffledOrder(std::vector<QUuid> order) {
    m_shuffledOrder = std::move(order);
    Q_EMIT shuffledOrderChanged();
}

void ContentStore::setSavedDesigns(std::vector<SavedDesign> designs) {
    m_savedDesigns = std::move(designs);
    Q_EMIT savedDesignsChanged();
}

void ContentStore::setDesignsReloadToken(std::int64_t token) {
    m_designsReloadToken = token;
    Q_EMIT designsReloadTokenChanged();
}

void ContentStore::setSelectedDisplayID(std::optional<quint32> id) {
    m_selectedDisplayID = id;
    Q_EMIT selectedDisplayIDChanged();
}

void ContentStore::setSingleScreenOnly(bool value) {
    m_singleScreenOnly = value;
    Q_EMIT singleScreenOnlyChanged();
    m_hooks.preferences->setValue(QStringLiteral("singleScreenOnly"), value);
}

void ContentStore::setFrames(std::vector<FrameStyle> frames) {
    m_frames = std::move(frames);
    m_globalsDirty = true;
    Q_EMIT framesChanged();
}

void ContentStore::setOrders(std::vector<CustomerOrder> orders) {
    m_orders = std::move(orders);
    Q_EMIT ordersChanged();
}

void ContentStore::setActiveOrderID(std::optional<QUuid> id) {
    m_activeOrderID = id;
    Q_EMIT activeOrderIDChanged();
}

void ContentStore::setCustomerNickname(QString nickname) {
    m_customerNickname = std::move(nickname);
    Q_EMIT customerNicknameChanged();
}

void ContentStore::setCustomLayouts(std::vector<CustomLayout> layouts) {
    m_customLayouts = std::move(layouts);
    m_globalsDirty = true;
    Q_EMIT customLayoutsChanged();
}

void ContentStore::setIsImporting(bool value) {
    m_isImporting = value;
    Q_EMIT isImportingChanged();
}

void ContentStore::setImportProgress(double value) {
    m_importProgress = value;
    Q_EMIT importProgressChanged();
}

void ContentStore::setImportTotal(std::int64_t value) {
    m_importTotal = value;
    Q_EMIT importTotalChanged();
}

void ContentStore::setCropRequest(std::optional<ImageItem> item) {
    m_cropRequest = std::move(item);
    Q_EMIT cropRequestChanged();
}

void ContentStore::setCurrentFolioURL(std::optional<QString> path) {
    m_currentFolioURL = std::move(path);
    Q_EMIT currentFolioURLChanged();
    // Remembered so the next start knows which Folio file the working Folio belongs to.
    if (m_currentFolioURL)
        m_hooks.preferences->setValue(QStringLiteral("vmv.currentFolioPath"), *m_currentFolioURL);
    else
        m_hooks.preferences->remove(QStringLiteral("vmv.currentFolioPath"));
}

void ContentStore::setFolioDirty(bool dirty) {
    m_folioDirty = dirty;
    // Written only when it changes, as every edit marks the Folio changed; removed while false, so that the
    // preferences look as an older version leaves them.
    if (m_hooks.preferences->boolValue(kFolioDirtyKey) == dirty) return;
    if (dirty)
        m_hooks.preferences->setValue(kFolioDirtyKey, true);
    else
        m_hooks.preferences->remove(kFolioDirtyKey);
}

void ContentStore::setLastSavedAt(std::optional<Date> when) {
    m_lastSavedAt = when;
    Q_EMIT lastSavedAtChanged();
}

void ContentStore::setDesignRequest(std::optional<DesignRequest> request) {
    m_designRequest = std::move(request);
    Q_EMIT designRequestChanged();
}

void ContentStore::setCartToast(std::optional<CartToast> toast) {
    m_cartToast = std::move(toast);
    Q_EMIT cartToastChanged();
}

void ContentStore::editSettings(const std::function<void(AppSettings&)>& edit) {
    AppSettings copy = m_settings;
    edit(copy);
    setSettings(std::move(copy));
}

// ---- small operations --------------------------------------------------------------------------------

const std::vector<ImageItem>& ContentStore::itemsByFilename() {
    if (!m_filenameOrderedCache) {
        std::vector<ImageItem> sorted = m_items;
        sortImageItemsByFilename(sorted);
        m_filenameOrderedCache = std::move(sorted);
    }
    return *m_filenameOrderedCache;
}

std::vector<TagDef> ContentStore::allTags() const {
    std::vector<TagDef> tags = m_settings.tags;
    tags.insert(tags.end(), m_folioTags.begin(), m_folioTags.end());
    return tags;
}

SettingsSyncClient& ContentStore::sync() {
    if (!m_sync) m_sync = m_hooks.makeSyncClient(*this);
    return *m_sync;
}

std::optional<platform::ScreenEntry> ContentStore::customerScreen() const {
    const auto screens = platform::ScreenDirectory::screens();
    if (m_selectedDisplayID) {
        for (const auto& screen : screens)
            if (screen.id == *m_selectedDisplayID) return screen;
    }
    if (screens.size() >= 2) return screens[1];
    if (screens.size() == 1) return screens[0];
    return std::nullopt;
}

void ContentStore::reshuffle() {
    std::vector<QUuid> order;
    order.reserve(m_items.size());
    for (const auto& item : m_items) order.push_back(item.id);
    std::random_device device;
    std::mt19937_64 random(device());
    std::shuffle(order.begin(), order.end(), random);
    setShuffledOrder(std::move(order));
    folioChanged();
}

bool ContentStore::hasCartItems() const {
    return std::any_of(m_orders.begin(), m_orders.end(), [](const CustomerOrder& o) { return !o.cart.empty(); });
}

}  // namespace corvane::store
