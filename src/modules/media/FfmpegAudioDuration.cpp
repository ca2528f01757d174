// The media module's audio length probe on libavformat. Any thread.
#include "platform/AudioDuration.h"
#include "platform/LazyModule.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace corvane::media {

namespace {

// Sound in any format a studio plays takes more than this many bits a second (the leanest MP3 takes 8,000).
// A file that claims a length it could not hold at this rate states a header, not its sound.
constexpr double kFewestBitsPerSecond = 2000;

/// The length of the sound the file holds: the packets of its main audio stream, read to the end of the
/// file, their lengths added. 0 when there is no audio stream or no packet states its length.
double measuredLength(AVFormatContext* context) {
    const int stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) return 0;
    AVPacket* packet = av_packet_alloc();
    if (!packet) return 0;
    std::int64_t ticks = 0;
    while (av_read_frame(context, packet) >= 0) {
        if (packet->stream_index == stream && packet->duration > 0) ticks += packet->duration;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return double(ticks) * av_q2d(context->streams[stream]->time_base);
}

}  // namespace

/// The duration platform::audioDuration gives, of a file known to be a regular file.
double probeAudioDuration(const QString& path) {
    AVFormatContext* context = nullptr;
    const QByteArray file = path.toUtf8();
    if (avformat_open_input(&context, file.constData(), nullptr, nullptr) != 0) return 0;
    double seconds = 0;
    if (avformat_find_stream_info(context, nullptr) >= 0 && context->duration != AV_NOPTS_VALUE &&
        context->duration > 0) {
        seconds = static_cast<double>(context->duration) / AV_TIME_BASE;
        // A header may claim any length (a few kilobytes that say they last a week): then the sound itself
        // is measured.
        const std::int64_t bytes = context->pb ? avio_size(context->pb) : -1;
        if (bytes > 0 && double(bytes) * 8 < seconds * kFewestBitsPerSecond) seconds = measuredLength(context);
    }
    avformat_close_input(&context);
    return std::isfinite(seconds) ? seconds : 0;
}

}  // namespace corvane::media

CORVANE_MODULE_ENTRY double corvane_media_audio_duration(const QString& path) {
    return corvane::media::probeAudioDuration(path);
}
static_assert(std::is_same_v<decltype(&corvane_media_audio_duration), corvane::platform::AudioDurationEntry>);
