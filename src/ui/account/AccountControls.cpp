/*
 * Paints the account screens' small controls and turns mouse and key input into selections. Two
 * timers, in the spinner widget and the submit button, step a phase modulo twelve that
 * paintSpinner() turns into a picture. The segmented control stores no rectangles: painting, hit
 * testing, tooltips and grid heights all go through arrangement(), which works the cells out
 * afresh from the width and the cached text advances, so they agree with each other. Setters that
 * can alter the control's size tell the layout as well as asking for a repaint.
 */
#include "ui/account/AccountControls.h"

#include "platform/ShownText.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvane::ui {
namespace {

constexpr int kSpokes = 12;
constexpr int kSpinnerIntervalMs = 80;

QFont segmentFont(bool selected) { return systemFont(12, selected ? QFont::Medium : QFont::Normal); }
constexpr qreal kSegmentSymbol = 13;
constexpr qreal kSegmentSymbolGap = 4;
constexpr qreal kSegmentInset = 2;
// A row's track is 26 high and its cells sit 2 inside it, so grid cells are 22 high. With the gap,
// rows start every 30 points, which puts the cell tops at 2, 32, 62.
constexpr qreal kSegmentRowHeight = 26;
constexpr qreal kSegmentRowGap = 4;
/// The least room a segment leaves on each side of its text for it to count as shown whole.
constexpr qreal kSegmentLeastPadding = 4;

}  // namespace

// Expects a phase from 0 to 11: the added kSpokes keeps the remainder below from going negative.
// The picture is fitted to the shorter side of the rect and centred, and the painter's state is
// restored at the end, so callers can go on drawing with their own transform and pen.
void paintSpinner(QPainter& painter, const QRectF& rect, const QColor& color, int phase) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(rect.width(), rect.height());
    const qreal outer = side / 2;
    const qreal inner = outer * 0.48;
    const qreal thickness = std::max<qreal>(1.2, side * 0.085);
    painter.translate(rect.center());
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the phase is the brightest; the ones behind it fade out.
        const int age = (phase - i + kSpokes) % kSpokes;
        // Each step of age takes off 0.75 / 12 = 0.0625 of the opacity. At phase 3, spoke 3 has
        // age 0 and is drawn at 1.0, while spoke 4 has age 11 and is drawn at 0.3125.
        QPen pen(colors::withOpacity(color, 1.0 - age * (0.75 / kSpokes)), thickness, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const qreal angle = i * (2 * std::numbers::pi / kSpokes) - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // Round caps reach half the thickness past each end, so the line is shortened by that much
        // at both ends to stay between the inner and outer radius.
        painter.drawLine(direction * (inner + thickness / 2), direction * (outer - thickness / 2));
    }
    painter.restore();
}

// ---- ProgressSpinner -----------------------------------------------------------------------------------

ProgressSpinner::ProgressSpinner(int size, const QColor& color, QWidget* parent)
    : QWidget(parent), m_size(size), m_color(color), m_timer(new QTimer(this)) {
    setFixedSize(size, size);
    m_timer->setInterval(kSpinnerIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % kSpokes;
        update();
    });
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSpinner(painter, rect(), m_color, m_phase);
}

// The timer runs between show and hide, so a hidden spinner causes no wake-ups. The phase is kept,
// and the animation goes on from where it stopped.
void ProgressSpinner::showEvent(QShowEvent* event) {
    m_timer->start();
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QWidget::hideEvent(event);
}

// ---- SegmentedControl ----------------------------------------------------------------------------------

SegmentedControl::SegmentedControl(const QStringList& segments, QWidget* parent)
    : KeyboardFocusRing<QWidget>(parent), m_segments(segments) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

// Changes the selection without emitting activated(), which the mouse and key handlers send
// themselves, so code can set a stored value without it coming back as a user's choice. An index
// outside the segments is ignored and the old selection stays.
void SegmentedControl::setCurrentIndex(int index) {
    if (index < -1 || index >= m_segments.size() || index == m_current) return;
    m_current = index;
    update();
}

// The cached advances belong to the old texts and must go before the next measurement. The
// selection is kept by position, not by text: with index 2 selected, a new list of three keeps 2,
// while a list of two leaves none. The symbols stay as they were.
void SegmentedControl::setSegments(const QStringList& segments) {
    if (segments != m_segments) m_textAdvances.reset();
    m_segments = segments;
    if (m_current >= m_segments.size()) m_current = -1;
    updateGeometry();
    update();
}

