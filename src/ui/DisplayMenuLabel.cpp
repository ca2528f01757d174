#include "ui/DisplayMenuLabel.h"

#include <QScreen>

#include <cmath>

namespace corvane::ui {

QString displayMenuLabel(const QRectF& frame, int index, bool isMain) {
    const auto whole = [](qreal v) { return QString::number(static_cast<long long>(std::trunc(v))); };
    QString text = QStringLiteral("Display ") + QString::number(index + 1) + QStringLiteral(" \u2014 ") +
                   whole(frame.width()) + QChar(0x00D7) + whole(frame.height());
    if (isMain) text += QStringLiteral(" (main)");
    return text;
}

QString displayMenuLabel(const platform::ScreenEntry& screen, int index) {
    const auto main = platform::ScreenDirectory::mainScreen();
    const bool isMain = screen.screen && main && screen.screen == main->screen;
    const QRectF frame = screen.screen ? QRectF(screen.screen->geometry()) : QRectF(screen.geometry);
    return displayMenuLabel(frame, index, isMain);
}

}  // namespace corvane::ui
