/*
 * Checks control characters on the name as given, and everything else on its
 * compatibility-normalised form, so a look-alike fails wherever its plain form would.
 */
#include "platform/ObjectName.h"

namespace corvane::platform {
namespace {

bool isAsciiHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

}  // namespace

bool startsPercentEscape(const QString& text, qsizetype at) {
    // Both digits must lie inside the text: in "a%2" the sign is at 1, and 3 < 3 fails.
    return at >= 0 && at + 2 < text.size() && text[at] == u'%' && isAsciiHex(text[at + 1]) && isAsciiHex(text[at + 2]);
}

bool holdsPercentEscape(const QString& text) {
    for (qsizetype at = text.indexOf(u'%'); at >= 0; at = text.indexOf(u'%', at + 1))
        if (startsPercentEscape(text, at)) return true;
    return false;
}

bool isPlainObjectName(const QString& name) {
    for (const QChar c : name)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f)) return false;
    // Judged as a layer that normalises names would read it: look-alikes as what they stand for.
    const QString compatible = name.normalized(QString::NormalizationForm_KC);
    if (compatible.contains(QLatin1Char('\\')) || holdsPercentEscape(compatible)) return false;
    // split() keeps empty parts, so an empty name, "/a", "a/" and "a//b" all fail here.
    for (const QString& part : compatible.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    return true;
}

}  // namespace corvane::platform
