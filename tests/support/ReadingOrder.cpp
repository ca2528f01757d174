#include "support/ReadingOrder.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include <utility>

namespace corvane::test {

bool readsInOrder(const QString& text, const QStringList& words) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, QFont());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(1e6);
    layout.endLayout();

    std::pair<int, qreal> previous{-1, 0};
    qsizetype from = 0;
    for (const QString& word : words) {
        const qsizetype at = shown.indexOf(word, from);
        if (at < 0) return false;
        from = at + word.size();
        const QTextLine line = layout.lineForTextPosition(int(at));
        const std::pair<int, qreal> place{line.lineNumber(), line.cursorToX(int(at))};
        if (place <= previous) return false;
        previous = place;
    }
    return true;
}

}  // namespace corvane::test
