// The application's texts speak of a Linux desktop, not of a Mac: they send the user to "Files", "this
// computer", "Settings", never "Finder", "this Mac" or "System Settings", and a shortcut or click they name uses
// "Ctrl+", the key that works here, never "⌘". Every string literal of the sources and every line of the
// built-in help is looked at; the built-in change log keeps its history as it was written, and a few literals
// that are no text for the user stay as they are.
#include "support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

const QRegularExpression kMacPlace(
    QStringLiteral("\\b(Finder|Macs?|Mac\u2019s|Mac's|macOS|System Settings|System Preferences)\\b"));
const QRegularExpression kLiteral(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\""));

/// Literals that name a Mac on purpose: none of them is shown to the user.
struct Exception {
    const char* file;  ///< path under the checkout
    const char* literal;
    const char* why;
};
const Exception kExceptions[] = {
    {"src/services/ErrorReporter.cpp", "\"Mac\"", "the device name an error report carries when the host has none"},
    {"src/services/sync/SettingsSync.cpp", "\"Mac\"", "the writer the settings row names when the host has none"},
};

bool excepted(const QString& file, const QString& literal) {
    for (const Exception& e : kExceptions)
        if (file == QLatin1String(e.file) && literal == QLatin1String(e.literal)) return true;
    return false;
}

bool isCommentLine(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1String("//")) || t.startsWith(QLatin1Char('*')) || t.startsWith(QLatin1String("/*"));
}

/// Where `pattern` occurs in a text of the application: "file:line text" for every string literal of the sources
/// (comment lines and the listed exceptions left out) and every line of the built-in help that holds it.
QStringList textsMatching(const QRegularExpression& pattern) {
    const QDir checkout(corvane::test::sourceDir() + QStringLiteral("/.."));
    if (!checkout.exists(QStringLiteral("src/model/ChangeLogEntries.cpp"))) {
        ADD_FAILURE() << "the sources are not at hand";
        return {};
    }
    QStringList found;
    int filesRead = 0;
    const auto scan = [&](const QString& folder, const QStringList& patterns, bool wholeLines) {
        QDirIterator files(checkout.filePath(folder), patterns, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = checkout.relativeFilePath(path);
            // The change log tells what happened in earlier versions, in the words used then.
            if (relative == QLatin1String("src/model/ChangeLogEntries.cpp")) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "cannot read " << relative.toStdString();
                continue;
            }
            ++filesRead;
            QTextStream in(&file);
            for (int number = 1; !in.atEnd(); ++number) {
                const QString line = in.readLine();
                if (wholeLines) {
                    if (line.contains(pattern)) found << relative + u':' + QString::number(number) + u' ' + line;
                    continue;
                }
                if (isCommentLine(line)) continue;
                for (auto it = kLiteral.globalMatch(line); it.hasNext();) {
                    const QString literal = it.next().captured();
                    if (literal.contains(pattern) && !excepted(relative, literal))
                        found << relative + u':' + QString::number(number) + u' ' + literal;
                }
            }
        }
    };
    scan(QStringLiteral("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")}, false);
    scan(QStringLiteral("resources/help"), {QStringLiteral("*.md"), QStringLiteral("*.json")}, true);
    EXPECT_GT(filesRead, 100);
    return found;
}

TEST(LinuxWordsTest, NoTextSendsTheUserToAPlaceOfAMac) {
    const QStringList found = textsMatching(kMacPlace);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(LinuxWordsTest, NoTextNamesTheCommandKey) {
    // "⌘-click", "⌘/shift-click" and "⌘S" are "Ctrl+click", "Ctrl+click/shift-click" and "Ctrl+S" here.
    const QStringList found = textsMatching(QRegularExpression(QStringLiteral("\u2318")));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
