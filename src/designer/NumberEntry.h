#pragma once
// The designer's number field: a rounded text field bound to one double through a getter and a setter. It
// shows the value in the plain number form of the user's locale (no grouping, at most three fraction
// digits, only those the value has) and commits when Return is pressed or it loses the focus; text that does not read
// as a finite number leaves the value unchanged and springs back. `refresh()` shows a value changed elsewhere unless
// the user is typing in the field. Main thread; owned by its parent.

#include <QLineEdit>

#include <functional>
#include <optional>

namespace corvane::designer {

/// A double in the locale's plain form, and typed text read back; none for text that is not a finite number.
QString localeNumberText(double value);
std::optional<double> readLocaleNumber(const QString& text);

class NumberEntry : public QLineEdit {
    Q_OBJECT
public:
    NumberEntry(std::function<double()> get, std::function<void(double)> set, int width,
                Qt::Alignment alignment = Qt::AlignRight, const QString& placeholder = {}, QWidget* parent = nullptr);

    /// Reads the text and stores a number that differs from the value; then shows the value.
    void commit();
    /// Shows the value unless the field has the focus.
    void refresh();

private:
    void showValue(double value);

    QString m_shown;
    std::function<double()> m_get;
    std::function<void(double)> m_set;
};

}  // namespace corvane::designer
