#include "choose/ChooseView.h"

#include "choose/ChooseController.h"
#include "choose/ChooseKeys.h"
#include "choose/ChooseMainPane.h"
#include "ui/photos/FilteredPhotoModel.h"
#include "choose/ComparisonMirror.h"
#include "choose/FilterBar.h"
#include "choose/PhotoCellView.h"
#include "choose/QuickTagPanel.h"
#include "choose/StripHandle.h"
#include "choose/compare/CompareView.h"
#include "platform/Preferences.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "store/photos/PhotoDerivatives.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/SectionContext.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane::choose {

namespace {

/// The thumbnail sizes asked of the cache: small cells decode small pictures.
const std::vector<int> kThumbnailSizes{160, 320, kThumbnailMaxPixel};

QWidget* line(QWidget* parent, Qt::Orientation orientation) {
    auto* divider = new QWidget(parent);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, ui::colors::separator());
    divider->setPalette(palette);
    if (orientation == Qt::Horizontal)
        divider->setFixedHeight(1);
    else
        divider->setFixedWidth(1);
    return divider;
}

constexpr int kHandleThickness = 6;

}  // namespace

ChooseView::ChooseView(const ui::SectionContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_preferenceStore(context.preferences) {
    m_prefs = ChoosePreferences::read(m_preferenceStore);
    ImageCache* images = &context.images;
    m_choose = new ChooseController(
        {context.photos, context.orders, context.catalogue, context.folio}, context.prompter,
        [images](const QString& path) { images->prefetch(path); }, this);
    m_model = new ui::FilteredPhotoModel(context.photos, context.orders, this);
    m_thumbnails = new ui::ThumbnailLoader(context.images, kThumbnailSizes, this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    root->addWidget(m_pages);
    m_pages->addWidget(buildEmptyState());
    m_pages->addWidget(buildContent());
    m_quickTag = new QuickTagPanel(*m_choose, this);

    connect(m_choose, &ChooseController::filterChanged, m_model, [this] { m_model->setFilter(m_choose->filter()); });
    connect(&context.photos, &store::PhotoLibrary::itemsChanged, this, &ChooseView::followPhotos);
    connect(&context.catalogue, &store::StudioCatalogue::displaySettingsChanged, this,
            [this] { m_grid->setFilenameFontSize(m_context.catalogue.settings().filenameFontSize); });
    // The history has seen the change before the mirror follows it.
    connect(m_choose, &ChooseController::comparisonChanged, this, [this] { m_mirror->updateCompareWindow(); });
    connect(&context.catalogue, &store::StudioCatalogue::singleScreenOnlyChanged, this,
            [this] { m_mirror->updateCompareWindow(); });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &ChooseView::followStripRows);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ChooseView::followStripRows);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &ChooseView::followStripRows);

    context.handle(ui::commands::zoomIn, this, [this] { applyThumbnailZoom(+1); });
    context.handle(ui::commands::zoomOut, this, [this] { applyThumbnailZoom(-1); });

    m_grid->setFilenameFontSize(context.catalogue.settings().filenameFontSize);
    layoutStrip();
    followPhotos();
    followStripRows();
}

ChooseView::~ChooseView() {
    // The photo model is a child and goes after this part of the view: its last reset must not reach the
    // strip, whose widgets may already be gone by then.
    disconnect(m_model, nullptr, this, nullptr);
    m_keys.reset();
    // The mirror's window shows the comparison this page owns: it goes first.
    m_mirror.reset();
}

QWidget* ChooseView::buildEmptyState() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(12);
    column->addStretch(1);
    auto* symbol = new ui::SymbolIcon(QStringLiteral("checklist"), 50, ui::colors::tertiaryLabel(), page);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(ui::makeLabel(QStringLiteral("Nothing to choose yet"), ui::textFont(ui::TextStyle::Title3),
                                    ui::colors::label(), page),
                      0, Qt::AlignHCenter);
    QLabel* note = ui::makeLabel(
        QStringLiteral("Import images in the Show tab first. They'll appear here in filename order for sorting."),
        ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel(), page);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignHCenter);
    note->setMaximumWidth(420);
    column->addWidget(note, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* ChooseView::buildContent() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_filterBar = new FilterBar(*m_choose, page);
    connect(m_filterBar, &FilterBar::placementToggled, this, &ChooseView::toggleStripPlacement);
    connect(m_filterBar, &FilterBar::tagsExpandedToggled, this, &ChooseView::toggleTagsExpanded);
    column->addWidget(m_filterBar);
    column->addWidget(line(page, Qt::Horizontal));

    auto* work = new QWidget(page);
    m_work = new QBoxLayout(QBoxLayout::LeftToRight, work);
    m_work->setContentsMargins(0, 0, 0, 0);
    m_work->setSpacing(0);
    column->addWidget(work, 1);

    m_band = new QWidget(work);
    m_band->setAutoFillBackground(true);
    QPalette bar = m_band->palette();
    bar.setColor(QPalette::Window, ui::colors::windowBackground().darker(104));
    m_band->setPalette(bar);
    m_bandLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_band);
    m_bandLayout->setContentsMargins(0, 0, 0, 0);
    m_bandLayout->setSpacing(0);
    m_stripStack = new QStackedWidget(m_band);
    m_stripEmpty = ui::makeLabel(QStringLiteral("No photos in this group"), ui::textFont(ui::TextStyle::Caption),
                                 ui::colors::tertiaryLabel(), m_stripStack);
    m_stripEmpty->setAlignment(Qt::AlignCenter);
    m_strip =
        new PhotoCellView(PhotoCellView::Placement::left, *m_model, *m_choose, *m_thumbnails, &m_context, m_stripStack);
    m_stripStack->addWidget(m_stripEmpty);
    m_stripStack->addWidget(m_strip);
    m_handle = new StripHandle(
        false, [this] { return m_prefs.stripAtBottom() ? m_prefs.stripBottomH : m_prefs.stripLeftW; }, m_band);
    connect(m_handle, &StripHandle::liveSizeChanged, this, [this](double size) {
        m_liveStripSize = size;
        applyStripSize();
    });
    connect(m_handle, &StripHandle::dragEnded, this, [this](std::optional<double> size) {
        m_liveStripSize.reset();
        if (size) {
            (m_prefs.stripAtBottom() ? m_prefs.stripBottomH : m_prefs.stripLeftW) = *size;
            m_preferenceStore.setValue(m_prefs.stripAtBottom() ? prefkeys::stripBottomH : prefkeys::stripLeftW, *size);
        }
        layoutStrip();
    });
    m_bandLayout->addWidget(m_stripStack, 1);
    m_bandLayout->addWidget(m_handle);
    m_bandDivider = line(work, Qt::Vertical);

    m_grid = new PhotoCellView(PhotoCellView::Placement::grid, *m_model, *m_choose, *m_thumbnails, &m_context);
    connect(m_grid, &PhotoCellView::emptyAreaClicked, m_choose, &ChooseController::clearComparison);
    CompareSession& compare = m_choose->compare();
    m_mainPane = new ChooseMainPane(
        *m_choose, m_context.catalogue, m_context.preferences, m_grid,
        [this, &compare](CompareViewConfig config) {
            return std::make_unique<CompareView>(compare, m_context, std::move(config));
        },
        work);
    m_mirror = std::make_unique<ComparisonMirror>(m_context.catalogue, m_context.preferences, compare,
                                                  compareViewFactory(compare, m_context));

    m_work->addWidget(m_band);
    m_work->addWidget(m_bandDivider);
    m_work->addWidget(m_mainPane, 1);
    return page;
}

