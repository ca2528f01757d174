#include "platform/AudioDuration.h"

#include "platform/RegularFile.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>

namespace corvane::platform {

double audioDuration(const QString& path) {
    // libavformat would wait on a pipe for data without end.
    if (!isRegularFile(path)) return 0;
    AVFormatContext* context = nullptr;
    const QByteArray file = path.toUtf8();
    if (avformat_open_input(&context, file.constData(), nullptr, nullptr) != 0) return 0;
    double seconds = 0;
    if (avformat_find_stream_info(context, nullptr) >= 0 && context->duration != AV_NOPTS_VALUE &&
        context->duration > 0)
        seconds = static_cast<double>(context->duration) / AV_TIME_BASE;
    avformat_close_input(&context);
    return std::isfinite(seconds) ? seconds : 0;
}

}  // namespace corvane::platform
