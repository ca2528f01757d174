#include "cart/CartLineList.h"

#include "cart/CartLineFrame.h"
#include "cart/CartLineRow.h"
#include "cart/CartScreenState.h"
#include "cart/OrderNotesEditor.h"
#include "store/OrderBook.h"
#include "store/lists/CartLineModel.h"
#include "ui/Button.h"
#include "ui/Card.h"
#include "ui/Labels.h"
#include "ui/Stepper.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::cart {

namespace {

/// Around the column of the list and between its items.
constexpr int kMargin = 16;
constexpr int kGap = 8;
constexpr int kEmptyPadding = 60;  // above and below the empty state's words, where the view has the room
/// How far beyond the view the lines get frames before they scroll in, and how far away they lose them.
constexpr int kAhead = 480;
constexpr int kKeep = 2 * kAhead;
/// How long the frames beyond the view may be made for at one turn of the event loop, before the next
/// one is started; a frame takes about a millisecond.
constexpr qint64 kSliceNs = 1'500'000;
/// A scroll area's margin around what the focus brings into view.
constexpr int kFocusMargin = 50;

QWidget* makeEmptyState(QWidget* parent) {
    auto* empty = new QWidget(parent);
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(0, kEmptyPadding, 0, kEmptyPadding);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignHCenter);
    column->addWidget(new ui::SymbolIcon(QStringLiteral("cart"), 44, ui::colors::tertiaryLabel()), 0, Qt::AlignHCenter);
    column->addWidget(ui::makeLabel(QStringLiteral("Your cart is empty"),
                                    ui::textFont(ui::TextStyle::Title3, QFont::Medium), ui::colors::label()),
                      0, Qt::AlignHCenter);
    QLabel* hint =
        ui::makeLabel(QStringLiteral("Add a designed product from Buy, or use a collection or custom item below."),
                      ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel());
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    hint->setFixedWidth(360);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    return empty;
}

QWidget* makeNotesCard(store::OrderBook& orders, store::FolioActions& folio, CartScreenState& state, QWidget* parent) {
    ui::CardStyle style;
    style.cornerRadius = 14;
    style.padding = 14;
    style.borderWidth = 0;
    style.shadow = {};
    auto* card = new ui::Card(style, parent);
    card->body()->addWidget(new OrderNotesEditor(orders, folio, state, card));
    return card;
}

/// The height a column of widgets gives `widget` at `width`; also while it is hidden, as the rows kept for
/// measuring are.
int heightAt(const QWidget* widget, int width) {
    if (widget->hasHeightForWidth()) {
        const QLayout* layout = widget->layout();
        const int height = layout ? layout->totalHeightForWidth(width) : widget->heightForWidth(width);
        return std::clamp(height, widget->minimumHeight(), widget->maximumHeight());
    }
    return widget->sizeHint()
        .expandedTo(widget->minimumSizeHint())
        .boundedTo(widget->maximumSize())
        .expandedTo(widget->minimumSize())
        .height();
}

/// What decides the height of a line's row besides the width: a custom line's editable boxes, and which of
/// the texts under the title it shows. One of 16.
int makeOf(const CartItem& line) {
    return (line.kind == CartLineKind::custom ? 1 : 0) | (line.subtitle.isEmpty() ? 0 : 2) |
           (line.detail.isEmpty() ? 0 : 4) | (line.notes.isEmpty() ? 0 : 8);
}

/// A line of `make` whose texts each take one line.
CartItem sampleOf(int make, QUuid id) {
    const QString word = QStringLiteral("Line");
    CartItem sample;
    sample.id = id;
    sample.kind = make & 1 ? CartLineKind::custom : CartLineKind::product;
    sample.title = word;
    if (make & 2) sample.subtitle = word;
    if (make & 4) sample.detail = word;
    if (make & 8) sample.notes = word;
    return sample;
}

bool isTabKey(const QKeyEvent& press) { return press.key() == Qt::Key_Tab || press.key() == Qt::Key_Backtab; }

bool takesTabFocus(const QWidget* widget, const QWidget* window) {
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
           widget->window() == window && widget->isVisibleTo(window) && !widget->focusProxy();
}

