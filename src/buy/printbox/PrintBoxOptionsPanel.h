#pragma once
// The print-box designer's options card content: the product category, the box type, size and colour,
// whether the studio's logo goes on the lid, the type's option groups and the wording to engrave. Every
// control writes straight into the Buy screen's print-box design; the panel keeps nothing and shows the
// columns the current type offers, anew on every change of the design or the settings. Main thread; owned by
// its card.

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;

namespace corvane::buy {

class IdPicker;
class AlbumColourField;
class BuyState;
struct DesignerServices;
class OptionsAndWording;
class SingleColourSwatch;

class PrintBoxOptionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PrintBoxOptionsPanel(const DesignerServices& services, QWidget* parent = nullptr);

    // The controls, for the screen's tests.
    QWidget* typeColumn() const { return m_typeColumn; }
    IdPicker* typePicker() const { return m_typePicker; }
    QWidget* sizeColumn() const { return m_sizeColumn; }
    IdPicker* sizePicker() const { return m_sizePicker; }
    QWidget* colourColumn() const { return m_colourColumn; }
    AlbumColourField* colourField() const { return m_colourField; }
    /// The swatch and name of a type's only colour.
    QWidget* singleColour() const;
    QWidget* logoColumn() const { return m_logoColumn; }
    QCheckBox* logoCheckBox() const { return m_logoCheck; }
    QWidget* logoAlwaysLabel() const { return m_logoAlways; }
    OptionsAndWording* optionsAndWording() const { return m_optionsAndWording; }

private:
    void refresh();

    BuyState& m_state;
    QWidget* m_typeColumn;
    IdPicker* m_typePicker;
    QWidget* m_sizeColumn;
    IdPicker* m_sizePicker;
    QWidget* m_colourColumn;
    AlbumColourField* m_colourField;
    SingleColourSwatch* m_singleColour;
    QWidget* m_logoColumn;
    QCheckBox* m_logoCheck;
    QWidget* m_logoAlways;

    OptionsAndWording* m_optionsAndWording;
};

}  // namespace corvane::buy
