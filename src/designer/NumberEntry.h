#pragma once
// The designer's number field: a rounded text field bound to one double through a getter and a setter. It
// shows the value in the plain number form of the user's locale (no grouping, at most three fraction
// digits, only those the value has) and commits when Return is pressed or it loses the focus; text that does
// not read as a finite number (or passes the field's limit) leaves the value unchanged and springs back, and a
// notice under the field says why. `refresh()` shows a value changed elsewhere unless the user is typing in
// the field. Main thread; owned by its parent.

#include <QLineEdit>

#include <functional>
#include <limits>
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

    /// Refuses typed numbers further from 0 than `limit` (a price: the money limit).
    void setLimit(double limit) { m_limit = limit; }

    /// Reads the text and stores a number that differs from the value; then shows the value, with a notice
    /// when the text was not taken.
    void commit();
    /// Shows the value unless the field has the focus.
    void refresh();

private:
    void showValue(double value);

    QString m_shown;
    double m_limit = std::numeric_limits<double>::infinity();
    std::function<double()> m_get;
    std::function<void(double)> m_set;
};

}  // namespace corvane::designer
