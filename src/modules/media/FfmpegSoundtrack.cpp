// The media module's music pass: make::writeWithSoundtrack on libavformat, libavcodec and libswresample.
#include "make/export/Soundtrack.h"
#include "modules/media/AvError.h"
#include "platform/LazyModule.h"
#include "platform/RegularFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>
#include <type_traits>

namespace corvane::media {

namespace {

using make::AudioClip;
using make::kMusicSampleRate;
using make::kMusicTimescale;
using make::MusicFade;

// The sample code below passes two plane pointers, left and right, and relies on this number.
constexpr int kChannels = 2;
// An integer division, so the sample rate has to be a whole multiple of the timescale or clips
// would drift. At 48000 Hz, a timescale of 600 would give 80 samples a tick.
constexpr std::int64_t kTicksToSamples = kMusicSampleRate / kMusicTimescale;

// For inputs only: it closes the file and frees the context. Outputs need OutputCloser. Like the
// deleters below, it passes the address of its own copy of the pointer, which libav sets to null.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFreer {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using InputPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

// Returns null on any failure. The path is checked first because libav would also take names of
// protocols and devices.
InputPtr openInput(const QString& path) {
    if (!platform::isRegularFile(path)) return nullptr;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr) < 0) return nullptr;
    // Ownership starts here: a failed avformat_open_input has already freed the context itself.
    InputPtr input(context);
    // Reads a little ahead to fill in codec parameters that the file's header may not give.
    if (avformat_find_stream_info(context, nullptr) < 0) return nullptr;
    return input;
}

/// Decodes one song from its beginning as 48 kHz stereo planar float.
class SongReader {
public:
    // Reports no error. Any early return leaves m_ok false; read() then gives 0 samples and
    // MusicEncoder puts silence in the song's place.
    explicit SongReader(const QString& file) {
        m_input = openInput(file);
        if (!m_input) return;
        const AVCodec* decoder = nullptr;
        m_stream = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (m_stream < 0 || !decoder) return;
        m_codec.reset(avcodec_alloc_context3(decoder));
        if (!m_codec || avcodec_parameters_to_context(m_codec.get(), m_input->streams[m_stream]->codecpar) < 0 ||
            avcodec_open2(m_codec.get(), decoder, nullptr) < 0)
            return;
        // Some files state a channel count but no layout, and the resampler needs one. Two
        // channels become plain stereo.
        if (m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&m_codec->ch_layout, m_codec->ch_layout.nb_channels);
        SwrContext* swr = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // The output side has to match the sample queues: planar float, two channels, the music
        // sample rate.
        if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLTP, kMusicSampleRate, &m_codec->ch_layout,
                                m_codec->sample_fmt, m_codec->sample_rate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            return;
        }
        m_swr.reset(swr);
        m_frame.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
        // The queue grows when written to, so 8192 is just its starting size.
        m_pending = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, kChannels, 8192);
        m_ok = m_frame && m_packet && m_pending;
    }

    ~SongReader() {
        if (m_pending) av_audio_fifo_free(m_pending);
    }

    /// Appends the song's next samples, up to `wanted` of them, to `fifo` at the fade's volume (`firstSample`
    /// is where they start in the movie); returns how many (fewer at the song's end or on a damaged file).
    std::int64_t read(AVAudioFifo* fifo, std::int64_t wanted, const MusicFade& fade, std::int64_t firstSample) {
        if (!m_ok) return 0;
        while (av_audio_fifo_size(m_pending) < wanted && !m_ended) decodeMore();
        // Falls short of `wanted` only when the song has ended.
        const int count = int(std::min<std::int64_t>(wanted, av_audio_fifo_size(m_pending)));
        if (count <= 0) return 0;
        std::vector<float> left(static_cast<std::size_t>(count)), right(static_cast<std::size_t>(count));
        void* planes[2] = {left.data(), right.data()};
        av_audio_fifo_read(m_pending, planes, count);
        for (int i = 0; i < count; ++i) {
            // The fade follows the movie's time, not the song's: at 48000 Hz, sample 96000 is 2.0
            // seconds in, whichever clip is playing. The gain is worked out per sample, so there
            // are no audible steps.
            const float gain = float(fade.volumeAt(double(firstSample + i) / kMusicSampleRate));
            left[std::size_t(i)] *= gain;
            right[std::size_t(i)] *= gain;
        }
        av_audio_fifo_write(fifo, planes, count);
        return count;
    }

