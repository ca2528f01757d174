#pragma once
// How a slideshow video export ends when it does not write the movie: the writer could not start or failed,
// the music pass failed, there was nothing to export, or the person cancelled. Plain value; any thread.

#include <QString>

namespace corvane::make {

struct ExportError {
    enum class Kind { writer, exportFailed, noPhotos, cancelled };

    Kind kind = Kind::exportFailed;
    QString message;  ///< the reason after the prefix, for writer and exportFailed

    static ExportError writer(QString message) { return {Kind::writer, std::move(message)}; }
    static ExportError exportFailed(QString message) { return {Kind::exportFailed, std::move(message)}; }
    static ExportError noPhotos() { return {Kind::noPhotos, {}}; }
    static ExportError cancelled() { return {Kind::cancelled, {}}; }

    /// "Couldn't start the video writer: " + message, "The export failed: " + message, "There are no photos to
    /// export." or "Export cancelled.".
    QString description() const;
    bool operator==(const ExportError&) const = default;
};

}  // namespace corvane::make