// The lower bound ties the grid to showsWholeText(): a cell chosen wide enough for the text plus
// this padding then also passes that test, which asks for kSegmentLeastPadding on each side.
void SegmentedControl::setCellPadding(qreal padding) {
    m_cellPadding = std::max(padding, kSegmentLeastPadding);
    updateGeometry();
    update();
}

void SegmentedControl::setMostRows(int rows) {
    m_mostRows = std::max(0, rows);
    updateGeometry();
    update();
}

void SegmentedControl::setSymbols(const QStringList& symbols) {
    m_symbols = symbols;
    updateGeometry();
    update();
}

QRectF SegmentedControl::segmentRect(int index) const {
    const Arrangement arranged = arrangement(width());
    return index >= 0 && std::size_t(index) < arranged.segments.size() ? arranged.segments[std::size_t(index)]
                                                                       : QRectF();
}

void SegmentedControl::setWrapping(bool wrapping) {
    m_wrapping = wrapping;
    QSizePolicy policy(QSizePolicy::Preferred, wrapping ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wrapping);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

// Measured in the selected font whatever is selected, so moving the selection does not change a
// width or the arrangement. The reference points into the cache and goes stale once setSegments()
// resets it.
const std::vector<qreal>& SegmentedControl::textAdvances() const {
    if (!m_textAdvances) {
        const QFontMetricsF fm(segmentFont(true));
        std::vector<qreal> advances;
        advances.reserve(std::size_t(m_segments.size()));
        for (const QString& s : m_segments) advances.push_back(fm.horizontalAdvance(s));
        m_textAdvances = std::move(advances);
    }
    return *m_textAdvances;
}

// With the default padding a text 40 wide asks for 40 + 20 = 60, and for 60 + 13 + 4 = 77 with its
// symbol. These widths serve the grid; the single row works from the bare advances.
std::vector<qreal> SegmentedControl::naturalWidths(bool withSymbol) const {
    std::vector<qreal> widths;
    for (const qreal advance : textAdvances())
        widths.push_back(advance + 2 * m_cellPadding + (withSymbol ? kSegmentSymbol + kSegmentSymbolGap : 0));
    return widths;
}

// The width may be one the control does not have yet, as when heightForWidth() asks. In a single
// row the cells take the control's present height; in a grid their height follows from the row
// constants. Without segments there are no cells, but still one row.
SegmentedControl::Arrangement SegmentedControl::arrangement(qreal width) const {
    Arrangement arranged;
    const qreal room = width - 2 * kSegmentInset;
    const qsizetype count = m_segments.size();
    if (!m_wrapping) {
        const qreal each = room / std::max<qsizetype>(1, count);
        for (qsizetype i = 0; i < count; ++i)
            arranged.segments.emplace_back(kSegmentInset + i * each, kSegmentInset, each, height() - 2 * kSegmentInset);
        arranged.symbols = !m_symbols.isEmpty();
        return arranged;
    }
    // A grid of equal cells, as few rows as let every text show whole, filled row by row in order: the
    // arrangement follows from the width and the texts alone, never from which segment is selected. Symbols
    // show when they cost no further row. Where even the most rows allowed cannot show every text whole, the
    // grid takes that many rows and the texts give up their symbols first, then their ends.
    const qsizetype mostRows = m_mostRows > 0 ? std::min<qsizetype>(m_mostRows, count) : count;
    const auto rowsOf = [&](qsizetype columns) { return std::max<qsizetype>(1, (count + columns - 1) / columns); };
    // Tries one row first and then more, and takes the first column count whose equal cells hold
    // the widest text; no value means that even mostRows rows are too few. Take five texts, the
    // widest asking for 60, in a room of 200: one row gives cells of 40, two rows give three
    // columns of 66.7, so the answer is 3.
    const auto columnsFor = [&](const std::vector<qreal>& widths) -> std::optional<qsizetype> {
        const qreal widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
        for (qsizetype rows = 1; rows <= mostRows; ++rows) {
            const qsizetype columns = (count + rows - 1) / rows;
            if (widest <= room / qreal(std::max<qsizetype>(1, columns))) return columns;
        }
        return std::nullopt;
    };
    // Symbols are tried only once the plain texts fit, so withSymbols has no value when plain has
    // none and *plain below is read only when it exists. In the example of five texts, symbols
    // raise 60 to 77, which takes two columns and so three rows instead of two, and they are
    // dropped.
    const std::optional<qsizetype> plain = columnsFor(naturalWidths(false));
    const std::optional<qsizetype> withSymbols =
        m_symbols.isEmpty() || !plain ? std::nullopt : columnsFor(naturalWidths(true));
    arranged.symbols = withSymbols && rowsOf(*withSymbols) == rowsOf(*plain);
    // When nothing fits, the columns come from the row limit, rounded up: five segments in at most
    // two rows make three columns. The lower bounds of 1 keep the divisions valid when there are
    // no segments.
    const qsizetype fewestColumns = std::max<qsizetype>(1, (count + mostRows - 1) / std::max<qsizetype>(1, mostRows));
    const qsizetype columns = arranged.symbols ? *withSymbols : plain.value_or(fewestColumns);
    arranged.rows = int(rowsOf(columns));
    const qreal each = room / qreal(columns);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype row = i / columns;
        const qsizetype column = i % columns;
        arranged.segments.emplace_back(kSegmentInset + column * each,
                                       kSegmentInset + row * (kSegmentRowHeight + kSegmentRowGap), each,
                                       kSegmentRowHeight - 2 * kSegmentInset);
    }
    return arranged;
}

