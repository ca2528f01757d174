/*
 * Names backup files, reads how many to keep and deletes the surplus. Naming and pruning are tied
 * by the ".cvf" ending alone, so a change to one needs the other. Pruning ignores the customer
 * part of the name: the count covers the whole folder, not each customer.
 */
#include "store/folio/Backups.h"

#include "platform/Preferences.h"
#include "platform/SafeName.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace corvane::store::folio {
namespace {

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
            // NaN fails the first test, since it equals nothing, itself included.
            if (number != std::floor(number) || !std::isfinite(number)) return std::nullopt;
            // Converting a double outside the integer's range is undefined, so values past ±1e18
            // are pinned before the cast.
            return number > 1e18 ? std::numeric_limits<qlonglong>::max()
                                 : (number < -1e18 ? std::numeric_limits<qlonglong>::min() : qlonglong(number));
        }
        case QMetaType::QString: {
            // " 7 " gives 7, but "7.0" and digits too large for the type give none, and so the
            // default.
            const qlonglong number = value.toString().trimmed().toLongLong(&ok);
            if (ok) return number;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

QString backupFileName(const QString& customerName, const QDateTime& when) {
    const QString customer =
        platform::safeNameOrUntitled(platform::trimSpacesAndTabs(customerName), platform::NameKind::withoutExtension);
    // A fixed locale keeps the stamp's digits the same whatever the system's language.
    const QString stamp = QLocale(QLocale::English, QLocale::UnitedKingdom)
                              .toString(when.toLocalTime(), QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    return customer + QLatin1Char(' ') + stamp + QStringLiteral(".cvf");
}

int backupKeepCount(const platform::Preferences& preferences) {
    const auto stored = integerValue(preferences.value(QStringLiteral("vmv.backupKeep")));
    // Clamping comes before the narrowing to int, so a huge value gives 10 rather than wrapping; 0
    // gives 1.
    return int(std::clamp<qlonglong>(stored.value_or(5), 1, 10));
}

void pruneBackups(const QString& folder, int keep) {
    QFileInfoList files;
    // The suffix comparison is case-sensitive, so "A.CVF" is neither counted nor deleted. The name
    // order set here is what the stable sort preserves for equal dates.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        if (info.suffix() == QLatin1String("cvf")) files.append(info);
    const auto modified = [](const QFileInfo& info) {
        const QDateTime when = info.lastModified();
        return when.isValid() ? when.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(files.begin(), files.end(),
                     [&](const QFileInfo& a, const QFileInfo& b) { return modified(a) > modified(b); });
    // With five files and keep 3, indexes 3 and 4 go; a negative keep acts as 0 and removes all
    // five.
    for (qsizetype i = std::max(keep, 0); i < files.size(); ++i) QFile::remove(files[i].filePath());
}

}  // namespace corvane::store::folio
