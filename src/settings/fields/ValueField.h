#pragma once
// The settings page's compact number entry: a short right-aligned text field bound to one double, followed
// by its unit. The text is filled from the value; typing changes only the text until Return is pressed or
// the field loses the focus, when the text is read and, if it reads, stored. Text that does not read
// changes nothing and springs back to the stored value, and a notice under the field says why. A change of
// the value from elsewhere shows at
// once (the binding says when), unless the user is typing in the field. InchesField and NumberField fix the
// text form and width.
// Main thread; owned by its parent.

#include "settings/fields/UnitBinding.h"
#include "ui/EntryRefusal.h"

#include <QString>
#include <QWidget>

#include <expected>
#include <functional>

class QLabel;
class QLineEdit;

namespace corvane::settings {

/// How a field writes its value and reads typed text: the number, or why the text is not taken.
struct NumberForm {
    std::function<QString(double)> text;
    std::function<std::expected<double, ui::EntryRefusal>(const QString&)> read;
};

class ValueField : public QWidget {
    Q_OBJECT
public:
    ValueField(ValueBinding binding, const QString& placeholder, const QString& unitLabel, NumberForm form,
               int fieldWidth, QWidget* parent = nullptr);

    /// Reads the text when it is no longer what the field last showed for the value, and stores a number
    /// that differs from the value; then the field shows the stored value, with a notice when the text was
    /// not taken. A field that only gained and lost the focus writes nothing, so the rounding of the shown
    /// text never reaches the stored value, and a change that arrived from elsewhere while the field had the
    /// focus is kept.
    void commit();
    /// Shows the stored value.
    void refreshText();
    /// Shows the stored value unless the field has the focus (the typed text is left alone).
    void syncText();
    void setUnitLabel(const QString& unit);

    QLineEdit* lineEdit() const { return m_edit; }
    QString unitLabel() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ValueBinding m_binding;
    NumberForm m_form;
    QLineEdit* m_edit;
    QLabel* m_unit;
    /// The text last shown for the stored value.
    QString m_shown;
};

}  // namespace corvane::settings