bool SegmentedControl::showsWholeText(const Arrangement& arranged, int index) const {
    const qreal symbol = arranged.symbols && !m_symbols.value(index).isEmpty() ? kSegmentSymbol + kSegmentSymbolGap : 0;
    return textAdvances()[std::size_t(index)] + symbol <=
           arranged.segments[std::size_t(index)].width() - 2 * kSegmentLeastPadding;
}

bool SegmentedControl::showsWholeTexts() const {
    const Arrangement arranged = arrangement(width());
    for (int i = 0; i < int(m_segments.size()); ++i)
        if (!showsWholeText(arranged, i)) return false;
    return true;
}

QSize SegmentedControl::sizeHint() const {
    if (m_wrapping) {
        // One row of equal cells, each as wide as the widest text with its symbol.
        const std::vector<qreal> widths = naturalWidths(!m_symbols.isEmpty());
        const qreal widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
        return QSize(int(std::ceil(widest * qreal(widths.size()) + 2 * kSegmentInset)), int(kSegmentRowHeight));
    }
    const std::vector<qreal>& advances = textAdvances();
    qreal widest = advances.empty() ? 0 : *std::max_element(advances.begin(), advances.end());
    if (!m_symbols.isEmpty()) widest += kSegmentSymbol + kSegmentSymbolGap;
    return QSize(int(std::ceil((widest + 28) * m_segments.size() + 4)), 26);
}

QSize SegmentedControl::minimumSizeHint() const {
    if (!m_wrapping) return sizeHint();
    // The least width that shows every text whole in the rows allowed. A text too long to be whole even at the
    // widest the control may be is shortened there anyway, so it asks for nothing: a long name never widens
    // what holds the control.
    const qsizetype count = m_segments.size();
    const qsizetype columns = m_mostRows > 0 ? std::max<qsizetype>(1, (count + m_mostRows - 1) / m_mostRows) : 1;
    // With five segments in at most two rows there are three columns, and a maximum width of 304
    // makes a cell at most 100. If the texts ask for 60, 80 or 120, the 120 is left out and the
    // least width is 80 × 3 + 4 = 244.
    const qreal cellMost = (qreal(maximumWidth()) - 2 * kSegmentInset) / qreal(columns);
    qreal widest = 0;
    for (const qreal width : naturalWidths(false))
        if (width <= cellMost) widest = std::max(widest, width);
    return QSize(int(std::ceil(widest * qreal(columns) + 2 * kSegmentInset)), int(kSegmentRowHeight));
}

