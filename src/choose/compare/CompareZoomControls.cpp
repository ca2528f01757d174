/*
 * Paints a zoom readout and two round buttons by hand and lays them out in one row. The zoom value
 * is not kept: follow() turns it into the label's text and the buttons' enabled states, and the
 * constructor calls it once so the row is consistent from the start. Button clicks are not
 * connected here, so the owner does that through the header's accessors and calls follow() after
 * each zoom change.
 */
#include "choose/compare/CompareZoomControls.h"

#include "choose/compare/CompareLayout.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace corvane::choose {

namespace {

/// The translucent fill of the controls, light enough to read on any photo.
QColor materialFill() { return QColor(246, 246, 246, 200); }

/// A symbol on a translucent circle; dimmed while disabled.
class ZoomButton : public QAbstractButton {
public:
    ZoomButton(const QString& symbol, const QString& tooltip, QWidget* parent)
        : QAbstractButton(parent), m_symbol(symbol) {
        setToolTip(tooltip);
        setCursor(Qt::ArrowCursor);
        // Clicking a button leaves keyboard focus where it was, so key presses keep going to the
        // widget that had them.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(29, 29);  // a 13-point symbol with 8 points round it
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1.0 : 0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? materialFill().darker(110) : materialFill());
        p.drawEllipse(QRectF(rect()));
        ui::SymbolRegistry::instance().paint(p, QRectF(8, 8, 13, 13), m_symbol, ui::colors::label());
    }

private:
    QString m_symbol;
};

/// The zoom percentage on a translucent capsule.
class ZoomLabel : public QWidget {
public:
    explicit ZoomLabel(QWidget* parent)
        : QWidget(parent), m_font(ui::textFont(ui::TextStyle::Caption, QFont::DemiBold)) {}
    const QString& text() const { return m_text; }
    void setText(const QString& text) {
        m_text = text;
        const QFontMetricsF fm(m_font);
        // Rounding up keeps fractional text widths from being cut; the extra 16 and 10 leave 8
        // points at each side and 5 above and below the centred text.
        setFixedSize(int(std::ceil(fm.horizontalAdvance(text))) + 16, int(std::ceil(fm.height())) + 10);
        // A hidden widget takes no room in the row layout, so with empty text the row shrinks to
        // the two buttons.
        setVisible(!text.isEmpty());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(materialFill());
        const QRectF r(rect());
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setFont(m_font);
        p.setPen(ui::colors::secondaryLabel());
        p.drawText(r, Qt::AlignCenter, m_text);
    }

private:
    QFont m_font;
    QString m_text;
};

}  // namespace

CompareZoomControls::CompareZoomControls(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label = new ZoomLabel(this);
    m_zoomOut = new ZoomButton(QStringLiteral("minus.magnifyingglass"), QStringLiteral("Zoom out (−)"), this);
    m_zoomIn = new ZoomButton(QStringLiteral("plus.magnifyingglass"),
                              QStringLiteral("Zoom in (+) — drag the photo to pan, 0 resets"), this);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addWidget(m_zoomOut, 0, Qt::AlignVCenter);
    row->addWidget(m_zoomIn, 0, Qt::AlignVCenter);
    follow(1);
}

// The cast holds because the constructor is the one place that sets m_label, and it creates a
// ZoomLabel.
QString CompareZoomControls::label() const { return static_cast<ZoomLabel*>(m_label)->text(); }

void CompareZoomControls::follow(double zoom) {
    static_cast<ZoomLabel*>(m_label)->setText(zoomLabelText(zoom));
    m_zoomOut->setEnabled(canZoomOut(zoom));
    m_zoomIn->setEnabled(canZoomIn(zoom));
    // The width changes as the label appears, goes or gets longer, so an owner that aligns the row
    // by its right edge must place it again after this call.
    adjustSize();
}

}  // namespace corvane::choose
