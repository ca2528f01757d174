#include "choose/ChoosePreferences.h"

#include "platform/Preferences.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace corvane::choose {

namespace {

double numberOr(const platform::Preferences& prefs, const QString& key, double fallback) {
    bool ok = false;
    const double value = prefs.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

constexpr double kRecognised = 10;

}  // namespace

ChoosePreferences ChoosePreferences::read(const platform::Preferences& prefs) {
    ChoosePreferences p;
    p.tagsExpanded = prefs.value(prefkeys::tagsExpanded, true).toBool();
    p.stripModeRaw = prefs.value(prefkeys::stripMode, p.stripModeRaw).toString();
    p.stripThumb = numberOr(prefs, prefkeys::stripThumb, p.stripThumb);
    p.stripBottomH = numberOr(prefs, prefkeys::stripBottomH, p.stripBottomH);
    p.stripLeftW = numberOr(prefs, prefkeys::stripLeftW, p.stripLeftW);
    return p;
}

QString toggledStripMode(const QString& stored) {
    return stored == QLatin1String("bottom") ? QStringLiteral("left") : QStringLiteral("bottom");
}

double zoomedStripThumb(double thumb, int steps) { return std::min(std::max(thumb + 12.0 * steps, 44.0), 150.0); }

std::optional<double> StripDrag::change(QPointF translation, double stored) {
    if (!m_start && QLineF({}, translation).length() < kRecognised) return std::nullopt;
    if (!m_start) m_start = stored;
    m_live = m_bottom ? std::clamp(*m_start - translation.y(), 78.0, 360.0)
                      : std::clamp(*m_start + translation.x(), 140.0, 460.0);
    return m_live;
}

std::optional<double> StripDrag::end() {
    const std::optional<double> result = m_live;
    m_live.reset();
    m_start.reset();
    return result;
}

}  // namespace corvane::choose
