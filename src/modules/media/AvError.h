#pragma once
// What the media module's FFmpeg code says when FFmpeg fails.

#include <QString>

namespace corvane::media {

/// libavutil's text for an error code.
QString avErrorText(int code);

}  // namespace corvane::media
