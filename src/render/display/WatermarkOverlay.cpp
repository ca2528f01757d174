#include "render/display/WatermarkOverlay.h"

#include "render/PaintSupport.h"
#include "render/ProductFonts.h"
#include "render/display/DisplayPaint.h"

#include <QPainter>
#include <QStackedLayout>

namespace corvane::display {

WatermarkOverlay::WatermarkOverlay(platform::Preferences& preferences, QString text, QWidget* parent)
    : QWidget(parent), m_preferences(preferences), m_text(std::move(text)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&preferences.changes(), &platform::PreferenceChanges::changed, this, [this](const QString& key) {
        if (key == QLatin1String(watermarkPreferenceKey)) update();
    });
}

std::unique_ptr<QWidget> WatermarkOverlay::over(std::unique_ptr<QWidget> content, platform::Preferences& preferences,
                                                const QString& text) {
    auto layered = std::make_unique<QWidget>();
    auto* layout = new QStackedLayout(layered.get());
    layout->setStackingMode(QStackedLayout::StackAll);
    layered->setFocusProxy(content.get());  // a comparison with the focus takes keys at once
    layout->addWidget(content.release());
    auto* overlay = new WatermarkOverlay(preferences, text);
    layout->addWidget(overlay);
    layout->setCurrentWidget(overlay);  // raised over the content
    return layered;
}

void WatermarkOverlay::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    update();
}

bool WatermarkOverlay::isOn() const { return m_preferences.boolValue(QLatin1String(watermarkPreferenceKey), false); }

void WatermarkOverlay::paint(QPainter& painter, const QRectF& area, const QString& text) {
    const QFont font = productFonts::systemFont(SystemFontDesign::serif, 400, QFont::Bold);
    const auto line = displayLine(text, font, area.width() * 0.75, 0.01);
    const QPointF topLeft = centredIn(area, line.rect.size()).topLeft();
    // The shadow and the text are both at 28 %: the text's own opacity applies to its shadow as well.
    painter.save();
    painter.setOpacity(painter.opacity() * 0.28);
    const Shadow glyphShadow{blackAt(0.65), 2, QPointF(0, 1)};
    paintLine(painter, line, topLeft + glyphShadow.offset, glyphShadow.color);
    paintLine(painter, line, topLeft, Qt::white);
    painter.restore();
}

void WatermarkOverlay::paintEvent(QPaintEvent*) {
    if (!isOn()) return;
    QPainter painter(this);
    paint(painter, rect(), m_text);
}

}  // namespace corvane::display
