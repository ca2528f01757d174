#pragma once
// The small controls the framed designer's panels are built from: a titled section, a captioned slider over
// a range in inches, a pop-up picker whose rows carry text keys, and the dimming of a control that a
// size-locked layout makes inactive. Widgets on the main thread, owned by their parent.

#include "buy/panels/LayoutChoices.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;
class QComboBox;
class QLabel;
class QSlider;

namespace corvane {
struct AppSettings;
}
namespace corvane::ui {
class Button;
}
namespace corvane::buy {
class BuyState;
}

namespace corvane::buy::panels {

/// Runs `refresh` after every change of the state's design or of the studio's settings, frames or custom
/// layouts, while `owner` lives.
void refreshOnDesignChanges(BuyState& state, QObject* owner, const std::function<void()>& refresh);

/// A length caption: `word`, two spaces and the length in the display unit ("Gap  0.5in").
QString lengthCaption(const QString& word, double inches, const AppSettings& settings);

/// A bordered button showing only `symbol`, with the help text `help`.
ui::Button* makeSymbolButton(const QString& symbol, const QString& help, QWidget* parent = nullptr);

/// A titled section: the title (subheadline, semibold, secondary colour) 6 points above a row of vertically
/// centred items `spacing` apart. Add the items to `row()`.
class PanelSection : public QWidget {
    Q_OBJECT
public:
    explicit PanelSection(const QString& title, int spacing = 12, QWidget* parent = nullptr);
    QBoxLayout* row() const { return m_row; }

private:
    QBoxLayout* m_row;
};

/// A caption (caption font) 2 points above a slider from `minimum` to `maximum` in steps of `step`, `width`
/// points wide. The caption is set by the owner from the stored value; a stored value outside the range
/// leaves the slider at its end and the value untouched until the slider moves. Each step the user moves
/// it emits `moved` with the new value.
class CaptionSlider : public QWidget {
    Q_OBJECT
public:
    CaptionSlider(double minimum, double maximum, double step, int width, QWidget* parent = nullptr);
    /// Shows `value` (without emitting) and `caption` above it.
    void showValue(double value, const QString& caption);
    double value() const;
    QString caption() const;
    QSlider* slider() const { return m_slider; }
    /// Enabled at full opacity, or disabled and drawn at opacity 0.4.
    void setActive(bool active);

Q_SIGNALS:
    void moved(double value);

private:
    double m_minimum, m_step;
    QLabel* m_caption;
    QSlider* m_slider;
};

/// Enables `widget` at full opacity, or disables it and draws it at opacity 0.4.
void setDimmed(QWidget* widget, bool dimmed);

/// A pop-up picker, at most `maxWidth` points wide, whose rows carry text keys (a row without a key is a
/// divider). The owner sets the rows and
/// the selected key (a key no row carries shows no row); choosing a row emits `chosen` with its key.
class KeyPicker : public QWidget {
    Q_OBJECT
public:
    explicit KeyPicker(int maxWidth, QWidget* parent = nullptr);
    /// Replaces the rows (only when they differ) and selects `selected`.
    void setRows(const std::vector<LayoutMenuRow>& rows, const QString& selected);
    QString selectedKey() const;
    QComboBox* comboBox() const { return m_combo; }
    /// Chooses the row carrying `key` as the user would; false when no row carries it.
    bool choose(const QString& key);

Q_SIGNALS:
    void chosen(const QString& key);

private:
    QComboBox* m_combo;
    std::vector<LayoutMenuRow> m_rows;
};

/// `picker` after its visible label `label` (body font), 6 points apart.
QWidget* labelledPicker(const QString& label, KeyPicker* picker, QWidget* parent);

}  // namespace corvane::buy::panels
