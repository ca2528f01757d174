/*
 * Shows the chosen album colour in a compact button and offers the full list, grouped by material,
 * in a popover. A click builds a fresh list from the current colours and selection; clicking a row
 * closes the popover and emits picked with the colour's id. The field does not change its own
 * selection then, so the owner must answer with setSelection for the new colour to show. Field and
 * rows draw their swatches with the same helper, which prefers a texture and falls back to the hex
 * colour.
 */
#include "buy/controls/AlbumColourField.h"

#include "model/Colour.h"
#include "platform/ShownText.h"
#include "store/photos/ImageCache.h"
#include "ui/Labels.h"
#include "ui/Popover.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {
namespace {

// The column's width without the scroll bar. ColourRow subtracts 28 from it for the column's
// margins of 14 on either side, so change the two together.
constexpr int kListWidth = 320;
constexpr int kListMaxHeight = 440;

QColor swatchBorder(qreal opacity) { return ui::colors::withOpacity(ui::colors::secondaryLabel(), opacity); }

/// One colour of the open list: swatch, name and, when selected, a tick on an accent wash. The whole row
/// takes the click.
class ColourRow : public QAbstractButton {
public:
    // Whether the row is selected is fixed for its lifetime, which is enough because the list is
    // rebuilt at each opening. The name goes in as button text, which paintEvent reads back, and
    // the dynamic properties let the row be identified from outside.
    ColourRow(AlbumColour colour, bool selected, QWidget* parent)
        : QAbstractButton(parent), m_colour(std::move(colour)), m_selected(selected) {
        setCursor(Qt::PointingHandCursor);
        setText(m_colour.displayName());
        setProperty("colourID", m_colour.id);
        setProperty("selected", selected);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // The height follows the taller of swatch and font, plus 4 above and below: a font 16 high
        // still gives 30, because the swatch needs 22.
        const QFontMetrics metrics(ui::textFont(ui::TextStyle::Callout));
        return QSize(kListWidth - 28, std::max(22, metrics.height()) + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        if (m_selected)
            painter.fillPath(ui::continuousRoundedRect(r, 6), ui::colors::withOpacity(ui::colors::accent(), 0.12));
        const QRectF swatch(8, (r.height() - 22) / 2, 22, 22);
        paintColourSwatch(painter, swatch, m_colour, 5, swatchBorder(0.30));
        // Zero when unselected, so the name may use the space of the tick. In a row 292 wide the
        // text starts at 38 and gets 240, or 224 with a tick; it then ends at 262, 6 before the
        // tick at 268.
        const qreal tick = m_selected ? 16 : 0;
        painter.setFont(ui::textFont(ui::TextStyle::Callout));
        painter.setPen(ui::colors::label());
        const QRectF textRect(swatch.right() + 8, 0, r.width() - swatch.right() - 8 - 8 - tick - 6, r.height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         platform::elidedText(painter.fontMetrics(), text(), Qt::ElideRight, int(textRect.width())));
        if (m_selected)
            ui::SymbolRegistry::instance().paint(painter,
                                                 QRectF(r.width() - 8 - tick, (r.height() - tick) / 2, tick, tick),
                                                 QStringLiteral("checkmark"), ui::colors::accent());
    }

private:
    AlbumColour m_colour;
    bool m_selected;
};

/// The list inside the popover: one heading per material, its colours below it in list order.
QWidget* makeColourList(const std::vector<AlbumColour>& colours, const std::optional<QUuid>& selection,
                        const std::function<void(const QUuid&)>& pick) {
    // Created without a parent; the scroll area takes ownership in setWidget below, and the
    // popover is given the scroll area.
    auto* column = new QWidget;
    column->setFixedWidth(kListWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    for (const QString& material : colourMaterials(colours)) {
        auto* group = new QVBoxLayout;
        group->setSpacing(6);
        group->addWidget(ui::makeLabel(material, ui::textFont(ui::TextStyle::Caption, QFont::DemiBold),
                                       ui::colors::secondaryLabel()));
        for (const AlbumColour& colour : colours) {
            // The whole list is walked once per heading, so colours of one material need not stand
            // together in it, and they keep their relative order.
            if (colour.material != material) continue;
            auto* row = new ColourRow(colour, selection && *selection == colour.id, column);
            // The callback and the id are copied into the connection, so the row does not depend
            // on the caller's list after this function returns.
            QObject::connect(row, &QAbstractButton::clicked, row, [pick, id = colour.id] { pick(id); });
            group->addWidget(row);
        }
        layout->addLayout(group);
    }
    layout->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which switches the widget's background filling on. Set earlier,
    // it would be undone and the column would paint its own background over the popover.
    column->setAutoFillBackground(false);
    // The bar's width is added on top, so a visible scroll bar takes nothing from the fixed
    // column.
    scroll->setFixedWidth(kListWidth + scroll->verticalScrollBar()->sizeHint().width());
    // A short list gets just the height it needs and a long one scrolls: 300 stays 300, while 900
    // becomes 440.
    scroll->setFixedHeight(std::min(kListMaxHeight, column->sizeHint().height()));
    return scroll;
}

// Scales the image to cover the box without distortion, centred, so the excess sticks out. An
// image of 200 × 100 in a box of 22 × 22 takes the larger scale, 0.22, and becomes 44 × 22, with
// 11 over on the left and right. The caller must clip.
QRectF fillRect(const QSizeF& image, const QRectF& box) {
    // An empty size would divide by zero below.
    if (image.isEmpty()) return box;
    const qreal scale = std::max(box.width() / image.width(), box.height() / image.height());
    const QSizeF size = image * scale;
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

}  // namespace

// Gives a drawable colour in every case: the selected one, else the first in the list when nothing
// is selected or the id is unknown, else a grey placeholder for an empty list. The result is a
// copy, so it may outlive the list.
AlbumColour shownColour(const std::vector<AlbumColour>& colours, const std::optional<QUuid>& selection) {
    if (selection) {
        const auto found = std::find_if(colours.begin(), colours.end(),
                                        [&](const AlbumColour& colour) { return colour.id == *selection; });
        if (found != colours.end()) return *found;
    }
    if (!colours.empty()) return colours.front();
    AlbumColour fallback;
    fallback.name = QStringLiteral("—");
    fallback.hex = QStringLiteral("#888888");
    fallback.material = QStringLiteral("Cloud Leatherette");
    return fallback;
}

// Keeps the order of first appearance instead of sorting, so the list itself decides the order of
// the headings: materials A, B, A give A, B.
std::vector<QString> colourMaterials(const std::vector<AlbumColour>& colours) {
    std::vector<QString> materials;
    for (const AlbumColour& colour : colours)
        if (std::find(materials.begin(), materials.end(), colour.material) == materials.end())
            materials.push_back(colour.material);
    return materials;
}

void paintColourSwatch(QPainter& painter, const QRectF& rect, const AlbumColour& colour, qreal cornerRadius,
                       const QColor& border) {
    // Clip, pen, brush and render hints are changed below. Saving them lets the callers go on
    // painting with their own settings.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPainterPath shape = ui::continuousRoundedRect(rect, cornerRadius);
    QImage texture;
    if (const auto path = colour.textureURL()) texture = ImageCache::shared().image(*path);
    // Covers both a colour without a texture and a texture that could not be loaded, so the swatch
    // is filled either way.
    if (!texture.isNull()) {
        painter.setClipPath(shape);
        painter.drawImage(fillRect(texture.size(), rect), texture);
        // The border is drawn unclipped, or the clip along the same curve could cut into its edge.
        painter.setClipping(false);
    } else {
        painter.fillPath(shape, parseHexColour(colour.hex));
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ui::continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, cornerRadius - 0.5)));
    painter.restore();
}

AlbumColourField::AlbumColourField(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // The fixed policy ties the field to its size hint, which depends on the shown name. That is
    // why both setters call updateGeometry as well as update.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &AlbumColourField::openList);
}

// The selection is left as it is, even if its colour is not in the new list. A list that is
// already open keeps the old rows until it is opened again.
void AlbumColourField::setColours(std::vector<AlbumColour> colours) {
    if (colours == m_colours) return;
    m_colours = std::move(colours);
    updateGeometry();
    update();
}

// Does not emit picked, so the owner can set the selection in answer to that signal without
// starting a loop.
void AlbumColourField::setSelection(std::optional<QUuid> selection) {
    if (selection == m_selection) return;
    m_selection = selection;
    updateGeometry();
    update();
}

bool AlbumColourField::isOpen() const { return m_popover && m_popover->isOpen(); }

QSize AlbumColourField::sizeHint() const {
    const QFontMetrics metrics(ui::textFont(ui::TextStyle::Callout));
    const int text = metrics.horizontalAdvance(current().displayName());
    // padding 10, swatch 18, gap 6, text (and a little slack against rounding), gap 6, chevron 10, padding 10
    return QSize(10 + 18 + 6 + text + 4 + 6 + 10 + 10, std::max(18, metrics.height()) + 12);
}

void AlbumColourField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(ui::continuousRoundedRect(r, 8), ui::colors::controlBackground());
    painter.setPen(QPen(swatchBorder(0.25), 1));
    painter.drawPath(ui::continuousRoundedRect(r, 8));
    // The pressed tint goes on before swatch, name and chevron, so only the background darkens and
    // the colour shown stays true.
    if (isDown()) painter.fillPath(ui::continuousRoundedRect(r, 8), QColor(0, 0, 0, 14));

