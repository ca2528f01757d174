/*
 * Lets the user drag a line over a room photo, type the line's real length in inches and save the
 * scale that follows. The sheet owns the single RoomCalibration; the photo area holds a reference
 * to it, feeds it drag positions and its own size, and reads the line back to paint it. A mouse
 * move, a left release or an edit of the length leads to showState, which copies the state into
 * the save button and the footer. Saving asks the state for an updated room and hands that to the
 * callback, or shows the reason there is none.
 */
#include "settings/rooms/RoomCalibrationSheet.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Format.h"
#include "settings/catalogue/ImageScreening.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Shapes.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::settings {

namespace {

/// The copy drawn on screen: sharp on a large display at device pixel ratio 2.
constexpr int kScreenCopyPixels = 2560;

// A weight of Normal counts as "not given": the style's font is then taken as it is, not forced to
// Normal. The label has no parent until a layout that belongs to a widget adopts it.
QLabel* styled(const QString& text, ui::TextStyle style, const QColor& colour, QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(text);
    label->setFont(weight == QFont::Normal ? ui::textFont(style) : ui::textFont(style, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

RoomPhotoArea::RoomPhotoArea(RoomCalibration& state, QImage photo, QWidget* parent)
    : QWidget(parent), m_state(state), m_photo(std::move(photo)) {
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
}

// The drag is recorded in this widget's coordinates while lengths are wanted in image pixels, so
// the state has to know the current size of the area.
void RoomPhotoArea::resizeEvent(QResizeEvent*) { m_state.setAreaSize(size()); }

// A press repaints nothing and emits nothing; the painted line and the footer follow at the next
// move or release.
void RoomPhotoArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_state.press(event->position());
}

// There is no button check here: mouse tracking is off by default, so Qt sends moves only while a
// button is held.
void RoomPhotoArea::mouseMoveEvent(QMouseEvent* event) {
    m_state.move(event->position());
    update();
    Q_EMIT lineChanged();
}

void RoomPhotoArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_state.release(event->position());
    update();
    Q_EMIT lineChanged();
}

void RoomPhotoArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    // The fit uses the photo size kept by the state, not the size of m_photo, which may be a
    // smaller copy. A 4000 x 3000 photo in a 760 x 400 area gets the scale min(0.19, 0.133) =
    // 0.133, is shown about 533 x 400 and leaves some 113 pixels free on the left and on the
    // right.
    const QSize photo = m_state.photoPixels();
    if (!m_photo.isNull() && !photo.isEmpty()) {
        const double scale = std::min(width() / double(photo.width()), height() / double(photo.height()));
        const QSizeF shown(photo.width() * scale, photo.height() * scale);
        painter.drawImage(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
                          m_photo);
    }
    // Both ends are optional values, so this check has to come before they are dereferenced below.
    if (!m_state.hasLine()) return;
    const QPointF start = *m_state.dragStart();
    const QPointF end = *m_state.dragEnd();
    const QColor accent = ui::colors::accent();
    painter.setPen(QPen(accent, 2));
    painter.drawLine(start, end);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(start, 5, 5);
    painter.drawEllipse(end, 5, 5);

    const QString label = linePixelsLabel(m_state.lineLengthInImagePixels(size()));
    const QFont font = ui::textFont(ui::TextStyle::Caption, QFont::Bold);
    const QFontMetricsF metrics(font);
    const QSizeF pill(metrics.horizontalAdvance(label) + 12, metrics.height() + 4);
    const QPointF mid = (start + end) / 2;
    // The pill's centre lies 16 pixels above the middle of the line. Text 60 wide and 14 high
    // gives a pill of 72 x 18, reaching from 25 to 7 pixels above the midpoint, so it does not
    // cover the line's centre.
    const QRectF box(QPointF(mid.x() - pill.width() / 2, mid.y() - 16 - pill.height() / 2), pill);
    ui::paintCapsule(painter, box, QColor(255, 255, 255, 200));
    painter.setFont(font);
    // The pen was switched off for the end dots, and text drawn without a pen would not appear.
    painter.setPen(ui::colors::label());
    painter.drawText(box, Qt::AlignCenter, label);
}

// The state starts with an empty photo size because the real one is known only after the file is
// read. It is then assigned in place, before the photo area takes its reference to it. Both
// callbacks must be callable: invoking an empty std::function throws.
RoomCalibrationSheet::RoomCalibrationSheet(const RoomScene& scene, std::function<void(RoomScene)> onSave,
                                           std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), m_state(scene, {}), m_onSave(std::move(onSave)) {
    std::optional<RoomPhoto> photo;
    if (const auto path = platform::fileInFolder(platform::DataFolders::roomsFolder(), scene.filename))
        photo = readRoomPhoto(*path, kScreenCopyPixels);
    m_state = RoomCalibration(scene, photo ? photo->pixels : QSize());
    setMinimumSize(760, 520);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(styled(QStringLiteral("Calibrate \"") + scene.name + QLatin1Char('"'), ui::TextStyle::Headline,
                             ui::colors::label(), QFont::DemiBold));
    titles->addWidget(styled(QStringLiteral("Drag a line over a known distance in the photo."), ui::TextStyle::Caption,
                             ui::colors::secondaryLabel()));
    header->addLayout(titles);
    header->addStretch(1);
    m_cancel = new ui::Button(QStringLiteral("Cancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, [onCancel = std::move(onCancel)] { onCancel(); });
    m_save = new ui::Button(QStringLiteral("Save scale"), ui::ButtonStyle::Prominent);
    connect(m_save, &QAbstractButton::clicked, this, &RoomCalibrationSheet::saveScale);
    header->addWidget(m_cancel);
    header->addWidget(m_save);

    m_area = new RoomPhotoArea(m_state, photo ? photo->image : QImage());
    connect(m_area, &RoomPhotoArea::lineChanged, this, &RoomCalibrationSheet::showState);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(12);
    m_lineText = styled({}, ui::TextStyle::Caption, ui::colors::secondaryLabel());
    footer->addWidget(m_lineText);
    m_problem = styled({}, ui::TextStyle::Caption, ui::colors::red());
    m_problem->hide();
    footer->addWidget(m_problem);
    footer->addStretch(1);
    footer->addWidget(new QLabel(QStringLiteral("Real-world length:")));
    // The stored length goes in before textChanged is connected, so filling the field does not
    // count as an edit.
    m_length = new QLineEdit(m_state.lengthText());
    m_length->setPlaceholderText(QStringLiteral("inches"));
    m_length->setAlignment(Qt::AlignRight);
    m_length->setFixedWidth(70);
    connect(m_length, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.setLengthText(text);
        showState();
    });
    footer->addWidget(m_length);
    footer->addWidget(styled(QStringLiteral("inches"), ui::TextStyle::Body, ui::colors::secondaryLabel()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(new ui::Divider);
    column->addWidget(m_area, 1);
    column->addWidget(new ui::Divider);
    column->addLayout(footer);
    // Runs last because it uses the save button, both footer labels and the photo area, which must
    // exist by then.
    showState();
}

// Besides refreshing the footer, this clears a problem left by an earlier failed save, unless the
// length itself is unusable. That message is set at once but stays hidden until there is a line.
void RoomCalibrationSheet::showState() {
    m_save->setEnabled(m_state.canSave());
    // A length that cannot be used is named at once; other problems only once "Save scale" found them.
    const bool badLength = !m_state.lengthInches().has_value();
    m_problem->setText(badLength ? m_state.saveProblem() : QString());
    m_problem->setVisible(badLength && m_state.hasLine());
    m_lineText->setVisible(m_state.hasLine());
    m_lineText->setText(QStringLiteral("Line: ") +
                        platform::format::fixed(m_state.lineLengthInImagePixels(m_area->size()), 0) +
                        QStringLiteral(" image pixels"));
}

// The size is read afresh because Qt holds back resize events for a widget that is not shown yet.
// On success the method returns straight from the callback and touches no member afterwards, so
// the callback may dispose of the sheet's contents.
void RoomCalibrationSheet::saveScale() {
    m_state.setAreaSize(m_area->size());
    if (const auto room = m_state.saveScale()) return m_onSave(*room);
    m_problem->setText(m_state.saveProblem());
    m_problem->setVisible(!m_problem->text().isEmpty());
}

}  // namespace corvane::settings