/// The widgets inside `container` that Tab stops at, in order: a line's in its row's order, else in the order
/// they stand.
std::vector<QWidget*> tabStops(const QWidget* container) {
    const auto* frame = qobject_cast<const CartLineFrame*>(container);
    std::vector<QWidget*> stops;
    if (frame) {
        stops = frame->row()->tabOrder();
    } else {
        const QList<QWidget*> children = container->findChildren<QWidget*>();
        stops.assign(children.begin(), children.end());
    }
    std::erase_if(stops, [container](const QWidget* stop) { return !takesTabFocus(stop, container->window()); });
    return stops;
}

}  // namespace

CartLineList::CartLineList(store::OrderBook& orders, const store::StudioCatalogue& catalogue,
                           store::FolioActions& folio, platform::Preferences& preferences, CartScreenState& state,
                           QWidget* parent)
    : QAbstractScrollArea(parent),
      m_orders(orders),
      m_catalogue(catalogue),
      m_preferences(preferences),
      m_state(state) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    // The window's background shows through, as around the list.
    viewport()->setBackgroundRole(QPalette::NoRole);
    viewport()->setAutoFillBackground(false);
    m_sampleHeights.fill(-1);
    m_empty = makeEmptyState(viewport());
    m_notesCard = makeNotesCard(orders, folio, state, viewport());

    m_lines = new store::CartLineModel(orders, this);
    m_shownOrderID = orders.activeOrderID();
    followLines();
    connect(&orders, &store::OrderBook::activeOrderIDChanged, this,
            [this] { m_shownOrderID = m_orders.activeOrderID(); });
    connect(&m_state, &CartScreenState::changed, this, &CartLineList::followState);
    // A line whose frame held the focus far from view may let it go once the focus has moved on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old && viewport()->isAncestorOf(old)) scheduleLayout();
    });
    m_addedBefore = orders.takeNewestLine();
    showEmptyState();
    scheduleLayout();
}

// Lines added while the list was shown were shown as they came: none is left for the next cart screen.
CartLineList::~CartLineList() { m_orders.takeNewestLine(); }

void CartLineList::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (m_addedBefore) showWholeLater(*std::exchange(m_addedBefore, std::nullopt));
}

void CartLineList::followLines() {
    using Model = store::CartLineModel;
    const auto changed = [this] {
        m_topsStale = true;
        showEmptyState();
        scheduleLayout();
    };
    connect(m_lines, &Model::rowsInserted, this, [this, changed](const QModelIndex&, int first) {
        changed();
        // A line added to the cart shown, not the lines of another customer chosen.
        const std::optional<QUuid> order = m_orders.activeOrderID();
        if (std::exchange(m_shownOrderID, order) == order) showWholeLater(m_lines->line(first).id);
    });
    connect(m_lines, &Model::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { dropFrames(first, last); });
    connect(m_lines, &Model::rowsRemoved, this, changed);
    connect(m_lines, &Model::rowsMoved, this, changed);
    connect(m_lines, &Model::layoutChanged, this, changed);
    connect(m_lines, &Model::modelAboutToBeReset, this, &CartLineList::dropAllFrames);
    connect(m_lines, &Model::modelReset, this, changed);
    connect(m_lines, &Model::dataChanged, this, [this](const QModelIndex& top, const QModelIndex& bottom) {
        for (int row = top.row(); row <= bottom.row(); ++row) {
            const CartItem& line = m_lines->line(row);
            if (CartLineFrame* frame = m_frames.value(line.id)) {
                frame->setLine(line);
                m_unmeasured.insert(line.id);
            } else {
                // Its texts may take another height now; it is measured again when it gets a frame.
                m_measured.remove(line.id);
                m_topsStale = true;
            }
        }
        scheduleLayout();
    });
}

void CartLineList::dropFrames(int first, int last) {
    for (int row = first; row <= last; ++row) {
        const QUuid id = m_lines->line(row).id;
        m_measured.remove(id);
        m_widths.remove(id);
        m_unmeasured.remove(id);
        if (CartLineFrame* frame = m_frames.take(id)) {
            frame->hide();
            frame->deleteLater();
        }
    }
}

void CartLineList::dropAllFrames() {
    for (CartLineFrame* frame : std::as_const(m_frames)) {
        frame->hide();
        frame->deleteLater();
    }
    m_frames.clear();
    m_measured.clear();
    m_widths.clear();
    m_unmeasured.clear();
}

void CartLineList::followState() {
    // Shown whole before its notes open beside it.
    if (m_state.notesItemID && m_state.notesItemID != m_notesLineID) showWhole(*m_state.notesItemID);
    m_notesLineID = m_state.notesItemID;
    for (CartLineFrame* frame : std::as_const(m_frames)) frame->followState();
    // A drag that ended or notes that closed may free a frame far from view.
    scheduleLayout();
}

