/*
 * Feeds the three cards and the make row from the stores and carries their edits back. An edit
 * goes to the catalogue, whose change signal queues a redraw; `refresh` then takes a new
 * `Snapshot`, works out the destination and folder name by the order folder rules, and hands the
 * results to the panels. Signals of the run redraw at once instead. The located folder is kept
 * only here, not in the settings, so the code that changes it must ask for the redraw itself.
 */
#include "make/FilesTab.h"

#include "make/FilesTabPanels.h"
#include "platform/FileChooser.h"
#include "platform/MountWatcher.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QTimer>
#include <QVBoxLayout>

namespace corvane::make {

struct FilesTab::Snapshot {
    IdSet ordered;
    std::vector<TagDef> tags;
    const store::PhotoLibrary* photos = nullptr;
    const store::OrderBook* orders = nullptr;
    const store::StudioCatalogue* catalogue = nullptr;
    std::optional<QString> located;
    bool running = false;

    // The result may refer to this snapshot's members, so the snapshot must outlive it. Callers
    // keep it in a local variable first; `snapshot().inputs()` in one expression would leave
    // references to a destroyed object.
    OrderFolderInputs inputs() const {
        return {photos->items(), ordered, tags, catalogue->settings(), orders->activeOrder().customerName,
                located,         running};
    }
};

FilesTab::FilesTab(const store::PhotoLibrary& photos, const store::OrderBook& orders, store::StudioCatalogue& catalogue,
                   store::FolioActions& folio, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_photos(photos), m_orders(orders), m_catalogue(catalogue), m_hooks(std::move(hooks)) {
    // Made before the panels because `snapshot` asks it whether it is running. It reads
    // `m_hooks.run`, as `hooks` has been moved from by now.
    m_run = new OrderFolderRun(photos, orders, catalogue, folio, m_hooks.run, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    const auto edit = [this](std::function<void(AppSettings&)> change) { editSettings(change); };
    m_source = new SourceStatusPanel([this] { chooseSourceFolder(); });
    m_copy = new CopyOptionsPanel(
        {edit, [this](const QString& key, bool on) {
             // Captures by reference, so the change has to be applied before `editSettings`
             // returns.
             editSettings([&](AppSettings& s) { s.makeSubfolders = withSubfolderKey(s.makeSubfolders, key, on); });
         }});
    m_destination = new DestinationPanel({edit, [this] { chooseDestination(); }});
    column->addWidget(
        m_hooks.card(1, QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("Source folder"), m_source));
    column->addWidget(m_hooks.card(2, QStringLiteral("doc.on.doc.fill"), QStringLiteral("What to copy"), m_copy));
    column->addWidget(
        m_hooks.card(3, QStringLiteral("folder.badge.plus"), QStringLiteral("Destination"), m_destination));
    m_row = new MakeActionRow([this] { startMake(); }, [this] { m_run->cancel(); });
    column->addWidget(m_row);

    // Several changes in one turn of the event loop (a Folio opened) redraw once.
    const auto later = [this] { refreshLater(); };
    // Set before the connection, so that the first signal is compared with the state the tab
    // started in.
    m_hadPhotos = !m_photos.items().empty();
    connect(&m_photos, &store::PhotoLibrary::itemsChanged, this, [this] {
        // Stores the new state and returns the old one. Going from 0 photos to 40 forgets the
        // located folder; from 40 to 41 only redraws. Going from 40 to 0 keeps the folder but
        // stores false, so the next photos to arrive clear it.
        const bool hadPhotos = std::exchange(m_hadPhotos, !m_photos.items().empty());
        if (!hadPhotos && m_hadPhotos) return forgetLocatedSource();
        refreshLater();
    });
    connect(&m_photos, &store::PhotoLibrary::folioTagsChanged, this, later);
    // The order book replaces its designs exactly when another Folio is opened or made.
    connect(&m_orders, &store::OrderBook::savedDesignsReplaced, this, &FilesTab::forgetLocatedSource);
    // A drive plugged in may bring the originals back (or take the located folder away).
    connect(new platform::MountWatcher(this), &platform::MountWatcher::mountsChanged, this, later);
    for (auto signal : {&store::OrderBook::ordersChanged, &store::OrderBook::activeOrderIDChanged})
        connect(&m_orders, signal, this, later);
    // The order folder's settings, and the studio's tags (a display setting) that name its subfolders.
    for (auto signal : {&store::StudioCatalogue::makeSettingsChanged, &store::StudioCatalogue::displaySettingsChanged})
        connect(&m_catalogue, signal, this, later);
    // Not queued: the row follows the run's state and count as they are signalled.
    connect(m_run, &OrderFolderRun::runningChanged, this, &FilesTab::refresh);
    connect(m_run, &OrderFolderRun::progressChanged, this, &FilesTab::refresh);
    connect(m_run, &OrderFolderRun::finished, this, [this](const QString& message, platform::PromptStyle style) {
        if (m_hooks.report) m_hooks.report(message, style);
    });
    // The panels are built without values; this fills them for the first time.
    refresh();
}

void FilesTab::refreshLater() {
    // Sets the flag and tells whether it was set already. Of three signals in one turn, the first
    // starts the timer and the other two return here.
    if (std::exchange(m_refreshQueued, true)) return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the redraw, so a change signalled during it queues another one instead of
        // being lost.
        m_refreshQueued = false;
        refresh();
    });
}

void FilesTab::forgetLocatedSource() {
    // The folder goes at once and only the redraw waits, so a run started in between no longer
    // uses it.
    m_located.reset();
    refreshLater();
}

FilesTab::~FilesTab() = default;

FilesTab::Snapshot FilesTab::snapshot() const {
    // The values must follow the order of the members in `Snapshot`.
    return {m_orders.orderedImageIDs(), m_photos.allTags(), &m_photos, &m_orders, &m_catalogue, m_located,
            m_run->isRunning()};
}

void FilesTab::editSettings(const std::function<void(AppSettings&)>& edit) { m_catalogue.editSettings(edit); }

// One snapshot serves all four parts, so the cards and the make row show the same state.
void FilesTab::refresh() {
    const Snapshot snap = snapshot();
    const OrderFolderInputs in = snap.inputs();
    const auto destination = destinationFolder(in);
    const QString name = orderFolderName(in, m_hooks.run.now ? m_hooks.run.now() : QDateTime::currentDateTime());
    m_source->update(in);
    m_copy->update(in);
    m_destination->update(in, name, destination);
    QString progress = QStringLiteral("Copying…");
    // The maximum is 0 until the number of steps is known; the plain text then avoids "0 of 0".
    // With 3 of 12 steps done it reads "Copying… 3 of 12".
    if (m_run->progressMaximum() > 0)
        progress = QStringLiteral("Copying… %1 of %2").arg(m_run->progressValue()).arg(m_run->progressMaximum());
    m_row->update(in.running, isReadyToMake(in), in.running ? QString() : readinessMessage(in), progress);
}

void FilesTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The disk may have changed while the screen was hidden (a drive connected, files moved).
    refresh();
}

