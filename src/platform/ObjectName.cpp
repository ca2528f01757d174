#include "platform/ObjectName.h"

#include <QRegularExpression>

namespace corvane::platform {

bool isPlainObjectName(const QString& name) {
    for (const QChar c : name)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f)) return false;
    // Judged as a layer that normalises names would read it: look-alikes as what they stand for.
    const QString compatible = name.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression escape(QStringLiteral("%[0-9A-Fa-f]{2}"));
    if (compatible.contains(QLatin1Char('\\')) || compatible.contains(escape)) return false;
    for (const QString& part : compatible.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    return true;
}

}  // namespace corvane::platform
