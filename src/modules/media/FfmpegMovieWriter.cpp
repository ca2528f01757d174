// The media module's movie encoder: make::MovieWriter on libavformat, libx264 and libswscale.
#include "make/export/MovieWriter.h"
#include "modules/media/AvError.h"
#include "platform/LazyModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <mutex>
#include <type_traits>

namespace corvane::media {

// An unknown code still gets a generic text from av_strerror, so its result is not needed.
QString avErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

namespace {

using make::MovieEncoding;

// Owns the libav objects of one movie. openMovie creates it before the first step that can fail,
// so an early return frees whatever exists by then. `stream` is the exception: it belongs to
// `format` and goes with it.
struct EncoderState {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    QSize size;
    // Counts in the codec's time base of 1/30 second: frame 45 is shown at 1.5 seconds.
    qint64 nextPts = 0;
    bool hasFrame = false;
    bool finished = false;

    // The file is closed first because its handle lives inside the format context. The free
    // functions accept null, so a half-built state is fine here. No trailer is written: that is
    // finish()'s work.
    ~EncoderState() {
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&codec);
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    /// Sends `input` (null: drain) and writes every packet the encoder gives back.
    std::expected<void, QString> encode(const AVFrame* input) {
        // The loop below empties the encoder after every send, so it has room for the next
        // picture.
        int result = avcodec_send_frame(codec, input);
        if (result < 0) return std::unexpected(avErrorText(result));
        while (true) {
            result = avcodec_receive_packet(codec, packet);
            // Neither is a failure: EAGAIN asks for more pictures, and EOF ends a drain.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return {};
            if (result < 0) return std::unexpected(avErrorText(result));
            // The encoder counts in 1/30 second, but the muxer may choose its own stream time base
            // when the header is written. With 1/15360, for example, pts 30 becomes 15360, still
            // one second.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's reference and leaves it blank, so `packet` can be
            // used again without an unref.
            result = av_interleaved_write_frame(format, packet);
            if (result < 0) return std::unexpected(avErrorText(result));
        }
    }
};

class FfmpegMovieWriter final : public make::MovieWriter {
public:
    explicit FfmpegMovieWriter(std::unique_ptr<EncoderState> state) : d(std::move(state)) {}

    std::expected<void, QString> writeFrame(const QImage& frame) override;
    std::expected<void, QString> repeatFrame() override;
    std::expected<void, QString> finish() override;

private:
    std::unique_ptr<EncoderState> d;
};

}  // namespace

/// What make::MovieWriter::open gives.
std::expected<std::unique_ptr<make::MovieWriter>, QString> openMovie(const QString& path, QSize size,
                                                                     const MovieEncoding& encoding) {
    // The encoder's statistics are no news for anyone; its errors come back as results.
    static std::once_flag quiet;
    // The log level belongs to the whole process, so it also holds for other users of libav.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    auto d = std::make_unique<EncoderState>();
    d->size = size;
    const QByteArray file = path.toUtf8();
    int result = avformat_alloc_output_context2(&d->format, nullptr, "mov", file.constData());
    if (result < 0 || !d->format) return std::unexpected(avErrorText(result));
    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder) return std::unexpected(QStringLiteral("no H.264 encoder"));
    d->stream = avformat_new_stream(d->format, nullptr);
    d->codec = avcodec_alloc_context3(encoder);
    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    // The four allocations are checked together, since the destructor copes with any of them being
    // null.
    if (!d->stream || !d->codec || !d->frame || !d->packet) return std::unexpected(avErrorText(AVERROR(ENOMEM)));

    AVCodecContext* c = d->codec;
    c->width = size.width();
    c->height = size.height();
    // One tick is one picture, which lets nextPts simply count up by one.
    c->time_base = AVRational{1, 30};
    c->framerate = AVRational{30, 1};
    // 4:2:0 halves the colour planes both ways, and libx264 refuses an odd width or height for it.
    // Such a size comes back as an error from avcodec_open2.
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->bit_rate = MovieEncoding::bitRate(size);
    c->gop_size = 30;
    // These four fields only label the video. The converter set up further down has to produce the
    // same matrix and range, or players show wrong colours.
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_range = AVCOL_RANGE_MPEG;
    // Containers such as mov keep the codec headers once, in the file header, rather than in the
    // stream. The flag has to be set before the encoder opens.
    if (d->format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c->priv_data, "preset", encoding.preset.toUtf8().constData(), 0);
    av_opt_set(c->priv_data, "profile", "high", 0);
    result = avcodec_open2(c, encoder, nullptr);
    if (result < 0) return std::unexpected(avErrorText(result));
    // Comes after avcodec_open2, which creates the codec headers that are copied along here.
    result = avcodec_parameters_from_context(d->stream->codecpar, c);
    if (result < 0) return std::unexpected(avErrorText(result));
    // Only a wish: avformat_write_header may replace it.
    d->stream->time_base = c->time_base;
    d->stream->avg_frame_rate = c->framerate;

