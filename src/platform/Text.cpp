#include "platform/Text.h"

#include <QTextBoundaryFinder>

namespace corvane::platform {

QString trimSpacesAndTabs(const QString& text) {
    return trimmedBy(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

QString firstCharacters(const QString& text, qsizetype count) {
    if (count <= 0) return {};
    // Each character holds at least one UTF-16 unit, so a text this short cannot be longer.
    if (text.size() <= count) return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (finder.toNextBoundary() != -1) {
        if (++seen == count) return text.left(finder.position());
    }
    return text;
}

qsizetype characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

}  // namespace corvane::platform
