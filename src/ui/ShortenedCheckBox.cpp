#include "ui/ShortenedCheckBox.h"

#include "platform/ShownText.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace corvane::ui {

ShortenedCheckBox::ShortenedCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    // A check box will not be narrower than its text; this one may, down to its least size.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
}

int ShortenedCheckBox::advance(const QString& text) const {
    // Measured as QCheckBox measures its text for its size hint.
    return fontMetrics().size(Qt::TextShowMnemonic, platform::lineShown(text)).width();
}

QString ShortenedCheckBox::shownText() const {
    // The room the indicator, the icon and their gaps leave for the text.
    const int room = width() - (sizeHint().width() - advance(text()));
    return platform::elidedText(fontMetrics(), text(), Qt::ElideRight, std::max(0, room));
}

QSize ShortenedCheckBox::minimumSizeHint() const {
    const QSize whole = sizeHint();
    return {whole.width() - advance(text()) + advance(QStringLiteral("…")), whole.height()};
}

void ShortenedCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawControl(QStyle::CE_CheckBox, option);
}

}  // namespace corvane::ui
