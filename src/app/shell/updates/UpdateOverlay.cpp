/*
 * Covers a content widget with a dimmed backdrop and a centred card, and fades the two as one.
 * showUpdate is the entry: it stores the release, has updateNotice turn it into texts and button
 * flags, fits the card and starts the fade. The stored release also tells later steps which way
 * things are going, since the end of a fade hides the overlay when none is held. Buttons and
 * backdrop clicks change nothing here themselves; they call the given actions, and the overlay
 * goes away when showUpdate is next called with none.
 */
#include "app/shell/updates/UpdateOverlay.h"

#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace corvane::app {

namespace {

constexpr int kCardWidth = 430;
constexpr int kCardPadding = 28;

/// The card: a rounded window-coloured panel with a faint border.
class NoticeCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moved in by half the pen's width so that the border is not cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ui::colors::withOpacity(ui::colors::label(), 0.08), 1));
        p.setBrush(ui::colors::windowBackground());
        p.drawRoundedRect(r, 18, 18);
    }
};

QLabel* plainLabel(const QFont& font, const QColor& color, QWidget* parent) {
    QLabel* label = ui::makeLabel(QString(), font, color, parent);
    // Texts of the release row are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

}  // namespace

// The three callbacks are called without a test for emptiness, so each must be set; calling an
// empty std::function throws. The overlay becomes a child of `content`, which therefore owns it.
UpdateOverlay::UpdateOverlay(Actions actions, QWidget* content) : QWidget(content), m_actions(std::move(actions)) {
    // A child is not told when its parent is resized, so the overlay watches the parent's events
    // to keep covering it.
    content->installEventFilter(this);
    m_card = new NoticeCard(this);
    m_card->setFixedWidth(kCardWidth);
    auto* shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setColor(QColor(0, 0, 0, int(0.35 * 255)));
    shadow->setBlurRadius(30);
    shadow->setOffset(0, 10);
    m_card->setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    column->setSpacing(16);
    m_icon = new ui::SymbolIcon(QStringLiteral("arrow.down.circle.fill"), 46, ui::colors::brandCoral(), m_card);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_title = plainLabel(ui::textFont(ui::TextStyle::Title2, QFont::Bold), ui::colors::label(), m_card);
    column->addWidget(m_title);
    m_message = plainLabel(ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel(), m_card);
    m_message->setWordWrap(true);
    // A wrapped label is only as tall as its lines at a known width: the message's own 360 points.
    m_message->setFixedWidth(360);
    column->addWidget(m_message, 0, Qt::AlignHCenter);
    m_version = plainLabel(ui::textFont(ui::TextStyle::Caption2), ui::colors::tertiaryLabel(), m_card);
    column->addWidget(m_version);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->setContentsMargins(0, 4, 0, 0);
    m_later = new ui::Button(QStringLiteral("Later"), ui::ButtonStyle::Bordered, ui::ControlSize::Large, m_card);
    m_download =
        new ui::Button(QStringLiteral("Download update"), ui::ButtonStyle::Prominent, ui::ControlSize::Large, m_card);
    m_download->setSymbol(QStringLiteral("arrow.down.app"));
    m_download->setTint(ui::colors::brandCoral());
    m_quit = new ui::Button(QStringLiteral("Quit"), ui::ButtonStyle::Bordered, ui::ControlSize::Large, m_card);
    buttons->addStretch(1);
    buttons->addWidget(m_later);
    buttons->addWidget(m_download);
    buttons->addWidget(m_quit);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(m_later, &QAbstractButton::clicked, this, [this] { m_actions.dismiss(); });
    connect(m_download, &QAbstractButton::clicked, this, [this] {
        // While the notice fades out, m_info is already empty but the card can still be clicked;
        // such a click does nothing.
        if (!m_info || !m_info->downloadURL) return;
        // Read before the callback runs, so the test after it does not depend on m_info, which
        // showUpdate can replace.
        const bool forced = m_info->forced;
        m_actions.download(*m_info->downloadURL);
        // A required update stays in front until the new version runs.
        if (!forced) m_actions.dismiss();
    });
    connect(m_quit, &QAbstractButton::clicked, this, [this] { m_actions.quit(); });

    // This effect sits on the overlay itself, so backdrop and card fade together. The shadow has
    // to sit on the card, because a widget holds one graphics effect at a time.
    m_fade = new QGraphicsOpacityEffect(this);
    m_fade->setOpacity(0);
    setGraphicsEffect(m_fade);
    m_fading = new QPropertyAnimation(m_fade, "opacity", this);
    m_fading->setDuration(200);
    m_fading->setEasingCurve(QEasingCurve::InOutQuad);
    // Reached when a fade runs to its end, not when fadeTo stops it midway, so an interrupted
    // fade-out does not hide a notice that has just been shown again.
    connect(m_fading, &QAbstractAnimation::finished, this, [this] {
        // At rest the overlay draws without the effect's off-screen pass.
        if (!m_info) hide();
        m_fade->setEnabled(!m_info);
    });
    hide();
}

void UpdateOverlay::fadeTo(double opacity) {
    m_fading->stop();
    // The effect is off while the notice is at rest; it must be on again before its opacity has
    // any visible result.
    m_fade->setEnabled(true);
    // Starting from the present opacity avoids a jump when the direction changes: a notice
    // withdrawn at 0.6 fades from 0.6 to 0, still over the full 200 ms.
    m_fading->setStartValue(m_fade->opacity());
    m_fading->setEndValue(opacity);
    m_fading->start();
}

void UpdateOverlay::showUpdate(const std::optional<services::UpdateInfo>& info) {
    // Stored before any fade starts, because the handler at the end of the fade reads it. m_notice
    // keeps its old values when `info` is none, so the card and backdrop do not change while
    // fading out.
    m_info = info;
    if (!info) {
        if (isVisible()) fadeTo(0);
        return;
    }
    m_notice = updateNotice(*info, services::AppIdentity::current());
    m_icon->setName(m_notice.symbol);
    m_title->setText(m_notice.title);
    m_message->setText(m_notice.message);
    m_version->setText(m_notice.versionLine);
    m_later->setVisible(m_notice.showsLater);
    m_download->setVisible(m_notice.showsDownload);
    m_quit->setVisible(m_notice.showsQuit);
    // Must follow the texts and button visibility, which decide the card's height.
    fitToContent();
    show();
    update();
    fadeTo(1);
}

bool UpdateOverlay::eventFilter(QObject* watched, QEvent* event) {
    // The resize is observed, not consumed: the base class's result lets the content handle the
    // event as well.
    if (watched == parentWidget() && event->type() == QEvent::Resize) fitToContent();
    return QWidget::eventFilter(watched, event);
}

void UpdateOverlay::fitToContent() {
    if (QWidget* content = parentWidget()) setGeometry(content->rect());
    // The card takes its new size before the centring below uses it. In a content 1000 wide, the
    // 430-wide card lands at x = 285.
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

void UpdateOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An opacity of 0.4 becomes alpha 102, and 0.62 becomes 158.
    p.fillRect(rect(), QColor(0, 0, 0, int(std::round(m_notice.backdropOpacity * 255))));
}

void UpdateOverlay::mousePressEvent(QMouseEvent* event) {
    // Clicks on the backdrop only: the card's own controls take theirs.
    if (event->button() == Qt::LeftButton && m_notice.canDismiss &&
        !m_card->geometry().contains(event->position().toPoint()))
        m_actions.dismiss();
    // Accepted even when nothing is dismissed; an ignored press would travel on to the parent, the
    // content meant to be covered.
    event->accept();
}

}  // namespace corvane::app
