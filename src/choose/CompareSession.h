#pragma once
// One side-by-side comparison: the compared photo ids in display order, the highlighted ids with their
// anchor, and one zoom and pan shared by every compared photo. Holds ids only; photos stay in the store.
// Owned by the screen that compares (shared with every view that draws it); main thread. Every property
// announces each assignment, also of an equal value, except where an operation skips the assignment.

#include "model/IdHash.h"

#include <QObject>
#include <QPointF>
#include <QSet>
#include <QUuid>

#include <array>
#include <optional>
#include <vector>

namespace corvane::choose {

class CompareSession : public QObject {
    Q_OBJECT
public:
    /// The zoom ladder; 1.0 is the unmagnified view, 4.0 the limit.
    static constexpr std::array<double, 5> zoomSteps{1.0, 1.5, 2.0, 3.0, 4.0};

    explicit CompareSession(QObject* parent = nullptr);

    const std::vector<QUuid>& ids() const { return m_ids; }
    const IdSet& highlighted() const { return m_highlighted; }
    const std::optional<QUuid>& highlightAnchor() const { return m_highlightAnchor; }
    double zoom() const { return m_zoom; }
    /// In fractions of a photo's displayed width and height before magnification.
    QPointF pan() const { return m_pan; }

    void setZoom(double zoom);
    void setPan(QPointF pan);
    void setHighlighted(IdSet highlighted);
    void setHighlightAnchor(std::optional<QUuid> anchor);

    /// Stores `ids` as given (always announced); a list that differs from the previous one resets zoom
    /// and pan.
    void setIDs(std::vector<QUuid> ids);
    /// Zoom back to 1.0 and pan to none, each assigned only when it does not hold already.
    void resetZoomAndPan();
    /// Removes the first occurrence of `id`, or appends it when absent.
    void toggle(const QUuid& id);
    /// Appends `id` when it is not compared; otherwise nothing happens.
    void add(const QUuid& id);
    /// Takes every occurrence of `id` out of the comparison and the highlight; the anchor moves off it.
    void remove(const QUuid& id);
    /// No photos, no highlight, no anchor.
    void clear();
    void highlightOnly(const QUuid& id);
    void toggleHighlight(const QUuid& id);
    /// Highlights the range of `order` between the anchor and `id`; without an anchor in `order` (or `id`
    /// not in it), highlights `id` alone.
    void extendHighlight(const QUuid& id, const std::vector<QUuid>& order);
    void zoomIn();
    void zoomOut();

    /// The photos that actions apply to: the highlighted compared photos in comparison order, or every
    /// compared photo when nothing is highlighted.
    std::vector<QUuid> actionTargetIDs() const;
    /// Position of `id` in the comparison (first occurrence), or none.
    std::optional<int> positionOf(const QUuid& id) const;

Q_SIGNALS:
    void idsChanged();
    void highlightedChanged();
    void highlightAnchorChanged();
    void zoomChanged();
    void panChanged();

private:
    /// The anchor after it left the highlight: any remaining highlighted id, or none.
    void moveAnchorToRemaining();

    std::vector<QUuid> m_ids;
    IdSet m_highlighted;
    std::optional<QUuid> m_highlightAnchor;
    double m_zoom = 1.0;
    QPointF m_pan;
};

}  // namespace corvane::choose
