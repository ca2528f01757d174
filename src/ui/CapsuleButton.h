#pragma once
// A small button floating over content: a symbol and a plain text in a row (the symbol first or last), in
// the caption style at medium weight, on a translucent light capsule with a faint outline. The history
// buttons of the comparisons (Previous / Next) are these. Painted by hand like every button of the kit.
// Main thread; owned by its parent.

#include <QAbstractButton>

#include <initializer_list>

namespace corvane::ui {

class CapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    /// A button reading `text` with `symbol` before it (`symbolFirst`) or after it.
    CapsuleButton(const QString& symbol, const QString& text, bool symbolFirst, QWidget* parent = nullptr);

    /// Lays the shown ones of `buttons` out in a row from `topLeft`, `spacing` apart, vertically centred on
    /// each other, over their siblings (the comparisons' Previous and Next buttons).
    static void placeRow(std::initializer_list<CapsuleButton*> buttons, QPoint topLeft, int spacing);

    QString symbol() const { return m_symbol; }
    bool symbolFirst() const { return m_symbolFirst; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    bool m_symbolFirst;
};

}  // namespace corvane::ui