    const AlbumColour colour = current();
    const QRectF swatch(10, (height() - 18) / 2.0, 18, 18);
    paintColourSwatch(painter, swatch, colour, 4, swatchBorder(0.35));
    painter.setFont(ui::textFont(ui::TextStyle::Callout));
    painter.setPen(ui::colors::label());
    const QRectF textRect(swatch.right() + 6, 0, width() - swatch.right() - 6 - 6 - 10 - 10, height());
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft,
        platform::elidedText(painter.fontMetrics(), colour.displayName(), Qt::ElideRight, int(textRect.width())));
    ui::SymbolRegistry::instance().paint(painter, QRectF(width() - 10 - 10, (height() - 10) / 2.0, 10, 10),
                                         QStringLiteral("chevron.down"), ui::colors::secondaryLabel());
}

// Builds a new popover for each opening, so that the rows and the tick match the current colours
// and selection.
void AlbumColourField::openList() {
    if (m_popover) m_popover->deleteLater();
    m_popover = new ui::Popover(this);
    m_popover->setContent(makeColourList(m_colours, m_selection, [this](const QUuid& id) {
        // Closed before the signal goes out, so whoever handles it finds the list already
        // dismissed.
        if (m_popover) m_popover->close();
        Q_EMIT picked(id);
    }));
    m_popover->showFor(this, Qt::BottomEdge);
}

}  // namespace corvane::buy
