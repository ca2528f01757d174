#include "platform/SafeName.h"

#include "platform/BareName.h"
#include "platform/ObjectName.h"
#include "platform/Text.h"

#include <QStringDecoder>

#include <algorithm>
#include <string>

namespace corvane::platform {
namespace {

/// U+2024 ONE DOT LEADER: it looks like a full stop, but a name that starts with it is never hidden.
constexpr QChar kVisibleLeadingDot(0x2024);

qsizetype utf8Size(const QString& text) { return text.toUtf8().size(); }

/// The form in which a layer that normalises names reads `text`: look-alikes as what they stand for.
QString compatible(const QString& text) { return text.normalized(QString::NormalizationForm_KC); }

/// The code points of `text` (a lone surrogate reads as U+FFFD).
std::u32string codePointsOf(const QString& text) {
    std::u32string out;
    for (const uint c : text.toUcs4()) out.push_back(char32_t(c));
    return out;
}

QString codePoint(char32_t c) { return QString::fromUcs4(&c, 1); }

/// Each run of percent escapes read as the UTF-8 text it stands for; a run that is no valid UTF-8 stays as it is.
QString withEscapesRead(const QString& text) {
    if (!text.contains(u'%')) return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!startsPercentEscape(text, i)) {
            out += text[i++];
            continue;
        }
        QByteArray bytes;
        qsizetype end = i;
        for (; startsPercentEscape(text, end); end += 3) bytes += char(text.mid(end + 1, 2).toUInt(nullptr, 16));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        out += utf8.hasError() ? text.mid(i, end - i) : decoded;
        i = end;
    }
    return out;
}

/// Whether `c` may not stand in a name: a character no file system or file manager takes in one, or one that
/// reads as "/" or "\" (itself or a look-alike), which would make the name a path, or an escape, where it is read.
bool isSeparatorLike(char32_t c) {
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    if (c < 0x80) return unsafe.contains(QChar(char16_t(c)));
    const QString form = compatible(codePoint(c));
    return form.contains(u'/') || form.contains(u'\\');
}

/// `text` with each character isSeparatorLike holds a space, and a lone surrogate U+FFFD.
QString withSeparatorsAsSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t both = QChar::surrogateToUcs4(c, text[i + 1]);
            if (isSeparatorLike(both))
                out += u' ';
            else
                out.append(text.constData() + i, 2);
            ++i;
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += isSeparatorLike(c.unicode()) ? QChar(u' ') : c;
        }
    }
    return out;
}

/// Percent signs (or look-alikes) that start an escape once the name is read in compatibility form go, one at
/// a time, since dropping one may make the next sign start one.
QString withoutEscapes(QString text) {
    const auto isAscii = [](QChar c) { return c.unicode() < 0x80; };
    // Compatibility forms change no ASCII text: one without a percent sign holds no escape.
    if (std::all_of(text.begin(), text.end(), isAscii) && !text.contains(u'%')) return text;
    while (holdsPercentEscape(compatible(text))) {
        std::u32string codePoints = codePointsOf(text);
        std::size_t sign = codePoints.size();
        for (std::size_t k = 0; k < codePoints.size() && sign == codePoints.size(); ++k) {
            if (!compatible(codePoint(codePoints[k])).endsWith(u'%')) continue;
            const QString rest = compatible(QString::fromStdU32String(codePoints.substr(k + 1)));
            if (startsPercentEscape(u'%' + rest.left(2), 0)) sign = k;
        }
        if (sign == codePoints.size()) break;  // no sign of its own starts it: the final check refuses the name
        codePoints.erase(sign, 1);
        text = QString::fromStdU32String(codePoints);
    }
    return text;
}

/// Whether `name` names nothing, or the folder itself or its parent, as a file system or the storage reads it.
bool namesNoFile(const QString& name) {
    if (name.isEmpty()) return true;
    // A full stop is never made by composing characters, and no character's compatibility form is empty: a
    // name of more than two characters never reads as one or two full stops.
    if (name.size() > 4) return false;
    const QString form = compatible(name);
    return form == QLatin1String(".") || form == QLatin1String("..");
}

/// ".jpg" when `name` is a file name whose extension a cut or a number keeps whole; else empty.
QString keptExtension(const QString& name, NameKind kind) {
    if (kind != NameKind::withExtension) return {};
    const QString extension = extensionOf(name);
    if (extension.isEmpty() || utf8Size(extension) > kLongestExtensionBytes) return {};
    return u'.' + extension;
}

QString withinLongest(const QString& name, NameKind kind) {
    if (utf8Size(name) <= kLongestNameBytes) return name;
    const QString extension = keptExtension(name, kind);
    if (!extension.isEmpty()) {
        const QString stem = withinUtf8Bytes(name.chopped(extension.size()), kLongestNameBytes - utf8Size(extension));
        if (!stem.isEmpty()) return stem + extension;
    }
    return withinUtf8Bytes(name, kLongestNameBytes);
}

}  // namespace

std::optional<QString> safeName(const QString& text, NameKind kind) {
    // Escapes are read first, so that what they hide is cleaned like the rest; the signs that still start one
    // go last, once nothing more is taken out that could join a sign to two digits. Control characters go: a
    // NUL ends the name where the system reads it (what followed would vanish, and ".." could remain), a line
    // break inside a name breaks every list and script that shows it, and the others show as nothing, or as
    // boxes, in a name that is there all the same. The direction controls go with them: an override turns the
    // rest of the name around. The marks that only lean a neutral character one way stay: right-to-left names
    // are written with them.
    const QString read = withoutDirectionControls(withoutControlCharacters(withEscapesRead(text)));
    QString name = withoutEscapes(withSeparatorsAsSpaces(read)).trimmed();
    // "." and ".." name the folder itself and its parent: nothing of such a text can name a file.
    if (namesNoFile(name)) return std::nullopt;
    // Any other leading full stop would hide the file or folder: it shows as a one-dot leader instead, which
    // reads the same, so ".NET Studio" stays the name that was typed and is seen.
    if (name.front() == u'.') name.front() = kVisibleLeadingDot;
    name = withinLongest(name, kind);
    // Nothing is left when the first character alone is longer than the limit; the storage's own rule is the
    // last word on every name given.
    if (namesNoFile(name) || !isPlainObjectName(name)) return std::nullopt;
    return name;
}

std::optional<QString> safeExtension(const QString& extension) {
    if (extension.isEmpty() || extension.contains(u'.') || utf8Size(extension) > kLongestExtensionBytes)
        return std::nullopt;
    if (safeName(extension, NameKind::withoutExtension) != extension) return std::nullopt;
    return extension;
}

QString safeNameOrUntitled(const QString& text, NameKind kind) {
    return safeName(text, kind).value_or(QStringLiteral("Untitled"));
}

QString numberedName(const QString& name, int number, NameKind kind) {
    if (number <= 1) return name;
    const QString extension = keptExtension(name, kind);
    const QString tail = u' ' + QString::number(number) + extension;
    const QString stem = trimmedBy(withinUtf8Bytes(name.chopped(extension.size()), kLongestNameBytes - utf8Size(tail)),
                                   [](QChar c) { return c.isSpace(); });
    return stem.isEmpty() ? QString::number(number) + extension : stem + tail;
}

std::optional<QString> firstFreeName(const QString& name, NameKind kind,
                                     const std::function<bool(const QString& name)>& isFree) {
    for (int number = 1; number <= kHighestNameNumber; ++number) {
        const QString candidate = numberedName(name, number, kind);
        if (isFree(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace corvane::platform
