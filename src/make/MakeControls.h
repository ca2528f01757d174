#pragma once
// The painted pieces of the Make screen: the coral gradient its icon tile, selected tab and export button
// share, the icon tile, the tab pills, the export button and the header row of a card. Widgets on the main
// thread, owned by their parent.

#include "ui/KeyboardFocusRing.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QPainter;

namespace corvane::make {

/// The screen's accent: sRGB 0.933, 0.49, 0.361.
QColor coral();
/// Fills `path`'s bounds with coral at the top left running to coral at 78 % at the bottom right.
void fillCoralGradient(QPainter& painter, const QRectF& rect, qreal radius);

/// The 60 × 60 tile beside the title: the gradient, a soft coral shadow and the tab's symbol in white.
class IconTile : public QWidget {
    Q_OBJECT
public:
    explicit IconTile(QWidget* parent = nullptr);
    void setSymbol(const QString& name);
    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

/// A tab's pill: symbol and semibold title on a capsule, the gradient with white content when selected,
/// a faint fill with secondary content otherwise.
class TabPill : public ui::KeyboardFocusRing<QAbstractButton> {
    Q_OBJECT
public:
    TabPill(const QString& symbol, const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

/// The screen's action buttons: white headline text after a symbol on the gradient, grey at 25 % while
/// disabled; with a shadow, the gradient casts a soft coral shadow while enabled.
class CoralActionButton : public ui::KeyboardFocusRing<QAbstractButton> {
    Q_OBJECT
public:
    struct Shape {
        QString symbol;
        int horizontalPadding = 18;
        int verticalPadding = 10;
        qreal radius = 11;
        int gap = 6;
        bool shadow = false;
    };
    CoralActionButton(const QString& text, Shape shape, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMarginsF shadowRoom() const;
    Shape m_shape;
};

/// "Export video…" with the share symbol.
class ExportButton : public CoralActionButton {
    Q_OBJECT
public:
    explicit ExportButton(QWidget* parent = nullptr);
};

/// "Make folder" with the play symbol, padded 22 × 12, corner 12, with the coral shadow while ready.
class MakeFolderButton : public CoralActionButton {
    Q_OBJECT
public:
    explicit MakeFolderButton(QWidget* parent = nullptr);
};

/// The header row of a card: a numbered coral circle when `step` is given, the symbol, the title, a stretch.
QHBoxLayout* stepHeader(std::optional<int> step, const QString& symbol, const QString& title);

}  // namespace corvane::make