void CartLineList::showEmptyState() { m_empty->setVisible(m_lines->rowCount() == 0); }

void CartLineList::scheduleLayout() {
    if (m_layoutQueued) return;
    m_layoutQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutQueued = false;
            layOut(Reach::inView);
        },
        Qt::QueuedConnection);
}

std::vector<CartLineFrame*> CartLineList::frames() {
    layOut(Reach::withMargin);
    std::vector<CartLineFrame*> shown;
    for (const CartItem& line : m_lines->rows())
        if (CartLineFrame* frame = m_frames.value(line.id)) shown.push_back(frame);
    return shown;
}

void CartLineList::layOut(Reach reach) {
    if (m_layingOut) return;
    const QScopedValueRollback busy(m_layingOut, true);
    const int width = viewport()->width();
    if (width != m_width) {
        m_width = width;
        m_measured.clear();
        m_sampleHeights.fill(-1);
        m_topsStale = true;
        for (const CartLineFrame* frame : std::as_const(m_frames)) m_unmeasured.insert(frame->lineID());
    }
    // The line at the top of the view and how far into it the view starts: where a measured height above it
    // moves it, the view moves with it.
    const int scroll = verticalScrollBar()->value();
    const int anchor = tops().firstBelow(scroll);
    const int anchorOffset = anchor < m_tops.count() ? scroll - m_tops.top(anchor) : 0;

    const int ahead = reach == Reach::withMargin ? kAhead : 0;
    // A frame's own height may differ from the one its line was given, which moves the lines after it into or
    // out of reach: look again until nothing moves (the first look settles almost every time).
    for (int look = 0; look < 8; ++look) {
        const auto [first, last] = rowsAround(ahead, ahead);
        for (int row = first; row <= last; ++row) ensureFrame(row);
        bool moved = false;
        for (const QUuid id : std::exchange(m_unmeasured, {})) {
            CartLineFrame* frame = m_frames.value(id);
            if (!frame) continue;
            const QSize size = measure(*frame);
            // The height the line stands at now: only a different one moves anything.
            const int given = heightOf(frame->line());
            m_measured.insert(id, size.height());
            m_widths.insert(id, size.width());
            moved = moved || size.height() != given;
        }
        if (!moved) break;
        m_topsStale = true;
    }

    const auto [keepFirst, keepLast] = rowsAround(kKeep, kKeep);
    IdSet kept;
    for (int row = keepFirst; row <= keepLast; ++row) kept.insert(m_lines->line(row).id);
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (kept.contains(it.key()) || isHeld(**it)) {
            ++it;
            continue;
        }
        // Its measured height stays: it still holds while the line and the width are unchanged.
        retire(*it);
        it = m_frames.erase(it);
    }

    updateScrollBar();
    if (anchor < tops().count()) verticalScrollBar()->setValue(m_tops.top(anchor) + anchorOffset);
    placeWidgets();
    // The scroll bar's coming or going narrows or widens the view on the next turn: lay out again then.
    if (viewport()->width() != m_width) scheduleLayout();
}

void CartLineList::fillMargin() {
    m_marginQueued = false;
    if (!isVisible()) return;
    QElapsedTimer spent;
    spent.start();
    const auto [first, last] = rowsAround(kAhead, kAhead);
    bool more = false;
    for (int row = first; row <= last && !more; ++row) {
        if (m_frames.contains(m_lines->line(row).id)) continue;
        if (spent.nsecsElapsed() >= kSliceNs)
            more = true;
        else
            ensureFrame(row);
    }
    layOut(Reach::inView);
    // The frames let go of are deleted with what is left of the slice: a jump lets go of a screenful at once.
    while (!m_retired.empty() && !more) {
        if (spent.nsecsElapsed() >= kSliceNs) {
            more = true;
            break;
        }
        delete m_retired.back();
        m_retired.pop_back();
    }
    if (more) scheduleMargin();
}

void CartLineList::retire(CartLineFrame* frame) {
    frame->hide();
    m_widths.remove(frame->lineID());
    m_unmeasured.remove(frame->lineID());
    m_retired.push_back(frame);
    scheduleMargin();
}

void CartLineList::scheduleMargin() {
    if (m_marginQueued) return;
    m_marginQueued = true;
    QTimer::singleShot(0, this, &CartLineList::fillMargin);
}

