// The store as the views still see it: every published value, operation and signal of the document's
// facets, forwarded; and the shell's requests, which are the store's own until they move to the shell.
#include "store/ContentStore.h"

#include "platform/ScreenDirectory.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/cart/OrderTotals.h"
#include "store/core/StoreRecords.h"
#include "store/folio/FolioWriteJob.h"
#include "store/photos/CropFiles.h"

#include "jobs/Job.h"

#include <QUndoStack>

namespace corvane::store {

// The document is built first, and the three facets are references obtained from it. Members are
// initialised in the order the class declares them, whatever the order written here, so m_document
// must stay declared ahead of the references, or they would be bound through an empty pointer.
ContentStore::ContentStore(StoreHooks hooks, QObject* parent)
    : QObject(parent),
      m_document(std::make_unique<FolioDocument>(std::move(hooks))),
      m_photos(m_document->photoLibrary()),
      m_orders(m_document->orderBook()),
      m_catalogue(m_document->catalogue()) {
    // Each facet's change is announced again as the store's own, in the same order and at the same moment.
    connect(&m_photos, &PhotoLibrary::itemsChanged, this, &ContentStore::itemsChanged);
    connect(&m_photos, &PhotoLibrary::folioTagsChanged, this, &ContentStore::folioTagsChanged);
    connect(&m_photos, &PhotoLibrary::shuffledOrderChanged, this, &ContentStore::shuffledOrderChanged);
    connect(&m_photos, &PhotoLibrary::importJobChanged, this, &ContentStore::importJobChanged);
    connect(&m_photos, &PhotoLibrary::lastImportChanged, this, &ContentStore::lastImportChanged);
    connect(&m_orders, &OrderBook::ordersChanged, this, &ContentStore::ordersChanged);
    connect(&m_orders, &OrderBook::activeOrderIDChanged, this, &ContentStore::activeOrderIDChanged);
    connect(&m_orders, &OrderBook::customerNicknameChanged, this, &ContentStore::customerNicknameChanged);
    connect(&m_catalogue, &StudioCatalogue::settingsChanged, this, &ContentStore::settingsChanged);
    connect(&m_catalogue, &StudioCatalogue::framesChanged, this, &ContentStore::framesChanged);
    connect(&m_catalogue, &StudioCatalogue::customLayoutsChanged, this, &ContentStore::customLayoutsChanged);
    connect(&m_catalogue, &StudioCatalogue::selectedDisplayIDChanged, this, &ContentStore::selectedDisplayIDChanged);
    connect(&m_catalogue, &StudioCatalogue::singleScreenOnlyChanged, this, &ContentStore::singleScreenOnlyChanged);
    // The document is held in a unique_ptr, which connect does not accept, hence the raw pointer.
    // It serves as sender for the two values the document announces itself: the current folio and
    // the time of the last save.
    FolioDocument* document = m_document.get();
    connect(&m_orders, &OrderBook::savedDesignsChanged, this, &ContentStore::savedDesignsChanged);
    connect(&m_orders, &OrderBook::designsReloadTokenChanged, this, &ContentStore::designsReloadTokenChanged);
    connect(document, &FolioDocument::currentFolioURLChanged, this, &ContentStore::currentFolioURLChanged);
    connect(document, &FolioDocument::lastSavedAtChanged, this, &ContentStore::lastSavedAtChanged);
}

// Deleting the document through its unique_ptr needs the complete FolioDocument type, which this
// file includes. Keep the definition here rather than moving it to a place that knows the class
// only by a forward declaration.
ContentStore::~ContentStore() = default;

SettingsSyncClient& ContentStore::sync() { return m_catalogue.sync(); }

// ---- forwarded ---------------------------------------------------------------------------------------------

QString ContentStore::activeCustomerName() const { return activeOrder().customerName; }
// The customer fields are read from the active order at the time of the call, so the answer
// follows a change of active order. Writing goes through the setActive functions further down,
// which pass to the order book.
QString ContentStore::activeCustomerEmail() const { return activeOrder().customerEmail; }
QString ContentStore::activeOrderNotes() const { return activeOrder().orderNotes; }
double ContentStore::activePriceAdjustment() const { return activeOrder().priceAdjustment; }
// A single call to the document stands for both halves of the name. The separate setFolioDirty and
// scheduleSave below are forwards of their own, so use this one when the folio's content has
// changed.
void ContentStore::markFolioDirtyAndScheduleSave() { m_document->folioChanged(); }
// Const, yet it hands out a stack that can be changed: a const store does not make the object
// behind its unique_ptr const. Whoever holds a const store can therefore still push to or clear
// this history.
QUndoStack& ContentStore::decisionUndoStack() const { return m_document->undoStack(); }
// Returns the job and also takes a callback for the outcome, unlike saveFolio below, which gives
// its result as the return value. The callback is moved on, so whatever it captures has to stay
// valid until the document has dropped it.
std::shared_ptr<jobs::Job> ContentStore::startSaveFolio(const QString& path, std::function<void(bool)> done) {
    return m_document->startSaveFolio(path, std::move(done));
}
std::shared_ptr<jobs::Job> ContentStore::startOpenFolio(const QString& path, std::function<void(bool)> done) {
    return m_document->startOpenFolio(path, std::move(done));
}
// A reference to the library's own list, not a snapshot. Copy it before calling anything that may
// change the photos while you are still iterating, since a changed vector can invalidate
// references and iterators.
const std::vector<ImageItem>& ContentStore::items() const { return m_photos.items(); }
// The list is taken by value and moved on. A caller that has finished with its vector can move it
// in and avoid copying the photos, while one that passes a named vector keeps its own copy intact.
void ContentStore::setItems(std::vector<ImageItem> items) { m_photos.setItems(std::move(items)); }
const AppSettings& ContentStore::settings() const { return m_catalogue.settings(); }
// Replaces the settings as a whole, so a caller working from an old copy would also put back the
// old values of fields it never meant to touch. For a change to a few fields, editSettings hands
// over the settings to edit instead.
void ContentStore::setSettings(AppSettings settings) { m_catalogue.setSettings(std::move(settings)); }
const std::vector<TagDef>& ContentStore::folioTags() const { return m_photos.folioTags(); }
void ContentStore::setFolioTags(std::vector<TagDef> tags) { m_photos.setFolioTags(std::move(tags)); }
const std::vector<QUuid>& ContentStore::shuffledOrder() const { return m_photos.shuffledOrder(); }
void ContentStore::setShuffledOrder(std::vector<QUuid> order) { m_photos.setShuffledOrder(std::move(order)); }
// Saved designs and their reload token belong to the order book, not to the catalogue that holds
// frames and custom layouts. Their change signals are connected from the same place in the
// constructor.
const std::vector<SavedDesign>& ContentStore::savedDesigns() const { return m_orders.savedDesigns(); }
void ContentStore::setSavedDesigns(std::vector<SavedDesign> designs) { m_orders.setSavedDesigns(std::move(designs)); }
std::int64_t ContentStore::designsReloadToken() const { return m_orders.designsReloadToken(); }
void ContentStore::setDesignsReloadToken(std::int64_t token) { m_orders.setDesignsReloadToken(token); }
// The id is optional, so test it before use: an empty value is a different answer from a display
// whose id is 0.
std::optional<quint32> ContentStore::selectedDisplayID() const { return m_catalogue.selectedDisplayID(); }
void ContentStore::setSelectedDisplayID(std::optional<quint32> id) { m_catalogue.setSelectedDisplayID(id); }
bool ContentStore::singleScreenOnly() const { return m_catalogue.singleScreenOnly(); }
void ContentStore::setSingleScreenOnly(bool value) { m_catalogue.setSingleScreenOnly(value); }
const std::vector<FrameStyle>& ContentStore::frames() const { return m_catalogue.frames(); }
void ContentStore::setFrames(std::vector<FrameStyle> frames) { m_catalogue.setFrames(std::move(frames)); }
const std::vector<CustomerOrder>& ContentStore::orders() const { return m_orders.orders(); }
void ContentStore::setOrders(std::vector<CustomerOrder> orders) { m_orders.setOrders(std::move(orders)); }
std::optional<QUuid> ContentStore::activeOrderID() const { return m_orders.activeOrderID(); }
void ContentStore::setActiveOrderID(std::optional<QUuid> id) { m_orders.setActiveOrderID(id); }
const QString& ContentStore::customerNickname() const { return m_orders.customerNickname(); }
void ContentStore::setCustomerNickname(QString nickname) { m_orders.setCustomerNickname(std::move(nickname)); }
const std::vector<CustomLayout>& ContentStore::customLayouts() const { return m_catalogue.customLayouts(); }
void ContentStore::setCustomLayouts(std::vector<CustomLayout> layouts) {
    m_catalogue.setCustomLayouts(std::move(layouts));
}
// The reference is to the library's own pointer, which may later point to another job. Copy the
// shared_ptr to keep hold of one particular job, and check it for null before using it.
const std::shared_ptr<jobs::Job>& ContentStore::importJob() const { return m_photos.importJob(); }
bool ContentStore::isImportRunning() const { return m_photos.isImportRunning(); }
const ImportReport& ContentStore::lastImport() const { return m_photos.lastImport(); }
void ContentStore::setLastImport(ImportReport report) { m_photos.setLastImport(std::move(report)); }
// Despite the name this is a plain string that the setter takes as a path, not a QUrl. It is
// optional, so handle the case of no current folio before passing it to a save.
const std::optional<QString>& ContentStore::currentFolioURL() const { return m_document->currentFolioURL(); }
void ContentStore::setCurrentFolioURL(std::optional<QString> path) { m_document->setCurrentFolioURL(std::move(path)); }
const std::optional<Date>& ContentStore::lastSavedAt() const { return m_document->lastSavedAt(); }
void ContentStore::setLastSavedAt(std::optional<Date> when) { m_document->setLastSavedAt(when); }
// Two separate flags: this one comes from the catalogue and folioDirty from the document, so
// neither answers for the other. The constructor connects no change signal for them, so a view
// that shows either has to ask again.
bool ContentStore::globalsDirty() const { return m_catalogue.globalsDirty(); }
bool ContentStore::folioDirty() const { return m_document->folioDirty(); }
void ContentStore::setFolioDirty(bool dirty) { m_document->setFolioDirty(dirty); }
bool ContentStore::bucketingStarted() const { return m_document->bucketingStarted(); }
void ContentStore::setBucketingStarted(bool started) { m_document->setBucketingStarted(started); }
Date ContentStore::lastAutosave() const { return m_document->lastAutosave(); }
void ContentStore::setLastAutosave(Date when) { m_document->setLastAutosave(when); }
Date ContentStore::lastBackup() const { return m_document->lastBackup(); }
void ContentStore::setLastBackup(Date when) { m_document->setLastBackup(when); }
// The callback is kept on the catalogue's side, not in this object. What it captures must outlive
// its last possible call, so do not capture a short-lived view by bare pointer.
void ContentStore::setOnGlobalsSaved(std::function<void()> callback) {
    m_catalogue.setOnGlobalsSaved(std::move(callback));
}
// The hooks given to the constructor were moved into the document, so they are read back from
// there; the store keeps no copy of its own.
const StoreHooks& ContentStore::hooks() const { return m_document->hooks(); }
SaveQueue& ContentStore::saveQueue() { return m_document->saveQueue(); }
// Unlike items(), this is not const, so it cannot be called through a const store. It returns a
// reference, so the advice on copying before a change applies here too.
const std::vector<ImageItem>& ContentStore::itemsByFilename() { return m_photos.itemsByFilename(); }
// The edit function receives a mutable reference to the settings. Keep that reference inside the
// function, and do not store it for later use.
void ContentStore::editSettings(const std::function<void(AppSettings&)>& edit) { m_catalogue.editSettings(edit); }
// Returned by value, unlike folioTags(), so the result is the caller's own list and does not
// follow later tag changes. Fetch it again after a change to the tags.
std::vector<TagDef> ContentStore::allTags() const { return m_photos.allTags(); }
// The result may be empty, so a caller has to decide what to do without a customer screen before
// reading the entry.
std::optional<platform::ScreenEntry> ContentStore::customerScreen() const { return m_catalogue.customerScreen(); }
void ContentStore::reshuffle() { m_photos.reshuffle(); }
bool ContentStore::hasCartItems() const { return m_orders.hasCartItems(); }
int ContentStore::activeOrderIndex() const { return m_orders.activeOrderIndex(); }
const CustomerOrder& ContentStore::activeOrder() const { return m_orders.activeOrder(); }
QString ContentStore::customerDisplayName() const { return m_orders.customerDisplayName(); }
// Takes the order as an argument, so it can name any order in a list; activeCartName takes none.
QString ContentStore::orderDisplayName(const CustomerOrder& order) const { return m_orders.orderDisplayName(order); }
QString ContentStore::activeCartName() const { return m_orders.activeCartName(); }
void ContentStore::addOrder() { m_orders.addOrder(); }
void ContentStore::selectOrder(QUuid id) { m_orders.selectOrder(id); }
void ContentStore::removeOrder(QUuid id) { m_orders.removeOrder(id); }
void ContentStore::scheduleSave() { m_document->scheduleSave(); }
// The wait flag is passed through untouched. This call, scheduleSave, flushPendingSave and
// isSavePending all reach the same document, so mixing them does not create separate queues in the
// store.
void ContentStore::performSave(bool wait) { m_document->performSave(wait); }
void ContentStore::flushPendingSave() { m_document->flushPendingSave(); }
bool ContentStore::isSavePending() const { return m_document->isSavePending(); }
void ContentStore::saveLibrary() { m_document->saveLibrary(); }
void ContentStore::saveGlobals() { m_document->saveGlobals(); }
// The folio and the globals are returned by value, so a caller can hold on to the result while the
// store moves on. The folio goes back in through applyFolio; a sync payload takes another road,
// through the catalogue.
FolioData ContentStore::folioSnapshot() const { return m_document->folioSnapshot(); }
Globals ContentStore::globalsSnapshot() const { return m_document->globalsSnapshot(); }
void ContentStore::applyFolio(const FolioData& folio) { m_document->applyFolio(folio); }
void ContentStore::applySyncPayload(const SyncPayload& payload) { m_catalogue.applySyncPayload(payload); }
// Sorts the caller's vector in place through a static function of the library, so neither the
// store's own photos nor their order is touched and no change signal follows.
void ContentStore::sortImageItemsByFilename(std::vector<ImageItem>& photos) {
    PhotoLibrary::sortImageItemsByFilename(photos);
}
std::vector<ImageItem> ContentStore::shuffledItems() const { return m_photos.shuffledItems(); }
// Both arguments are QUuid, so swapping them compiles without a warning: first the photo being
// moved, then the one it is moved to.
void ContentStore::moveInShowOrder(QUuid dragged, QUuid target) { m_photos.moveInShowOrder(dragged, target); }
void ContentStore::setDecision(Decision decision, std::vector<QUuid> photoIDs) {
    m_photos.setDecision(decision, std::move(photoIDs));
}
// Undo runs through the photo library, while decisionUndoStack hands out the stack from the
// document. The returned flag is the library's own and is passed on unchanged.
bool ContentStore::undoDecision() { return m_photos.undoDecision(); }
void ContentStore::toggleFavorite(QUuid photoID) { m_photos.toggleFavorite(photoID); }
void ContentStore::toggleBlackAndWhite(QUuid photoID) { m_photos.toggleBlackAndWhite(photoID); }
// Takes the wanted value instead of flipping, which suits a mixed selection: with one photo on and
// one off, passing true asks for both on, where toggling each would swap them.
void ContentStore::setBlackAndWhite(bool value, const IdSet& photoIDs) { m_photos.setBlackAndWhite(value, photoIDs); }
// The tag comes before the photo, and both are QUuid, so the compiler does not notice a swapped
// pair.
void ContentStore::toggleTag(QUuid tagID, QUuid photoID) { m_photos.toggleTag(tagID, photoID); }
std::vector<TagDef> ContentStore::tags(const ImageItem& photo) const { return m_photos.tags(photo); }
// Returns the tag, so the caller can use its id at once without searching the tag list by name.
TagDef ContentStore::addFolioTag(const QString& name) { return m_photos.addFolioTag(name); }
// The crop is optional and an empty one is passed on as it is, so callers need no separate
// function for having no crop.
void ContentStore::applyCrop(std::optional<CropRect> crop, QUuid photoID) { m_photos.applyCrop(crop, photoID); }
void ContentStore::commitCrop(const CropFiles& files, int pixelWidth, int pixelHeight) {
    m_photos.commitCrop(files, pixelWidth, pixelHeight);
}
void ContentStore::waitForCrops() { m_photos.waitForCrops(); }
// Goes to the document rather than to the photo library, unlike the photo operations around it.
// Keep it that way: the document also gives access to the order book and the catalogue, which the
// library call alone would bypass.
void ContentStore::removeItems(const IdSet& photoIDs) { m_document->removeItems(photoIDs); }
// Returns nothing to wait on. A view follows the import through importJob and lastImport and their
// change signals.
void ContentStore::importPhotos(const QStringList& chosen) { m_photos.importPhotos(chosen); }
void ContentStore::cancelImports() { m_photos.cancelImports(); }
void ContentStore::healMissingThumbnails() { m_photos.healMissingThumbnails(); }
FolioWriteJob ContentStore::makeFolioWriteJob(const QString& path) const { return m_document->makeFolioWriteJob(path); }
bool ContentStore::saveFolio(const QString& path) { return m_document->saveFolio(path); }
bool ContentStore::openFolioPackage(const QString& path) { return m_document->openFolioPackage(path); }
void ContentStore::newFolio() { m_document->newFolio(); }
// The vector holds shared pointers, so the listed jobs stay alive for as long as the caller keeps
// it, even if the document lets go of them meanwhile.
std::vector<std::shared_ptr<jobs::Job>> ContentStore::pendingFolioJobs() const {
    return m_document->pendingFolioJobs();
}
void ContentStore::startAutosaveTimer() { m_document->startAutosaveTimer(); }
void ContentStore::autosaveIfDue() { m_document->autosaveIfDue(); }
void ContentStore::backupIfDue() { m_document->backupIfDue(); }
std::shared_ptr<jobs::Job> ContentStore::startBackup() { return m_document->startBackup(); }
void ContentStore::writeBackup() { m_document->writeBackup(); }
bool ContentStore::isAutosaving() const { return m_document->isAutosaving(); }
bool ContentStore::isBackingUp() const { return m_document->isBackingUp(); }
void ContentStore::setAutosaveTickForTesting(int milliseconds) { m_document->setAutosaveTickForTesting(milliseconds); }
void ContentStore::setFolioClockForTesting(std::function<QDateTime()> clock) {
    m_document->setFolioClockForTesting(std::move(clock));
}
IdSet ContentStore::orderedImageIDs() const { return m_orders.orderedImageIDs(); }
void ContentStore::setCartLinePrice(double price, QUuid lineID) { m_orders.setCartLinePrice(price, lineID); }
void ContentStore::setCartLineQuantity(std::int64_t quantity, QUuid lineID) {
    m_orders.setCartLineQuantity(quantity, lineID);
}
void ContentStore::setCartLineTitle(const QString& title, QUuid lineID) { m_orders.setCartLineTitle(title, lineID); }
void ContentStore::setCartLineSubtitle(const QString& subtitle, QUuid lineID) {
    m_orders.setCartLineSubtitle(subtitle, lineID);
}
void ContentStore::setCartLineNotes(const QString& notes, QUuid lineID) { m_orders.setCartLineNotes(notes, lineID); }
void ContentStore::removeCartLine(QUuid lineID) { m_orders.removeCartLine(lineID); }
void ContentStore::removeCartLines(const IdSet& lineIDs) { m_orders.removeCartLines(lineIDs); }
void ContentStore::clearCart() { m_orders.clearCart(); }
void ContentStore::resetActiveOrder() { m_orders.resetActiveOrder(); }
void ContentStore::moveCartLine(QUuid dragged, QUuid target) { m_orders.moveCartLine(dragged, target); }
void ContentStore::addPayment(double amount, const QString& method) { m_orders.addPayment(amount, method); }
void ContentStore::removePayment(QUuid paymentID) { m_orders.removePayment(paymentID); }
double ContentStore::paidTotal() const { return m_orders.paidTotal(); }
OrderTotals ContentStore::orderTotals() const { return m_orders.orderTotals(); }
void ContentStore::setActiveCustomerName(const QString& name) { m_orders.setActiveCustomerName(name); }
void ContentStore::setActiveCustomerEmail(const QString& email) { m_orders.setActiveCustomerEmail(email); }
void ContentStore::setActiveOrderNotes(const QString& notes) { m_orders.setActiveOrderNotes(notes); }
void ContentStore::setActivePriceAdjustment(double amount) { m_orders.setActivePriceAdjustment(amount); }
void ContentStore::addCartLines(std::vector<CartItem> lines) { m_orders.addCartLines(std::move(lines)); }
// Photos go in as whole items, moved on to the order book, whereas removeDigitalFiles and
// isOrderedAsDigital look them up by image id alone.
void ContentStore::addDigitalFilesToCart(const QString& productName, std::vector<ImageItem> photos, double price) {
    m_orders.addDigitalFilesToCart(productName, std::move(photos), price);
}
void ContentStore::addDigitalFile(ImageItem photo, const QString& productName, double price) {
    m_orders.addDigitalFile(std::move(photo), productName, price);
}
void ContentStore::removeDigitalFiles(QUuid imageID) { m_orders.removeDigitalFiles(imageID); }
bool ContentStore::isOrderedAsDigital(QUuid imageID) const { return m_orders.isOrderedAsDigital(imageID); }
void ContentStore::addDigitalOptionLine(const QString& productName, double price) {
    m_orders.addDigitalOptionLine(productName, price);
}
void ContentStore::addCollectionToCart(CollectionPreset collection, bool zeroOtherPrices) {
    m_orders.addCollectionToCart(std::move(collection), zeroOtherPrices);
}
void ContentStore::addCustomLine() { m_orders.addCustomLine(); }
void ContentStore::repriceDigitals(double fallbackPrice) { m_orders.repriceDigitals(fallbackPrice); }
// An overload for one product kind that returns a list of its own; the version without an argument
// returns a reference to the full stored list.
std::vector<CustomLayout> ContentStore::customLayouts(ProductKind kind) const {
    return m_catalogue.customLayouts(kind);
}
void ContentStore::saveCustomLayout(CustomLayout layout) { m_catalogue.saveCustomLayout(std::move(layout)); }
void ContentStore::deleteCustomLayout(QUuid layoutID) { m_catalogue.deleteCustomLayout(layoutID); }
void ContentStore::importFrameSwatches(const QStringList& paths) { m_catalogue.importFrameSwatches(paths); }
// The width is optional: an empty value is passed on as such and is not the same as a width of 0.
// The depth below works alike.
void ContentStore::setFrameWidthOverride(std::optional<double> inches, QUuid frameID) {
    m_catalogue.setFrameWidthOverride(inches, frameID);
}
void ContentStore::setFrameDepthOverride(std::optional<double> inches, QUuid frameID) {
    m_catalogue.setFrameDepthOverride(inches, frameID);
}
void ContentStore::renameFrame(QUuid frameID, const QString& name) { m_catalogue.renameFrame(frameID, name); }
// The amount cannot be read without the flag: 15 with isPercent true is a percentage, with false a
// plain sum. The two therefore travel in one call and are never set apart.
void ContentStore::setFrameUplift(double amount, bool isPercent, QUuid frameID) {
    m_catalogue.setFrameUplift(amount, isPercent, frameID);
}
void ContentStore::setFrameNoTileMirror(bool value, QUuid frameID) { m_catalogue.setFrameNoTileMirror(value, frameID); }
void ContentStore::deleteFrame(QUuid frameID) { m_catalogue.deleteFrame(frameID); }
// A copy of the list, so a caller can loop over it and restore entries as it goes without the
// loop's vector changing underneath.
std::vector<SyncTombstone> ContentStore::recycleBin() const { return m_catalogue.recycleBin(); }
void ContentStore::restoreDeletedItem(SyncTombstone tombstone) { m_catalogue.restoreDeletedItem(std::move(tombstone)); }
void ContentStore::emptyRecycleBin() { m_catalogue.emptyRecycleBin(); }
void ContentStore::importRoomScenes(const QString& path) { m_catalogue.importRoomScenes(path); }
void ContentStore::removeRoomScene(QUuid roomID) { m_catalogue.removeRoomScene(roomID); }
void ContentStore::updateRoomScene(RoomScene room) { m_catalogue.updateRoomScene(std::move(room)); }
void ContentStore::importLogo(const QString& path) { m_catalogue.importLogo(path); }
void ContentStore::removeLogo() { m_catalogue.removeLogo(); }
void ContentStore::importPrintBoxLogo(const QString& path, QUuid printBoxTypeID) {
    m_catalogue.importPrintBoxLogo(path, printBoxTypeID);
}
void ContentStore::removePrintBoxLogo(QUuid printBoxTypeID) { m_catalogue.removePrintBoxLogo(printBoxTypeID); }
void ContentStore::importWelcomeSlides(const QStringList& paths) { m_catalogue.importWelcomeSlides(paths); }
void ContentStore::addWelcomeSlide(WelcomeSlide::Kind kind) { m_catalogue.addWelcomeSlide(kind); }
// The slide is taken by value, so it is fine to pass an element of the very list it is being
// removed from: the copy lives until the call returns. removeMusicTrack takes its track in the
// same way.
void ContentStore::removeWelcomeSlide(WelcomeSlide slide) { m_catalogue.removeWelcomeSlide(std::move(slide)); }
// The offset is a signed number of places relative to where the slide stands, not a target index.
void ContentStore::moveWelcomeSlide(QUuid slideID, int offset) { m_catalogue.moveWelcomeSlide(slideID, offset); }
void ContentStore::importIntroMusic(const QString& path) { m_catalogue.importIntroMusic(path); }
void ContentStore::removeIntroMusic() { m_catalogue.removeIntroMusic(); }
void ContentStore::importMusicTracks(const QStringList& paths) { m_catalogue.importMusicTracks(paths); }
void ContentStore::removeMusicTrack(MusicTrack track) { m_catalogue.removeMusicTrack(std::move(track)); }

}  // namespace corvane::store
