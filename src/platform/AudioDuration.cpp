#include "platform/AudioDuration.h"

#include "platform/LazyModule.h"
#include "platform/RegularFile.h"

namespace corvane::platform {

double audioDuration(const QString& path) {
    // libavformat would wait on a pipe for data without end.
    if (!isRegularFile(path)) return 0;
    static const auto entry = moduleFunction<AudioDurationEntry>("media", kAudioDurationEntry);
    return entry ? entry(path) : 0;
}

}  // namespace corvane::platform
