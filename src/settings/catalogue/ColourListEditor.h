#pragma once
// A colour list of an album or print-box type: a wrap of 30-point swatches (the selected one ringed in the
// accent, the default starred, the name as tooltip) with a dashed add tile, and under it, while the pane's
// selected colour is in this list, the card that edits that colour: colour well, default button, name and
// "Remove". One selection serves every colour list of a pane (ColourSelection), so the card opens under
// each list holding a colour with the selected id. How "Remove" treats the default is the pane's
// (DefaultOnRemove). Every edit is one settings assignment. Built by the panes; main thread.

#include "settings/catalogue/TypeAccess.h"
#include "settings/catalogue/TypeEditorRules.h"

#include <QAbstractButton>
#include <QObject>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;

namespace corvane::ui {
class Button;
class ColourWell;
class FlowLayout;
}  // namespace corvane::ui

namespace corvane::settings {

/// The pane's selected colour, shared by all its colour lists; lives as long as the pane.
class ColourSelection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const std::optional<QUuid>& id() const { return m_id; }
    void select(std::optional<QUuid> id);

Q_SIGNALS:
    void changed();

private:
    std::optional<QUuid> m_id;
};

/// One swatch: the colour's face, the selection ring and the default star.
class ColourSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);
    void showColour(const AlbumColour& colour, bool selected, bool isDefault);
    bool isSelected() const { return m_selected; }
    bool isDefault() const { return m_default; }
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    bool m_selected = false;
    bool m_default = false;
};

/// The dashed tile that adds a colour.
class AddColourTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddColourTile(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The card of the selected colour.
class ColourCard : public QWidget {
    Q_OBJECT
public:
    explicit ColourCard(QWidget* parent = nullptr);
    ui::ColourWell* well() const { return m_well; }
    ui::Button* defaultButton() const { return m_default; }
    QLineEdit* nameField() const { return m_name; }
    ui::Button* removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class ColourListEditor;
    ui::ColourWell* m_well;
    ui::Button* m_default;
    QLineEdit* m_name;
    ui::Button* m_remove;
};

class ColourListEditor : public QWidget {
    Q_OBJECT
public:
    ColourListEditor(store::StudioCatalogue& catalogue, ColourListAccess colours, ColourSelection& selection,
                     DefaultOnRemove removeRule, QWidget* parent = nullptr);

    const std::vector<ColourSwatch*>& swatches() const { return m_swatches; }
    AddColourTile* addTile() const { return m_add; }
    /// The card; shown only while the selected colour is in this list.
    ColourCard* card() const { return m_card; }

    void addColour();

private:
    void refresh();
    /// The first colour with the selected id, by position.
    const AlbumColour* selectedColour() const;
    void editSelected(const std::function<void(AlbumColour&)>& change);

    ColourListAccess m_colours;
    ColourSelection& m_selection;
    DefaultOnRemove m_removeRule;
    QWidget* m_wrap;
    ui::FlowLayout* m_flow;
    std::vector<ColourSwatch*> m_swatches;
    AddColourTile* m_add;
    ColourCard* m_card;
};

}  // namespace corvane::settings
