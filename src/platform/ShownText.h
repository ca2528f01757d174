#pragma once
// How much of a text painting measures, shapes and draws: what the place it is painted in can show, however long
// the text. A text from a record can be far longer than any line or box it is painted in, and measuring, eliding or
// laying out text costs per character whether it shows or not; every text painted from stored data goes through
// here first. Plain functions; any thread.

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

namespace corvane::platform {

/// The widest a painted line is ever measured at, in pixels: wider than any screen, for the preferred size of a
/// control that shows a whole text on one line.
inline constexpr qreal kWidestLine = 8192;

/// The part of `text` that a line `width` pixels wide can show when a text too long for it is cut as `mode` cuts
/// it (Qt::ElideNone: the line clips at its end): at most two UTF-16 code units per pixel from each end that
/// stays (no character a line shows is narrower than half a pixel), whole characters, with "…" where the rest
/// was. Eliding that part to `width` shows what eliding the whole text shows; a text that short is itself.
QString shownPart(const QString& text, qreal width, Qt::TextElideMode mode);

/// The part of `text` one line of a control can ever show, clipped at its end (shownPart at kWidestLine): what a
/// control that sizes itself to its whole text measures and draws.
QString lineShown(const QString& text);

/// metrics.elidedText of the part of `text` that `width` can show: the same text, at the cost of what shows.
QString elidedText(const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width, int flags = 0);
QString elidedText(const QFontMetricsF& metrics, const QString& text, Qt::TextElideMode mode, qreal width,
                   int flags = 0);

}  // namespace corvane::platform