void CartLineList::placeWidgets() {
    const int scroll = verticalScrollBar()->value();
    const int width = std::max(0, m_width - 2 * kMargin);
    const int rows = m_lines->rowCount();
    int notesTop = tops().top(rows);
    if (rows == 0) {
        const int height = emptyStateHeight(width);
        m_empty->setGeometry(kMargin, kMargin - scroll, width, height);
        notesTop = kMargin + height + kGap;
    }
    // The frames near the view are found by their rows; one held far away is looked for.
    const auto [first, last] = rowsAround(kKeep, kKeep);
    IdSet placed;
    const auto place = [&](CartLineFrame* frame, int row) {
        const QRect area(kMargin, m_tops.top(row) - scroll, m_widths.value(frame->lineID(), width),
                         m_tops.bottom(row) - m_tops.top(row));
        if (frame->geometry() != area) frame->setGeometry(area);
        placed.insert(frame->lineID());
    };
    for (int row = first; row <= last; ++row)
        if (CartLineFrame* frame = m_frames.value(m_lines->line(row).id)) place(frame, row);
    for (CartLineFrame* frame : std::as_const(m_frames)) {
        if (placed.contains(frame->lineID())) continue;
        if (const int row = m_lines->rowOf(frame->lineID()); row >= 0) place(frame, row);
    }
    m_notesCard->setGeometry(kMargin, notesTop - scroll, width, heightAt(m_notesCard, width));
}

int CartLineList::emptyStateHeight(int width) {
    // The footer below keeps its place whether the cart is empty or not, which leaves the list short at the
    // window's smallest: the padding gives way before the words leave the view.
    QLayout* column = m_empty->layout();
    const int padding = column->contentsMargins().top();
    const int words = heightAt(m_empty, width) - 2 * padding;
    const int fitting = std::clamp((viewport()->height() - 2 * kMargin - words) / 2, 0, kEmptyPadding);
    if (fitting != padding) column->setContentsMargins(0, fitting, 0, fitting);
    return words + 2 * fitting;
}

int CartLineList::contentHeight() {
    const int width = std::max(0, m_width - 2 * kMargin);
    const int rows = m_lines->rowCount();
    const int notesTop = rows == 0 ? kMargin + emptyStateHeight(width) + kGap : tops().top(rows);
    return notesTop + heightAt(m_notesCard, width) + kMargin;
}

void CartLineList::updateScrollBar() {
    const int view = viewport()->height();
    verticalScrollBar()->setPageStep(view);
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - view));
}

CartLineFrame* CartLineList::ensureFrame(int row) {
    const CartItem& line = m_lines->line(row);
    if (CartLineFrame* frame = m_frames.value(line.id)) return frame;
    auto* frame = new CartLineFrame(m_orders, m_catalogue, m_preferences, m_state, line, viewport());
    m_frames.insert(line.id, frame);
    m_unmeasured.insert(line.id);
    // Anything in it that takes another size asks it to lay out again: then it is measured again.
    frame->installEventFilter(this);
    // In place before it is shown: showing lays it out, which is done once at the size it will have.
    frame->setGeometry(kMargin, tops().top(row) - verticalScrollBar()->value(), std::max(0, m_width - 2 * kMargin),
                       tops().bottom(row) - tops().top(row));
    frame->show();
    // Right after the list in the focus order, so stepping from the customer block to the notes never passes
    // through a line: the list steps the focus from line to line itself.
    QWidget* after = this;
    for (QWidget* stop : tabStops(frame)) {
        QWidget::setTabOrder(after, stop);
        after = stop;
    }
    followWork(*frame);
    return frame;
}

void CartLineList::followWork(CartLineFrame& frame) {
    const QUuid id = frame.lineID();
    // Its fields and buttons tell when they take the focus or a key (see eventFilter).
    for (QWidget* stop : tabStops(&frame)) stop->installEventFilter(this);
    const auto show = [this, id] { showWholeLater(id); };
    connect(frame.row()->quantityStepper(), &ui::Stepper::stepped, this, show);
    if (ui::Button* sign = frame.row()->signButton()) connect(sign, &QAbstractButton::clicked, this, show);
}

QSize CartLineList::measure(CartLineFrame& frame) const {
    const int width = std::max(m_width - 2 * kMargin, QWidgetItem(&frame).minimumSize().width());
    return {width, heightAt(&frame, width)};
}

int CartLineList::heightOf(const CartItem& line) {
    const auto known = m_measured.constFind(line.id);
    return known != m_measured.cend() ? *known : sampleHeight(line);
}

