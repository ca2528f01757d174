#include "show/screen/ShowScreen.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "show/panels/IntroSlideChoice.h"
#include "show/slideshow/SlideshowController.h"
#include "store/ContentStore.h"

#include <QTimer>

namespace corvane::show {

ShowScreen::ShowScreen(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_intro(new IntroSlideChoice(this)) {
    store::ContentStore& store = m_services.store;
    m_wasImporting = store.isImportRunning();
    connect(&store, &store::ContentStore::importJobChanged, this, [this] {
        const bool now = m_services.store.isImportRunning();
        importFinished(std::exchange(m_wasImporting, now), now);
    });
    connect(&store, &store::ContentStore::lastImportChanged, this, [this] {
        // Announced by an import that ran to its end, just before it stops counting as running.
        m_importEnded = true;
        reportSkippedFiles();
    });
    connect(&store, &store::ContentStore::itemsChanged, this, [this] {
        // A selection or a drag of a photo that has left the Folio means nothing any more.
        const auto held = [this](const std::optional<QUuid>& id) {
            if (!id) return true;
            for (const ImageItem& photo : m_services.store.items())
                if (photo.id == *id) return true;
            return false;
        };
        if (!held(m_selectedID)) select(std::nullopt);
        if (!held(m_draggingID)) setDraggingID(std::nullopt);
    });
    m_screens = m_services.screens();
}

ShowScreen::~ShowScreen() = default;

void ShowScreen::refreshScreens() {
    m_screens = m_services.screens();
    Q_EMIT screensChanged();
    store::ContentStore& store = m_services.store;
    const std::optional<quint32> choice = repairedDisplayChoice(m_screens, store.selectedDisplayID());
    if (choice != store.selectedDisplayID()) store.setSelectedDisplayID(choice);
}

void ShowScreen::ensureDisplayChosen() {
    if (!m_services.store.selectedDisplayID()) m_services.store.setSelectedDisplayID(defaultDisplayChoice(m_screens));
}

void ShowScreen::chooseScreen(int index) {
    if (index < 0 || index >= int(m_screens.size())) return;
    const quint32 id = m_screens[std::size_t(index)].id;
    m_services.store.setSelectedDisplayID(id != 0 ? std::optional<quint32>(id) : std::nullopt);
}

std::optional<int> ShowScreen::chosenScreenIndex() const {
    const std::optional<quint32> chosen = m_services.store.selectedDisplayID();
    if (!chosen) return std::nullopt;
    for (std::size_t i = 0; i < m_screens.size(); ++i)
        if (m_screens[i].id == *chosen) return int(i);
    return std::nullopt;
}

slideshow::AutoPlan ShowScreen::autoPlan() const {
    const store::ContentStore& store = m_services.store;
    return slideshow::makeAutoPlan(store.items().size(), store.settings(), enabledIntroSlides(), m_services.probe);
}

bool ShowScreen::isPlayEnabled() const {
    const store::ContentStore& store = m_services.store;
    if (store.items().empty()) return false;
    // The plan opens a song file only under Auto, so manual timing never waits on the disk here.
    return !store.settings().autoSlideshow || canPlay(store.settings(), autoPlan());
}

void ShowScreen::startSlideshow() {
    refreshScreens();
    store::ContentStore& store = m_services.store;
    const std::optional<platform::ScreenEntry> screen = store.customerScreen();
    if (!screen) return;
    const AppSettings& settings = store.settings();
    SlideshowController::StartRequest request;
    request.photos = store.shuffledItems();
    request.settings = settings;
    request.screen = *screen;
    request.customerName = store.customerDisplayName();
    request.welcomeSlides = enabledIntroSlides();
    if (!settings.autoSlideshow) {
        request.singlePass = !settings.loopSlideshow;
    } else {
        const slideshow::AutoPlan plan = autoPlan();
        if (plan.kind != slideshow::AutoPlan::Kind::ready) return;
        // The song is named by synced settings: only a bare name inside the music folder is a song file.
        const std::optional<QString> song =
            platform::fileInFolder(platform::DataFolders::musicFolder(), plan.song.filename);
        if (!song) return;
        request.timePerPhoto = plan.perSlide;
        request.singlePass = true;
        request.musicFile = *song;
    }
    m_services.slideshow.start(request);
}

void ShowScreen::stopSlideshow() { m_services.slideshow.stop(); }

std::vector<WelcomeSlide> ShowScreen::enabledIntroSlides() const {
    return m_intro->enabledIntroSlides(m_services.store.settings());
}

void ShowScreen::select(std::optional<QUuid> photoID) {
    if (m_selectedID == photoID) return;
    m_selectedID = photoID;
    Q_EMIT selectedIDChanged();
}

void ShowScreen::setDraggingID(std::optional<QUuid> photoID) {
    if (m_draggingID == photoID) return;
    m_draggingID = photoID;
    Q_EMIT draggingIDChanged();
}

void ShowScreen::dragEntered(QUuid target) {
    if (m_draggingID && *m_draggingID != target) m_services.store.moveInShowOrder(*m_draggingID, target);
}

void ShowScreen::dropped(QUuid target) {
    dragEntered(target);
    setDraggingID(std::nullopt);
}

bool ShowScreen::confirmRemoveSelected() {
    if (!m_selectedID) return false;
    const QUuid photoID = *m_selectedID;
    const bool remove = m_services.prompter.confirm(
        QStringLiteral("Remove this photo from the folio?"),
        QStringLiteral("It\u2019ll be removed from Choose, Show and the cart. Your original file is not deleted."),
        QStringLiteral("Remove"), true);
    if (remove) {
        m_services.store.removeItems({photoID});
        select(std::nullopt);
    }
    return true;
}

bool ShowScreen::handleKey(const ShowKeyPress& press) {
    ShowKeyPress seen = press;
    seen.hasSelection = m_selectedID.has_value();
    switch (showKeyAction(seen)) {
        case ShowKeyAction::none:
            return false;
        case ShowKeyAction::removeSelected:
            // The prompt is modal: it runs after the key press, not inside its handling.
            QTimer::singleShot(0, this, [this] { confirmRemoveSelected(); });
            return true;
        case ShowKeyAction::toggleBlackAndWhite:
            QTimer::singleShot(0, this,
                               [this, photoID = *m_selectedID] { m_services.store.toggleBlackAndWhite(photoID); });
            return true;
    }
    return false;
}

void ShowScreen::openImportPanel() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose JPG images or folders to import");
    request.chooseFiles = true;
    request.chooseFolders = true;
    request.multiple = true;
    request.extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg")};
    const QStringList chosen = m_services.files.chooseToOpen(request);
    if (!chosen.isEmpty()) m_services.store.importPhotos(chosen);
}

void ShowScreen::importDropped(const QStringList& paths) {
    if (!paths.isEmpty()) m_services.store.importPhotos(paths);
}

void ShowScreen::cancelImport() {
    m_importEnded = true;
    m_services.store.cancelImports();
}

void ShowScreen::importFinished(bool wasImporting, bool isImporting) {
    const bool ended = std::exchange(m_importEnded, false);
    if (!wasImporting || isImporting || !ended) return;
    if (m_services.isAsking && m_services.isAsking()) return;
    const store::ContentStore& store = m_services.store;
    if (!shouldOfferIngest(wasImporting, isImporting, !store.items().empty(), store.activeCustomerName(),
                           m_didPromptIngest))
        return;
    m_didPromptIngest = true;
    m_showIngestOnboarding = true;
    Q_EMIT showIngestOnboardingChanged();
}

void ShowScreen::closeIngestOnboarding() {
    if (!std::exchange(m_showIngestOnboarding, false)) return;
    Q_EMIT showIngestOnboardingChanged();
}

void ShowScreen::reportSkippedFiles() {
    const QString text = skippedFilesText(m_services.store.lastImport());
    if (text.isEmpty()) return;
    // Told once the store has finished the import's bookkeeping, not from inside its announcement.
    QTimer::singleShot(0, this, [this, text] {
        const int imported = m_services.store.lastImport().imported;
        m_services.prompter.inform(
            QStringLiteral("Some files were not imported"),
            text + QLatin1Char(' ') +
                (imported == 1 ? QStringLiteral("1 photo was imported.")
                               : QString::number(imported) + QStringLiteral(" photos were imported.")));
    });
}

}  // namespace corvane::show