private:
    // Takes one small step: it fetches a decoded frame, feeds one packet, or ends the song. read()
    // repeats it until enough samples wait in m_pending or m_ended is set.
    void decodeMore() {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received == 0) {
            convert(const_cast<const uint8_t**>(m_frame->extended_data), m_frame->nb_samples);
        } else if (received == AVERROR(EAGAIN) && !m_draining) {
            if (av_read_frame(m_input.get(), m_packet.get()) < 0) {
                // The null packet makes the decoder hand out the frames it still holds. The flag
                // keeps it from being sent twice.
                m_draining = true;
                avcodec_send_packet(m_codec.get(), nullptr);
            } else {
                // Packets of other streams, such as cover art, are dropped. The result is not
                // looked at: after a rejected packet, decoding goes on with the next one.
                if (m_packet->stream_index == m_stream) avcodec_send_packet(m_codec.get(), m_packet.get());
                av_packet_unref(m_packet.get());
            }
        } else {
            // The end of the song (or a damaged rest of it): what the resampler still holds comes last.
            convert(nullptr, 0);
            // Ends the loop in read(), which would otherwise wait for samples that never come.
            m_ended = true;
        }
    }

    // Resamples `count` samples into m_pending. Null input with a count of 0 fetches what the
    // resampler holds back.
    void convert(const uint8_t** input, int count) {
        // An upper bound that includes held-back samples. 1024 samples at 44100 Hz become about
        // 1115 at 48000 Hz, so the number really produced decides how many are queued.
        const int room = swr_get_out_samples(m_swr.get(), count);
        if (room <= 0) return;
        std::vector<float> left(static_cast<std::size_t>(room)), right(static_cast<std::size_t>(room));
        uint8_t* output[2] = {reinterpret_cast<uint8_t*>(left.data()), reinterpret_cast<uint8_t*>(right.data())};
        const int produced = swr_convert(m_swr.get(), output, room, input, count);
        void* planes[2] = {left.data(), right.data()};
        if (produced > 0) av_audio_fifo_write(m_pending, planes, produced);
    }

    InputPtr m_input;
    AVAudioFifo* m_pending = nullptr;
    // The file has no more packets, though the decoder may still hold frames.
    bool m_draining = false;
    // Nothing more will be added to m_pending.
    bool m_ended = false;
    int m_stream = -1;
    CodecPtr m_codec;
    std::unique_ptr<SwrContext, SwrFreer> m_swr;
    FramePtr m_frame;
    PacketPtr m_packet;
    bool m_ok = false;
};

/// The AAC side of the output: the clips decoded in order into a queue of samples, silence where none plays,
/// encoded a frame at a time.
class MusicEncoder {
public:
    MusicEncoder(AVFormatContext* output, const std::vector<AudioClip>& clips, const MusicFade& fade)
        : m_output(output), m_clips(clips), m_fade(fade) {}
    ~MusicEncoder() {
        if (m_fifo) av_audio_fifo_free(m_fifo);
    }

