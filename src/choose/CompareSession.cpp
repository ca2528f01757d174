#include "choose/CompareSession.h"

#include <algorithm>

namespace corvane::choose {

namespace {
constexpr double kLadderTolerance = 0.01;
}

CompareSession::CompareSession(QObject* parent) : QObject(parent) {}

void CompareSession::setZoom(double zoom) {
    m_zoom = zoom;
    Q_EMIT zoomChanged();
}

void CompareSession::setPan(QPointF pan) {
    m_pan = pan;
    Q_EMIT panChanged();
}

void CompareSession::setHighlighted(IdSet highlighted) {
    m_highlighted = std::move(highlighted);
    Q_EMIT highlightedChanged();
}

void CompareSession::setHighlightAnchor(std::optional<QUuid> anchor) {
    m_highlightAnchor = anchor;
    Q_EMIT highlightAnchorChanged();
}

void CompareSession::setIDs(std::vector<QUuid> ids) {
    const bool differs = ids != m_ids;
    m_ids = std::move(ids);
    Q_EMIT idsChanged();
    if (differs) resetZoomAndPan();
}

void CompareSession::resetZoomAndPan() {
    if (m_zoom != 1.0) setZoom(1.0);
    if (m_pan.x() != 0 || m_pan.y() != 0) setPan({});
}

void CompareSession::toggle(const QUuid& id) {
    std::vector<QUuid> next = m_ids;
    if (const auto it = std::find(next.begin(), next.end(), id); it != next.end())
        next.erase(it);
    else
        next.push_back(id);
    setIDs(std::move(next));
}

void CompareSession::add(const QUuid& id) {
    if (std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end()) return;
    std::vector<QUuid> next = m_ids;
    next.push_back(id);
    setIDs(std::move(next));
}

void CompareSession::remove(const QUuid& id) {
    std::vector<QUuid> next = m_ids;
    std::erase(next, id);
    setIDs(std::move(next));
    IdSet highlighted = m_highlighted;
    highlighted.remove(id);
    setHighlighted(std::move(highlighted));
    if (m_highlightAnchor == id) moveAnchorToRemaining();
}

void CompareSession::clear() {
    setIDs({});
    setHighlighted({});
    setHighlightAnchor(std::nullopt);
}

void CompareSession::highlightOnly(const QUuid& id) {
    setHighlighted({id});
    setHighlightAnchor(id);
}

void CompareSession::toggleHighlight(const QUuid& id) {
    if (m_highlighted.contains(id)) {
        IdSet highlighted = m_highlighted;
        highlighted.remove(id);
        setHighlighted(std::move(highlighted));
        if (m_highlightAnchor == id) moveAnchorToRemaining();
        return;
    }
    IdSet highlighted = m_highlighted;
    highlighted.insert(id);
    setHighlighted(std::move(highlighted));
    setHighlightAnchor(id);
}

void CompareSession::extendHighlight(const QUuid& id, const std::vector<QUuid>& order) {
    const auto position = [&order](const QUuid& wanted) -> std::optional<std::size_t> {
        const auto it = std::find(order.begin(), order.end(), wanted);
        if (it == order.end()) return std::nullopt;
        return static_cast<std::size_t>(it - order.begin());
    };
    const std::optional<std::size_t> anchorAt = m_highlightAnchor ? position(*m_highlightAnchor) : std::nullopt;
    const std::optional<std::size_t> idAt = position(id);
    if (!anchorAt || !idAt) {
        highlightOnly(id);
        return;
    }
    const auto [low, high] = std::minmax(*anchorAt, *idAt);
    IdSet range;
    for (std::size_t i = low; i <= high; ++i) range.insert(order[i]);
    setHighlighted(std::move(range));
}

void CompareSession::zoomIn() {
    double next = zoomSteps.back();
    for (double step : zoomSteps) {
        if (m_zoom + kLadderTolerance < step) {
            next = step;
            break;
        }
    }
    setZoom(next);
}

void CompareSession::zoomOut() {
    double next = zoomSteps.front();
    for (auto it = zoomSteps.rbegin(); it != zoomSteps.rend(); ++it) {
        if (*it < m_zoom - kLadderTolerance) {
            next = *it;
            break;
        }
    }
    setZoom(next);
    if (m_zoom <= 1.0 + kLadderTolerance) setPan({});
}

std::vector<QUuid> CompareSession::actionTargetIDs() const {
    if (m_highlighted.isEmpty()) return m_ids;
    std::vector<QUuid> targets;
    for (const QUuid& id : m_ids)
        if (m_highlighted.contains(id)) targets.push_back(id);
    return targets;
}

std::optional<int> CompareSession::positionOf(const QUuid& id) const {
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end()) return std::nullopt;
    return static_cast<int>(it - m_ids.begin());
}

void CompareSession::moveAnchorToRemaining() {
    setHighlightAnchor(m_highlighted.isEmpty() ? std::nullopt : std::optional<QUuid>(*m_highlighted.cbegin()));
}

}  // namespace corvane::choose
