/*
 * Builds one visit's Buy screen and keeps its widgets in step with the visit's state. User input,
 * such as a filter edit, a strip click, a divider drag or a key, is written to the state, and the
 * state's change signals then drive the follow methods that update the widgets. The state is made
 * first and holds what the panes share, so the constructor's order matters: state, pane context,
 * parts, photo model, then the panes that read them. The destructor takes the same objects down in
 * reverse while the state is still alive.
 */
#include "buy/screen/BuyView.h"

#include "buy/screen/Appearance.h"
#include "buy/screen/BuyKeys.h"
#include "buy/screen/PaneDivider.h"
#include "buy/screen/PaneWidths.h"
#include "buy/screen/SidePane.h"
#include "buy/strip/PhotoStrip.h"
#include "buy/screen/ProductArea.h"
#include "buy/screen/StripActions.h"
#include "ui/KeepPlace.h"
#include "ui/photos/PhotoFilterRow.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "choose/ChooseController.h"
#include "ui/photos/FilteredPhotoModel.h"
#include "choose/ChoosePreferences.h"
#include "choose/QuickTag.h"
#include "choose/QuickTagPanel.h"
#include "platform/Clock.h"
#include "platform/KeyMonitor.h"
#include "store/OrderBook.h"
#include "store/photos/ImageCache.h"
#include "ui/Divider.h"
#include "ui/Tokens.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/SectionContext.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::buy {

namespace {

// A plain QWidget does not paint its palette's Window colour unless auto-fill is on, so both are
// set. Returns the same widget, so the call can wrap a `new`.
QWidget* filled(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    return widget;
}

// The saved designs' session comes from the caller rather than from the section, because it is
// kept across visits while the state built from these services is not.
BuyStateServices servicesOf(const ui::SectionContext& section, BuyCompareSession& designs) {
    return {.photos = section.photos,
            .orders = section.orders,
            .catalogue = section.catalogue,
            .buyCompare = designs,
            .preferences = section.preferences,
            .images = section.images,
            .clock = platform::Clock::steady()};
}

}  // namespace