// The event also comes when the window loses activation, hence the `isActiveWindow` test. A hidden
// tab is left to `showEvent`.
void FilesTab::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Back from another application (a file manager, where files were moved or a drive ejected).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) refresh();
}

namespace {
/// One folder of `kind` from the open panel with `message`; none when the user cancelled.
std::optional<QString> filesTabChooseFolder(const QString& message, platform::FileKind kind) {
    platform::OpenRequest request;
    request.message = message;
    request.chooseFiles = false;
    request.chooseFolders = true;
    request.kind = kind;
    const QStringList chosen = platform::FileChooser::instance().chooseToOpen(request);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}
}  // namespace

void FilesTab::chooseSourceFolder() {
    const auto chosen = filesTabChooseFolder(
        QStringLiteral("Choose the folder containing this order's original images"), platform::FileKind::photos);
    if (!chosen) return;
    // Taken after the dialog has closed, so the choice is checked against the order as it is now.
    // A refused folder leaves the one located before in place.
    const Snapshot snap = snapshot();
    const SourceCheck check = checkSourceFolder(snap.inputs(), *chosen);
    if (const auto refusal = locateRefusal(check)) {
        if (m_hooks.report) m_hooks.report(*refusal, platform::PromptStyle::Warning);
        return;
    }
    m_located = *chosen;
    // No store signals this change, so the redraw is asked for here.
    refresh();
}

void FilesTab::chooseDestination() {
    const auto chosen =
        filesTabChooseFolder(QStringLiteral("Choose where to create the order folder"), platform::FileKind::exports);
    // Needs no redraw of its own: the settings' change signal brings it.
    if (chosen) editSettings([&](AppSettings& s) { s.makeDestinationPath = chosen; });
}

void FilesTab::startMake() {
    const Snapshot snap = snapshot();
    const OrderFolderInputs in = snap.inputs();
    // Checked again because the button may show an older state: redraws are queued, and this
    // method can be called without the button.
    if (!isReadyToMake(in)) return;
    const auto destination = destinationFolder(in);
    if (!destination) return;
    // Worked out anew, so a date in the name is that of the start and not of the last redraw.
    const QString name = orderFolderName(in, m_hooks.run.now ? m_hooks.run.now() : QDateTime::currentDateTime());
    m_run->start(*destination, name, sourceFolder(in));
}

}  // namespace corvane::make
