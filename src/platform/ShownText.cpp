#include "platform/ShownText.h"

#include <algorithm>
#include <cmath>

namespace corvane::platform {
namespace {

/// The code units a line `width` pixels wide can show from one end of a text, and a few more: past them, nothing of
/// that end is measured.
qsizetype unitsShown(qreal width) {
    if (!(width > 0)) return 16;
    return qsizetype(std::ceil(std::min(width, 1e9))) * 2 + 16;
}

/// The first `units` code units of `text`, never ending inside a pair of them.
QStringView head(QStringView text, qsizetype units) {
    QStringView kept = text.first(units);
    if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
    return kept;
}

/// The last `units` code units of `text`, never beginning inside a pair of them.
QStringView tail(QStringView text, qsizetype units) {
    QStringView kept = text.last(units);
    if (!kept.isEmpty() && kept.front().isLowSurrogate()) kept = kept.sliced(1);
    return kept;
}

}  // namespace

QString shownPart(const QString& text, qreal width, Qt::TextElideMode mode) {
    const qsizetype units = unitsShown(width);
    const QChar ellipsis(0x2026);
    switch (mode) {
        case Qt::ElideNone:
            return text.size() <= units ? text : head(text, units).toString();
        case Qt::ElideRight:
            return text.size() <= units ? text : head(text, units).toString() + ellipsis;
        case Qt::ElideLeft:
            return text.size() <= units ? text : ellipsis + tail(text, units).toString();
        case Qt::ElideMiddle:
            break;
    }
    if (text.size() <= 2 * units) return text;
    return head(text, units).toString() + ellipsis + tail(text, units).toString();
}

QString lineShown(const QString& text) { return shownPart(text, kWidestLine, Qt::ElideNone); }

QString elidedText(const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width, int flags) {
    return metrics.elidedText(shownPart(text, width, mode), mode, width, flags);
}

QString elidedText(const QFontMetricsF& metrics, const QString& text, Qt::TextElideMode mode, qreal width, int flags) {
    return metrics.elidedText(shownPart(text, width, mode), mode, width, flags);
}

}  // namespace corvane::platform
