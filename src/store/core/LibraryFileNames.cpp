/*
 * Keeps in one walk the knowledge of which settings fields name a library file and which folder
 * each belongs to. The walk passes names by reference, so the same code serves both collecting
 * names and rewriting them in place. Choosing a free name is separate: it compares the files on
 * disk and the names already spoken for. A new settings field that names a library file has to be
 * added to the walk, or the name set built from it will lack that file.
 */
#include "store/core/LibraryFileNames.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/RegularFile.h"
#include "platform/SafeName.h"

#include <QFile>
#include <QFileInfo>

namespace corvane::store {
namespace {

using platform::DataFolders;

// Anything but two regular files that can be opened counts as different. Sizes are compared first,
// which settles most cases without reading any content.
bool sameBytes(const QString& a, const QString& b) {
    if (!platform::isRegularFile(a) || !platform::isRegularFile(b)) return false;
    QFile first(a), second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    // Reads 65,536 bytes at a time, so a large song is not held in memory whole. Two files of
    // 150,000 bytes take three reads each, the last of 18,928 bytes.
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
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new folder is not handled.
    return {};
}

std::optional<QString> freeFileName(const QString& folder, const QString& wanted, const QString& source,
                                    const QSet<QString>& taken) {
    // A name whose file exists is decided by content alone, even if `taken` holds it; `taken`
    // counts only where no file exists. If "Oak.jpg" is there with other bytes, "Oak 2.jpg" is
    // tried next, and it is accepted if it is absent and not taken, or already holds the source's
    // bytes.
    return platform::firstFreeName(wanted, platform::NameKind::withExtension, [&](const QString& name) {
        const QString path = folder + u'/' + name;
        return QFileInfo(path).exists() ? sameBytes(path, source) : !taken.contains(name);
    });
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
    // Pointers to the four lists are used so that the visitor changes the settings themselves and
    // not copies.
    for (AlbumType& type : s.albumTypes)
        for (auto* colours : {&type.coverColours, &type.spineColours, &type.ribbonColours, &type.boxColours})
            visitTextures(*colours, visit);
}

// Takes its arguments by value because the walk needs lists it may change; the caller's settings
// stay untouched.
QSet<QString> libraryFileNames(AppSettings settings, std::vector<FrameStyle> frames, LibraryFolder folder) {
    QSet<QString> names;
    forEachLibraryFileName(settings, frames, [&](QString& name, LibraryFolder in) {
        if (in != folder) return;
        // A name with no bare form is left out of the set, and duplicates collapse into one entry.
        if (const auto bare = platform::bareName(name)) names.insert(*bare);
    });
    return names;
}

}  // namespace corvane::store
