// The document's construction, its own published values, the dirty state and the removal of photos, which
// changes the photo library and the order book once each.
#include "store/FolioDocument.h"

#include "platform/Preferences.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/core/SaveQueue.h"

#include <QUndoStack>

namespace corvane::store {

FolioDocument::FolioDocument(StoreHooks hooks, QObject* parent)
    : QObject(parent),
      m_hooks(withDefaults(std::move(hooks))),
      m_lastAutosave(Date::now()),
      m_undo(new QUndoStack(this)),
      m_saveDebounce(
          400, [this] { performSave(false); }, *m_hooks.clock),
      m_saveRetry(
          kSaveRetryMs, [this] { retryFailedWrites(); }, *m_hooks.clock) {
    m_undo->setUndoLimit(100);
    connect(m_undo, &QUndoStack::canUndoChanged, this, &FolioDocument::canUndoChanged);
    connect(m_undo, &QUndoStack::canRedoChanged, this, &FolioDocument::canRedoChanged);
    m_catalogue = std::make_unique<StudioCatalogue>(*this);
    m_orders = std::make_unique<OrderBook>(*this);
    m_photos = std::make_unique<PhotoLibrary>(*this);
    m_saveQueue = std::make_unique<SaveQueue>(QStringLiteral("velmora.save"));
    load();
}

FolioDocument::~FolioDocument() {
    // The sync client goes first: it must not hear of saves made while the document winds down.
    m_catalogue->closeSync();
}

// ---- undo ----------------------------------------------------------------------------------------------

bool FolioDocument::canUndo() const { return m_undo->canUndo(); }

bool FolioDocument::canRedo() const { return m_undo->canRedo(); }

bool FolioDocument::undo() {
    if (!m_undo->canUndo()) return false;
    m_undo->undo();
    return true;
}

bool FolioDocument::redo() {
    if (!m_undo->canRedo()) return false;
    m_undo->redo();
    return true;
}

// ---- published setters: store, then announce -----------------------------------------------------------

void FolioDocument::setCurrentFolioURL(std::optional<QString> path) {
    m_currentFolioURL = std::move(path);
    Q_EMIT currentFolioURLChanged();
    // Remembered so the next start knows which Folio file the working Folio belongs to.
    if (m_currentFolioURL)
        m_hooks.preferences->setValue(QStringLiteral("vmv.currentFolioPath"), *m_currentFolioURL);
    else
        m_hooks.preferences->remove(QStringLiteral("vmv.currentFolioPath"));
}

void FolioDocument::setLastSavedAt(std::optional<Date> when) {
    m_lastSavedAt = when;
    Q_EMIT lastSavedAtChanged();
}

// ---- dirty state -------------------------------------------------------------------------------------------

void FolioDocument::setFolioDirty(bool dirty) {
    m_folioDirty = dirty;
    // Written only when it changes, as every edit marks the Folio changed; removed while false, so that the
    // preferences look as an older version leaves them.
    const QString key = QString::fromLatin1(kFolioDirtyKey);
    if (m_hooks.preferences->boolValue(key) == dirty) return;
    if (dirty)
        m_hooks.preferences->setValue(key, true);
    else
        m_hooks.preferences->remove(key);
}

void FolioDocument::folioChanged() {
    setFolioDirty(true);
    scheduleSave();
}

void FolioDocument::libraryChanged() {
    m_catalogue->setGlobalsDirty(true);
    setFolioDirty(true);
    scheduleSave();
}

void FolioDocument::startBucketing() {
    m_bucketingStarted = true;
    m_lastAutosave = Date::fromDateTime(folioNow());
    startAutosaveTimer();
}

// ---- across facets -----------------------------------------------------------------------------------------

void FolioDocument::removeItems(const IdSet& photoIDs) {
    if (photoIDs.isEmpty()) return;
    m_photos->removePhotos(photoIDs);
    m_orders->removeLinesOfPhotos(photoIDs);
    folioChanged();
}

}  // namespace corvane::store
