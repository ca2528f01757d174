#pragma once
// The two starter songs, described as ffmpeg filter graphs of generated tones: the build hands each graph
// to ffmpeg, which renders and encodes it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::starter {

/// The filter graph of the song `name` ("StarterMusicSnapshotInTime" or "StarterIntroMusic"), whose one
/// output pad is labelled "out"; none for any other name.
std::optional<QByteArray> musicGraph(const QString& name);

}  // namespace corvane::starter
