#pragma once
// A settings section's content drawn 560 points wide over white and compared with its reference picture.

#include "GoldenImage.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

namespace corvane::test {

inline ::testing::AssertionResult sectionMatchesGolden(const QString& name, QWidget& content, int width = 560) {
    QTest::qWait(0);
    content.adjustSize();
    const int forWidth = content.heightForWidth(width);
    const QSize size(width, forWidth > 0 ? forWidth : content.sizeHint().height());
    content.resize(size);
    return matchesGolden(
        name, size, [&](QPainter& p) { content.render(&p, QPoint(), QRegion(), QWidget::DrawChildren); }, withText,
        QColor(255, 255, 255));
}

}  // namespace corvane::test