int CartLineList::sampleHeight(const CartItem& line) {
    const int make = makeOf(line);
    int& height = m_sampleHeights[static_cast<std::size_t>(make)];
    if (height >= 0) return height;
    // A hidden row of the same make, kept for measuring: a custom line's row is built differently.
    CartLineFrame*& sample = m_samples[static_cast<std::size_t>(make & 1)];
    if (!sample) {
        sample = new CartLineFrame(m_orders, m_catalogue, m_preferences, m_state, sampleOf(make, QUuid::createUuid()),
                                   viewport());
        sample->hide();
        sample->ensurePolished();
    }
    sample->setLine(sampleOf(make, sample->lineID()));
    // A hidden widget's texts shown or hidden tell no layout about it: every size it knew is forgotten.
    for (QWidget* widget : sample->findChildren<QWidget*>()) {
        if (QLayout* layout = widget->layout()) layout->invalidate();
        widget->updateGeometry();
    }
    sample->layout()->invalidate();
    height = measure(*sample).height();
    return height;
}

const LineTops& CartLineList::tops() {
    if (!m_topsStale) return m_tops;
    std::vector<int> heights;
    heights.reserve(m_lines->rows().size());
    for (const CartItem& line : m_lines->rows()) heights.push_back(heightOf(line));
    m_tops = LineTops(heights, kMargin, kGap);
    m_topsStale = false;
    return m_tops;
}

CartLineFrame* CartLineList::frameHolding(const QWidget* widget) const {
    const auto holder = std::find_if(m_frames.cbegin(), m_frames.cend(),
                                     [widget](const CartLineFrame* frame) { return frame->isAncestorOf(widget); });
    return holder != m_frames.cend() ? *holder : nullptr;
}

bool CartLineList::isHeld(const CartLineFrame& frame) const {
    const QWidget* focus = QApplication::focusWidget();
    return (focus && frame.isAncestorOf(focus)) || m_state.notesItemID == frame.lineID() ||
           (m_state.draggingCartItem && m_state.draggingCartItem->id == frame.lineID());
}

std::pair<int, int> CartLineList::rowsAround(int above, int below) {
    const int scroll = verticalScrollBar()->value();
    const int view = std::max(1, viewport()->height());
    return {tops().firstBelow(scroll - above), tops().lastAbove(scroll + view + below)};
}

QSize CartLineList::sizeHint() const {
    // What a scroll area asks for a column of these items: their widest and their sum, within its cap.
    const int lineHeight = fontMetrics().height();
    const QSize cap(36 * lineHeight, 24 * lineHeight);
    const QSize notes = QWidgetItem(m_notesCard).sizeHint();
    int width = notes.width();
    int height = kMargin + notes.height() + kMargin;
    if (m_lines->rowCount() == 0) {
        const QSize empty = QWidgetItem(m_empty).sizeHint();
        width = std::max(width, empty.width());
        height += empty.height() + kGap;
    }
    for (const CartItem& line : m_lines->rows()) {
        if (height > cap.height()) break;
        const CartLineFrame* frame = m_frames.value(line.id);
        const QSize hint = frame ? QWidgetItem(const_cast<CartLineFrame*>(frame)).sizeHint() : QSize();
        const auto known = m_measured.constFind(line.id);
        const int sample = m_sampleHeights[static_cast<std::size_t>(makeOf(line))];
        width = std::max(width, hint.width());
        height += (frame ? hint.height() : known != m_measured.cend() ? *known : std::max(sample, 0)) + kGap;
    }
    const int frame = 2 * frameWidth();
    return QSize(frame + width + 2 * kMargin, frame + height).boundedTo(cap);
}