BuyView::BuyView(const ui::SectionContext& section, BuyCompareSession& designs, ui::ThumbnailLoader& thumbnails,
                 KeptDesignerNeeds& designerNeeds, const BuyPanes& panes, QWidget* parent)
    : QWidget(parent), m_section(section), m_thumbnails(&thumbnails) {
    // The context holds a reference to the state, and the factories below are given the context,
    // so these two come before everything else.
    m_state = std::make_unique<BuyState>(servicesOf(section, designs));
    m_context = std::make_unique<BuyPaneContext>(BuyPaneContext{*m_state, section});
    // The catalogue completes the designs before anything draws them.
    restoreBuyDesigns(*m_state);
    // Taken after the restore, so a waiting request acts on the completed designs and the restore
    // cannot run over it.
    consumeDesignRequest(*m_state, section.shell.designRequests());
    new AppearanceFollower(*m_state, section.shell.designRequests(), this);
    // The parts without a pane come next: the panes find them, and they may show what the visit starts
    // with (a pinned customer display).
    for (const PartFactory& part : panes.parts)
        if (QObject* made = part ? part(*m_context, this) : nullptr) m_context->parts.push_back(made);

    // The model must exist and carry its filter before buildPhotosPane() hands it to the strip.
    m_model = new ui::FilteredPhotoModel(section.photos, section.orders, this);
    m_model->setFilter(stripFilter(*m_state));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    root->addWidget(new ui::Divider(Qt::Horizontal, this));
    auto* split = new QHBoxLayout;
    split->setSpacing(0);
    root->addLayout(split, 1);
    split->addWidget(buildPhotosPane());
    m_photosDivider = new PaneDivider(this);
    split->addWidget(m_photosDivider);
    // This call makes both the pane and its divider, so it has to run before the two addWidget()
    // calls that place them.
    buildDesignsPane(panes.designsPane);
    split->addWidget(m_designsPane);
    split->addWidget(m_designsDivider);
    m_productArea = new ProductArea(*m_context, panes, this, &designerNeeds);
    split->addWidget(m_productArea, 1);
    buildQuickTag();
    connectDividers();

    BuyState& state = *m_state;
    // A filter edit in the header comes back through here: the header writes to the session, and
    // the session's signal then sets the model and the header alike. A filter changed by other
    // means therefore takes the same path.
    for (auto signal : {&BuySession::photoFilterChanged, &BuySession::favouritesOnlyChanged,
                        &BuySession::notOrderedOnlyChanged, &BuySession::tagFilterChanged})
        connect(&state.session(), signal, this, [this] {
            m_model->setFilter(stripFilter(*m_state));
            m_header->setFilter(stripFilter(*m_state));
            followStripLook();
        });
    connect(&state, &BuyState::tagsExpandedChanged, this,
            [this] { m_header->setTagsExpanded(m_state->tagsExpanded()); });
    connect(&state, &BuyState::buyPhotoThumbChanged, this,
            [this] { m_strip->grid()->setThumbSide(m_state->buyPhotoThumb()); });
    connect(&state, &BuyState::designChanged, m_strip->grid(), &PhotoStripGrid::refreshMarks);
    for (auto signal : {&BuyState::digitalSelectionChanged, &BuyState::albumChanged, &BuyState::selectedCellChanged})
        connect(&state, signal, m_strip->grid(), &PhotoStripGrid::refreshMarks);
    // Design changes are frequent, but the strip's look is recomputed here just for a new
    // category; the marks are refreshed by the separate connection above.
    connect(&state, &BuyState::designChanged, this, [this](const auto& from, const auto& to) {
        if (from.category != to.category) followStripLook();
    });
    connect(&state.photoCompare(), &choose::CompareSession::idsChanged, m_strip->grid(), &PhotoStripGrid::refreshMarks);
    // The strip follows its kept width (set here or on the Choose screen), except while its divider is dragged.
    connect(&state, &BuyState::savedPhotosWidthChanged, this, [this] {
        // A saved width outside the range is brought to its nearer end: 500 becomes 460 and 100
        // becomes 140. While the anchor is set the drag owns the width, and a saved value arriving
        // then is ignored.
        if (!m_photosDragAnchor) m_state->setPhotosWidth(std::clamp(m_state->savedPhotosWidth(), 140.0, 460.0));
    });
    connect(&state, &BuyState::photosWidthChanged, this, &BuyView::followWidths);
    connect(&state, &BuyState::comparePaneWidthChanged, this, &BuyView::followWidths);
    connect(&section.orders, &store::OrderBook::savedDesignsChanged, this, &BuyView::followDesignsPane);

    section.handle(ui::commands::zoomIn, this, [this] { applyThumbnailZoom(+1); });
    section.handle(ui::commands::zoomOut, this, [this] { applyThumbnailZoom(-1); });
    state.setKeyHandler([this](const QKeyEvent& press) { return handleKey(press); });

    // The connections above fire on changes alone, so each follower runs once here to apply the
    // starting values.
    followWidths();
    followDesignsPane();
    followStripLook();
}

BuyView::~BuyView() {
    // The key handler, the panes and the parts reach into the state: they go before it, the panes (made
    // last) before the parts they use.
    m_state->setKeyHandler({});
    disconnect(m_model, nullptr, this, nullptr);
    // Deleting a child removes it from children() and may take others on this list with it, so the
    // loop walks a copy of guarded pointers. One already gone reads as null, and deleting null
    // does nothing. The context and state are members, so they are destroyed after this body ends.
    std::vector<QPointer<QObject>> children;
    for (QObject* child : this->children()) children.emplace_back(child);
    for (auto child = children.rbegin(); child != children.rend(); ++child) delete child->data();
}

