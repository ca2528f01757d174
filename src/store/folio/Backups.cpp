#include "store/folio/Backups.h"

#include "platform/Preferences.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace corvane::store::folio {
namespace {

/// U+2024 ONE DOT LEADER: it looks like a full stop, but a name that starts with it is never hidden.
constexpr QChar kVisibleLeadingDot(0x2024);

/// An integer held by a preference value, whether it was stored as a number or read back as text.
std::optional<qlonglong> integerValue(const QVariant& value) {
    bool ok = false;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: {
            const qlonglong number = value.toLongLong(&ok);
            if (ok) return number;
            return std::numeric_limits<qlonglong>::max();  // an unsigned value too large for a signed one
        }
        case QMetaType::Double: {
            const double number = value.toDouble();
            if (number != std::floor(number) || !std::isfinite(number)) return std::nullopt;
            return number > 1e18 ? std::numeric_limits<qlonglong>::max()
                                 : (number < -1e18 ? std::numeric_limits<qlonglong>::min() : qlonglong(number));
        }
        case QMetaType::QString: {
            const qlonglong number = value.toString().trimmed().toLongLong(&ok);
            if (ok) return number;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<QString> safePathComponent(const QString& text) {
    // Control characters go first: a NUL ends the name where the system reads it (what followed would vanish,
    // and ".." could remain), a line break inside a name breaks every list and script that shows it, and the
    // others show as nothing, or as boxes, in a name that is there all the same. The direction controls go
    // with them: an override turns the rest of the name around, so "Ann\u202Egpj.exe" shows as ending in
    // ".jpg". The marks that only lean a neutral character one way stay: right-to-left names are written
    // with them.
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    QString result = platform::withoutDirectionControls(platform::withoutControlCharacters(text));
    for (QChar& c : result)
        if (unsafe.contains(c)) c = QLatin1Char(' ');
    result = result.trimmed();
    // "." and ".." name the folder itself and its parent: nothing of such a text can name a file.
    if (result.isEmpty() || result == QLatin1String(".") || result == QLatin1String("..")) return std::nullopt;
    // Any other leading full stop would hide the file or folder: it shows as a one-dot leader instead, which
    // reads the same, so ".NET Studio" stays the name that was typed and is seen.
    if (result.front() == QLatin1Char('.')) result.front() = kVisibleLeadingDot;
    result = platform::withinUtf8Bytes(result, kLongestPathComponentBytes);
    if (result.isEmpty()) return std::nullopt;  // one character longer than the whole limit
    return result;
}

QString sanitizedPathComponent(const QString& text) {
    return safePathComponent(text).value_or(QStringLiteral("Untitled"));
}

QString backupFileName(const QString& customerName, const QDateTime& when) {
    const QString trimmed = platform::trimSpacesAndTabs(customerName);
    const QString customer = trimmed.isEmpty() ? QStringLiteral("Untitled") : sanitizedPathComponent(trimmed);
    const QString stamp = QLocale(QLocale::English, QLocale::UnitedKingdom)
                              .toString(when.toLocalTime(), QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    return customer + QLatin1Char(' ') + stamp + QStringLiteral(".cvf");
}

int backupKeepCount(const platform::Preferences& preferences) {
    const auto stored = integerValue(preferences.value(QStringLiteral("vmv.backupKeep")));
    return int(std::clamp<qlonglong>(stored.value_or(5), 1, 10));
}

void pruneBackups(const QString& folder, int keep) {
    QFileInfoList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        if (info.suffix() == QLatin1String("cvf")) files.append(info);
    const auto modified = [](const QFileInfo& info) {
        const QDateTime when = info.lastModified();
        return when.isValid() ? when.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(files.begin(), files.end(),
                     [&](const QFileInfo& a, const QFileInfo& b) { return modified(a) > modified(b); });
    for (qsizetype i = std::max(keep, 0); i < files.size(); ++i) QFile::remove(files[i].filePath());
}

}  // namespace corvane::store::folio
