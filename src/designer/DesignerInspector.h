#pragma once
// The designer's side pane: the selection section (the text inspector for a text box; for a photo box its
// shape, or its mount for clusters, and its exact size while the size is locked; a hint when nothing is
// selected; Duplicate and Delete) and the layout section (Lock size, Transparent bg for wall art, Snap, the
// default mount and the count of photo boxes). It is rebuilt when what it shows changes shape (selection,
// Lock size, own mount, lines of a text box) and otherwise shows changed values in place, so a field being
// typed in keeps the keyboard. Owned by the designer view; main thread.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace corvane::ui {
class Button;
}

namespace corvane::designer {

class LayoutEditor;

class DesignerInspector : public QWidget {
    Q_OBJECT
public:
    DesignerInspector(LayoutEditor& editor, QWidget* parent = nullptr);

    ui::Button* duplicateButton() const { return m_duplicate; }
    ui::Button* deleteButton() const { return m_delete; }
    QCheckBox* lockSizeBox() const { return m_lockSize; }

private:
    void follow();
    void rebuild();
    QString shapeKey() const;
    QWidget* selectionSection();
    QWidget* layoutSection();
    QWidget* photoBoxGroups();

    LayoutEditor& m_editor;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    QString m_shape;
    ui::Button* m_duplicate = nullptr;
    ui::Button* m_delete = nullptr;
    QCheckBox* m_lockSize = nullptr;
    std::vector<std::function<void()>> m_refreshers;
};

}  // namespace corvane::designer
