#include "show/screen/ShowView.h"

#include "platform/AudioDuration.h"
#include "platform/ScreenWatcher.h"
#include "render/display/CustomerWindow.h"
#include "show/grid/RunningOrderGrid.h"
#include "show/grid/SlideThumb.h"
#include "show/panels/ClientCard.h"
#include "show/panels/IngestOnboardingSheet.h"
#include "show/panels/IntroSlideChoice.h"
#include "show/panels/NowPlayingPanel.h"
#include "show/panels/RunningOrderHeader.h"
#include "show/screen/ImportProgressRow.h"
#include "show/screen/ShowEmptyState.h"
#include "show/screen/ShowScreen.h"
#include "show/slideshow/SlideshowController.h"
#include "store/FolioActions.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "ui/Button.h"
#include "ui/DisplayMenuLabel.h"
#include "ui/DropOverlay.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/SectionContext.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::show {

namespace {

constexpr int kPickerWidth = 280;
constexpr int kRowPadding = 20;

/// A widget that takes typed text: keys then belong to it, not to the screen.
bool isTextInput(const QWidget* widget) {
    if (!widget) return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo && combo->isEditable();
}

QStringList localFiles(const QMimeData& mime) {
    QStringList paths;
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    return paths;
}

}  // namespace

ShowView::ShowView(const ui::SectionContext& context, std::unique_ptr<SlideshowController> slideshow, QWidget* parent)
    : QWidget(parent), m_context(context), m_slideshow(std::move(slideshow)) {
    if (!m_slideshow) m_slideshow = std::make_unique<SlideshowController>();
    m_screen = std::make_unique<ShowScreen>(ShowScreen::Services{
        context.photos, context.orders, context.catalogue, context.folio, *m_slideshow, context.prompter, context.files,
        context.screens, platform::audioDuration, [] { return QApplication::activeModalWidget() != nullptr; }});
    setAcceptDrops(true);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildTopRow());
    m_content = new QStackedWidget;
    m_emptyState = new ShowEmptyState;
    m_content->addWidget(m_emptyState);
    m_content->addWidget(buildRunningOrderPage());
    m_nowPlaying = new NowPlayingPanel([this](const ImageItem& photo, QWidget* parent) -> QWidget* {
        return new SlideThumb(photo, m_context.images, m_context.catalogue.settings().bwContrast, parent);
    });
    m_nowPlaying->follow(*m_slideshow);
    m_content->addWidget(m_nowPlaying);
    page->addWidget(m_content, 1);
    m_dropOverlay = new ui::DropOverlay(QStringLiteral("Drop JPGs or folders to import"), this);

    ShowScreen& screen = *m_screen;
    connect(m_emptyState, &ShowEmptyState::importRequested, &screen, &ShowScreen::openImportPanel);
    connect(&context.photos, &store::PhotoLibrary::itemsChanged, this, [this] {
        refreshContent();
        refreshPlay();
    });
    connect(&context.catalogue, &store::StudioCatalogue::settingsChanged, this, [this] {
        // A setting changed from this screen (the show's timing, music, loop) belongs to the viewing as well:
        // the Folio is marked changed and saved soon with it.
        if (isVisible()) m_context.folio.folioChanged();
        refreshPlay();
    });
    connect(&context.catalogue, &store::StudioCatalogue::selectedDisplayIDChanged, this,
            &ShowView::refreshDisplayPicker);
    connect(&screen, &ShowScreen::screensChanged, this, &ShowView::refreshDisplayPicker);
    connect(&screen.intro(), &IntroSlideChoice::changed, this, &ShowView::refreshPlay);
    connect(&screen, &ShowScreen::showIngestOnboardingChanged, this, &ShowView::presentIngestOnboarding);
    connect(m_slideshow.get(), &SlideshowController::isRunningChanged, this, [this] {
        refreshContent();
        refreshPlay();
    });
    connect(&platform::ScreenWatcher::instance(), &platform::ScreenWatcher::changed, &screen,
            &ShowScreen::refreshScreens);
    // File ▸ Import Images… works from every section: it brings the Show screen forward with its panel.
    context.commands.handle(ui::commands::importImages, this, [this] {
        m_context.shell.selectSection(ui::AppSection::show);
        m_screen->openImportPanel();
    });

    refreshDisplayPicker();
    refreshContent();
    refreshPlay();
}

ShowView::~ShowView() {
    // The controller's last stop publishes its state, and a sheet still open says it closed: nothing here may
    // hear either once the page is going.
    disconnect(m_slideshow.get(), nullptr, this, nullptr);
    if (m_onboarding) {
        disconnect(m_onboarding.data(), nullptr, this, nullptr);
        delete m_onboarding.data();
    }
}

