#pragma once
// The content of the "Colour" section of the Display & Presentation tab: the contrast with which photos are
// drawn in black and white, on a slider that writes the settings while it is dragged, and a reset to the
// starting value. Keeps no state of its own. Built by the page each time the section opens; main thread.

#include <QString>
#include <QWidget>

namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

struct SettingsPageContext;
class SliderRow;

/// The contrast of new settings, which "Reset" restores.
inline constexpr double defaultBWContrast = 1.1;

/// "1.10×": two decimals and the multiplication sign.
QString contrastText(double contrast);

class ColourSection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` belongs to the page and outlives the section.
    explicit ColourSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    SliderRow* contrastRow() const { return m_contrast; }
    ui::Button* resetButton() const { return m_reset; }

private:
    SliderRow* m_contrast;
    ui::Button* m_reset;
};

/// The section's content as the page builds it.
QWidget* colourSection(SettingsPageContext& context);

}  // namespace corvane::settings
