#pragma once
// The crop sheet's editing area: one painted widget that draws the photo fitted into it, dims everything
// outside the crop box, outlines the box and its four corner handles, and does its own hit testing (a
// handle resizes, a press anywhere else moves the box). Until the photo is loaded it shows a spinning
// progress mark and takes no drags. The rules live in CropEditor. Owned by the crop sheet; main thread.

#include "ui/crop/CropEditor.h"

#include <QImage>
#include <QWidget>

class QVariantAnimation;

namespace corvane::ui {

class CropArea : public QWidget {
    Q_OBJECT
public:
    explicit CropArea(const std::optional<CropRect>& initial, QWidget* parent = nullptr);

    const CropEditor& editor() const { return m_editor; }
    /// The loaded photo (a null image keeps the progress mark up).
    void setImage(const QImage& image);
    bool hasImage() const { return !m_image.isNull(); }
    /// Back to the full frame, the box gliding there over 0.15 s.
    void reset();

    /// Where the photo and the box are drawn now, in the widget's points.
    QRectF imageRect() const { return m_editor.fittedImageRect(size()); }
    QRectF cropBoxRect() const;

Q_SIGNALS:
    void cropChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void paintProgress(QPainter& painter) const;

    CropEditor m_editor;
    QImage m_image;
    QRectF m_shownCrop;  ///< what is drawn: the editor's crop, or a step of the reset glide
    QVariantAnimation* m_glide = nullptr;
    int m_spinTimer = 0;
    int m_spinStep = 0;
};

}  // namespace corvane::ui
