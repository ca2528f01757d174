#pragma once
// The inspector of the selected text box: its sample text, typeface, the sizes of its lines, colour,
// alignment, bold and italic, and one or two lines. Every control writes the box at once through the editor
// (typing and one slider drag are one undoable edit each). Built for one text box; the designer inspector
// makes a new one when the selection or the number of lines changes and asks it to show changed values
// otherwise. Owned by the inspector; main thread.

#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QSlider;

namespace corvane {
struct LayoutText;
}

namespace corvane::designer {

class LayoutEditor;

class TextInspector : public QWidget {
    Q_OBJECT
public:
    TextInspector(LayoutEditor& editor, const QUuid& textID, QWidget* parent = nullptr);

    /// Shows the box's current values (a field being typed in keeps its text).
    void refresh();
    QLineEdit* textField() const { return m_text; }
    QComboBox* fontPicker() const { return m_font; }
    QComboBox* linesPicker() const { return m_lines; }
    int sliderCount() const;

private:
    const LayoutText* box() const;
    /// Writes one change to the box; edits with the same `mergeKey` in a row are one undoable edit.
    void write(const QString& mergeKey, const std::function<void(LayoutText&)>& change);
    QSlider* sizeSlider(double LayoutText::*field, const QString& label, bool withLabel);

    LayoutEditor& m_editor;
    QUuid m_id;
    QLineEdit* m_text;
    QComboBox* m_font;
    QComboBox* m_lines;
    int m_sliderDrag = 0;
    std::vector<std::function<void()>> m_refreshers;
};

}  // namespace corvane::designer
