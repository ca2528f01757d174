#pragma once
// The small painted controls of the sidebar: a section row (symbol and title, washed while selected) and
// a footer icon button (a symbol in a 25 × 26 frame, optionally lit). Main thread; owned by the sidebar.

#include <QAbstractButton>

namespace corvane::app {

class SectionRow : public QAbstractButton {
    Q_OBJECT
public:
    SectionRow(const QString& symbol, const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(184, 30); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_symbol;
    bool m_hovered = false;
};

class FooterIconButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit FooterIconButton(const QString& symbol, QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    /// Draws the accent wash behind the symbol (the gear while the settings page is open).
    void setLit(bool lit);
    bool isLit() const { return m_lit; }
    QSize sizeHint() const override { return QSize(25, 26); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    bool m_lit = false;
};

}  // namespace corvane::app
