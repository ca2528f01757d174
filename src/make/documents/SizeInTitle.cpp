#include "make/documents/SizeInTitle.h"

#include <QRegularExpression>

namespace corvane::make {

std::optional<std::pair<QString, QString>> sizeInTitle(const QString& title) {
    static const QRegularExpression size(
        QStringLiteral(R"((\d+(?:\.\d+)?)\s*[x×]\s*(\d+(?:\.\d+)?))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = size.match(title);
    if (!match.hasMatch()) return std::nullopt;
    return std::pair{match.captured(1), match.captured(2)};
}

}  // namespace corvane::make
