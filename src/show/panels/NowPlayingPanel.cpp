#include "show/panels/NowPlayingPanel.h"

#include "show/panels/PanelControls.h"
#include "ui/Card.h"
#include "ui/SymbolLabel.h"
#include "ui/SymbolRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvane::show {

namespace {

constexpr qreal kCornerRadius = 12;

ui::CardStyle previewStyle() {
    ui::CardStyle style;
    style.fill = Qt::black;
    style.border = ui::colors::withOpacity(ui::colors::label(), 0.10);
    style.borderWidth = 1;
    style.cornerRadius = kCornerRadius;
    style.shadow = ui::Shadow{QColor(0, 0, 0, 38), 12, QPointF(0, 6)};
    return style;
}

}  // namespace

/// The rounded black preview: the intro's stars, or the current photo's picture clipped to the shape.
class NowPlayingPreview : public QWidget {
public:
    explicit NowPlayingPreview(NowPlayingPanel::PictureFactory makePicture, QWidget* parent)
        : QWidget(parent), m_makePicture(std::move(makePicture)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    void show(const NowPlayingState& state) {
        m_intro = state.inIntro;
        const std::optional<ImageItem> photo = nowPlayingCurrentItem(state);
        // A new picture only for another photo or another file of it, so that a loaded one is not loaded again
        // (the first photo's is made while the intro plays and shown when it ends).
        const auto key = photo ? std::optional(std::pair(photo->id, photo->thumbnailPath)) : std::nullopt;
        if (key != m_key) {
            m_key = key;
            delete m_picture;
            m_picture = photo && m_makePicture ? m_makePicture(*photo, this) : nullptr;
            placePicture();
        }
        if (m_picture) m_picture->setVisible(!m_intro);
        update();
    }

    QWidget* picture() const { return m_intro ? nullptr : m_picture; }

protected:
    void resizeEvent(QResizeEvent*) override { placePicture(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::CardStyle style = previewStyle();
        ui::paintCard(painter, cardRect(), style);
        if (m_intro) {
            const QRectF star(0, 0, 64, 64);
            ui::SymbolRegistry::instance().paint(painter, star.translated(cardRect().center() - star.center()),
                                                 QStringLiteral("sparkles"), QColor(255, 255, 255, 217));
        }
    }

private:
    QRectF cardRect() const { return QRectF(rect()).marginsRemoved(ui::shadowMargins(previewStyle().shadow)); }

    void placePicture() {
        if (!m_picture) return;
        const QRect inner = cardRect().adjusted(1, 1, -1, -1).toAlignedRect();
        m_picture->setGeometry(inner);
        const QPainterPath shape =
            ui::continuousRoundedRect(QRectF(QPointF(0, 0), QSizeF(inner.size())), kCornerRadius - 1);
        m_picture->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }

    NowPlayingPanel::PictureFactory m_makePicture;
    bool m_intro = false;
    std::optional<std::pair<QUuid, QString>> m_key;
    QWidget* m_picture = nullptr;
};

NowPlayingPanel::NowPlayingPanel(PictureFactory makePicture, QWidget* parent)
    : QWidget(parent), m_now([] { return QDateTime::currentDateTimeUtc(); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* caption = makeTextLabel(QStringLiteral("Now showing on the customer screen"), ui::TextStyle::Subheadline,
                                  ui::colors::secondaryLabel(), this);
    column->addWidget(caption, 0, Qt::AlignHCenter);
    m_preview = new NowPlayingPreview(std::move(makePicture), this);
    column->addWidget(m_preview, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    row->addStretch(1);
    m_title = makeTextLabel({}, ui::TextStyle::Title3, ui::colors::label(), this);
    m_title->setFont(ui::textFont(ui::TextStyle::Title3, QFont::DemiBold));
    row->addWidget(m_title);
    m_time = new ui::SymbolLabel(QStringLiteral("timer"), {}, ui::textFont(ui::TextStyle::Title3),
                                 ui::colors::secondaryLabel(), this);
    row->addWidget(m_time);
    row->addStretch(1);
    column->addLayout(row);

    m_ticks.setSingleShot(true);
    connect(&m_ticks, &QTimer::timeout, this, &NowPlayingPanel::tick);
    setState({});
}

void NowPlayingPanel::setState(NowPlayingState state) {
    m_state = std::move(state);
    m_title->setText(nowPlayingTitle(m_state));
    m_preview->show(m_state);
    tick();
}

void NowPlayingPanel::setWallClock(WallClock clock) {
    m_now = std::move(clock);
    tick();
}

QString NowPlayingPanel::titleText() const { return m_title->text(); }

QString NowPlayingPanel::timeText() const { return m_time->isVisibleTo(this) ? m_time->label()->text() : QString(); }

QWidget* NowPlayingPanel::picture() const { return m_preview->picture(); }

void NowPlayingPanel::tick() {
    const QDateTime now = m_now();
    const std::optional<QString> text = nowPlayingTimeText(m_state, now);
    m_time->setVisible(text.has_value());
    m_time->label()->setText(text.value_or(QString()));
    if (text)
        m_ticks.start(millisecondsToNextTick(m_state, now));
    else
        m_ticks.stop();
}

}  // namespace corvane::show