    // Has to run before the output's header is written, since it adds the audio stream and its
    // parameters.
    std::expected<void, QString> open() {
        const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!encoder) return std::unexpected(QStringLiteral("no AAC encoder"));
        m_stream = avformat_new_stream(m_output, nullptr);
        m_codec.reset(avcodec_alloc_context3(encoder));
        m_frame.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
        if (!m_stream || !m_codec || !m_frame || !m_packet) return std::unexpected(avErrorText(AVERROR(ENOMEM)));
        AVCodecContext* c = m_codec.get();
        c->sample_rate = kMusicSampleRate;
        c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        c->sample_fmt = AV_SAMPLE_FMT_FLTP;
        c->bit_rate = 192000;
        c->time_base = AVRational{1, kMusicSampleRate};
        // Read when the encoder opens, so it has to be set before avcodec_open2.
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int result = avcodec_open2(c, encoder, nullptr);
        if (result < 0) return std::unexpected(avErrorText(result));
        result = avcodec_parameters_from_context(m_stream->codecpar, c);
        if (result < 0) return std::unexpected(avErrorText(result));
        m_stream->time_base = c->time_base;
        // The encoder sets frame_size when it opens. With the usual 1024 samples for AAC, the
        // queue starts with room for 4096.
        m_fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, kChannels, c->frame_size * 4);
        if (!m_fifo) return std::unexpected(avErrorText(AVERROR(ENOMEM)));
        // Taken from the last clip, so the clips have to be in order of time.
        m_end = m_clips.empty() ? 0 : (m_clips.back().at + m_clips.back().length) * kTicksToSamples;
        return {};
    }

    /// Encodes the music up to `sample` (all of it for the end).
    std::expected<void, QString> encodeUntil(std::int64_t sample) {
        const int frameSize = m_codec->frame_size;
        sample = std::min(sample, m_end);
        // Before the end only whole frames are encoded. With 1024 samples a frame and a target of
        // 48000, 46 frames reach 47104 and the rest waits for a later call. At m_end a short last
        // frame is allowed.
        while (m_encoded + frameSize <= sample || (sample == m_end && m_encoded < m_end)) {
            fill(m_encoded + frameSize);
            // If the music ends at 48000, the last frame has 48000 - 47104 = 896 samples.
            const int count = int(std::min<std::int64_t>(frameSize, m_end - m_encoded));
            if (count <= 0) break;
            if (auto sent = encodeFrame(count); !sent) return sent;
        }
        return {};
    }

    // Has to come before the trailer. The null frame drains the encoder, which takes no more
    // samples after it.
    std::expected<void, QString> finish() {
        if (auto rest = encodeUntil(m_end); !rest) return rest;
        return send(nullptr);
    }

    AVStream* stream() const { return m_stream; }

