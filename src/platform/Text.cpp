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

QString withinCodeUnits(const QString& text, qsizetype maxUnits) {
    if (text.size() <= maxUnits) return text;
    if (maxUnits <= 0) return {};
    // A character is at most a few dozen units in any text a person writes: the boundary before the cut is found
    // in the units around it.
    constexpr qsizetype kAround = 64;
    const qsizetype from = std::max<qsizetype>(0, maxUnits - kAround);
    const QStringView around = QStringView(text).sliced(from, std::min(text.size(), maxUnits + kAround) - from);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, around.data(), around.size());
    graphemes.setPosition(maxUnits - from);
    if (!graphemes.isAtBoundary()) graphemes.toPreviousBoundary();
    QString kept = text.left(from + std::max<qsizetype>(0, graphemes.position()));
    // Past a longer character, the cut falls where the units around it begin: never inside a surrogate pair.
    if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
    return kept;
}

namespace {

/// The length of `text` in UTF-8, a lone surrogate counted as the replacement character it is written as.
qsizetype utf8Length(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

}  // namespace

QString withinUtf8Bytes(const QString& text, qsizetype maxBytes) {
    if (utf8Length(text) <= maxBytes) return text;
    // Whole characters are counted from the start, each once, until the next would not fit.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > kept; next = graphemes.toNextBoundary()) {
        bytes += utf8Length(QStringView(text).sliced(kept, next - kept));
        if (bytes > maxBytes) break;
        kept = next;
    }
    return text.left(kept);
}

qsizetype characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

}  // namespace corvane::platform
