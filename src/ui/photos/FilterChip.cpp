/*
 * Measures and paints the chips, the tag toggle and the divider of the filter rows by hand. A
 * chip's setters ask for a new layout or only a repaint, depending on whether its width can
 * change. Both the size hint and the painting read the same cached measurements, so the space a
 * chip asks for is the space it fills. The functions at the end build ready-made chips, which
 * report clicks through the button signal.
 */
#include "ui/photos/FilterChip.h"

#include "model/TagDef.h"
#include "platform/ShownText.h"
#include "ui/SymbolRegistry.h"
#include "ui/TagColour.h"
#include "ui/Tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <cmath>
#include <tuple>

namespace corvane::ui {

namespace {
// Gap between neighbouring parts, then the padding inside the capsule's ends and above and below
// the title.
constexpr double kGap = 6;
constexpr double kPadH = 12;
constexpr double kPadV = 6;

QFont titleFont() { return ui::textFont(ui::TextStyle::Body); }
QFont countFont() { return ui::textFont(ui::TextStyle::Caption, QFont::Bold); }
QFont badgeFont() { return ui::textFont(ui::TextStyle::Caption2, QFont::Bold); }
}  // namespace

// Only a badge brings a gap of its own. With a symbol of 14, a title of 30 and a count of 20 the
// width is 24 + 14 + 6 + 30 + 6 + 20 = 100; a badge of 16 adds 22 and makes it 122.
double FilterChip::Parts::width() const {
    return kPadH * 2 + symbol + (badge > 0 ? kGap + badge : 0) + kGap + title + kGap + count;
}

FilterChip::FilterChip(const QString& symbol, const QString& title, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_colour(colour) {
    // The title is kept as the button's own text, which parts() compares, so a later setText is
    // measured afresh.
    setText(title);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

// The active state changes colours only, never the width, so a repaint is enough.
void FilterChip::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    update();
}

void FilterChip::setCount(qint64 count) {
    if (count == m_count) return;
    m_count = count;
    // More digits or wider ones change the width, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

void FilterChip::setKeyBadge(const QString& key) {
    // Stored in upper case, so that the measured string is also the painted one.
    m_key = key.toUpper();
    updateGeometry();
    update();
}

// The reference points into the cache and is good only until the next measurement, so callers use
// it at once and do not keep it.
const FilterChip::Parts& FilterChip::parts() const {
    Measured now{text(), m_key, m_count, m_smallSymbol};
    if (m_parts && m_parts->first == now) return m_parts->second;
    const QFontMetricsF title(titleFont()), count(countFont()), badge(badgeFont());
    Parts parts;
    parts.symbol = ui::textSize(m_smallSymbol ? ui::TextStyle::Caption2 : ui::TextStyle::Caption) + 2;
    // The 8 leaves 4 points on each side of the centred key; the count below gets 6 on each side
    // in the same way.
    parts.badge = m_key.isEmpty() ? 0 : badge.horizontalAdvance(platform::lineShown(m_key)) + 8;
    parts.title = title.horizontalAdvance(platform::lineShown(text()));
    parts.count = count.horizontalAdvance(QString::number(m_count)) + 12;
    parts.height = title.height() + kPadV * 2;
    m_parts.emplace(std::move(now), parts);
    return m_parts->second;
}

QSize FilterChip::sizeHint() const {
    const Parts& parts = this->parts();
    // Rounded up, so that a width of 99.2 asks for 100 and the last part is not cut.
    return QSize(int(std::ceil(parts.width())), int(std::ceil(parts.height)));
}

void FilterChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Parts& parts = this->parts();
    // Inset by half the pen's width, so the outline lies wholly inside the widget. A chip of 100
    // by 28 draws a capsule of 99 by 27 with a radius of 13.5.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = capsule.height() / 2;
    const QColor foreground = m_active ? m_colour : ui::colors::label();
    p.setPen(QPen(
        m_active ? ui::colors::withOpacity(m_colour, 0.9) : ui::colors::withOpacity(ui::colors::secondaryLabel(), 0.25),
        1));
    p.setBrush(m_active ? ui::colors::withOpacity(m_colour, 0.22) : QColor(Qt::transparent));
    p.drawRoundedRect(capsule, radius, radius);

    // From here x walks over the parts in the order and with the gaps that Parts::width() adds up;
    // a change to one needs the same change in the other.
    double x = kPadH;
    const double mid = height() / 2.0;
    ui::SymbolRegistry::instance().paint(p, QRectF(x, mid - parts.symbol / 2, parts.symbol, parts.symbol), m_symbol,
                                         foreground);
    x += parts.symbol + kGap;
    if (parts.badge > 0) {
        const QFontMetricsF fm(badgeFont());
        const QRectF badge(x, mid - fm.height() / 2 - 1, parts.badge, fm.height() + 2);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::colors::withOpacity(foreground, 0.15));
        p.drawRoundedRect(badge, 3, 3);
        p.setFont(badgeFont());
        p.setPen(foreground);
        p.drawText(badge, Qt::AlignCenter, platform::lineShown(m_key));
        x += parts.badge + kGap;
    }
    p.setFont(titleFont());
    p.setPen(foreground);
    // The box is one point wider than the measured title, but x moves on by the measured width
    // alone, so this slack does not shift the count.
    p.drawText(QRectF(x, 0, parts.title + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, platform::lineShown(text()));
    x += parts.title + kGap;
    const QFontMetricsF cm(countFont());
    const QRectF count(x, mid - cm.height() / 2 - 1, parts.count, cm.height() + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::colors::withOpacity(foreground, 0.12));
    // A radius of half the height gives the count fully round ends, unlike the badge's small
    // corners.
    p.drawRoundedRect(count, count.height() / 2, count.height() / 2);
    p.setFont(countFont());
    p.setPen(foreground);
    p.drawText(count, Qt::AlignCenter, QString::number(m_count));
}

TagFilterToggle::TagFilterToggle(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // The flag is already true by default; the call is made for the tool tip.
    setExpanded(true);
}

// There is no early return for an equal value, as the constructor relies on this call to set the
// first tool tip.
void TagFilterToggle::setExpanded(bool expanded) {
    m_expanded = expanded;
    setToolTip(expanded ? QStringLiteral("Hide tag filters") : QStringLiteral("Show tag filters"));
    update();
}

void TagFilterToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = ui::colors::secondaryLabel();
    auto& symbols = ui::SymbolRegistry::instance();
    const double mid = height() / 2.0;
    symbols.paint(p, QRectF(9, mid - 7, 14, 14), QStringLiteral("tag"), colour);
    // The tag ends at 23 and the chevron runs from 27 to 36, which with 9 points of margin makes
    // the 45 of the size hint.
    symbols.paint(p, QRectF(9 + 14 + 4, mid - 4.5, 9, 9),
                  m_expanded ? QStringLiteral("chevron.left") : QStringLiteral("chevron.right"), colour);
}

namespace {

// The widget is 9 points wide, with the line in the fifth; the mouse passes through it to the row
// beneath.
class FilterRowDivider : public QWidget {
public:
    explicit FilterRowDivider(QWidget* parent) : QWidget(parent) {
        setFixedSize(1 + 8, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(4, 0, 1, height()), ui::colors::separator());
    }
};

}  // namespace

std::map<Decision, FilterChip*> addDecisionChips(QBoxLayout* row, QWidget* parent,
                                                 const std::function<void(Decision)>& clicked) {
    // The array sets the order in the row, while the returned map is ordered by the decision's
    // value. Undecided photos get no chip.
    const std::array buckets{std::tuple{Decision::yes, "Yes", "checkmark.circle.fill", ui::colors::green()},
                             std::tuple{Decision::maybe, "Maybe", "circle.lefthalf.filled", ui::colors::orange()},
                             std::tuple{Decision::no, "No", "xmark.circle.fill", ui::colors::red()}};
    std::map<Decision, FilterChip*> chips;
    for (const auto& [decision, title, symbol, colour] : buckets) {
        auto* chip = new FilterChip(QString::fromLatin1(symbol), QString::fromLatin1(title), colour, parent);
        // Each connection holds its own copy of the callback and the decision, so the caller's
        // function need not outlive this call.
        QObject::connect(chip, &QAbstractButton::clicked, chip, [clicked, d = decision] { clicked(d); });
        chips[decision] = chip;
        row->addWidget(chip);
    }
    return chips;
}

FilterChip* makeTagChip(const TagDef& tag, QWidget* parent) {
    auto* chip = new FilterChip(QStringLiteral("tag.fill"), tag.name, ui::tagColour(tag), parent);
    // This setter asks for neither a layout nor a repaint, so it is called here, before the chip
    // is placed in a row.
    chip->setSmallSymbol(true);
    chip->setKeyBadge(tag.key);
    return chip;
}

QWidget* makeFilterRowDivider(QWidget* parent) { return new FilterRowDivider(parent); }

}  // namespace corvane::ui
