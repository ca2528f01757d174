#include "ui/EntryNotice.h"

#include "ui/Tokens.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace corvane::ui {

namespace {

constexpr int kGap = 3;   ///< between the field and the notice
constexpr int kEdge = 4;  ///< the notice keeps this far inside its window
constexpr int kMaxWidth = 300;

}  // namespace

EntryNotice::EntryNotice(QLineEdit* field) : QLabel(field->window()), m_field(field) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setMaximumWidth(kMaxWidth);
    setContentsMargins(8, 5, 8, 5);
    setFont(textFont(TextStyle::Callout));
    QPalette look = palette();
    look.setColor(QPalette::WindowText, colors::red());
    setPalette(look);
    setAccessibleName(QStringLiteral("Entry notice"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    connect(field, &QLineEdit::textEdited, this, &QWidget::hide);
    connect(field, &QObject::destroyed, this, &QObject::deleteLater);
    field->installEventFilter(this);
    parentWidget()->installEventFilter(this);
}

EntryNotice* EntryNotice::of(const QLineEdit* field) {
    if (!field) return nullptr;
    for (EntryNotice* notice : field->window()->findChildren<EntryNotice*>(Qt::FindDirectChildrenOnly))
        if (notice->m_field == field) return notice;
    return nullptr;
}

void EntryNotice::showFor(QLineEdit* field, const QString& text) {
    if (!field) return;
    EntryNotice* notice = of(field);
    if (!notice) notice = new EntryNotice(field);
    notice->setText(text);
    notice->place();
    notice->show();
    notice->raise();
    notice->m_timer.start(kShownMilliseconds);
}

QString EntryNotice::shownFor(const QLineEdit* field) {
    const EntryNotice* notice = of(field);
    return notice && !notice->isHidden() ? notice->text() : QString();
}

void EntryNotice::dismissFor(const QLineEdit* field) {
    if (EntryNotice* notice = of(field)) notice->hide();
}

void EntryNotice::place() {
    QWidget* window = parentWidget();
    const QMargins margins = contentsMargins();
    const int wanted = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 1;
    const int across = std::min(wanted, kMaxWidth);
    resize(across, heightForWidth(across));
    const QPoint fieldTop = m_field->mapTo(window, QPoint(0, 0));
    // Money fields hold their text at their trailing edge: the notice ends where the field ends.
    int x = fieldTop.x() + m_field->width() - width();
    x = std::clamp(x, kEdge, std::max(kEdge, window->width() - width() - kEdge));
    int y = fieldTop.y() + m_field->height() + kGap;
    if (y + height() > window->height() - kEdge) y = std::max(kEdge, fieldTop.y() - kGap - height());
    move(x, y);
}

void EntryNotice::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors::withOpacity(colors::red(), 0.45), 1));
    painter.setBrush(colors::controlBackground());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.end();
    QLabel::paintEvent(event);
}

bool EntryNotice::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_field && (type == QEvent::FocusIn || type == QEvent::Hide)) hide();
    if (watched == parentWidget() && type == QEvent::Resize) hide();
    return QLabel::eventFilter(watched, event);
}

}  // namespace corvane::ui
