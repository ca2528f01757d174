/*
 * Splits the stored wording at its line feeds to read one line, and splits, replaces and joins
 * again to write one.
 */
#include "buy/controls/LayoutWording.h"

#include <QStringList>

namespace corvane::buy {

QString wordingLine(const QString& stored, int line) {
    const QStringList parts = stored.split(u'\n');
    return line >= 0 && line < parts.size() ? parts[line] : QString();
}

QString withWordingLine(const QString& stored, const QString& text, int line) {
    QStringList parts = stored.split(u'\n');
    while (parts.size() < 2) parts.append(QString());
    // Any other line number gives the stored text back untouched, further lines included.
    if (line < 0 || line > 1) return stored;
    parts[line] = QString(text).replace(u'\n', u' ');
    return parts[1].isEmpty() ? parts[0] : parts[0] + u'\n' + parts[1];
}

}  // namespace corvane::buy
