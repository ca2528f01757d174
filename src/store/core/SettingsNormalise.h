#pragma once
// The steps that take global settings written elsewhere (an older start, another computer) over as this
// computer's own: stored asset paths cut to bare file names, the earlier name of the wall-art category
// replaced, and rooms and frame mouldings whose files are not here dropped.

#include "model/AppSettings.h"
#include "model/FrameStyle.h"

#include <QString>

#include <vector>

namespace corvane::store {

/// The last path component of a stored path ("a/b/c.mp3" gives "c.mp3"; a trailing "/" is ignored).
QString cutToFileName(const QString& path);

/// Cuts the logo, music, tracks, no-photography slide, welcome-slide pictures and intro music to file names.
void cutAssetPaths(AppSettings& settings);
void cutMusicPath(AppSettings& settings);
void cutTrackFilenames(AppSettings& settings);
void cutNoPhotoSlidePath(AppSettings& settings);
void cutWelcomeSlideImages(AppSettings& settings);
void cutWelcomeMusicPath(AppSettings& settings);
void cutLogoPath(AppSettings& settings);
/// Every "Art Panel" in the enabled categories becomes "Wall Art".
void renameArtPanelCategory(AppSettings& settings);
/// Cuts each room's file name to a bare name.
void cutRoomFilenames(AppSettings& settings);
/// Cuts each swatch path to a bare name and re-reads name and width from the moulding's name.
void cleanFrames(std::vector<FrameStyle>& frames);
/// Whether the room's photo (a bare name) is in this computer's rooms folder.
bool roomPhotoIsHere(const RoomScene& room);
/// Whether the moulding's swatch (a bare name) is in this computer's frames folder.
bool swatchIsHere(const FrameStyle& frame);
/// Cuts each room's file name and keeps the rooms whose photo is in the rooms folder.
void keepPresentRooms(AppSettings& settings);
/// Cuts each swatch path, re-reads name and width from the name, keeps mouldings whose swatch is present.
std::vector<FrameStyle> keepPresentFrames(std::vector<FrameStyle> frames);

}  // namespace corvane::store
