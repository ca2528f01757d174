#pragma once
// The standby screen's content: black, with the two-tone product word mark in the bottom-right corner. The
// word mark is shared with the slideshow's welcome slide, which gives its own accent colour. Main thread.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <array>

namespace corvane::display {

/// One coloured run of the word mark.
struct WordmarkRun {
    QString text;
    QColor colour;
};

/// "CORVANE" as two runs laid side by side with no spacing: "COR" in white at 85 %, then "VANE" in `accent`.
std::array<WordmarkRun, 2> twoToneWordmark(const QColor& accent);
/// Width and height of the word mark set in `font`.
QSizeF wordmarkSize(const QFont& font, const QColor& accent);
/// Draws the word mark in `font` with its box's top-left corner at `topLeft`.
void paintWordmark(QPainter& painter, QPointF topLeft, const QFont& font, const QColor& accent);

class StandbyView : public QWidget {
    Q_OBJECT
public:
    /// The accent of the standby word mark: sRGB 0.933, 0.49, 0.361.
    static QColor coral();

    explicit StandbyView(QColor accent = coral(), QWidget* parent = nullptr);

    /// The word mark's font on an area whose smaller side is `side`: rounded, heavy, side × 0.032.
    static QFont wordmarkFont(double side);
    /// Where the word mark's box lies: inset side × 0.05 from the right and bottom edges.
    static QRectF wordmarkRect(const QRectF& area, const QColor& accent = coral());
    static void paint(QPainter& painter, const QRectF& area, const QColor& accent = coral());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_accent;
};

}  // namespace corvane::display