int SegmentedControl::heightForWidth(int width) const {
    if (!m_wrapping) return sizeHint().height();
    const int rows = arrangement(width).rows;
    return int(std::ceil(rows * kSegmentRowHeight + (rows - 1) * kSegmentRowGap));
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Arrangement arranged = arrangement(width());
    // One track per row of segments.
    for (int row = 0; row < arranged.rows; ++row) {
        // A last row with fewer segments has a shorter track: the cells stay in their columns.
        qreal right = width();
        // The tops can be compared exactly because arrangement() computes them with the same
        // expression from whole numbers. The furthest right edge in the row, plus the inset, ends
        // the track.
        if (m_wrapping && !arranged.segments.empty()) {
            const qreal top = kSegmentInset + row * (kSegmentRowHeight + kSegmentRowGap);
            right = 0;
            for (const QRectF& segment : arranged.segments)
                if (segment.top() == top) right = std::max(right, segment.right() + kSegmentInset);
        }
        const QRectF band = m_wrapping ? QRectF(0, row * (kSegmentRowHeight + kSegmentRowGap), right, kSegmentRowHeight)
                                       : QRectF(rect());
        const QRectF track = band.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillPath(continuousRoundedRect(track, 7), QColor(0, 0, 0, 18));
        painter.setPen(QPen(QColor(0, 0, 0, 10), 1));
        painter.drawPath(continuousRoundedRect(track, 7));
    }

    // Symbols show only while every segment has room for its symbol and its whole text.
    bool symbolsFit = arranged.symbols;
    const std::vector<qreal>& advances = textAdvances();
    for (int i = 0; i < m_segments.size() && symbolsFit && !m_wrapping; ++i) {
        const qreal needed = advances[std::size_t(i)] + kSegmentSymbol + kSegmentSymbolGap;
        symbolsFit = needed <= arranged.segments[std::size_t(i)].width() - 8;
    }
    for (int i = 0; i < m_segments.size(); ++i) {
        const QRectF r = arranged.segments[std::size_t(i)];
        const bool selected = i == m_current;
        const bool rowStart = i == 0 || arranged.segments[std::size_t(i) - 1].top() != r.top();
        if (selected) {
            paintShadow(painter, r, 5, Shadow{QColor(0, 0, 0, 40), 3, QPointF(0, 1)});
            painter.fillPath(continuousRoundedRect(r, 5), Qt::white);
        } else if (!rowStart && i - 1 != m_current) {
            // A hairline between two unselected segments.
            painter.fillRect(QRectF(r.left() - 0.5, r.top() + 5, 1, r.height() - 10), QColor(0, 0, 0, 30));
        }
        const QFont font = segmentFont(selected);
        const QColor ink = selected ? colors::label() : colors::withOpacity(colors::label(), 0.72);
        painter.setFont(font);
        painter.setPen(ink);
        const QString symbol = m_symbols.value(i);
        if (symbol.isEmpty()) {
            // A text wider than its whole segment is shortened at the end rather than drawn over its neighbours.
            painter.drawText(r, Qt::AlignCenter,
                             platform::elidedText(QFontMetricsF(font), m_segments[i], Qt::ElideRight, r.width()));
            continue;
        }
        // Symbol and text are centred together; a text too long for its segment is shortened at the end.
        const QFontMetricsF fm(font);
        const qreal room = r.width() - 8;
        const qreal symbolWidth = symbolsFit ? kSegmentSymbol + kSegmentSymbolGap : 0;
        const QString text =
            platform::elidedText(fm, m_segments[i], Qt::ElideRight, std::max<qreal>(0, room - symbolWidth));
        // In a cell 100 wide, a text of 43 with its symbol takes 60, so the symbol starts 20 in
        // and the text at 37. Without symbols the same formula centres the text alone.
        const qreal left = r.left() + (r.width() - symbolWidth - fm.horizontalAdvance(text)) / 2;
        if (symbolWidth > 0)
            SymbolRegistry::instance().paint(
                painter, QRectF(left, r.center().y() - kSegmentSymbol / 2, kSegmentSymbol, kSegmentSymbol), symbol,
                ink);
        painter.drawText(QRectF(left + symbolWidth, r.top(), r.right() - left - symbolWidth, r.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (showsFocusRing()) {
        painter.setPen(QPen(colors::withOpacity(colors::accent(), 0.5), 2));
        painter.drawPath(continuousRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6));
    }
}

// Over a segment shown whole, or between cells, a tooltip event goes on to the base class. Passing
// the cell as the tip's area lets Qt hide the tip once the pointer leaves that segment.
bool SegmentedControl::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A shortened name is read whole where the pointer rests on it.
        const auto* help = static_cast<QHelpEvent*>(event);
        const Arrangement arranged = arrangement(width());
        for (int i = 0; i < int(m_segments.size()); ++i) {
            const QRectF cell = arranged.segments[std::size_t(i)];
            if (!cell.contains(help->pos()) || showsWholeText(arranged, i)) continue;
            QToolTip::showText(help->globalPos(), m_segments[i], this, cell.toAlignedRect());
            return true;
        }
    }
    return KeyboardFocusRing<QWidget>::event(event);
}

void SegmentedControl::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < m_segments.size(); ++i) {
        if (!segmentRect(i).contains(event->position())) continue;
        if (i != m_current) {
            setCurrentIndex(i);
            Q_EMIT activated(i);
        }
        return;
    }
}

// The selection stops at both ends instead of wrapping round, and a key it has no use for goes to
// the base class. With nothing selected (-1), Right picks segment 0, while Left gives -2 and is
// passed on.
void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    const int next = m_current + step;
    if (step == 0 || next < 0 || next >= m_segments.size()) {
        KeyboardFocusRing<QWidget>::keyPressEvent(event);
        return;
    }
    setCurrentIndex(next);
    Q_EMIT activated(next);
}

