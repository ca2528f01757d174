/*
 * Turns the design tokens into Qt fonts and colours. Both textFont() overloads end in
 * systemFont(), which alone decides family, rounding and hinting, so a change there reaches every
 * text style. The colours are built anew on each call and hold no shared state.
 */
#include "ui/Tokens.h"

#include <QStringList>

namespace corvane::ui {
namespace {

// The first installed family wins; Inter is closest to the platform face the screens were drawn for.
const QStringList& interfaceFamilies() {
    // Built on the first call and shared afterwards; the order is the order of preference.
    static const QStringList families{QStringLiteral("Inter"),          QStringLiteral("SF Pro Text"),
                                      QStringLiteral("Helvetica Neue"), QStringLiteral("Cantarell"),
                                      QStringLiteral("Noto Sans"),      QStringLiteral("DejaVu Sans")};
    return families;
}

}  // namespace

int textSize(TextStyle style) {
    switch (style) {
        case TextStyle::LargeTitle:
            return 26;
        case TextStyle::Title:
            return 22;
        case TextStyle::Title2:
            return 17;
        case TextStyle::Title3:
            return 15;
        case TextStyle::Headline:
            return 13;
        case TextStyle::Body:
            return 13;
        case TextStyle::Callout:
            return 12;
        case TextStyle::Subheadline:
            return 11;
        case TextStyle::Footnote:
            return 10;
        case TextStyle::Caption:
            return 10;
        case TextStyle::Caption2:
            return 10;
    }
    // Reached only by a value outside the enumerators, which gets the Body size.
    return 13;
}

// Headline and Body are both 13, so the weight alone tells them apart.
QFont::Weight textWeight(TextStyle style) { return style == TextStyle::Headline ? QFont::DemiBold : QFont::Normal; }

QFont textFont(TextStyle style) { return textFont(style, textWeight(style)); }

QFont textFont(TextStyle style, QFont::Weight weight) { return systemFont(textSize(style), weight); }

QFont systemFont(qreal size, QFont::Weight weight) {
    QFont f;
    f.setFamilies(interfaceFamilies());
    // Qt wants a pixel size above zero: 12.5 becomes 13, while 0.3 would round to 0 and is raised
    // to 1.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace colors {

// The label colours are black at falling alpha (217 of 255 is about 85 %), so they take on the
// tint of whatever lies behind them.
QColor label() { return QColor(0, 0, 0, 217); }
QColor secondaryLabel() { return QColor(0, 0, 0, 128); }
QColor tertiaryLabel() { return QColor(0, 0, 0, 66); }
QColor quaternaryLabel() { return QColor(0, 0, 0, 26); }
QColor separator() { return QColor(0, 0, 0, 26); }
QColor accent() { return QColor(0, 122, 255); }
QColor controlBackground() { return QColor(255, 255, 255); }
QColor windowBackground() { return QColor(236, 236, 236); }
QColor controlFill() { return QColor(0, 0, 0, 13); }

QColor brandCoral() { return QColor::fromRgbF(0.93f, 0.49f, 0.36f); }
QColor accentCoral() { return QColor::fromRgbF(0.933f, 0.49f, 0.361f); }

QColor red() { return QColor(255, 59, 48); }
QColor orange() { return QColor(255, 149, 0); }
QColor yellow() { return QColor(255, 204, 0); }
QColor green() { return QColor(40, 205, 65); }
QColor blue() { return QColor(0, 122, 255); }
QColor pink() { return QColor(255, 45, 85); }
QColor gray() { return QColor(142, 142, 147); }

QColor withOpacity(QColor color, qreal opacity) {
    // Scales the alpha the colour already has: one at 0.5 with opacity 0.5 ends at 0.25. The
    // opacity is clamped to 0 … 1, so 1.5 leaves the colour as it was and the result is never more
    // opaque.
    color.setAlphaF(float(color.alphaF() * qBound(0.0, opacity, 1.0)));
    return color;
}

}  // namespace colors
}  // namespace corvane::ui
