#include "store/core/LibraryFileNames.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/ObjectName.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <string>

namespace corvane::store {
namespace {

using platform::DataFolders;

bool isAsciiHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool startsEscape(const QString& text, qsizetype i) {
    return i + 2 < text.size() && text[i] == u'%' && isAsciiHex(text[i + 1]) && isAsciiHex(text[i + 2]);
}

QString compatible(const QString& text) { return text.normalized(QString::NormalizationForm_KC); }

/// The code points of `text` (a lone surrogate reads as U+FFFD).
std::u32string codePointsOf(const QString& text) {
    std::u32string out;
    for (const uint c : text.toUcs4()) out.push_back(char32_t(c));
    return out;
}

QString codePoint(char32_t c) { return QString::fromUcs4(&c, 1); }

/// Each run of percent escapes read as the UTF-8 text it stands for; a run that is no valid UTF-8 stays as it is.
QString withEscapesRead(const QString& text) {
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!startsEscape(text, i)) {
            out += text[i++];
            continue;
        }
        QByteArray bytes;
        qsizetype end = i;
        for (; startsEscape(text, end); end += 3) bytes += char(text.mid(end + 1, 2).toUInt(nullptr, 16));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        out += utf8.hasError() ? text.mid(i, end - i) : decoded;
        i = end;
    }
    return out;
}

/// Characters that read as "/" or "\" (themselves or a look-alike) become a space: either would make the name a
/// path, or an escape, wherever it is read.
QString withoutSeparators(const QString& text) {
    QString out;
    for (const char32_t c : codePointsOf(text)) {
        const QString form = compatible(codePoint(c));
        out += form.contains(u'/') || form.contains(u'\\') ? QStringLiteral(" ") : codePoint(c);
    }
    return out;
}

/// Percent signs (or look-alikes) that start an escape once the name is read in compatibility form go, one at
/// a time, since dropping one may make the next sign start one.
QString withoutEscapes(QString text) {
    static const QRegularExpression escape(QStringLiteral("%[0-9A-Fa-f]{2}"));
    while (compatible(text).contains(escape)) {
        std::u32string codePoints = codePointsOf(text);
        std::size_t sign = codePoints.size();
        for (std::size_t k = 0; k < codePoints.size() && sign == codePoints.size(); ++k) {
            if (!compatible(codePoint(codePoints[k])).endsWith(u'%')) continue;
            const QString rest = compatible(QString::fromStdU32String(codePoints.substr(k + 1)));
            if (rest.size() >= 2 && isAsciiHex(rest[0]) && isAsciiHex(rest[1])) sign = k;
        }
        if (sign == codePoints.size()) break;  // no sign of its own starts it: the caller's last resort answers
        codePoints.erase(sign, 1);
        text = QString::fromStdU32String(codePoints);
    }
    return text;
}

bool sameBytes(const QString& a, const QString& b) {
    if (!platform::isRegularFile(a) || !platform::isRegularFile(b)) return false;
    QFile first(a), second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!first.atEnd())
        if (first.read(kChunk) != second.read(kChunk)) return false;
    return true;
}

void visitName(QString& name, LibraryFolder folder,
               const std::function<void(QString& name, LibraryFolder folder)>& visit) {
    if (!name.isEmpty()) visit(name, folder);
}

void visitName(std::optional<QString>& name, LibraryFolder folder,
               const std::function<void(QString& name, LibraryFolder folder)>& visit) {
    if (name) visitName(*name, folder, visit);
}

void visitTextures(std::vector<AlbumColour>& colours,
                   const std::function<void(QString& name, LibraryFolder folder)>& visit) {
    for (AlbumColour& colour : colours) visitName(colour.texture, LibraryFolder::albumSwatches, visit);
}

}  // namespace

QString libraryFolderPath(LibraryFolder folder) {
    switch (folder) {
        case LibraryFolder::music:
            return DataFolders::musicFolder();
        case LibraryFolder::branding:
            return DataFolders::brandingFolder();
        case LibraryFolder::frames:
            return DataFolders::framesFolder();
        case LibraryFolder::rooms:
            return DataFolders::roomsFolder();
        case LibraryFolder::albumSwatches:
            return DataFolders::albumSwatchesFolder();
    }
    return {};
}

QString syncableFileName(const QString& fileName) {
    if (platform::isPlainObjectName(fileName)) return fileName;
    const QString name =
        withoutEscapes(withoutSeparators(platform::withoutControlCharacters(withEscapesRead(fileName))));
    if (platform::isPlainObjectName(name)) return name;
    const QString untitled = QStringLiteral("Untitled");
    const QString withExtension = untitled + u'.' + platform::extensionOf(name);
    return platform::extensionOf(name).isEmpty() || !platform::isPlainObjectName(withExtension) ? untitled
                                                                                                : withExtension;
}

QString freeFileName(const QString& folder, const QString& wanted, const QString& source, const QSet<QString>& taken) {
    const QString stem = platform::withoutExtension(wanted);
    const QString extension = platform::extensionOf(wanted);
    for (int n = 1;; ++n) {
        const QString name =
            n == 1 ? wanted : stem + u' ' + QString::number(n) + (extension.isEmpty() ? QString() : u'.' + extension);
        const QString path = folder + u'/' + name;
        if (QFileInfo(path).exists() ? sameBytes(path, source) : !taken.contains(name)) return name;
    }
}

void forEachLibraryFileName(AppSettings& s, std::vector<FrameStyle>& frames,
                            const std::function<void(QString& name, LibraryFolder folder)>& visit) {
    visitName(s.musicPath, LibraryFolder::music, visit);
    for (MusicTrack& track : s.musicTracks) visitName(track.filename, LibraryFolder::music, visit);
    visitName(s.welcomeMusicPath, LibraryFolder::music, visit);
    visitName(s.chosenMusicFilename, LibraryFolder::music, visit);
    visitName(s.logoPath, LibraryFolder::branding, visit);
    visitName(s.noPhotoSlidePath, LibraryFolder::branding, visit);
    for (WelcomeSlide& slide : s.welcomeSlides) visitName(slide.imageFilename, LibraryFolder::branding, visit);
    for (PrintBoxType& box : s.printBoxTypes) {
        visitName(box.logoPath, LibraryFolder::branding, visit);
        visitTextures(box.colours, visit);
    }
    for (FrameStyle& frame : frames) visitName(frame.swatchPath, LibraryFolder::frames, visit);
    for (RoomScene& room : s.roomScenes) visitName(room.filename, LibraryFolder::rooms, visit);
    visitTextures(s.albumColours, visit);
    visitTextures(s.ribbonColours, visit);
    for (AlbumType& type : s.albumTypes)
        for (auto* colours : {&type.coverColours, &type.spineColours, &type.ribbonColours, &type.boxColours})
            visitTextures(*colours, visit);
}

QSet<QString> libraryFileNames(AppSettings settings, std::vector<FrameStyle> frames, LibraryFolder folder) {
    QSet<QString> names;
    forEachLibraryFileName(settings, frames, [&](QString& name, LibraryFolder in) {
        if (in != folder) return;
        if (const auto bare = platform::bareName(name)) names.insert(*bare);
    });
    return names;
}

}  // namespace corvane::store
