#pragma once
// A system symbol shown as a widget (labels, rows, empty states). Draws through the symbol registry, so
// its look follows every other symbol. Main thread; owned by its parent.

#include <QColor>
#include <QString>
#include <QWidget>

namespace corvane::ui {

class SymbolIcon : public QWidget {
    Q_OBJECT
public:
    /// `name` drawn in a `size`-pixel square, in `color` (invalid: the label colour).
    explicit SymbolIcon(const QString& name, int size = 16, const QColor& color = {}, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    void setColor(const QColor& color);
    void setSymbolSize(int size);

    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    int m_size = 16;
    QColor m_color;
};

}  // namespace corvane::ui
