#include "platform/Text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace corvane::platform {

QString trimSpacesAndTabs(const QString& text) {
    return trimmedBy(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

QString withoutControlCharacters(const QString& text) {
    const auto isControl = [](QChar c) { return c.category() == QChar::Other_Control; };
    const auto breaksLine = [](QChar c) {
        return (c >= u'\t' && c <= u'\r') || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
    };
    if (std::none_of(text.begin(), text.end(), [&](QChar c) { return isControl(c) || breaksLine(c); })) return text;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (breaksLine(c))
            result.append(u' ');
        else if (!isControl(c))
            result.append(c);
    }
    return result;
}

namespace {

bool isEmbeddingOrOverride(QChar c) { return c >= QChar(0x202A) && c <= QChar(0x202E); }
bool isIsolateControl(QChar c) { return c >= QChar(0x2066) && c <= QChar(0x2069); }

}  // namespace

QString withoutDirectionControls(const QString& text) {
    QString result = text;
    result.removeIf([](QChar c) { return isEmbeddingOrOverride(c) || isIsolateControl(c); });
    return result;
}

QString isolated(const QString& name) {
    constexpr QChar kFirstStrongIsolate(0x2068);
    constexpr QChar kPopIsolate(0x2069);
    const QString line = withoutControlCharacters(name);
    QString result;
    result.reserve(line.size() + 2);
    result.append(kFirstStrongIsolate);
    qsizetype open = 0;
    for (const QChar c : line) {
        if (c == kPopIsolate) {
            if (open == 0) continue;  // it would end our isolate, and the rest of the name would run free
            --open;
        } else if (isIsolateControl(c)) {
            ++open;
        }
        result.append(c);
    }
    result.append(QString(open + 1, kPopIsolate));
    return result;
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

QString withinUtf8Bytes(const QString& text, qsizetype maxBytes) {
    QString result = text;
    if (result.toUtf8().size() <= maxBytes) return result;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, result);
    graphemes.toEnd();
    while (!result.isEmpty() && result.toUtf8().size() > maxBytes)
        result.truncate(std::max<qsizetype>(graphemes.toPreviousBoundary(), 0));
    return result;
}

qsizetype characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

}  // namespace corvane::platform