private:
    /// Queues samples until the queue reaches `sample` or the music ends.
    void fill(std::int64_t sample) {
        // Each pass of the loop moves m_queuedTo forward or steps to the next clip, so it comes to
        // an end.
        sample = std::min(sample, m_end);
        while (m_queuedTo < sample) {
            if (m_clip < m_clips.size() && m_clips[m_clip].at * kTicksToSamples <= m_queuedTo) {
                const AudioClip& clip = m_clips[m_clip];
                const std::int64_t clipEnd = (clip.at + clip.length) * kTicksToSamples;
                // The reader is kept between calls, so the song goes on where the last read
                // stopped. It is opened when its clip is reached, which keeps one song open at a
                // time.
                if (!m_reader) m_reader = std::make_unique<SongReader>(clip.file);
                // Asks for at least 4096 samples to avoid tiny reads, but never beyond the clip.
                // With the clip ending at 10000, the queue at 8192 and `sample` at 9216, it asks
                // for 1808. The queue may thus run ahead of `sample`.
                const std::int64_t wanted = std::min(clipEnd, std::max(sample, m_queuedTo + 4096)) - m_queuedTo;
                const std::int64_t got = m_reader->read(m_fifo, wanted, m_fade, m_queuedTo);
                m_queuedTo += got;
                if (got < wanted) silence(clipEnd - m_queuedTo);  // the song ended early or is unreadable
                // The silence above also moves m_queuedTo to the clip's end, so a short song is
                // not read again and the next clip starts on time. A clip that earlier ones have
                // already run past is skipped here as well.
                if (m_queuedTo >= clipEnd) {
                    m_reader.reset();
                    ++m_clip;
                }
            } else {
                // The gap is filled up to the next clip or to `sample`, whichever comes first.
                // After the last clip, m_end is the limit.
                const std::int64_t next = m_clip < m_clips.size() ? m_clips[m_clip].at * kTicksToSamples : m_end;
                silence(std::min(next, sample) - m_queuedTo);
            }
        }
    }

    void silence(std::int64_t count) {
        if (count <= 0) return;
        std::vector<float> zeros(std::size_t(count), 0.0f);
        // Both planes may share one buffer because the queue only reads from it.
        void* planes[2] = {zeros.data(), zeros.data()};
        av_audio_fifo_write(m_fifo, planes, int(count));
        // Moves the position itself, while for read() the caller fill() does it.
        m_queuedTo += count;
    }

    std::expected<void, QString> encodeFrame(int count) {
        AVFrame* frame = m_frame.get();
        // The encoder may still hold the previous buffer, so the frame lets go of it and gets a
        // new one. The unref also clears the fields, which is why they are set again before
        // av_frame_get_buffer.
        av_frame_unref(frame);
        frame->nb_samples = count;
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = kMusicSampleRate;
        av_channel_layout_copy(&frame->ch_layout, &m_codec->ch_layout);
        int result = av_frame_get_buffer(frame, 0);
        if (result < 0) return std::unexpected(avErrorText(result));
        av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(frame->data), count);
        // The time base is one sample, so the count of samples encoded so far is the time stamp.
        frame->pts = m_encoded;
        m_encoded += count;
        return send(frame);
    }

    // Hands one frame to the encoder, or null to drain it, and writes all packets that are ready.
    std::expected<void, QString> send(const AVFrame* frame) {
        int result = avcodec_send_frame(m_codec.get(), frame);
        if (result < 0) return std::unexpected(avErrorText(result));
        while ((result = avcodec_receive_packet(m_codec.get(), m_packet.get())) == 0) {
            // The muxer may have changed the stream's time base when it wrote the header.
            av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            result = av_interleaved_write_frame(m_output, m_packet.get());
            if (result < 0) return std::unexpected(avErrorText(result));
        }
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return {};
        return std::unexpected(avErrorText(result));
    }

    AVFormatContext* m_output;
    // A reference: the caller's clips have to outlive the encoder.
    const std::vector<AudioClip>& m_clips;
    MusicFade m_fade;
    AVStream* m_stream = nullptr;
    CodecPtr m_codec;
    FramePtr m_frame;
    PacketPtr m_packet;
    AVAudioFifo* m_fifo = nullptr;
    // The clip now playing or, in a gap, the next one.
    std::size_t m_clip = 0;
    std::unique_ptr<SongReader> m_reader;
    // Movie position, in samples, up to which m_fifo has been filled. The stretch from m_encoded
    // to here is what still waits in the queue.
    std::int64_t m_queuedTo = 0;
    std::int64_t m_encoded = 0;
    std::int64_t m_end = 0;
};

// `pb` is null when the file was never opened or has already been closed.
struct OutputCloser {
    void operator()(AVFormatContext* c) const {
        if (c->pb) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};

}  // namespace

