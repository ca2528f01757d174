#pragma once
// The settings page's compact number entry: a short right-aligned text field bound to one double, followed
// by its unit. The text is filled from the value; typing changes only the text until Return is pressed or
// the field loses the focus, when the text is read and, if it reads, stored. Text that does not read
// changes nothing and springs back to the stored value. A change of the value from elsewhere shows at
// once (the binding says when), unless the user is typing in the field. InchesField and NumberField fix the
// text form and width.
// Main thread; owned by its parent.

#include "settings/fields/UnitBinding.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace corvane::settings {

/// How a field writes its value and reads typed text.
struct NumberForm {
    std::function<QString(double)> text;
    std::function<std::optional<double>(const QString&)> read;
};

class ValueField : public QWidget {
    Q_OBJECT
public:
    ValueField(ValueBinding binding, const QString& placeholder, const QString& unitLabel, NumberForm form,
               int fieldWidth, QWidget* parent = nullptr);

    /// Reads the text: a number is stored when it differs from the value (an unchanged entry writes
    /// nothing, so passing through a field never rounds a converted length); then the field shows the
    /// stored value.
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
};

}  // namespace corvane::settings