double ChooseView::stripSize() const {
    if (m_liveStripSize) return *m_liveStripSize;
    return m_prefs.stripAtBottom() ? m_prefs.stripBottomH : m_prefs.stripLeftW;
}

void ChooseView::layoutStrip() {
    const bool bottom = m_prefs.stripAtBottom();
    // The band comes first in both layouts: beside the main pane on the left, or under it read bottom up.
    m_work->setDirection(bottom ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
    m_bandLayout->setDirection(bottom ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
    m_bandDivider->setVisible(!bottom);
    m_handle->setBottom(bottom);
    m_strip->setPlacement(bottom ? PhotoCellView::Placement::bottom : PhotoCellView::Placement::left);
    m_strip->setThumbSide(m_prefs.stripThumb);
    m_filterBar->setStripAtBottom(bottom);
    m_filterBar->setTagsExpanded(m_prefs.tagsExpanded);
    m_band->setMinimumSize(0, 0);
    m_band->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    applyStripSize();
}

void ChooseView::applyStripSize() {
    const int pixels = int(std::lround(stripSize()));
    if (m_prefs.stripAtBottom())
        m_band->setFixedHeight(pixels);
    else
        m_band->setFixedWidth(pixels + kHandleThickness);
}

void ChooseView::readPreferences() {
    m_prefs = ChoosePreferences::read(m_preferenceStore);
    layoutStrip();
}

void ChooseView::applyThumbnailZoom(int steps) {
    const double next = zoomedStripThumb(m_prefs.stripThumb, steps);
    if (next == m_prefs.stripThumb) return;
    m_prefs.stripThumb = next;
    m_preferenceStore.setValue(prefkeys::stripThumb, next);
    m_strip->setThumbSide(next);
}

void ChooseView::toggleStripPlacement() {
    m_prefs.stripModeRaw = toggledStripMode(m_prefs.stripModeRaw);
    m_preferenceStore.setValue(prefkeys::stripMode, m_prefs.stripModeRaw);
    m_liveStripSize.reset();
    layoutStrip();
}

void ChooseView::toggleTagsExpanded() {
    m_prefs.tagsExpanded = !m_prefs.tagsExpanded;
    m_preferenceStore.setValue(prefkeys::tagsExpanded, m_prefs.tagsExpanded);
    m_filterBar->setTagsExpanded(m_prefs.tagsExpanded);
}

bool ChooseView::showsEmptyState() const { return m_pages->currentIndex() == 0; }

bool ChooseView::showsGrid() const { return m_mainPane->showsGrid(); }

void ChooseView::followPhotos() { m_pages->setCurrentIndex(m_context.photos.items().empty() ? 0 : 1); }

void ChooseView::followStripRows() {
    m_stripStack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget*>(m_stripEmpty) : m_strip);
}

bool ChooseView::handleKey(const QKeyEvent& event) {
    // Keys belong to this screen only while its window has the keyboard at the normal level.
    ChooseKeyResult result = handleChooseKey(*m_choose, ChooseKeyPress::inWindow(event, window()));
    platform::KeyMonitor::instance().later(m_choose, std::move(result.later));
    return result.consumed;
}

void ChooseView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // Another screen may have changed the shared strip preferences meanwhile.
    readPreferences();
    m_keys = platform::KeyMonitor::instance().add([this](const QKeyEvent& press) { return handleKey(press); });
}

void ChooseView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    m_keys.reset();
    m_choose->reset();
    m_mirror->close();
}

QWidget* makeChooseSection(const ui::SectionContext& context) { return new ChooseView(context); }

}  // namespace corvane::choose