bool CartLineList::eventFilter(QObject* watched, QEvent* event) {
    // A field of a line clicked, tabbed to or typed in (Tab itself leaves it for the next); not the focus coming
    // back with the window or from a popup, which would pull the list back to a line the person has scrolled
    // away from.
    const bool worked = (event->type() == QEvent::KeyPress && !isTabKey(*static_cast<QKeyEvent*>(event))) ||
                        (event->type() == QEvent::FocusIn &&
                         static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                         static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason);
    if (worked && watched->isWidgetType())
        if (const CartLineFrame* frame = frameHolding(static_cast<QWidget*>(watched))) showWholeLater(frame->lineID());
    if (event->type() == QEvent::LayoutRequest)
        if (const auto* frame = qobject_cast<const CartLineFrame*>(watched);
            frame && m_frames.value(frame->lineID()) == frame)
            m_unmeasured.insert(frame->lineID());
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool CartLineList::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            layOut(Reach::inView);
            scheduleMargin();
            break;
        default:
            break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CartLineList::scrollContentsBy(int dx, int dy) {
    viewport()->scroll(dx, dy);
    if (m_layingOut) return;
    layOut(Reach::inView);
    scheduleMargin();
}

bool CartLineList::focusNextPrevChild(bool next) {
    if (QWidget* to = nextFocus(QApplication::focusWidget(), next)) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    } else if (!QAbstractScrollArea::focusNextPrevChild(next)) {
        return false;
    }
    // What took the focus inside the list is brought into view: the whole line it went into, else the
    // widget with a scroll area's margin around it.
    if (QWidget* now = QApplication::focusWidget(); now && viewport()->isAncestorOf(now)) {
        layOut(Reach::inView);
        const QWidget* line = frameHolding(now);
        const QWidget* shown = line ? line : now;
        const QPoint at = shown->mapTo(viewport(), QPoint()) + QPoint(0, verticalScrollBar()->value());
        scrollToShow(QRect(at, shown->size()), shown == now ? kFocusMargin : kGap);
    }
    return true;
}

QWidget* CartLineList::nextFocus(QWidget* from, bool next) {
    if (!from) return nullptr;
    const int rows = m_lines->rowCount();
    const auto firstStop = [](const QWidget* container) {
        const auto stops = tabStops(container);
        return stops.empty() ? nullptr : stops.front();
    };
    const auto lastStop = [](const QWidget* container) {
        const auto stops = tabStops(container);
        return stops.empty() ? nullptr : stops.back();
    };
    // From the list itself into the first line in view.
    if (from == this) {
        if (!next || rows == 0) return nullptr;
        layOut(Reach::inView);
        return firstStop(ensureFrame(std::min(rows - 1, tops().firstBelow(verticalScrollBar()->value()))));
    }
    // Backwards out of the order's notes into the last line.
    if (m_notesCard->isAncestorOf(from)) {
        if (next || rows == 0 || firstStop(m_notesCard) != from) return nullptr;
        layOut(Reach::inView);
        return lastStop(ensureFrame(rows - 1));
    }
    const CartLineFrame* frame = frameHolding(from);
    if (!frame) return nullptr;
    const std::vector<QWidget*> stops = tabStops(frame);
    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [from](const QWidget* stop) { return stop == from || stop->isAncestorOf(from); });
    if (at != stops.end()) {
        if (next && at + 1 != stops.end()) return *(at + 1);
        if (!next && at != stops.begin()) return *(at - 1);
    }
    // Out of the line: into the next line (or back into the previous one), which gets a frame if it has none;
    // after the last line come the order's notes, before the first the list itself.
    const int row = m_lines->rowOf(frame->lineID()) + (next ? 1 : -1);
    if (row < 0) return this;
    if (row >= rows) return firstStop(m_notesCard);
    layOut(Reach::inView);
    CartLineFrame* other = ensureFrame(row);
    return next ? firstStop(other) : lastStop(other);
}

void CartLineList::showWhole(QUuid id) {
    // Twice at most: the line's frame, made as it comes into view, may measure otherwise than it was taken for.
    for (int look = 0; look < 2; ++look) {
        layOut(Reach::inView);
        const int row = m_lines->rowOf(id);
        if (row < 0) return;
        const int width = std::max(0, m_width - 2 * kMargin);
        scrollToShow(QRect(kMargin, tops().top(row), width, tops().bottom(row) - tops().top(row)), kGap);
    }
}

void CartLineList::showWholeLater(QUuid id) {
    QMetaObject::invokeMethod(
        this, [this, id] { showWhole(id); }, Qt::QueuedConnection);
}

void CartLineList::scrollToShow(QRect rect, int margin) {
    QScrollBar& bar = *verticalScrollBar();
    const int view = viewport()->height();
    if (rect.top() >= bar.value() && rect.bottom() < bar.value() + view) return;
    rect.adjust(0, -margin, 0, margin);
    if (rect.height() > view)
        bar.setValue(rect.center().y() - view / 2);
    else if (rect.bottom() > bar.value() + view)
        bar.setValue(rect.bottom() - view);
    else if (rect.top() < bar.value())
        bar.setValue(rect.top());
}

}  // namespace corvane::cart
