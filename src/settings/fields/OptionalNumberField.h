#pragma once
// A number field whose value may be absent: an empty field stands for none (its placeholder then shows the
// value used instead). Shown and read in the user's locale, like NumberField; typing changes only the text
// until Return or leaving the field, when an empty text stores none, a number stores itself and anything
// else springs back to the stored value; a text left as the field showed it writes nothing (the shown
// number is rounded). A change from elsewhere shows at once unless the field has the focus. Main thread;
// owned by its parent.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace corvane::settings {

/// A two-way binding to an optional double.
struct OptionalValueBinding {
    std::function<std::optional<double>()> read;
    std::function<void(std::optional<double>)> write;
    /// Runs `onChange`, for as long as `context` lives, whenever the value may have changed.
    std::function<void(QObject* context, std::function<void()> onChange)> follow;
};

class OptionalNumberField : public QWidget {
    Q_OBJECT
public:
    OptionalNumberField(OptionalValueBinding binding, const QString& unitLabel, int fieldWidth,
                        QWidget* parent = nullptr);

    void commit();
    void refreshText();
    void setPlaceholder(const QString& text);
    void setUnitLabel(const QString& unit);

    QLineEdit* lineEdit() const { return m_edit; }
    QString unitLabel() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OptionalValueBinding m_binding;
    QLineEdit* m_edit;
    QLabel* m_unit;
    /// The text last shown for the stored value: leaving it as it is writes nothing.
    QString m_shown;
};

}  // namespace corvane::settings
