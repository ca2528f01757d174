#pragma once
// The compact colour chooser of the album and print-box designers (AlbumColourField): a button showing the
// chosen colour's swatch and name, and a popover listing every offered colour grouped by material. The
// chosen colour belongs to the caller's design: the field shows what setSelection() gave it and reports a
// clicked row through picked(), never writing on its own. Main thread; owned by its parent.

#include "model/AlbumType.h"

#include <QAbstractButton>
#include <QPointer>
#include <QUuid>

#include <optional>
#include <vector>

#include "ui/Popover.h"

class QPainter;

namespace corvane::buy {

/// The colour a list offers for `selection`: the colour with that identifier, else the first of the list,
/// else the grey fallback colour named "—" (made afresh, never stored).
AlbumColour shownColour(const std::vector<AlbumColour>& colours, const std::optional<QUuid>& selection);

/// The distinct materials of `colours` in the order they first occur; compared exactly, so an empty material
/// is a group of its own.
std::vector<QString> colourMaterials(const std::vector<AlbumColour>& colours);

/// Paints the swatch of `colour` in `rect` as a continuous rounded rectangle of `cornerRadius`: its texture
/// (from the shared image cache) scaled to fill, else its hex colour; then a 1-point `border` inside the edge.
void paintColourSwatch(QPainter& painter, const QRectF& rect, const AlbumColour& colour, qreal cornerRadius,
                       const QColor& border);

class AlbumColourField : public QAbstractButton {
    Q_OBJECT
public:
    explicit AlbumColourField(QWidget* parent = nullptr);

    /// The colours offered, in catalogue order, and the caller's chosen identifier.
    void setColours(std::vector<AlbumColour> colours);
    void setSelection(std::optional<QUuid> selection);
    const std::vector<AlbumColour>& colours() const { return m_colours; }
    const std::optional<QUuid>& selection() const { return m_selection; }

    /// The colour on the button.
    AlbumColour current() const { return shownColour(m_colours, m_selection); }
    /// Whether the list is open; cleared however the popover closes.
    bool isOpen() const;
    /// The popover while it exists (tests click its rows).
    ui::Popover* popover() const { return m_popover; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    /// A row of the list was clicked (the selected one too); the list has closed.
    void picked(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openList();

    std::vector<AlbumColour> m_colours;
    std::optional<QUuid> m_selection;
    QPointer<ui::Popover> m_popover;
};

}  // namespace corvane::buy
