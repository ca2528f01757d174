#include "store/core/ShortenedTexts.h"

#include "model/Json.h"

#include <QLocale>

#include <algorithm>

namespace corvane::store {

QStringList shortenedTexts(const json::TextCuts& cuts) {
    QStringList paths;
    for (const std::string& path : cuts.paths()) paths.append(QString::fromStdString(path));
    return paths;
}

QString longestTextCount() {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(json::kLongestText));
}

QString shortenedTextsSentence(const QString& what, const QStringList& fields) {
    if (fields.isEmpty()) return {};
    constexpr qsizetype kNamed = 5;
    QString named = fields.first(std::min(kNamed, fields.size())).join(QStringLiteral(", "));
    if (fields.size() > kNamed) named += QStringLiteral(" and %1 more").arg(fields.size() - kNamed);
    const QString bound = longestTextCount();
    return QStringLiteral(
               "%1 held %2 longer than the %3 characters a text may hold (%4). %5 kept shortened to its "
               "first %3 characters; everything else is as it was.")
        .arg(what, fields.size() == 1 ? QStringLiteral("a text") : QStringLiteral("texts"), bound, named,
             fields.size() == 1 ? QStringLiteral("It is") : QStringLiteral("Each is"));
}

QString shortenedInRowText(const QStringList& fields) {
    if (fields.isEmpty()) return {};
    return QStringLiteral("a text of the shared settings longer than %1 characters is kept shortened here: %2")
        .arg(longestTextCount(), fields.join(QStringLiteral(", ")));
}

}  // namespace corvane::store
