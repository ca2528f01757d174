#include "platform/FileOrder.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

namespace corvane::platform {
namespace {

QCollator makeCollator() {
    // The C locale's collator ignores numeric mode; fall back to a real language so "img2" < "img10" holds.
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator{locale};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

}  // namespace

bool fileNameLess(const QString& a, const QString& b) {
    thread_local const QCollator collator = makeCollator();
    return collator.compare(a, b) < 0;
}

void sortByFileName(QStringList& paths) {
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return fileNameLess(QFileInfo(a).fileName(), QFileInfo(b).fileName());
    });
}

}  // namespace corvane::platform
