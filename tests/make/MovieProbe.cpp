#include "MovieProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace corvane::test {

namespace {

struct Input {
    AVFormatContext* format = nullptr;
    explicit Input(const QString& path) {
        if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0) format = nullptr;
        if (format && avformat_find_stream_info(format, nullptr) < 0) avformat_close_input(&format);
    }
    ~Input() { avformat_close_input(&format); }
};

struct Decoder {
    AVCodecContext* codec = nullptr;
    int stream = -1;
    Decoder(AVFormatContext* format, AVMediaType type) {
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
        if (stream < 0) return;
        codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
        if (avcodec_open2(codec, decoder, nullptr) < 0) avcodec_free_context(&codec);
    }
    ~Decoder() { avcodec_free_context(&codec); }

    /// Calls `take` with every decoded frame until it returns false.
    template <class Take>
    void each(AVFormatContext* format, Take take) {
        if (!codec) return;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        bool going = true;
        const auto drain = [&] {
            while (going && avcodec_receive_frame(codec, frame) == 0) going = take(frame);
        };
        while (going && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream) {
                avcodec_send_packet(codec, packet);
                drain();
            }
            av_packet_unref(packet);
        }
        if (going) {
            avcodec_send_packet(codec, nullptr);
            drain();
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

QStringList boxes(const QString& path) {
    QStringList names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return names;
    qint64 at = 0;
    while (at + 8 <= file.size()) {
        file.seek(at);
        const QByteArray header = file.read(16);
        quint64 size = qFromBigEndian<quint32>(header.constData());
        names << QString::fromLatin1(header.mid(4, 4));
        if (size == 1) size = qFromBigEndian<quint64>(header.constData() + 8);
        if (size < 8) break;
        at += qint64(size);
    }
    return names;
}

}  // namespace

MovieInfo probeMovie(const QString& path) {
    MovieInfo info;
    Input input(path);
    if (!input.format) return info;
    info.streams = int(input.format->nb_streams);
    info.duration = double(input.format->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < input.format->nb_streams; ++i) {
        const AVStream* stream = input.format->streams[i];
        const AVCodecParameters* p = stream->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            info.videoCodec = QString::fromLatin1(avcodec_get_name(p->codec_id));
            info.profile = QString::fromLatin1(avcodec_profile_name(p->codec_id, p->profile));
            info.width = p->width;
            info.height = p->height;
            info.fpsNum = stream->avg_frame_rate.num;
            info.fpsDen = stream->avg_frame_rate.den;
            info.bt709 = p->color_primaries == AVCOL_PRI_BT709 && p->color_space == AVCOL_SPC_BT709 &&
                         p->color_trc == AVCOL_TRC_BT709 && p->color_range == AVCOL_RANGE_MPEG;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            info.hasAudio = true;
            info.audioCodec = QString::fromLatin1(avcodec_get_name(p->codec_id));
            info.sampleRate = p->sample_rate;
            info.channels = p->ch_layout.nb_channels;
        }
    }
    AVPacket* packet = av_packet_alloc();
    const int video = av_find_best_stream(input.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    while (av_read_frame(input.format, packet) >= 0) {
        if (packet->stream_index == video) ++info.videoFrames;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    info.topBoxes = boxes(path);
    return info;
}

QImage decodedFrame(const QString& path, int index) {
    Input input(path);
    if (!input.format) return {};
    Decoder decoder(input.format, AVMEDIA_TYPE_VIDEO);
    QImage picture;
    int seen = 0;
    decoder.each(input.format, [&](AVFrame* frame) {
        if (seen++ < index) return true;
        picture = QImage(frame->width, frame->height, QImage::Format_RGB32);
        SwsContext* sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                         frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(sws, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
        uint8_t* out[1] = {picture.bits()};
        const int stride[1] = {int(picture.bytesPerLine())};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, out, stride);
        sws_freeContext(sws);
        return false;
    });
    return picture;
}

std::vector<float> decodedSound(const QString& path) {
    std::vector<float> samples;
    Input input(path);
    if (!input.format) return samples;
    Decoder decoder(input.format, AVMEDIA_TYPE_AUDIO);
    decoder.each(input.format, [&](AVFrame* frame) {
        // The AAC decoder gives planar float.
        const int channels = frame->ch_layout.nb_channels;
        for (int i = 0; i < frame->nb_samples; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += reinterpret_cast<const float*>(frame->extended_data[c])[i];
            samples.push_back(sum / float(channels));
        }
        return true;
    });
    return samples;
}

QByteArray sineWav(double hertz, double seconds) {
    const int rate = 48000;
    const int frames = int(std::lround(seconds * rate));
    QByteArray data;
    data.reserve(frames * 4);
    for (int i = 0; i < frames; ++i) {
        const auto value = qint16(std::lround(16384 * std::sin(2 * std::numbers::pi * hertz * i / rate)));
        for (int c = 0; c < 2; ++c) {
            const quint16 le = qToLittleEndian(quint16(value));
            data.append(reinterpret_cast<const char*>(&le), 2);
        }
    }
    QByteArray wav;
    const auto u32 = [&](quint32 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char*>(&v), 4);
    };
    const auto u16 = [&](quint16 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char*>(&v), 2);
    };
    wav.append("RIFF");
    u32(quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    wav.append("data");
    u32(quint32(data.size()));
    wav.append(data);
    return wav;
}

}  // namespace corvane::test
