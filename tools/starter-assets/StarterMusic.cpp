// The starter songs as note lists rendered by ffmpeg's expression source: soft pad chords, a low bass
// note under each chord and a plucked arpeggio above, in stereo, with a short echo and fades.
#include "StarterMusic.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvane::starter {
namespace {

enum class Voice { pad, bass, pluck };

struct Note {
    double start;   ///< seconds
    double length;  ///< seconds the note sounds, release included
    int midi;
    double gain;
    double pan;  ///< -1 left .. 1 right
    Voice voice;
};

QByteArray num(double v) { return QByteArray::number(v, 'g', 7); }

double frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// The sound of one note on one channel at time t, zero outside the note. Inside a note, variable 0 holds
/// the time since its start and variable 1 its envelope, so neither is worked out twice per sample.
QByteArray term(const Note& n, bool right) {
    const double side = right ? std::sqrt((1 + n.pan) / 2) : std::sqrt((1 - n.pan) / 2);
    const double end = n.start + n.length;
    const double w = 2 * std::numbers::pi * frequency(n.midi);  // angular frequency
    const auto sine = [](double omega, const char* time) { return "sin(" + num(omega) + '*' + time + ')'; };
    QByteArray envelope, wave;
    switch (n.voice) {
        case Voice::pad: {
            // Slow swell and release; two slightly detuned partials per channel give a gentle chorus.
            envelope = "st(1,clip(min(ld(0)/1.4,(" + num(end) + "-t)/1.8),0,1))*ld(1)*(3-2*ld(1))";
            const double detune = right ? 1.0021 : 0.9979;
            wave = '(' + sine(w, "t") + '+' + sine(w * detune, "t") + "+0.18*" + sine(2 * w, "t") + ")/2";
            break;
        }
        case Voice::bass:
            envelope = "clip(min(ld(0)/0.3,(" + num(end) + "-t)/1.5),0,1)";
            wave = sine(w, "t") + "+0.12*" + sine(2 * w, "t");
            break;
        case Voice::pluck:
            // A soft attack, a long decay, and upper partials that fade faster than the fundamental: a
            // muted electric-piano tone.
            envelope = "(1-exp(-ld(0)*160))*exp(-ld(0)*1.1)";
            wave = sine(w, "ld(0)") + "+0.28*exp(-ld(0)*4)*" + sine(2 * w, "ld(0)") + "+0.08*exp(-ld(0)*10)*" +
                   sine(3 * w, "ld(0)");
            break;
    }
    return "if(between(t," + num(n.start) + ',' + num(end) + "),(st(0,t-" + num(n.start) + ");" + num(n.gain * side) +
           '*' + envelope + "*(" + wave + ")),0)";
}

QByteArray channel(const std::vector<Note>& notes, bool right) {
    QByteArray sum;
    for (const Note& n : notes) {
        if (!sum.isEmpty()) sum += '+';
        sum += term(n, right);
    }
    return sum;
}

struct Chord {
    double start;
    double length;
    int bass;
    std::vector<int> pad;
    std::vector<int> arpeggio;  ///< played in even steps over the chord
};

/// The notes of one chord, timed from the chord's start; `step` is the arpeggio's note spacing in seconds.
std::vector<Note> arrange(const Chord& c, double step) {
    std::vector<Note> notes;
    const double tail = 1.6;  // pads and bass ring on into the next chord
    notes.push_back({0, c.length + tail, c.bass, 0.10, 0.0, Voice::bass});
    for (size_t i = 0; i < c.pad.size(); ++i)
        notes.push_back({0, c.length + tail, c.pad[i], 0.045, i % 2 ? 0.35 : -0.35, Voice::pad});
    for (size_t i = 0; i < c.arpeggio.size(); ++i) {
        const double accent = i == 0 ? 1.25 : 1.0;
        notes.push_back({i * step, 2.6, c.arpeggio[i], 0.085 * accent, i % 2 ? 0.3 : -0.3, Voice::pluck});
    }
    return notes;
}

/// The whole graph: one expression source per chord, delayed to its start and mixed (so each sample
/// evaluates only the notes of one chord), then a room-like echo, fades, gain and a limiter. The tones are
/// made at 22.05 kHz, ample for their few low partials, and resampled for encoding.
QByteArray graph(const std::vector<Chord>& chords, double step, double seconds, double fadeOut) {
    QByteArray result, inputs;
    for (size_t i = 0; i < chords.size(); ++i) {
        const auto notes = arrange(chords[i], step);
        double end = 0;
        for (const Note& n : notes) end = std::max(end, n.start + n.length);
        const QByteArray label = "[c" + QByteArray::number(static_cast<int>(i)) + ']';
        result += "aevalsrc=exprs='" + channel(notes, false) + '|' + channel(notes, true) + "':s=22050:d=" + num(end) +
                  ",adelay=delays=" + QByteArray::number(static_cast<int>(std::lround(chords[i].start * 1000))) +
                  ":all=1" + label + ";\n";
        inputs += label;
    }
    return result + inputs + "amix=inputs=" + QByteArray::number(static_cast<int>(chords.size())) +
           ":normalize=0:duration=longest,atrim=end=" + num(seconds) +
           ",aecho=0.85:0.55:70|130:0.22|0.14,afade=t=in:d=0.4,afade=t=out:st=" + num(seconds - fadeOut) +
           ":d=" + num(fadeOut) + ",volume=12dB,alimiter=limit=0.9:level=disabled,aresample=44100[out]\n";
}

// "Snapshot in Time": D major, a chord every four seconds, ending on a held add-nine chord.
QByteArray snapshotInTime() {
    const std::vector<Chord> chords = {
        {0, 4, 38, {50, 57, 61, 66}, {62, 66, 69, 73, 74, 73, 69, 66}},   // Dmaj7
        {4, 4, 35, {54, 59, 62, 69}, {59, 62, 66, 69, 71, 69, 66, 62}},   // Bm7
        {8, 4, 43, {55, 59, 62, 66}, {62, 66, 67, 71, 74, 71, 67, 66}},   // Gmaj7
        {12, 4, 45, {57, 62, 64, 69}, {64, 69, 74, 76, 73, 69, 64, 61}},  // Asus4 resolving to A
        {16, 4, 38, {50, 57, 64, 66}, {62, 66, 69, 76}},                  // Dadd9
    };
    return graph(chords, 0.5, 20.5, 4.0);
}

// The intro: G major, three chords with a rising arpeggio, about eight seconds.
QByteArray introMusic() {
    const std::vector<Chord> chords = {
        {0, 2.6, 43, {55, 59, 62, 69}, {67, 71, 74, 79, 78, 74, 71, 69}},     // Gmaj9
        {2.66, 2.6, 48, {60, 64, 67, 71}, {64, 67, 71, 76, 79, 76, 71, 67}},  // Cmaj7
        {5.33, 2.6, 43, {55, 59, 62, 67}, {67, 71, 74, 79}},                  // G
    };
    return graph(chords, 1.0 / 3.0, 8.5, 2.5);
}

}  // namespace

std::optional<QByteArray> musicGraph(const QString& name) {
    if (name == QLatin1String("StarterMusicSnapshotInTime")) return snapshotInTime();
    if (name == QLatin1String("StarterIntroMusic")) return introMusic();
    return std::nullopt;
}

}  // namespace corvane::starter
