#include "ui/CrossFade.h"

#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace corvane::ui {
namespace {

class FadingPicture : public QWidget {
public:
    FadingPicture(QWidget* area, QPixmap picture) : QWidget(area), m_picture(std::move(picture)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(area->rect());
    }

    void setOpacity(double opacity) {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
    double m_opacity = 1;
};

}  // namespace

QWidget* crossFadeFrom(QWidget* area, int durationMs) {
    auto* picture = new FadingPicture(area, area->grab());
    picture->show();
    picture->raise();
    auto* animation = new QVariantAnimation(picture);
    animation->setDuration(durationMs);
    animation->setEasingCurve(easeInOut());
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, picture,
                     [picture](const QVariant& value) { picture->setOpacity(value.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, picture, &QObject::deleteLater);
    animation->start();
    return picture;
}

}  // namespace corvane::ui
