#pragma once
// The content of the "Frame mouldings" section of the Products & Pricing tab: the count of mouldings and
// "Import…", which brings in swatch images (files or folders; the width is read from each file name) and
// lists the files it skipped with the reason; the "Default frame" picker; and one row per moulding in stored
// order: the swatch, the name, the width and the 3D depth in the display unit, delete; under them the
// tiling box and the price uplift (a flat amount or a percentage). Every change is one catalogue operation on
// the moulding, addressed by its id. Built by the page each time the section opens; main thread.

#include "model/FrameStyle.h"
#include "settings/kit/RowList.h"

#include <QImage>
#include <QUuid>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace corvane::platform {
class FileChooser;
}
namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
class SegmentedControl;
}  // namespace corvane::ui

namespace corvane::settings {

class NumberField;
class OptionalNumberField;
struct SettingsPageContext;

/// The 38-point swatch of a moulding, scaled to fill and clipped to rounded corners; a faint empty tile
/// while there is no image.
class SwatchTile : public QWidget {
    Q_OBJECT
public:
    explicit SwatchTile(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    bool hasImage() const { return !m_image.isNull(); }
    QSize sizeHint() const override { return {38, 38}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

class FrameRow : public QWidget {
    Q_OBJECT
public:
    FrameRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent = nullptr);
    /// Shows the stored moulding and the display unit and currency of the settings.
    void showStored();

    SwatchTile* swatch() const { return m_swatch; }
    QLineEdit* nameField() const { return m_name; }
    NumberField* widthField() const { return m_width; }
    OptionalNumberField* depthField() const { return m_depth; }
    ui::Button* deleteButton() const { return m_delete; }
    QCheckBox* mirrorBox() const { return m_noMirror; }
    NumberField* upliftField() const { return m_uplift; }
    ui::SegmentedControl* upliftType() const { return m_upliftType; }

private:
    const FrameStyle* frame() const;

    store::StudioCatalogue& m_catalogue;
    QUuid m_id;
    SwatchTile* m_swatch;
    QLineEdit* m_name;
    NumberField* m_width;
    QLabel* m_widthUnit;
    OptionalNumberField* m_depth;
    ui::Button* m_delete;
    QCheckBox* m_noMirror;
    NumberField* m_uplift;
    ui::SegmentedControl* m_upliftType;
};

class FramesSection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` belongs to the page and outlives the section; `files` answers the import's open panel.
    FramesSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent = nullptr);

    /// "Import…": the open panel, then the import of what passes the swatch check.
    void chooseFrameSwatches();

    QLabel* countLabel() const { return m_count; }
    ui::Button* importButton() const { return m_import; }
    /// What the last import of this section skipped, and why; hidden when it skipped nothing.
    QLabel* skippedLabel() const { return m_skipped; }
    QLabel* emptyCaption() const { return m_empty; }
    QComboBox* defaultFramePicker() const { return m_defaultFrame; }
    const std::vector<FrameRow*>& rows() const { return m_rows.rows(); }

private:
    void showStored();

    store::StudioCatalogue& m_catalogue;
    platform::FileChooser& m_files;
    QLabel* m_count;
    ui::Button* m_import;
    QLabel* m_skipped;
    QLabel* m_empty;
    QWidget* m_pickerRow;
    QComboBox* m_defaultFrame;
    QVBoxLayout* m_rowsLayout;
    KeyedRows<QUuid, FrameRow> m_rows;
};

/// The section's content as the page builds it.
QWidget* framesSection(SettingsPageContext& context);

}  // namespace corvane::settings
