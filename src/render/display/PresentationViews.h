#pragma once
// What fills the customer display while the photographer designs a product or walks through the cart: the
// product picture on black at best fit, the photographer's preview pane enlarged, and the photos chosen as
// digital files. Each view paints black behind its content and fills whatever window shows it; its static
// paint() draws the same picture into any painter. Built by the screen that presents, which replaces the
// view whenever the content changes. Main thread.

#include "model/ImageItem.h"

#include <QImage>
#include <QWidget>

#include <vector>

namespace corvane::display {

/// The product picture fitted inside the screen less 60 points on every side, with a soft shadow.
class PresentationProductView : public QWidget {
    Q_OBJECT
public:
    explicit PresentationProductView(QImage image, QWidget* parent = nullptr);
    /// Black, and `image` (when not null) fitted in `area` less 60 on every side.
    static void paint(QPainter& painter, const QRectF& area, const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

/// The photographer's preview pane (`previewSize` points, the picture as it shows there) scaled up to the
/// screen, so the client sees the same composition: a light grey pane on black with the picture in it.
class PresentationMirrorView : public QWidget {
    Q_OBJECT
public:
    PresentationMirrorView(QImage image, QSizeF previewSize, QWidget* parent = nullptr);
    /// The pane's scale on `area`: the preview size (each side at least 1) fitted into it.
    static double scale(QSizeF area, QSizeF previewSize);
    static void paint(QPainter& painter, const QRectF& area, const QImage& image, QSizeF previewSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QSizeF m_previewSize;
};

/// The photos chosen as digital files, as a grid of their display copies (loaded now, through the shared
/// image cache; a copy that cannot be read leaves its cell empty); "Digital files" when none is chosen.
class DigitalPresentationView : public QWidget {
    Q_OBJECT
public:
    explicit DigitalPresentationView(const std::vector<ImageItem>& items, QWidget* parent = nullptr);
    /// Columns of the grid for `count` photos: ⌈√count⌉, at least 1.
    static int columns(int count);
    /// Each photo's cell on `area`, in order: the area less 40 on every side, divided into columns × rows of
    /// equal cells 12 points apart (the last row filled from the left).
    static std::vector<QRectF> cells(const QRectF& area, int count);
    static void paint(QPainter& painter, const QRectF& area, const std::vector<QImage>& images);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QImage> m_images;
};

}  // namespace corvane::display
