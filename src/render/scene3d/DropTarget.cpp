#include "render/scene3d/DropTarget.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace corvane {

std::optional<qint64> unitIndex(const QString& name) {
    static const QString prefix = QStringLiteral("unit:");
    if (!name.startsWith(prefix)) return std::nullopt;
    QStringView rest = QStringView(name).mid(prefix.size());
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+')) rest = rest.mid(1);
    if (rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const QByteArray digits = rest.toLatin1();
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), magnitude);
    if (error != std::errc()) return std::nullopt;
    constexpr std::uint64_t largest = std::uint64_t(std::numeric_limits<qint64>::max());
    if (magnitude > largest + (negative ? 1 : 0)) return std::nullopt;
    if (!negative) return qint64(magnitude);
    return magnitude == largest + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
}

Frame3DDropTarget dropTarget(std::span<const SceneHit> hits) {
    for (const SceneHit& hit : hits) {
        for (auto node = hit.path.rbegin(); node != hit.path.rend(); ++node)
            if (const auto index = unitIndex((*node)->name)) return Frame3DDropTarget::unitIndex(*index);
    }
    for (const SceneHit& hit : hits) {
        if (hit.path.empty()) continue;
        const SceneNode& node = *hit.path.back();
        if (node.name != QLatin1String("sheet") || !node.mesh) continue;
        const Bounds3D bounds = node.mesh->bounds();
        const QVector3D size = bounds.size();
        if (!(size.x() > 0.01f) || !(size.y() > 0.01f)) continue;
        const double u = (hit.localPosition.x() - bounds.min.x()) / size.x();
        const double v = 1 - (hit.localPosition.y() - bounds.min.y()) / size.y();
        return Frame3DDropTarget::sheetPoint(QPointF(std::clamp(u, 0.0, 1.0), std::clamp(v, 0.0, 1.0)));
    }
    return Frame3DDropTarget::none();
}

}  // namespace corvane
