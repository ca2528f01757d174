#pragma once
// The column of round tool buttons in the bottom-trailing corner of every designer's preview, and the three
// toggles that several designers put in it. Its slots stand in one order in every designer, top to bottom:
// the customer display's actual-size button, the custom-layout menu, the room button, the 3D toggle, black and
// white, crop, and the customer display's mode button on the corner, the one button every designer has. A
// designer fills the slots of the buttons it has. The column stands on the preview's bottom edge, so a button
// moves only with what is under it: a button that comes and goes as the person works or as the product changes
// (the custom-layout menu, 3D, black and white, crop) keeps its slot while hidden, and each button stands where
// it stands in every other designer and for every product; the actual-size button, which comes with the
// customer display, has nothing above it, and the room button comes only with the studio's rooms. Widgets on
// the main thread, owned by the preview that places the column.

#include <QWidget>

#include <array>

class QVBoxLayout;

namespace corvane::ui {
class CircleButton;
}

namespace corvane::buy {

/// The slots of the column, top to bottom.
enum class ToolSlot { actualSize, customLayout, room, model3D, colour, crop, customerDisplay };
inline constexpr std::size_t kToolSlots = 7;

class ToolColumn : public QWidget {
    Q_OBJECT
public:
    explicit ToolColumn(QWidget* parent = nullptr);

    /// Puts `button` in `slot`, the column taking it as its child (and keeping its room while it is hidden,
    /// in the slots that do); null leaves the slot as it is.
    void place(ToolSlot slot, QWidget* button);
    /// The button in `slot`; null for an empty slot.
    QWidget* button(ToolSlot slot) const { return m_buttons[std::size_t(slot)]; }

private:
    QVBoxLayout* m_column;
    std::array<QWidget*, kToolSlots> m_buttons{};
};

/// Where a tool column of size `column` stands in a preview `area`: on its trailing edge, its lowest button 4
/// points above the bottom edge (the column's own bottom margin).
QRect toolColumnRect(const QRect& area, QSize column);

/// The least height of a preview whose tool column is `column`: the column as it stands (its slots that keep their
/// room while hidden included), and 8 points above it.
int toolColumnRoom(const ToolColumn& column);

/// The help texts of the 3D toggle and the black-and-white toggle.
QString model3DToggleHelp(bool model);
QString blackAndWhiteHelp(bool blackAndWhite);

/// The 3D toggle: the bold text "3D" on a circle while the flat drawing shows ("2D" while the model shows).
ui::CircleButton* makeModel3DToggle(QWidget* parent = nullptr);
void showModel3DToggle(ui::CircleButton& toggle, bool model);
/// The black-and-white toggle of a photo: the "paintpalette" symbol in the accent colour while the photo is in
/// colour, "circle.lefthalf.filled" while it is black and white.
ui::CircleButton* makeColourToggle(QWidget* parent = nullptr);
void showColourToggle(ui::CircleButton& toggle, bool blackAndWhite);
/// The crop toggle, with `help` as its help text: the "crop" symbol, in the accent colour while cropping.
ui::CircleButton* makeCropToggle(const QString& help, QWidget* parent = nullptr);
void showCropToggle(ui::CircleButton& toggle, bool cropping);

}  // namespace corvane::buy
