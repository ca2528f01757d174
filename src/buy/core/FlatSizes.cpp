/*
 * Turns print sizes into text keys and back, and finds a tag by name. selectedSizeKey gives the
 * key for the current size and sizeForKey reads a chosen key back; because the text restores the
 * same double, a preset set through its key matches again under exact comparison.
 */
#include "buy/core/FlatSizes.h"

#include <QCollator>

#include <array>
#include <charconv>
#include <cmath>

namespace corvane::buy {
namespace {

QString shortestText(double value) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no check.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

std::optional<double> readNumber(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    const auto result = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    // The whole text must be consumed, so "8in" is refused. The finite test is needed because
    // from_chars also accepts "inf" and "nan".
    if (result.ec != std::errc() || result.ptr != bytes.constData() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

QString customSizeKey() { return QStringLiteral("custom"); }

QString sizeKey(double widthInches, double heightInches) {
    return shortestText(widthInches) + u'x' + shortestText(heightInches);
}

QString selectedSizeKey(const std::vector<SizePreset>& presets, double widthInches, double heightInches) {
    for (const SizePreset& preset : presets)
        if (preset.widthInches == widthInches && preset.heightInches == heightInches)
            return sizeKey(preset.widthInches, preset.heightInches);
    return customSizeKey();
}

std::optional<QSizeF> sizeForKey(const QString& key) {
    if (key.isEmpty() || key == customSizeKey()) return std::nullopt;
    // "8x10" gives two pieces and a size; "8x10x12" gives three and no size.
    const QStringList pieces = key.split(u'x', Qt::SkipEmptyParts);
    if (pieces.size() != 2) return std::nullopt;
    const auto width = readNumber(pieces[0]);
    const auto height = readNumber(pieces[1]);
    if (!width || !height) return std::nullopt;
    return QSizeF(*width, *height);
}

std::optional<TagDef> tagNamed(const std::vector<TagDef>& tags, const QString& name) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (const TagDef& tag : tags)
        if (collator.compare(tag.name, name) == 0) return tag;
    return std::nullopt;
}

}  // namespace corvane::buy
