/*
 * Rewrites settings and frame lists in place so that stored paths become bare file names, then
 * drops the rooms and frames whose file is not in this computer's folder. All the path cutting
 * goes through one function, and both presence checks share one test. Cutting has to come before
 * checking, because the test refuses a name that is not already bare.
 */
#include "store/core/SettingsNormalise.h"

#include "model/SwatchImport.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <QFileInfo>

namespace corvane::store {
namespace {

void cutOptional(std::optional<QString>& path) {
    if (path) path = cutToFileName(*path);
}

/// True when `name` is a usable bare name and a file of that name is in `folder`.
bool presentIn(const QString& folder, const QString& name) {
    // A folder of the same name does not count as present, and neither does a name that bareName
    // would change.
    const auto file = platform::fileInFolder(folder, name);
    return file && QFileInfo(*file).isFile() && platform::bareName(name) == name;
}

}  // namespace

QString cutToFileName(const QString& path) {
    // Trailing slashes go first, or "a/b/" would give an empty name instead of "b". The loop stops
    // at one character, so "/" is not emptied.
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    // A name without a slash, the empty text and a lone "/" come back as they are.
    if (slash < 0 || trimmed.size() == 1) return trimmed;
    return trimmed.mid(slash + 1);
}

void cutLogoPath(AppSettings& s) { cutOptional(s.logoPath); }
void cutMusicPath(AppSettings& s) { cutOptional(s.musicPath); }
void cutNoPhotoSlidePath(AppSettings& s) { cutOptional(s.noPhotoSlidePath); }
void cutWelcomeMusicPath(AppSettings& s) { cutOptional(s.welcomeMusicPath); }

void cutTrackFilenames(AppSettings& s) {
    for (auto& track : s.musicTracks) track.filename = cutToFileName(track.filename);
}

void cutWelcomeSlideImages(AppSettings& s) {
    for (auto& slide : s.welcomeSlides) cutOptional(slide.imageFilename);
}

void cutAssetPaths(AppSettings& s) {
    cutLogoPath(s);
    cutMusicPath(s);
    cutTrackFilenames(s);
    cutNoPhotoSlidePath(s);
    cutWelcomeSlideImages(s);
    cutWelcomeMusicPath(s);
}

void renameArtPanelCategory(AppSettings& s) {
    for (auto& category : s.enabledProductCategories)
        if (category == QLatin1String("Art Panel")) category = QStringLiteral("Wall Art");
}

void cutRoomFilenames(AppSettings& s) {
    for (auto& room : s.roomScenes) room.filename = cutToFileName(room.filename);
}

void cleanFrames(std::vector<FrameStyle>& frames) {
    for (auto& frame : frames) {
        frame.swatchPath = cutToFileName(frame.swatchPath);
        // Name and width change together, and only when the name yields a width; otherwise both
        // stay as stored.
        const SwatchName parsed = swatchWidthFromFilename(frame.name);
        if (parsed.widthInches) {
            frame.name = parsed.name;
            frame.widthInchesParsed = *parsed.widthInches;
        }
    }
}

bool roomPhotoIsHere(const RoomScene& room) { return presentIn(platform::DataFolders::roomsFolder(), room.filename); }

bool swatchIsHere(const FrameStyle& frame) {
    return presentIn(platform::DataFolders::framesFolder(), frame.swatchPath);
}

void keepPresentRooms(AppSettings& s) {
    // A room still stored with its folders would fail the presence test and be dropped although
    // its photo is here.
    cutRoomFilenames(s);
    std::erase_if(s.roomScenes, [](const RoomScene& room) { return !roomPhotoIsHere(room); });
}

std::vector<FrameStyle> keepPresentFrames(std::vector<FrameStyle> frames) {
    cleanFrames(frames);
    std::erase_if(frames, [](const FrameStyle& frame) { return !swatchIsHere(frame); });
    return frames;
}

}  // namespace corvane::store