QWidget* ShowView::buildTopRow() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kRowPadding, kRowPadding, kRowPadding, kRowPadding);
    row->setSpacing(16);

    auto* picker = new QHBoxLayout;
    picker->setSpacing(8);
    picker->addWidget(ui::makeLabel(QStringLiteral("Display"), ui::textFont(ui::TextStyle::Body), ui::colors::label()));
    m_displayPicker = new QComboBox;
    m_displayPicker->setMaximumWidth(kPickerWidth);
    m_displayPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_displayPicker, &QComboBox::activated, this, [this](int index) { m_screen->chooseScreen(index); });
    picker->addWidget(m_displayPicker);
    row->addLayout(picker);
    row->addStretch(1);

    m_importRow = new ImportProgressRow(*m_screen);
    row->addWidget(m_importRow);
    m_clientCard = new ClientCard(m_context.orders, m_context.folio);
    row->addWidget(m_clientCard);

    m_play = new ui::Button(QStringLiteral("Play Slideshow"), ui::ButtonStyle::Prominent);
    m_play->setSymbol(QStringLiteral("play.fill"));
    connect(m_play, &QAbstractButton::clicked, this, [this] {
        if (m_slideshow->isRunning())
            m_screen->stopSlideshow();
        else
            m_screen->startSlideshow();
    });
    row->addWidget(m_play);
    return bar;
}

QWidget* ShowView::buildRunningOrderPage() {
    m_runningOrderPage = new QWidget;
    auto* column = new QVBoxLayout(m_runningOrderPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(kRowPadding, 0, kRowPadding, 0);
    m_header =
        new RunningOrderHeader(m_context.photos, m_context.catalogue, m_screen->intro(), m_context.audioDuration);
    connect(m_header, &RunningOrderHeader::addImagesRequested, m_screen.get(), &ShowScreen::openImportPanel);
    connect(m_header, &RunningOrderHeader::moreSettingsRequested, this,
            [this] { m_context.shell.openSettings(ui::SettingsTab::display, QStringLiteral("introSlides")); });
    header->addWidget(m_header);
    column->addLayout(header);

    m_grid = new RunningOrderGrid(*m_screen, m_context);
    column->addWidget(m_grid, 1);
    return m_runningOrderPage;
}

QWidget* ShowView::currentContent() const { return m_content->currentWidget(); }

QWidget* ShowView::emptyStatePage() const { return m_emptyState; }

QWidget* ShowView::nowPlayingPage() const { return m_nowPlaying; }

IngestOnboardingSheet* ShowView::onboardingSheet() const { return m_onboarding; }

void ShowView::presentIngestOnboarding() {
    if (!m_screen->showIngestOnboarding() || m_onboarding) return;
    m_onboarding = new IngestOnboardingSheet(m_context.photos, m_context.orders, m_context.folio, this);
    connect(m_onboarding, &ui::Sheet::closed, this, [this] {
        m_onboarding->deleteLater();
        m_screen->closeIngestOnboarding();
    });
    m_onboarding->present();
}

void ShowView::refreshDisplayPicker() {
    const QSignalBlocker quiet(m_displayPicker);
    m_displayPicker->clear();
    const auto& screens = m_screen->screens();
    for (std::size_t i = 0; i < screens.size(); ++i) m_displayPicker->addItem(ui::displayMenuLabel(screens[i], int(i)));
    m_displayPicker->setCurrentIndex(m_screen->chosenScreenIndex().value_or(-1));
}

void ShowView::refreshPlay() {
    const bool running = m_slideshow->isRunning();
    m_play->setText(running ? QStringLiteral("Stop") : QStringLiteral("Play Slideshow"));
    m_play->setSymbol(running ? QStringLiteral("stop.fill") : QStringLiteral("play.fill"));
    m_play->setDestructive(running);
    m_play->setEnabled(running || m_screen->isPlayEnabled());
}

void ShowView::refreshContent() {
    QWidget* page = m_slideshow->isRunning()           ? static_cast<QWidget*>(m_nowPlaying)
                    : m_context.photos.items().empty() ? static_cast<QWidget*>(m_emptyState)
                                                       : m_runningOrderPage;
    m_content->setCurrentWidget(page);
}

void ShowView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_screen->refreshScreens();
    m_screen->ensureDisplayChosen();
    m_keys = platform::KeyMonitor::instance().add([this](const QKeyEvent& press) { return handleKeyPress(press); });
}

void ShowView::hideEvent(QHideEvent* event) {
    m_keys.reset();
    QWidget::hideEvent(event);
}

bool ShowView::handleKeyPress(const QKeyEvent& press) {
    QWidget* active = QApplication::activeWindow();
    ShowKeyPress seen;
    seen.key = press.key();
    seen.modifiers = press.modifiers();
    seen.normalWindowActive = active && !qobject_cast<display::CustomerWindow*>(active);
    seen.typing = isTextInput(QApplication::focusWidget());
    return m_screen->handleKey(seen);
}

void ShowView::setDropTargeted(bool targeted) {
    if (m_dropTargeted == targeted) return;
    m_dropTargeted = targeted;
    m_dropOverlay->raise();
    m_dropOverlay->setShown(targeted);
}

void ShowView::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
}

void ShowView::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    event->accept();
}

void ShowView::dropEvent(QDropEvent* event) {
    setDropTargeted(false);
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // Whatever was dropped is accepted: the import keeps the JPEG files and walks the folders.
    event->acceptProposedAction();
    // Imported once the drop is over: the import may have to ask something.
    QTimer::singleShot(0, m_screen.get(), [screen = m_screen.get(), paths = localFiles(*event->mimeData())] {
        screen->importDropped(paths);
    });
}

}  // namespace corvane::show
