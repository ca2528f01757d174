#include "model/SwatchImport.h"

#include "platform/AtomicWrite.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/FileOrder.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/SafeName.h"
#include "platform/Text.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace corvane {
namespace {

using platform::extensionOf;
using platform::withoutExtension;

bool isSwatchImage(const QString& path) { return isSwatchImageExtension(extensionOf(QFileInfo(path).fileName())); }

bool isNameTrimmed(QChar c) { return c == u' ' || c == u'_' || c == u'-'; }

}  // namespace

bool isSwatchImageExtension(const QString& extension) {
    const QString lower = extension.toLower();
    return lower == QLatin1String("jpg") || lower == QLatin1String("jpeg") || lower == QLatin1String("png");
}

QStringList collectSwatchImageURLs(const QStringList& paths) {
    QStringList found;
    for (const QString& path : paths) {
        const QFileInfo info(path);  // follows a link, as the chosen item is what the user meant
        if (!info.exists()) continue;
        if (!info.isDir()) {
            if (isSwatchImage(path)) found.append(path);
            continue;
        }
        // Without FollowSymlinks the walk lists links but never descends into them, so a link that points
        // back up the tree cannot make it loop.
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            if (isSwatchImage(entry)) found.append(entry);
        }
    }
    platform::sortByFileName(found);
    return found;
}

SwatchName swatchWidthFromFilename(const QString& name) {
    static const QRegularExpression widthPattern(
        QStringLiteral(R"(_(\d+(?:\.\d+)?)\s*(mm|cm|in)(?![a-z]))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);

    QRegularExpressionMatch last;
    for (auto it = widthPattern.globalMatch(name); it.hasNext();) last = it.next();
    if (!last.hasMatch()) return {name, std::nullopt};

    double number = 0;
    // A run of hundreds of digits overflows to infinity, which no record can store: no width then.
    if (!platform::format::parseDouble(last.captured(1), number) || !std::isfinite(number)) return {name, std::nullopt};
    const QString unit = last.captured(2).toLower();
    const double inches = unit == QLatin1String("mm")   ? number / 25.4
                          : unit == QLatin1String("cm") ? number / 2.54
                                                        : number;

    const QString cleaned = platform::trimmedBy(name.left(last.capturedStart(0)), isNameTrimmed);
    return {cleaned.isEmpty() ? name : cleaned, inches};
}

std::optional<FrameStyle> importSwatches(const QString& sourcePath) {
    const QString fileName = QFileInfo(sourcePath).fileName();
    const SwatchName parsed = swatchWidthFromFilename(withoutExtension(fileName));

    FrameStyle frame;
    frame.id = QUuid::createUuid();
    // Settings sync sends the swatch under this name: an extension the one rule for names would change ("j%70g",
    // one holding a direction control) or that is too long is left off; the picture is read by its content.
    const std::optional<QString> extension = platform::safeExtension(extensionOf(fileName).toLower());
    const QString targetName = json::uuidText(frame.id) + (extension ? u'.' + *extension : QString());
    const QString target = platform::DataFolders::framesFolder() + u'/' + targetName;

    const auto failed = [&fileName](const QString& error) {
        platform::logLine(QStringLiteral("Corvane: failed to copy swatch ") + fileName + QStringLiteral(": ") + error);
        return std::nullopt;
    };
    // A pipe named like an image (a folder walk lists them) would keep the copy waiting for data.
    if (auto regular = platform::checkRegularFile(sourcePath); !regular) return failed(regular.error());
    // Whole on the disk before the moulding names it, replacing a file an earlier run left under this name.
    if (auto copied = platform::copyReplacing(sourcePath, target); !copied) return failed(copied.error());

    frame.name = parsed.name;
    frame.swatchPath = targetName;
    frame.widthInchesParsed = parsed.widthInches.value_or(1.0);
    return frame;
}

}  // namespace corvane
