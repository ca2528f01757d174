#pragma once
// A wrapping row of removable chips: one capsule per text (the text and an "xmark" button), laid out by a
// FlowLayout at a spacing of 6. The chips show `items` as given; clicking a chip's button only reports its
// text, and the chip goes away when the owner shows a list without it. Main thread; owned by its parent.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace corvane::ui {

class Button;

/// One chip: the text in the caption font and its remove button, on a capsule of the control background
/// with a faint outline.
class RemovableChip : public QWidget {
    Q_OBJECT
public:
    explicit RemovableChip(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    Button* removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Button* m_remove;
};

class FlowChips : public QWidget {
    Q_OBJECT
public:
    /// `onRemove` gets the text of the chip whose button was clicked.
    explicit FlowChips(std::function<void(const QString&)> onRemove, QWidget* parent = nullptr);

    /// Shows one chip per element of `items`, in order (the chips are made again when the list differs).
    void setItems(const std::vector<QString>& items);
    const std::vector<QString>& items() const { return m_items; }
    std::vector<RemovableChip*> chips() const;

private:
    std::function<void(const QString&)> m_onRemove;
    std::vector<QString> m_items;
};

}  // namespace corvane::ui
