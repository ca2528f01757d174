/*
 * Paints the marks that lie over a photo and the file name beneath it. paintFrameMarks() draws
 * heart, chips and border in that order, so the border ends up on top, and works in frame
 * coordinates, which lets the caller magnify the marks with a painter transform. paintCaption() is
 * separate because the name is drawn unmagnified, in the colour captionColour() picks.
 */
#include "choose/compare/ComparePaint.h"

#include "platform/ShownText.h"
#include "ui/SymbolRegistry.h"
#include "ui/TagColour.h"
#include "ui/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>

namespace corvane::choose {

namespace {

constexpr double kHeartSize = 36;
constexpr double kHeartMargin = 10;
constexpr double kChipRowMargin = 8;
constexpr double kChipSpacing = 4;
constexpr double kChipPadX = 7;
constexpr double kChipPadY = 2;
constexpr double kBorderWidth = 3;
constexpr double kBorderRadius = 4;

QColor chipColour(const TagDef& tag) { return ui::colors::withOpacity(ui::tagColour(tag), 0.9); }

// Lays the chips from left to right along the frame's bottom edge, in the order of `tags`, and
// stops at the first one that would pass the right margin. Sets font, pen and brush without
// restoring them; paintFrameMarks() does that.
void paintChips(QPainter& p, const QRectF& frame, const std::vector<TagDef>& tags) {
    if (tags.empty()) return;
    const QFont font = ui::systemFont(11, QFont::DemiBold);
    const QFontMetricsF fm(font);
    p.setFont(font);
    const double height = fm.height() + 2 * kChipPadY;
    const double right = frame.right() - kChipRowMargin;
    double x = frame.left() + kChipRowMargin;
    const double top = frame.bottom() - kChipRowMargin - height;
    for (const TagDef& tag : tags) {
        // Chips that find no room are left out; the first is shortened instead.
        double width = fm.horizontalAdvance(tag.name) + 2 * kChipPadX;
        if (x + width > right) {
            if (x > frame.left() + kChipRowMargin) break;
            // Never narrower than the two paddings (14 points), so the text width passed below
            // cannot turn negative in a tiny frame.
            width = std::max(right - x, 2 * kChipPadX);
        }
        const QRectF chip(x, top, width, height);
        p.setPen(Qt::NoPen);
        p.setBrush(chipColour(tag));
        p.drawRoundedRect(chip, height / 2, height / 2);
        p.setPen(Qt::white);
        p.drawText(chip.adjusted(kChipPadX, 0, -kChipPadX, 0), Qt::AlignCenter,
                   platform::elidedText(fm, tag.name, Qt::ElideRight, width - 2 * kChipPadX));
        x += width + kChipSpacing;
    }
}

}  // namespace

QColor captionColour(Decision decision) {
    switch (decision) {
        case Decision::yes:
            return ui::colors::green();
        case Decision::maybe:
            return ui::colors::orange();
        case Decision::no:
            return ui::colors::red();
        case Decision::undecided:
            break;
    }
    return ui::colors::secondaryLabel();
}

void paintFrameMarks(QPainter& p, const QRectF& frame, bool favourite, const std::vector<TagDef>& tags,
                     bool highlighted) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (favourite) {
        const QRectF heart(frame.right() - kHeartMargin - kHeartSize, frame.top() + kHeartMargin, kHeartSize,
                           kHeartSize);
        ui::SymbolRegistry::instance().paint(p, heart, QStringLiteral("heart.fill"),
                                             ui::colors::withOpacity(ui::colors::pink(), 0.9));
    }
    paintChips(p, frame, tags);
    if (highlighted) {
        // A stroke is centred on its path, so an inset of 1.5 keeps the 3 point line wholly inside
        // the frame. The path's radius of 4 - 1.5 = 2.5 then gives the line's outer edge a radius
        // of 4.
        const double half = kBorderWidth / 2;
        p.setPen(QPen(ui::colors::accent(), kBorderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(half, half, -half, -half), kBorderRadius - half, kBorderRadius - half);
    }
    p.restore();
}

// Leaves its font and pen set on the painter, so the caller has to save and restore around it. The
// name is centred by its own laid-out width, not by the rectangle's.
void paintCaption(QPainter& p, const QRectF& caption, const QStaticText& name, const QFont& font, Decision decision) {
    p.setFont(font);
    p.setPen(captionColour(decision));
    p.drawStaticText(QPointF(caption.center().x() - name.size().width() / 2, caption.top()), name);
}

}  // namespace corvane::choose