    // av_frame_get_buffer sizes the planes from format, width and height, so these come first.
    d->frame->format = c->pix_fmt;
    d->frame->width = c->width;
    d->frame->height = c->height;
    d->frame->color_primaries = c->color_primaries;
    d->frame->color_trc = c->color_trc;
    d->frame->colorspace = c->colorspace;
    d->frame->color_range = c->color_range;
    result = av_frame_get_buffer(d->frame, 0);
    if (result < 0) return std::unexpected(avErrorText(result));
    // QImage's RGB32 is B, G, R, A in memory. Full-range RGB goes to limited-range BT.709 video.
    d->sws = sws_getContext(c->width, c->height, AV_PIX_FMT_BGRA, c->width, c->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                            nullptr, nullptr, nullptr);
    if (!d->sws) return std::unexpected(QStringLiteral("no colour converter"));
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // The 1 marks the source as full range and the 0 the result as limited: black 0 becomes luma
    // 16 and white 255 becomes 235. Brightness stays at 0; contrast and saturation are 1.0 in
    // 16.16 fixed point.
    sws_setColorspaceDetails(d->sws, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);

    // The file is opened last, so a failure in the encoder or converter setup leaves an existing
    // file at this path untouched.
    result = avio_open(&d->format->pb, file.constData(), AVIO_FLAG_WRITE);
    if (result < 0) return std::unexpected(avErrorText(result));
    result = avformat_write_header(d->format, nullptr);
    if (result < 0) return std::unexpected(avErrorText(result));
    return std::make_unique<FfmpegMovieWriter>(std::move(d));
}

std::expected<void, QString> FfmpegMovieWriter::writeFrame(const QImage& frame) {
    // The converter was made for exactly this size and reads four bytes a pixel in B, G, R, A
    // order. The depth test does not tell channel orders apart, so the caller has to supply that
    // one.
    if (frame.size() != d->size || frame.depth() != 32) return std::unexpected(QStringLiteral("wrong frame"));
    // The encoder may still hold the previous picture: make_writable gives us a buffer of our own then.
    int result = av_frame_make_writable(d->frame);
    if (result < 0) return std::unexpected(avErrorText(result));
    const uint8_t* source[1] = {frame.constBits()};
    // QImage may pad its rows, so the stride comes from the image and not from the width.
    const int stride[1] = {int(frame.bytesPerLine())};
    sws_scale(d->sws, source, stride, 0, frame.height(), d->frame->data, d->frame->linesize);
    d->hasFrame = true;
    return repeatFrame();
}

// Encodes the picture still held in `frame` under the next time stamp. writeFrame ends here too,
// so frames are numbered in one place: two writes and a repeat get 0, 1 and 2.
std::expected<void, QString> FfmpegMovieWriter::repeatFrame() {
    if (!d->hasFrame) return std::unexpected(QStringLiteral("no frame"));
    d->frame->pts = d->nextPts++;
    return d->encode(d->frame);
}

// The order matters: the drain writes the last packets, the trailer then indexes them, and the
// file is closed after that. The flag is set first, so the trailer is written at most once.
std::expected<void, QString> FfmpegMovieWriter::finish() {
    if (d->finished) return {};
    d->finished = true;
    if (auto drained = d->encode(nullptr); !drained) return drained;
    int result = av_write_trailer(d->format);
    if (result < 0) return std::unexpected(avErrorText(result));
    // Closing flushes buffered bytes and can fail, for instance on a full disk. It also nulls
    // `pb`, so the destructor does not close it again.
    result = avio_closep(&d->format->pb);
    if (result < 0) return std::unexpected(avErrorText(result));
    return {};
}

}  // namespace corvane::media

CORVANE_MODULE_ENTRY std::expected<std::unique_ptr<corvane::make::MovieWriter>, QString> corvane_media_open_movie(
    const QString& path, QSize size, const corvane::make::MovieEncoding& encoding) {
    return corvane::media::openMovie(path, size, encoding);
}
// A change to the signature on one side alone stops the build here.
static_assert(std::is_same_v<decltype(&corvane_media_open_movie), corvane::make::OpenMovieEntry>);
