#include "render/slideshow/IntroSlidePaint.h"

#include "render/PaintSupport.h"
#include "render/ProductFonts.h"
#include "render/ProductText.h"
#include "render/Shapes.h"
#include "render/SymbolRegistry.h"
#include "platform/Text.h"

#include <QPainter>

#include <algorithm>

namespace corvane::slideshow {

namespace {

const QColor kWhite(255, 255, 255);

QFont roundedFont(double size, QFont::Weight weight) {
    return productFonts::systemFont(SystemFontDesign::rounded, size, weight);
}

/// Blank means nothing but spaces: line breaks are not spaces here, so a name of a line break still shows.
bool isBlankName(const QString& name) {
    return platform::trimmedBy(name,
                               [](QChar c) {
                                   return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
                                          c != QChar(0x0B) && c != QChar(0x0C) && c != QChar(0x85) &&
                                          c != QChar::LineSeparator && c != QChar::ParagraphSeparator;
                               })
        .isEmpty();
}

/// "COR" in white at 85 % and "VANE" in the accent, side by side, centred on `rect`'s width with their bottom
/// `lift` above its bottom edge.
void paintWordmark(QPainter& painter, const QRectF& rect, const IntroSlideMetrics& m, const QColor& accent) {
    const QFont font = roundedFont(m.wordmarkText, QFont::ExtraBold);
    const TextBlock::Line first = productText::fittedLine(QStringLiteral("COR"), font, 1e9, 1);
    const TextBlock::Line second = productText::fittedLine(QStringLiteral("VANE"), font, 1e9, 1);
    const double width = first.rect.width() + second.rect.width();
    const double height = std::max(first.rect.height(), second.rect.height());
    const QPointF topLeft(rect.center().x() - width / 2, rect.bottom() - m.wordmarkLift - height);
    TextBlock mark = productText::stacked({first}, 0, LineAlignment::leading);
    mark.draw(painter, topLeft, withOpacity(kWhite, 0.85));
    productText::stacked({second}, 0, LineAlignment::leading)
        .draw(painter, topLeft + QPointF(first.rect.width(), 0), accent);
}

}  // namespace

QColor introAccent() { return QColor::fromRgbF(0.933f, 0.49f, 0.361f); }

IntroSlideMetrics IntroSlideMetrics::of(QSizeF area) {
    IntroSlideMetrics m;
    const double s = std::max(0.0, std::min(area.width(), area.height()));
    m.unit = s;
    m.welcomeText = 0.05 * s;
    m.nameText = 0.11 * s;
    m.accentBar = QSizeF(0.12 * s, std::max(0.008 * s, 2.0));
    m.welcomeSpacing = 0.028 * s;
    m.welcomeInset = 0.08 * s;
    m.barExtraSpace = 0.01 * s;
    m.symbol = 0.2 * s;
    m.slash = QSizeF(0.3 * s, 0.022 * s);
    m.noticeTitle = 0.082 * s;
    m.noticeLine = 0.036 * s;
    m.noticeSpacing = 0.06 * s;
    m.noticeLineSpacing = 0.018 * s;
    m.wordmarkText = 0.03 * s;
    m.wordmarkLift = 0.05 * s;
    return m;
}

void paintIntroSlide(QPainter& painter, const QRectF& rect, const IntroSlideContent& content, const QImage& picture,
                     bool didLoad) {
    painter.fillRect(rect, Qt::black);
    switch (content.kind) {
        case IntroSlideContent::Kind::name:
            return paintWelcomeNameSlide(painter, rect, content.name, introAccent());
        case IntroSlideContent::Kind::notice:
            return paintNoPhotoSlide(painter, rect, introAccent());
        case IntroSlideContent::Kind::image:
            break;
    }
    if (!picture.isNull()) {
        const QSizeF size = picture.deviceIndependentSize();
        const double scale = std::min(rect.width() / size.width(), rect.height() / size.height());
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(centredIn(rect, size * scale), picture);
        painter.restore();
    } else if (!content.imageFile || didLoad) {
        paintNoPhotoSlide(painter, rect, introAccent());
    }
}

void paintWelcomeNameSlide(QPainter& painter, const QRectF& rect, const QString& name, const QColor& accent) {
    const IntroSlideMetrics m = IntroSlideMetrics::of(rect.size());
    painter.fillRect(rect, Qt::black);
    const QRectF column = rect.adjusted(m.welcomeInset, m.welcomeInset, -m.welcomeInset, -m.welcomeInset);

    const TextBlock welcome = productText::wrapped(QStringLiteral("Welcome"), roundedFont(m.welcomeText, QFont::Normal),
                                                   std::max(column.width(), 1.0), 1, 1, LineAlignment::center);
    TextBlock greeting;
    if (!isBlankName(name))
        greeting = productText::wrapped(name, roundedFont(m.nameText, QFont::ExtraBold), std::max(column.width(), 1.0),
                                        2, 0.5, LineAlignment::center);

    double height = welcome.size.height() + m.welcomeSpacing + m.barExtraSpace + m.accentBar.height();
    if (!greeting.isEmpty()) height += greeting.size.height() + m.welcomeSpacing;
    double y = column.center().y() - height / 2;

    welcome.draw(painter, QPointF(column.left(), y), withOpacity(kWhite, 0.72));
    y += welcome.size.height() + m.welcomeSpacing;
    if (!greeting.isEmpty()) {
        greeting.draw(painter, QPointF(column.left(), y), kWhite);
        y += greeting.size.height() + m.welcomeSpacing;
    }
    y += m.barExtraSpace;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawPath(continuousRoundedRect(
        QRectF(column.center().x() - m.accentBar.width() / 2, y, m.accentBar.width(), m.accentBar.height()),
        m.accentBar.height() / 2));
    painter.restore();

    paintWordmark(painter, rect, m, accent);
}

void paintNoPhotoSlide(QPainter& painter, const QRectF& rect, const QColor& accent) {
    const IntroSlideMetrics m = IntroSlideMetrics::of(rect.size());
    painter.fillRect(rect, Qt::black);

    const double width = std::max(rect.width(), 1.0);
    TextBlock title =
        productText::wrapped(QStringLiteral("Please, no photography"), roundedFont(m.noticeTitle, QFont::ExtraBold),
                             width, 3, 1, LineAlignment::center);
    TextBlock line = productText::wrapped(QStringLiteral("or mobile phones during your viewing"),
                                          roundedFont(m.noticeLine, QFont::Normal), width, 3, 1, LineAlignment::center);
    const double emblemHeight = std::max(m.symbol, m.slash.height());
    const double height =
        emblemHeight + m.noticeSpacing + title.size.height() + m.noticeLineSpacing + line.size.height();
    double y = rect.center().y() - height / 2;

    const QPointF emblemCentre(rect.center().x(), y + emblemHeight / 2);
    SymbolRegistry::instance().paint(
        painter, QRectF(emblemCentre - QPointF(m.symbol / 2, m.symbol / 2), QSizeF(m.symbol, m.symbol)),
        QStringLiteral("camera.fill"), kWhite);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(emblemCentre);
    painter.rotate(-45);  // from lower left to upper right on screen
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawPath(continuousRoundedRect(QRectF(QPointF(-m.slash.width() / 2, -m.slash.height() / 2), m.slash),
                                           m.slash.height() / 2));
    painter.restore();

    y += emblemHeight + m.noticeSpacing;
    title.draw(painter, QPointF(rect.left(), y), kWhite);
    y += title.size.height() + m.noticeLineSpacing;
    line.draw(painter, QPointF(rect.left(), y), withOpacity(kWhite, 0.72));

    paintWordmark(painter, rect, m, accent);
}

}  // namespace corvane::slideshow
