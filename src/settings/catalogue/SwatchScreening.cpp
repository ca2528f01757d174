#include "settings/catalogue/SwatchScreening.h"

#include "model/SwatchImport.h"
#include "platform/BareName.h"
#include "platform/Text.h"
#include "settings/catalogue/ImageScreening.h"
#include "store/photos/ImportReport.h"

#include <QFileInfo>

namespace corvane::settings {

namespace {

/// The photo import's reason, except where a swatch differs: PNG is allowed, its size limit is its own, and
/// nothing is copied into the Folio here.
QString swatchReason(PhotoError error) {
    switch (error) {
        case PhotoError::notImage:
            return QStringLiteral("not a JPEG or PNG image");
        case PhotoError::tooLarge:
            return QStringLiteral("too large for a swatch (over 36 megapixels)");
        case PhotoError::notWritten:
            return QStringLiteral("could not be read");
        default:
            return photoErrorText(error);
    }
}

/// The moulding name a file gives must be something a person can pick in a list.
bool isUsableSwatchName(const QString& name) {
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String(".") && trimmed != QLatin1String("..");
}

}  // namespace

SwatchScreening screenSwatchFiles(const QStringList& chosen) {
    SwatchScreening screening;
    for (const QString& path : collectSwatchImageURLs(chosen)) {
        const QString fileName = QFileInfo(path).fileName();
        if (!isUsableSwatchName(swatchWidthFromFilename(platform::withoutExtension(fileName)).name)) {
            screening.skipped.push_back({fileName, QStringLiteral("no usable moulding name")});
            continue;
        }
        if (const auto problem = imageFileProblem(path, kSwatchPixelLimit)) {
            screening.skipped.push_back({fileName, swatchReason(*problem)});
            continue;
        }
        screening.accepted.append(path);
    }
    return screening;
}

QString swatchSkipText(const std::vector<SwatchSkip>& skipped) {
    if (skipped.empty()) return {};
    QString text =
        QString::number(skipped.size()) + (skipped.size() == 1 ? QStringLiteral(" swatch file was skipped:")
                                                               : QStringLiteral(" swatch files were skipped:"));
    for (const SwatchSkip& skip : skipped)
        text += u'\n' + platform::isolated(skip.fileName) + QStringLiteral(" — ") + skip.reason;
    return text;
}

}  // namespace corvane::settings
