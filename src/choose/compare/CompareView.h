#pragma once
// The comparison drawn side by side: the photos of a compare session in the grid that makes them largest,
// with one shared zoom and pan, favourite hearts, tag chips, highlight borders and captions coloured by
// decision. One painted widget with its own hit testing serves the Choose main pane and the Buy photo compare
// (clickable: highlight, context menu, drag to pan, zoom controls), the compare window (interactive: also the
// keyboard and the quick-tag panel) and the client's mirror on the customer display (no input, follows the
// session live). It keeps no copy of photos, highlights, zoom or pan: everything is drawn from the session and
// the store on each change of either. Owned by the screen or window that shows it; main thread.

#include "choose/compare/CompareLayout.h"
#include "model/ImageItem.h"

#include <QColor>
#include <QEasingCurve>
#include <QPixmap>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QTimer;
class QVariantAnimation;

namespace corvane::ui {
struct SectionContext;
}

namespace corvane::choose {

class CellNames;
class CompareSession;
class ComparePictures;
class CompareZoomControls;
class QuickTag;
class QuickTagPanel;

/// Where the view is used. The compare window's view is interactive; the mirror is the customer-display
/// copy; the Choose main pane and the Buy photo compare allow highlighting.
struct CompareViewConfig {
    bool interactive = false;                         ///< keyboard, quick tag, and everything allowsHighlight gives
    bool allowsHighlight = false;                     ///< clicks highlight, context menu, drag to pan, zoom controls
    bool isCustomerDisplay = false;                   ///< no zoom controls; tag chips only when the settings allow them
    QColor background = Qt::black;                    ///< fills the whole view behind the grid
    double bwContrast = 1;                            ///< the studio's black-and-white contrast
    std::function<void(const QUuid&)> onDoubleClick;  ///< none when empty
    std::function<void()> onBackgroundTap;            ///< none when empty
};

class CompareView : public QWidget {
    Q_OBJECT
public:
    /// `session` and `context` must outlive the view.
    CompareView(CompareSession& session, const ui::SectionContext& context, CompareViewConfig config,
                QWidget* parent = nullptr);
    ~CompareView() override;

    const CompareViewConfig& config() const { return m_config; }
    CompareSession& session() const { return m_session; }
    /// Clicks, menus, drags and zoom controls work: interactive or allowsHighlight.
    bool isClickable() const { return m_config.interactive || m_config.allowsHighlight; }

    /// The compared photos the store holds, in comparison order.
    std::vector<ImageItem> compareItems() const;
    /// The highlighted compared ids in comparison order, or every compared id when none is highlighted.
    std::vector<QUuid> actionTargetIDs() const;
    /// The mean aspect of the compared photos' display images (1.0 when none can be read).
    double averagePhotoAspect() const;
    /// The grid shape for the compared photos on the primary screen's aspect.
    GridShape gridShape() const;
    /// The slots as laid out now, in grid order.
    std::vector<CompareSlot> slots() const;

    /// The interactive view's keys; true when the press was used. A view that is not interactive uses none.
    bool handleKey(const QKeyEvent& press);
    /// The decision keys' action on the targets.
    void applyDecision(Decision decision);

    /// The quick-tag state (interactive views only; null otherwise) and its panel.
    QuickTag* quickTag() const { return m_quickTag; }
    QuickTagPanel* quickTagPanel() const { return m_quickTagPanel; }
    /// Opens the quick-tag panel on the targets (interactive views only).
    void openQuickTag();

    /// The zoom controls (null for a view without them) and the label's text now (empty: no label).
    QAbstractButton* zoomOutButton() const;
    QAbstractButton* zoomInButton() const;
    QString zoomLabel() const;
    /// True while the zoom controls are shown.
    bool showsZoomControls() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Layout;
    struct Press;
    Layout layoutNow() const;
    /// The display image sizes of `items` (empty where one cannot be read).
    std::vector<QSizeF> imageSizes(const std::vector<ImageItem>& items) const;
    /// The grid shape for photos of `sizes` on the primary screen's aspect.
    GridShape shapeFor(const std::vector<QSizeF>& sizes) const;
    /// The compared photo under `point` (inside its magnified frame, within its slot), or none.
    std::optional<QUuid> photoAt(QPointF point) const;
    void follow();
    void followZoom();
    void placeControls();
    void clickPhoto(const QUuid& id, Qt::KeyboardModifiers modifiers);
    void tapAt(QPointF point, Qt::KeyboardModifiers modifiers);
    /// Runs a change of the session's zoom or pan with the shown zoom and pan gliding to the new ones.
    void glide(const std::function<void()>& change);
    /// Runs a change of what is drawn (photos leaving, hearts, chips) with the picture before it fading out
    /// over the new one in `milliseconds`.
    void crossFade(int milliseconds, QEasingCurve::Type curve, const std::function<void()>& change);
    void paintSlot(QPainter& painter, const CompareSlot& slot, const ImageItem& photo, double zoom, QPointF pan);

    CompareSession& m_session;
    const ui::SectionContext& m_context;
    CompareViewConfig m_config;
    std::unique_ptr<CellNames> m_names;  ///< captions laid out once, not on every frame of a pan
    ComparePictures* m_pictures = nullptr;
    QuickTag* m_quickTag = nullptr;
    QuickTagPanel* m_quickTagPanel = nullptr;
    CompareZoomControls* m_controls = nullptr;
    QVariantAnimation* m_glide = nullptr;
    QVariantAnimation* m_fade = nullptr;
    QPixmap m_fadeFrom;  ///< the picture before a change, fading out
    QTimer* m_pendingClick = nullptr;
    bool m_holdShown = false;  ///< a glide is starting: the shown zoom and pan stay for it to move
    double m_shownZoom = 1;
    QPointF m_shownPan;
    std::optional<QPointF> m_panDragBase;
    std::unique_ptr<Press> m_press;
};

}  // namespace corvane::choose
