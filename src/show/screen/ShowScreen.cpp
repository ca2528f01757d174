#include "show/screen/ShowScreen.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "show/panels/IntroSlideChoice.h"
#include "show/slideshow/SlideshowController.h"
#include "store/FolioActions.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QTimer>

namespace corvane::show {

ShowScreen::ShowScreen(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_intro(new IntroSlideChoice(this)) {
    store::PhotoLibrary& photos = m_services.photos;
    m_wasImporting = photos.isImportRunning();
    connect(&photos, &store::PhotoLibrary::importJobChanged, this, [this] {
        const bool now = m_services.photos.isImportRunning();
        importFinished(std::exchange(m_wasImporting, now), now);
    });
    connect(&photos, &store::PhotoLibrary::lastImportChanged, this, [this] {
        // Announced by an import that ran to its end, just before it stops counting as running.
        m_importEnded = true;
        reportSkippedFiles();
    });
    connect(&photos, &store::PhotoLibrary::itemsChanged, this, [this] {
        // A selection or a drag of a photo that has left the Folio means nothing any more.
        const auto held = [this](const std::optional<QUuid>& id) {
            if (!id) return true;
            for (const ImageItem& photo : m_services.photos.items())
                if (photo.id == *id) return true;
            return false;
        };
        if (!held(m_selectedID)) select(std::nullopt);
        if (!held(m_draggingID)) setDraggingID(std::nullopt);
    });
    // Another Folio opened or a new one made is a new viewing: its first import offers the sheet again, as a
    // freshly built screen would.
    connect(&m_services.orders, &store::OrderBook::savedDesignsReplaced, this, [this] { m_didPromptIngest = false; });
    m_screens = m_services.screens();
}

ShowScreen::~ShowScreen() = default;

void ShowScreen::refreshScreens() {
    m_screens = m_services.screens();
    Q_EMIT screensChanged();
    store::StudioCatalogue& catalogue = m_services.catalogue;
    const std::optional<quint32> choice = repairedDisplayChoice(m_screens, catalogue.selectedDisplayID());
    if (choice != catalogue.selectedDisplayID()) catalogue.setSelectedDisplayID(choice);
}

void ShowScreen::ensureDisplayChosen() {
    store::StudioCatalogue& catalogue = m_services.catalogue;
    if (!catalogue.selectedDisplayID()) catalogue.setSelectedDisplayID(defaultDisplayChoice(m_screens));
}

void ShowScreen::chooseScreen(int index) {
    if (index < 0 || index >= int(m_screens.size())) return;
    const quint32 id = m_screens[std::size_t(index)].id;
    m_services.catalogue.setSelectedDisplayID(id != 0 ? std::optional<quint32>(id) : std::nullopt);
}

std::optional<int> ShowScreen::chosenScreenIndex() const {
    const std::optional<quint32> chosen = m_services.catalogue.selectedDisplayID();
    if (!chosen) return std::nullopt;
    for (std::size_t i = 0; i < m_screens.size(); ++i)
        if (m_screens[i].id == *chosen) return int(i);
    return std::nullopt;
}

slideshow::AutoPlan ShowScreen::autoPlan() const {
    return slideshow::makeAutoPlan(m_services.photos.items().size(), m_services.catalogue.settings(),
                                   enabledIntroSlides(), m_services.probe);
}

bool ShowScreen::isPlayEnabled() const {
    if (m_services.photos.items().empty()) return false;
    const AppSettings& settings = m_services.catalogue.settings();
    // The plan opens a song file only under Auto, so manual timing never waits on the disk here.
    return !settings.autoSlideshow || canPlay(settings, autoPlan());
}

void ShowScreen::startSlideshow() {
    refreshScreens();
    const std::optional<platform::ScreenEntry> screen = m_services.catalogue.customerScreen();
    if (!screen) return;
    const AppSettings& settings = m_services.catalogue.settings();
    SlideshowController::StartRequest request;
    request.photos = m_services.photos.shuffledItems();
    request.settings = settings;
    request.screen = *screen;
    request.customerName = m_services.orders.customerDisplayName();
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
    return m_intro->enabledIntroSlides(m_services.catalogue.settings());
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
    if (m_draggingID && *m_draggingID != target) m_services.photos.moveInShowOrder(*m_draggingID, target);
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
        m_services.folio.removeItems({photoID});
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
                               [this, photoID = *m_selectedID] { m_services.photos.toggleBlackAndWhite(photoID); });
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
    request.kind = platform::FileKind::photos;
    const QStringList chosen = m_services.files.chooseToOpen(request);
    if (!chosen.isEmpty()) m_services.photos.importPhotos(chosen);
}

void ShowScreen::importDropped(const QStringList& paths) {
    if (!paths.isEmpty()) m_services.photos.importPhotos(paths);
}

void ShowScreen::cancelImport() {
    m_importEnded = true;
    m_services.photos.cancelImports();
}

void ShowScreen::importFinished(bool wasImporting, bool isImporting) {
    const bool ended = std::exchange(m_importEnded, false);
    if (!wasImporting || isImporting || !ended) return;
    if (m_services.isAsking && m_services.isAsking()) return;
    if (!shouldOfferIngest(wasImporting, isImporting, !m_services.photos.items().empty(),
                           m_services.orders.activeOrder().customerName, m_didPromptIngest))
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
    const QString text = skippedFilesText(m_services.photos.lastImport());
    if (text.isEmpty()) return;
    // Told once the store has finished the import's bookkeeping, not from inside its announcement.
    QTimer::singleShot(0, this, [this, text] {
        const int imported = m_services.photos.lastImport().imported;
        m_services.prompter.inform(
            QStringLiteral("Some files were not imported"),
            text + QLatin1Char('\n') +
                (imported == 1 ? QStringLiteral("1 photo was imported.")
                               : QString::number(imported) + QStringLiteral(" photos were imported.")));
    });
}

}  // namespace corvane::show
