#pragma once
// The album designer's options card content: the product category, the album type and size, the cover (photo
// or colour), the spine, ribbon and box colours, "Hide ribbon", the type's option groups and its wording
// fields. Every control writes straight into the Buy screen's album design; the panel keeps nothing and shows
// the sections the current type offers, anew on every change of the design or the settings. Main thread;
// owned by its card.

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;

namespace corvane::ui {
class SegmentedControl;
}

namespace corvane::buy {

class IdPicker;
class AlbumColourField;
class BuyState;
struct DesignerServices;
class CoverThumbnail;
class OptionsAndWording;

class AlbumOptionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit AlbumOptionsPanel(const DesignerServices& services, QWidget* parent = nullptr);

    // The controls, for the screen's tests.
    IdPicker* typePicker() const { return m_typePicker; }
    IdPicker* sizePicker() const { return m_sizePicker; }
    ui::SegmentedControl* coverMode() const { return m_coverMode; }
    QLabel* coverStatus() const { return m_coverStatus; }
    AlbumColourField* coverColour() const { return m_coverColour; }
    AlbumColourField* spineColour() const { return m_spineColour; }
    AlbumColourField* ribbonColour() const { return m_ribbonColour; }
    AlbumColourField* boxColour() const { return m_boxColour; }
    QCheckBox* hideRibbon() const { return m_hideRibbon; }
    OptionsAndWording* optionsAndWording() const { return m_optionsAndWording; }

private:
    void refresh();

    BuyState& m_state;
    QWidget* m_typeColumn;
    IdPicker* m_typePicker;
    QWidget* m_sizeColumn;
    IdPicker* m_sizePicker;
    ui::SegmentedControl* m_coverMode;
    QWidget* m_coverStatusRow;
    CoverThumbnail* m_coverThumb;
    QLabel* m_coverStatus;
    AlbumColourField* m_coverColour;
    QWidget* m_spineColumn;
    AlbumColourField* m_spineColour;
    QWidget* m_ribbonColumn;
    AlbumColourField* m_ribbonColour;
    QCheckBox* m_hideRibbon;
    QWidget* m_boxColumn;
    AlbumColourField* m_boxColour;

    OptionsAndWording* m_optionsAndWording;
};

}  // namespace corvane::buy
