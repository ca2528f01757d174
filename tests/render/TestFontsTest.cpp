// The pictures the drawing tests compare depend on the fonts a program can find. Every test program sees the
// fonts of the font packages the project installs (scripts/packages.txt) and no other font of the machine, so
// a font that another package or a person added cannot change a picture.
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace corvane::test {
namespace {

QStringList fontPackages() {
    QFile list(QDir(sourceDir()).filePath(QStringLiteral("../scripts/packages.txt")));
    if (!list.open(QIODevice::ReadOnly)) return {};
    QStringList packages;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(u'\n')) {
        const QString name = line.trimmed();
        if (name.startsWith(QStringLiteral("fonts-"))) packages.append(name);
    }
    return packages;
}

/// The font files `package` installed, as dpkg records them.
QSet<QString> fontFilesOf(const QString& package) {
    QProcess query;
    query.start(QStringLiteral("dpkg-query"), {QStringLiteral("-L"), package});
    if (!query.waitForFinished(30000) || query.exitCode() != 0) return {};
    static const QRegularExpression fontFile(QStringLiteral("\\.(otf|ttf|ttc|otc|pfb)$"));
    QSet<QString> files;
    for (const QString& line : QString::fromUtf8(query.readAllStandardOutput()).split(u'\n'))
        if (fontFile.match(line).hasMatch() && QFileInfo(line).isFile())
            files.insert(QFileInfo(line).canonicalFilePath());
    return files;
}

/// Every font file this program's font configuration offers.
QSet<QString> fontFilesSeen() {
    QSet<QString> files;
    FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.insert(QFileInfo(QFile::decodeName(reinterpret_cast<const char*>(file))).canonicalFilePath());
    }
    return files;
}

QString listed(QSet<QString> files) {
    QStringList sorted(files.begin(), files.end());
    sorted.sort();
    return sorted.join(u'\n');
}

TEST(TestFonts, theTestsSeeTheFontsOfTheInstalledPackagesAndNoOther) {
    const QStringList packages = fontPackages();
    ASSERT_FALSE(packages.isEmpty()) << "scripts/packages.txt names no font package";
    QSet<QString> installed;
    for (const QString& package : packages) {
        const QSet<QString> files = fontFilesOf(package);
        EXPECT_FALSE(files.isEmpty()) << package.toStdString() << " installed no font file";
        installed.unite(files);
    }
    const QSet<QString> seen = fontFilesSeen();
    EXPECT_TRUE(seen.contains(installed)) << "fonts the tests do not see:\n" << listed(installed - seen).toStdString();
    EXPECT_TRUE(installed.contains(seen)) << "fonts of the machine the tests see:\n"
                                          << listed(seen - installed).toStdString();
}

}  // namespace
}  // namespace corvane::test
