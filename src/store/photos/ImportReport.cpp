#include "store/photos/ImportReport.h"

#include "platform/Text.h"

#include <QStringList>

#include <numeric>

namespace corvane {

QString photoErrorText(PhotoError error) {
    switch (error) {
        case PhotoError::notFile:
            return QStringLiteral("not a regular file");
        case PhotoError::unreadable:
            return QStringLiteral("could not be read");
        case PhotoError::notImage:
            return QStringLiteral("not a JPEG image");
        case PhotoError::damaged:
            return QStringLiteral("damaged or cut short");
        case PhotoError::tooLarge:
            return QStringLiteral("too large");
        case PhotoError::notWritten:
            return QStringLiteral("could not be copied into the Folio");
    }
    return {};
}

void ImportReport::addSkip(PhotoError error, const QString& name) {
    ++skippedBy[std::size_t(error)];
    leftOut.push_back({name, photoErrorText(error)});
}

QString leftOutLines(const std::vector<LeftOut>& leftOut) {
    constexpr std::size_t kNamed = 10;
    QStringList lines;
    for (std::size_t i = 0; i < leftOut.size() && i < kNamed; ++i)
        lines.append(platform::isolated(leftOut[i].name) + QStringLiteral(": ") + leftOut[i].reason);
    if (leftOut.size() > kNamed) lines.append(QStringLiteral("and %1 more.").arg(leftOut.size() - kNamed));
    return lines.join(u'\n');
}

int ImportReport::skipped() const { return std::accumulate(skippedBy.begin(), skippedBy.end(), 0); }

QString skippedFilesText(const ImportReport& report) {
    const int total = report.skipped();
    if (total == 0) return {};
    QStringList reasons;
    for (int i = 0; i < kPhotoErrorCount; ++i) {
        const auto error = PhotoError(i);
        if (const int count = report.skipped(error))
            reasons.append(QString::number(count) + u' ' + photoErrorText(error));
    }
    QString text = QString::number(total) +
                   (total == 1 ? QStringLiteral(" file was skipped: ") : QStringLiteral(" files were skipped: ")) +
                   reasons.join(QStringLiteral(", ")) + u'.';
    if (const QString names = leftOutLines(report.leftOut); !names.isEmpty()) text += u'\n' + names;
    return text;
}

}  // namespace corvane
