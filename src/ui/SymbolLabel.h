#pragma once
// A label with a leading symbol ("keyboard" before "Keyboard Shortcuts"): the symbol sized to the text and
// both in one colour. Main thread; owned by its parent.

#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;

namespace corvane::ui {

class SymbolIcon;

class SymbolLabel : public QWidget {
    Q_OBJECT
public:
    SymbolLabel(const QString& symbol, const QString& text, const QFont& font, const QColor& color,
                QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    SymbolIcon* icon() const { return m_icon; }
    void setColor(const QColor& color);
    /// The text runs on to further lines across the whole width the label is given (off: one line, as long as
    /// the text).
    void setWordWrap(bool wrap);

private:
    SymbolIcon* m_icon = nullptr;
    QLabel* m_label = nullptr;
};

}  // namespace corvane::ui
