#include "make/order/FolderTemplate.h"

#include "platform/SafeName.h"

#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace corvane::make {

namespace {

bool isHorizontalSpaceForTemplate(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimHorizontalForTemplate(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isHorizontalSpaceForTemplate(text[begin])) ++begin;
    while (end > begin && isHorizontalSpaceForTemplate(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

}  // namespace

std::optional<QString> formatDatePattern(const QString& pattern, const QDateTime& when) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString icuPattern(reinterpret_cast<const char16_t*>(pattern.utf16()), int32_t(pattern.size()));
    icu::SimpleDateFormat format(icuPattern, icu::Locale("en_GB"), status);
    if (U_FAILURE(status)) return std::nullopt;
    format.adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString text;
    format.format(UDate(when.toMSecsSinceEpoch()), text, status);
    if (U_FAILURE(status)) return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString expandFolderTemplate(const QString& folderTemplate, const QString& customerName, const QString& label,
                             const QDateTime& when) {
    static const QRegularExpression dateTag(QStringLiteral("\\{date(?::([^}]*))?\\}"));
    QString text = folderTemplate;
    std::vector<QRegularExpressionMatch> matches;
    for (auto it = dateTag.globalMatch(text); it.hasNext();) matches.push_back(it.next());
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        QString pattern = match->hasCaptured(1) ? trimHorizontalForTemplate(match->captured(1)) : QString();
        pattern.replace(QLatin1Char('/'), QLatin1Char('-'));
        if (pattern.isEmpty()) pattern = QStringLiteral("yyyy-MM-dd");
        if (const auto date = formatDatePattern(pattern, when))
            text.replace(match->capturedStart(0), match->capturedLength(0), *date);
    }
    text.replace(QStringLiteral("{customer}"), customerName);
    text.replace(QStringLiteral("{label}"), label.isEmpty() ? QStringLiteral("Order") : label);
    return text;
}

QString resolveFolderName(const QString& folderTemplate, const QString& customerName, const QString& label,
                          const QDateTime& when) {
    return platform::safeNameOrUntitled(expandFolderTemplate(folderTemplate, customerName, label, when),
                                        platform::NameKind::withoutExtension);
}

}  // namespace corvane::make