QWidget* BuyView::buildHeader() {
    auto* bar = filled(new QWidget(this), ui::colors::windowBackground().darker(103));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 9, 16, 9);
    row->setSpacing(8);
    m_header = new ui::PhotoFilterRow(ui::PhotoFilterRow::Style::strip, m_section.photos, m_section.orders,
                                      m_section.catalogue, bar);
    m_header->setFilter(stripFilter(*m_state));
    m_header->setTagsExpanded(m_state->tagsExpanded());
    // The edit goes to the state and not straight to the model, which is updated by the session
    // signals connected in the constructor.
    connect(m_header, &ui::PhotoFilterRow::filterEdited, this,
            [this](const ui::PhotoFilter& filter) { setStripFilter(*m_state, filter); });
    connect(m_header, &ui::PhotoFilterRow::tagsExpandedToggled, this,
            [this] { m_state->setTagsExpanded(!m_state->tagsExpanded()); });
    row->addWidget(m_header);
    return bar;
}

QWidget* BuyView::buildPhotosPane() {
    m_photosPane = new SidePane(this);
    auto* column = new QVBoxLayout(m_photosPane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_strip = new PhotoStrip(*m_model, m_section.photos, m_section.catalogue, *m_thumbnails, &m_section, m_photosPane);
    column->addWidget(m_strip);
    PhotoStripGrid* grid = m_strip->grid();
    grid->setThumbSide(m_state->buyPhotoThumb());
    // The grid asks for marks through these callbacks and stores no link to the state, which is
    // why the constructor connects design, selection, album and comparison changes to
    // refreshMarks(). A new source of marks needs such a connection too.
    grid->setMarks(
        [this](const QUuid& id) {
            return StripMarks{m_state->photoCompare().positionOf(id), isImageInCurrentDesign(*m_state, id)};
        },
        [this] { return m_state->photoCompare().ids(); });
    // The model's ids are read at the moment of the click, so the handler works on the list as it
    // is filtered then.
    connect(grid, &PhotoStripGrid::photoClicked, this, [this](const QUuid& id, Qt::KeyboardModifiers modifiers) {
        handleStripClick(*m_state, id, m_model->ids(), modifiers);
    });
    return m_photosPane;
}

void BuyView::buildDesignsPane(const PaneFactory& factory) {
    m_designsPane = new SidePane(this);
    filled(m_designsPane, ui::colors::windowBackground().darker(111));
    auto* column = new QVBoxLayout(m_designsPane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without a factory the list stays null and the pane is left empty; followDesignsPane() checks
    // for that.
    m_designsList = factory ? factory(*m_context, m_designsPane) : nullptr;
    if (m_designsList) {
        // Its width counts while it is hidden too: the first saved design shows it without moving anything.
        ui::keepPlaceWhenHidden(m_designsList);
        column->addWidget(m_designsList, 1);
    }
    m_designsDivider = new PaneDivider(this);
}

void BuyView::buildQuickTag() {
    BuyState& state = *m_state;
    // The target photos are given as a function, so they are worked out from the state when asked
    // for and not fixed when the panel is built.
    m_quickTag = new choose::QuickTag(
        m_section.photos, [&state] { return actionTargetPhotoIDs(state); }, this);
    // The panel edits its own quick tag; the state mirrors it both ways, so the keys open it and the
    // panel's field, buttons and backdrop close it.
    connect(m_quickTag, &choose::QuickTag::changed, this, [this] {
        m_state->session().setQuickTagText(m_quickTag->text());
        m_state->session().setQuickTagActive(m_quickTag->active());
    });
    connect(&state.session(), &BuySession::quickTagTextChanged, this,
            [this] { m_quickTag->setText(m_state->session().quickTagText()); });
    connect(&state.session(), &BuySession::quickTagActiveChanged, this, [this] {
        // Stops the mirroring from looping. When a key sets the session active, the quick tag is
        // still inactive and is opened here; when the panel closes itself, the session is set to
        // inactive to match, both sides agree and nothing more is called.
        if (m_state->session().quickTagActive() == m_quickTag->active()) return;
        if (m_state->session().quickTagActive())
            m_quickTag->open();
        else
            m_quickTag->close();
    });
    choose::QuickTagPanelLook look;
    look.countLine = &choose::ChooseController::quickTagCountLine;
    m_quickTagPanel = new choose::QuickTagPanel(*m_quickTag, std::move(look), this);
}

// The first move of a drag records the width as the anchor, and later moves are computed from that
// anchor and the translation, so they do not pile up on a width already moved. The photos width is
// saved when the drag ends, the Designs pane's width during it as well.
void BuyView::connectDividers() {
    connect(m_photosDivider, &PaneDivider::dragMoved, this, [this](double translation) {
        if (!m_photosDragAnchor) m_photosDragAnchor = m_state->photosWidth();
        m_state->setPhotosWidth(photosDragWidth(*m_photosDragAnchor, translation));
    });
    connect(m_photosDivider, &PaneDivider::dragEnded, this, [this] {
        // The anchor is cleared before saving, so the saved-width handler in the constructor is
        // live again and holds the final width to its range.
        m_photosDragAnchor.reset();
        m_state->setSavedPhotosWidth(m_state->photosWidth());
    });
    connect(m_designsDivider, &PaneDivider::dragMoved, this, [this](double translation) {
        if (!m_designsDragAnchor) m_designsDragAnchor = m_state->comparePaneWidth();
        const double width = designsDragWidth(*m_designsDragAnchor, translation);
        // A move that leaves the width as it was, for instance after rounding or at a limit, skips
        // both setters.
        if (width == m_state->comparePaneWidth()) return;
        m_state->setComparePaneWidth(width);
        m_state->setSavedComparePaneWidth(width);
    });
    connect(m_designsDivider, &PaneDivider::dragEnded, this, [this] {
        m_designsDragAnchor.reset();
        m_state->setSavedComparePaneWidth(m_state->comparePaneWidth());
    });
}

void BuyView::followWidths() {
    // The state keeps fractional widths and the panes take whole pixels, rounded to the nearest:
    // 213.6 gives 214.
    m_photosPane->setChosenWidth(int(std::lround(m_state->photosWidth())));
    m_designsPane->setChosenWidth(int(std::lround(m_state->comparePaneWidth())));
    // At once, as the divider is dragged, not on the next pass of the event loop.
    if (QLayout* top = layout()) top->activate();
}

// Hiding the list leaves the pane and its divider in place, since just the list's visibility
// changes.
void BuyView::followDesignsPane() {
    if (m_designsList) m_designsList->setVisible(!m_state->orders().savedDesigns().empty());
}

void BuyView::followStripLook() {
    PhotoStripGrid* grid = m_strip->grid();
    // The decision badge is shown while no photo filter is chosen and hidden once one is.
    grid->setShowsDecisionBadge(!m_state->session().photoFilter().has_value());
    grid->setCellToolTip(stripCellToolTip(*m_state));
    grid->refreshMarks();
}

void BuyView::applyThumbnailZoom(int steps) {
    // The new size goes to the state, whose change signal resizes the grid, so the zoom commands
    // and any other writer share one path.
    m_state->setBuyPhotoThumb(choose::zoomedStripThumb(m_state->buyPhotoThumb(), steps));
}

// Judges the press at once from the present state and returns whether it was taken, while the
// resulting change is queued. The prefetch callback captures a pointer to the section's image
// cache, not this view, and the section outlives the view.
bool BuyView::handleKey(const QKeyEvent& press) {
    ImageCache* images = &m_section.images;
    choose::ChooseKeyResult result = handleBuyKey(*m_state, choose::ChooseKeyPress::inWindow(press, window()),
                                                  [images](const QString& path) { images->prefetch(path); });
    // The change runs after the event (before the next press is judged), and not at all once the visit is over.
    platform::KeyMonitor::instance().later(m_state.get(), std::move(result.later));
    return result.consumed;
}

}  // namespace corvane::buy
