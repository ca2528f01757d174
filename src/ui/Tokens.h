#pragma once
// Design tokens of every screen: the platform text styles, the named colours and the control sizes,
// defined once here so that no screen invents its own. Sizes are logical pixels ("points"). Plain
// functions, usable from any thread that may use QFont and QColor.

#include <QColor>
#include <QFont>

namespace corvane::ui {

/// The platform text styles the screens name.
enum class TextStyle {
    LargeTitle,   ///< 26
    Title,        ///< 22
    Title2,       ///< 17
    Title3,       ///< 15
    Headline,     ///< 13, semibold
    Body,         ///< 13
    Callout,      ///< 12
    Subheadline,  ///< 11
    Footnote,     ///< 10
    Caption,      ///< 10
    Caption2,     ///< 10 ("the second caption style")
};

/// Size of `style` in logical pixels.
int textSize(TextStyle style);
/// The weight `style` has when the screen names none.
QFont::Weight textWeight(TextStyle style);
/// The interface font in `style`, in the style's own weight or in `weight` when given.
QFont textFont(TextStyle style);
QFont textFont(TextStyle style, QFont::Weight weight);
/// The interface font at an explicit size ("the system font of size 18").
QFont systemFont(qreal size, QFont::Weight weight = QFont::Normal);

/// Control sizes of buttons and chips.
enum class ControlSize { Small, Regular, Large };

/// Named colours of the light appearance.
namespace colors {

QColor label();              ///< primary text
QColor secondaryLabel();     ///< "secondary colour"
QColor tertiaryLabel();      ///< "tertiary colour"
QColor quaternaryLabel();    ///< "quaternary" fills and faint marks
QColor separator();          ///< dividers and card borders
QColor accent();             ///< the accent (control highlight) colour
QColor controlBackground();  ///< fills of cards, lists and text fields
QColor windowBackground();   ///< behind everything in a window
QColor controlFill();        ///< faint fill behind secondary controls (capsules, idle chips)

/// Brand coral, sRGB 0.93 / 0.49 / 0.36: the sidebar and detail washes, the update notice, the sign-in
/// screen, the catalogue panes and the product compare.
QColor brandCoral();
/// Brand coral, sRGB 0.933 / 0.49 / 0.361: the onboarding sheet, the standby view, the intro slides and
/// the Make screen.
QColor accentCoral();

QColor red();
QColor orange();
QColor yellow();
QColor green();
QColor blue();
QColor pink();
QColor gray();

/// `color` with its alpha multiplied by `opacity` ("accent at opacity 0.14").
QColor withOpacity(QColor color, qreal opacity);

}  // namespace colors
}  // namespace corvane::ui