/// What make::writeWithSoundtrack gives.
std::expected<void, QString> writeWithSoundtrack(const QString& silentMovie, const QString& output,
                                                 const std::vector<AudioClip>& clips, const MusicFade& fade) {
    InputPtr input = openInput(silentMovie);
    if (!input) return std::unexpected(QStringLiteral("the rendered video cannot be read"));
    const int videoIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) return std::unexpected(QStringLiteral("the rendered video has no picture"));
    AVStream* inVideo = input->streams[videoIndex];

    AVFormatContext* raw = nullptr;
    const QByteArray path = output.toUtf8();
    int result = avformat_alloc_output_context2(&raw, nullptr, "mp4", path.constData());
    if (result < 0 || !raw) return std::unexpected(avErrorText(result));
    std::unique_ptr<AVFormatContext, OutputCloser> out(raw);
    AVStream* outVideo = avformat_new_stream(out.get(), nullptr);
    if (!outVideo) return std::unexpected(avErrorText(AVERROR(ENOMEM)));
    // The picture is copied packet by packet without being encoded again, so the parameters are
    // taken over as they are.
    result = avcodec_parameters_copy(outVideo->codecpar, inVideo->codecpar);
    if (result < 0) return std::unexpected(avErrorText(result));
    // The tag belongs to the input's container; 0 lets the mp4 muxer choose its own.
    outVideo->codecpar->codec_tag = 0;
    outVideo->time_base = inVideo->time_base;
    outVideo->avg_frame_rate = inVideo->avg_frame_rate;

    std::unique_ptr<MusicEncoder> music;
    // Without clips no audio stream is added, and the movie is simply repacked. With clips, the
    // stream has to exist before the header is written.
    if (!clips.empty()) {
        music = std::make_unique<MusicEncoder>(out.get(), clips, fade);
        if (auto opened = music->open(); !opened) return opened;
    }

    result = avio_open(&out->pb, path.constData(), AVIO_FLAG_WRITE);
    if (result < 0) return std::unexpected(avErrorText(result));
    AVDictionary* options = nullptr;
    // Moves the index to the front of the file when the trailer is written, so playback can start
    // before the whole file has arrived.
    av_dict_set(&options, "movflags", "+faststart", 0);
    result = avformat_write_header(out.get(), &options);
    // avformat_write_header leaves options it did not use in the dictionary, so it is freed before
    // the result is checked.
    av_dict_free(&options);
    if (result < 0) return std::unexpected(avErrorText(result));

    PacketPtr packet(av_packet_alloc());
    if (!packet) return std::unexpected(avErrorText(AVERROR(ENOMEM)));
    while ((result = av_read_frame(input.get(), packet.get())) >= 0) {
        if (packet->stream_index != videoIndex) {
            av_packet_unref(packet.get());
            continue;
        }
        // The music runs a second ahead of the picture, so the two interleave closely in the file.
        if (music && packet->dts != AV_NOPTS_VALUE) {
            // With a time base of 1/30, dts 60 is 2 seconds or 96000 samples at 48000 Hz; the
            // extra second makes it 144000.
            const std::int64_t until =
                av_rescale_q(packet->dts, inVideo->time_base, AVRational{1, kMusicSampleRate}) + kMusicSampleRate;
            if (auto encoded = music->encodeUntil(until); !encoded) return encoded;
        }
        av_packet_rescale_ts(packet.get(), inVideo->time_base, outVideo->time_base);
        packet->stream_index = outVideo->index;
        // The byte position was that of the input file and means nothing in the new one.
        packet->pos = -1;
        result = av_interleaved_write_frame(out.get(), packet.get());
        if (result < 0) return std::unexpected(avErrorText(result));
    }
    // The loop ends on any negative result, and only the end of the file counts as success.
    if (result != AVERROR_EOF) return std::unexpected(avErrorText(result));
    if (music) {
        // Encodes what lies beyond the last picture's lead and drains the encoder. Music longer
        // than the video is written to its own end.
        if (auto finished = music->finish(); !finished) return finished;
    }
    result = av_write_trailer(out.get());
    if (result < 0) return std::unexpected(avErrorText(result));
    // The last buffered bytes are written here, so a failure counts as a failed movie.
    result = avio_closep(&out->pb);
    if (result < 0) return std::unexpected(avErrorText(result));
    return {};
}

}  // namespace corvane::media

CORVANE_MODULE_ENTRY std::expected<void, QString> corvane_media_write_with_soundtrack(
    const QString& silentMovie, const QString& output, const std::vector<corvane::make::AudioClip>& clips,
    const corvane::make::MusicFade& fade) {
    return corvane::media::writeWithSoundtrack(silentMovie, output, clips, fade);
}
static_assert(std::is_same_v<decltype(&corvane_media_write_with_soundtrack), corvane::make::SoundtrackEntry>);