// ---- LinkButton ----------------------------------------------------------------------------------------

LinkButton::LinkButton(const QString& text, const QFont& font, QWidget* parent)
    : KeyboardFocusRing<QAbstractButton>(parent), m_color(colors::accent()) {
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    // Hover events make Qt repaint on enter and leave, which paintEvent() needs to switch the
    // underline by underMouse().
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkButton::setColor(const QColor& color) {
    m_color = color;
    update();
}

QSize LinkButton::sizeHint() const {
    const QFontMetricsF fm(font());
    return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 2, int(std::ceil(fm.height())) + 2);
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont f = font();
    f.setUnderline(underMouse() || showsFocusRing());
    painter.setFont(f);
    painter.setPen(isDown() ? m_color.darker(130) : m_color);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// ---- CheckBox ------------------------------------------------------------------------------------------

CheckBox::CheckBox(const QColor& tint, QWidget* parent) : KeyboardFocusRing<QAbstractButton>(parent), m_tint(tint) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (isChecked()) {
        painter.fillPath(continuousRoundedRect(box, 4), isDown() ? m_tint.darker(115) : m_tint);
        // The tick is given in fractions of the box so that it scales with it. At 16 × 16 the box
        // is 14 wide from 1, and the tick runs from about (4.4, 8.3) through (7.0, 10.9) to (11.8,
        // 5.3).
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.71);
        tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.31);
        painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    } else {
        paintShadow(painter, box, 4, Shadow{QColor(0, 0, 0, 30), 1, QPointF(0, 0.5)});
        painter.fillPath(continuousRoundedRect(box, 4), isDown() ? QColor(230, 230, 232) : Qt::white);
        painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
        painter.drawPath(continuousRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3.5));
    }
    if (showsFocusRing()) {
        painter.setPen(QPen(colors::withOpacity(m_tint, 0.5), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 0), 5));
    }
}

// ---- SubmitButton --------------------------------------------------------------------------------------

SubmitButton::SubmitButton(const QColor& fill, QWidget* parent)
    : KeyboardFocusRing<QAbstractButton>(parent), m_fill(fill), m_timer(new QTimer(this)) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_timer->setInterval(kSpinnerIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % kSpokes;
        update();
    });
}

// Runs the animation for as long as the flag is set, whether or not the button is visible. The
// button is not disabled here, so being busy does not by itself stop clicks.
void SubmitButton::setBusy(bool busy) {
    m_busy = busy;
    if (busy)
        m_timer->start();
    else
        m_timer->stop();
    update();
}

void SubmitButton::setFormValid(bool valid) {
    m_formValid = valid;
    update();
}

// setBusy() does not ask for a new layout, so the spinner has to fit in the 32 of spare width: it
// and its gap take 14 + 7 = 21, which leaves 11.
QSize SubmitButton::sizeHint() const {
    const QFontMetricsF fm(systemFont(13, QFont::DemiBold));
    return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 32, int(std::ceil(fm.height())) + 16);
}

void SubmitButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so that shadow, fill, title and spinner fade together.
    painter.setOpacity(drawnOpacity());
    const QRectF r = QRectF(rect()).adjusted(0, 0, 0, -1);
    const bool live = isEnabled();
    QColor fill = m_fill;
    if (live && isDown())
        fill = fill.darker(112);
    else if (live && underMouse())
        fill = fill.lighter(106);
    paintShadow(painter, r, 9, Shadow{colors::withOpacity(m_fill, 0.30), 5, QPointF(0, 2)});
    painter.fillPath(continuousRoundedRect(r, 9), fill);

    const QFont font = systemFont(13, QFont::DemiBold);
    const QFontMetricsF fm(font);
    const qreal textWidth = fm.horizontalAdvance(text());
    const qreal spinner = m_busy ? 14 : 0;
    const qreal gap = m_busy ? 7 : 0;
    // Spinner, gap and title are centred as one. In a button 200 wide with a title of 80, the
    // title starts at 60; while busy the spinner starts at 49.5 and the title at 70.5.
    qreal x = r.center().x() - (spinner + gap + textWidth) / 2;
    if (m_busy) {
        paintSpinner(painter, QRectF(x, r.center().y() - spinner / 2, spinner, spinner), Qt::white, m_phase);
        x += spinner + gap;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, r.top(), textWidth + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (showsFocusRing()) {
        painter.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
        painter.drawPath(continuousRoundedRect(r.adjusted(2, 2, -2, -2), 7));
    }
}

}  // namespace corvane::ui
