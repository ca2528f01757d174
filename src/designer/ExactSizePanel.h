#pragma once
// The content of the exact-size popover of one photo box of a locked layout: "Box size", the width and
// height in the display unit, and Apply (also Return), which writes them into the box by the exact-size
// rule and closes the popover. Closing the popover any other way writes nothing. Owned by the popover; main
// thread.

#include "model/SettingsTypes.h"

#include <QWidget>

namespace corvane::designer {

class LayoutEditor;
class NumberEntry;

class ExactSizePanel : public QWidget {
    Q_OBJECT
public:
    ExactSizePanel(LayoutEditor& editor, LengthUnit units, QWidget* parent = nullptr);

    NumberEntry* widthField() const { return m_width; }
    NumberEntry* heightField() const { return m_height; }
    /// Puts the keyboard in the width field.
    void focusWidth();
    /// Takes the typed text into the editor and applies it.
    void apply();

Q_SIGNALS:
    void applied();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    LayoutEditor& m_editor;
    NumberEntry* m_width;
    NumberEntry* m_height;
};

}  // namespace corvane::designer
