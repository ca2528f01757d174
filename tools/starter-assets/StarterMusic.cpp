// The starter songs as note lists rendered by ffmpeg's expression source: soft pad chords, a low bass
// note under each chord, a plucked arpeggio above and, in the long song, a soft lead line; in stereo, with
// a short echo and fades.
#include "StarterMusic.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvane::starter {
namespace {

enum class Voice { pad, bass, pluck, lead };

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
        case Voice::lead: {
            // A breathy attack that settles to a held level, a soft release, and a vibrato of half a percent
            // that sets in over the first half second: a flute-like line that sings over the chords. Variable
            // 1 holds the phase, shared by the fundamental and its octave.
            envelope = "clip(min(ld(0)/0.08,(" + num(end) + "-t)/0.4),0,1)*(0.7+0.3*exp(-ld(0)*2))";
            const double vibrato = 2 * std::numbers::pi * 5.5;
            const double depth = frequency(n.midi) * 0.005 / 5.5;
            wave = "st(1," + num(w) + "*ld(0)+" + num(depth) + "*min(ld(0)/0.5,1)*sin(" + num(vibrato) +
                   "*ld(0)));sin(ld(1))+0.2*sin(2*ld(1))";
            break;
        }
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
    std::vector<int> arpeggio;    ///< played in even steps over the chord
    double step = 0;              ///< seconds between arpeggio notes; 0 for the song's step
    double level = 1;             ///< loudness of the arpeggio
    std::vector<Note> lead = {};  ///< lead notes that start during the chord, timed from its start
};

/// The notes of one chord, timed from the chord's start; `step` is the arpeggio's note spacing in seconds
/// unless the chord has its own.
std::vector<Note> arrange(const Chord& c, double step) {
    std::vector<Note> notes;
    const double tail = 1.6;  // pads and bass ring on into the next chord
    if (c.step > 0) step = c.step;
    notes.push_back({0, c.length + tail, c.bass, 0.10, 0.0, Voice::bass});
    for (size_t i = 0; i < c.pad.size(); ++i)
        notes.push_back({0, c.length + tail, c.pad[i], 0.045, i % 2 ? 0.35 : -0.35, Voice::pad});
    for (size_t i = 0; i < c.arpeggio.size(); ++i) {
        const double accent = i == 0 ? 1.25 : 1.0;
        notes.push_back({i * step, 2.6, c.arpeggio[i], 0.085 * accent * c.level, i % 2 ? 0.3 : -0.3, Voice::pluck});
    }
    notes.insert(notes.end(), c.lead.begin(), c.lead.end());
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

// ---- "Snapshot in Time" ---------------------------------------------------------------------------------
// About three minutes in D major, a chord every four seconds: intro, verse, chorus with a lead line, a
// second verse with a high counter-line, a bridge in the relative minor with a lilting arpeggio, the chorus
// again, and an outro that thins out onto a long add-nine chord.

constexpr double kBar = 4.0;   // seconds per chord
constexpr double kBeat = 0.5;  // the lead line's time unit

/// A chord as the song voices it: the bass note, the pad voicing, and the tones (ascending) that its
/// arpeggios pick from.
struct Shape {
    int bass;
    std::vector<int> pad;
    std::vector<int> tones;
};

/// One note of the lead line, timed in beats from the start of its section.
struct Sung {
    double beat;
    double beats;
    int midi;
};

struct Section {
    std::vector<Shape> chords;  ///< one bar each
    /// Indexes into each chord's tones, spread evenly over the bar; an index past the last tone counts on
    /// an octave higher.
    std::vector<int> pattern;
    double level;  ///< loudness of the arpeggio
    std::vector<Sung> melody = {};
};

Note sung(double start, double beats, int midi) {
    // A little longer than written, so that each note's release overlaps the next note's attack (legato).
    return {start, beats * kBeat + 0.3, midi, 0.06, 0.0, Voice::lead};
}

/// The chords of `sections` played one after another from time 0, with the lead notes handed to the chord
/// that is sounding when each starts.
std::vector<Chord> perform(const std::vector<Section>& sections) {
    std::vector<Chord> chords;
    double time = 0;
    for (const Section& section : sections) {
        const size_t first = chords.size();
        for (const Shape& shape : section.chords) {
            Chord chord{time, kBar, shape.bass, shape.pad, {}, kBar / section.pattern.size(), section.level};
            const int count = static_cast<int>(shape.tones.size());
            for (const int index : section.pattern)
                chord.arpeggio.push_back(shape.tones[index % count] + 12 * (index / count));
            chords.push_back(std::move(chord));
            time += kBar;
        }
        for (const Sung& m : section.melody) {
            const double offset = m.beat * kBeat;
            const size_t bar = first + static_cast<size_t>(offset / kBar);
            Chord& host = chords.at(bar);
            host.lead.push_back(sung(chords[first].start + offset - host.start, m.beats, m.midi));
        }
    }
    return chords;
}

QByteArray snapshotInTime() {
    const Shape D{38, {50, 57, 62, 66}, {62, 66, 69, 74, 76}};
    const Shape Dmaj7{38, {50, 57, 61, 66}, {62, 66, 69, 73, 74}};
    const Shape DoverFs{42, {54, 57, 62, 66}, {62, 66, 69, 74}};
    const Shape Bm{35, {54, 59, 62, 66}, {59, 62, 66, 71}};
    const Shape Bm7{35, {54, 59, 62, 69}, {59, 62, 66, 69, 71}};
    const Shape G{43, {55, 59, 62, 67}, {62, 67, 71, 74}};
    const Shape Gmaj7{43, {55, 59, 62, 66}, {62, 66, 67, 71, 74}};
    const Shape A{45, {57, 61, 64, 69}, {61, 64, 69, 73, 76}};
    const Shape Asus4{45, {57, 62, 64, 69}, {62, 64, 69, 74, 76}};
    const Shape Fsm7{42, {54, 57, 61, 64}, {61, 64, 66, 69, 73}};
    const Shape Em7{40, {52, 55, 59, 62}, {59, 62, 64, 67, 71}};

    const std::vector<int> sparse{0, 2, 3, 4};
    const std::vector<int> rise{0, 1, 2, 3, 4, 3, 2, 1};
    const std::vector<int> wave{0, 2, 1, 3, 2, 4, 3, 1};
    const std::vector<int> lift{0, 2, 4, 5, 4, 2, 3, 1};
    const std::vector<int> lilt{0, 1, 2, 4, 2, 1};

    // The chorus tune: four bars that rise, two that answer, then an ending of the caller's.
    const auto chorusTune = [](std::vector<Sung> ending) {
        std::vector<Sung> tune{{0, 3, 71},  {3, 1, 69},  {4, 2, 67},  {6, 2, 71},  {8, 4, 73},  {12, 2, 69},
                               {14, 2, 76}, {16, 3, 73}, {19, 1, 71}, {20, 4, 69}, {24, 2, 66}, {26, 2, 69},
                               {28, 2, 71}, {30, 2, 74}, {32, 3, 76}, {35, 1, 74}, {36, 2, 71}, {38, 2, 74}};
        tune.insert(tune.end(), ending.begin(), ending.end());
        return tune;
    };

    const std::vector<Section> sections{
        {{Dmaj7, Bm7, Gmaj7, Asus4}, sparse, 0.8},
        {{D, Bm7, Gmaj7, A, D, Fsm7, Gmaj7, Asus4}, rise, 1.0},
        {{G, A, Fsm7, Bm7, Em7, A, D, A},
         lift,
         0.8,
         chorusTune({{40, 4, 73}, {44, 2, 76}, {46, 2, 73}, {48, 6, 74}, {54, 2, 73}, {56, 7, 69}})},
        {{D, Bm7, Gmaj7, A, DoverFs, G, Em7, Asus4},
         wave,
         0.85,
         {{0, 4, 74},
          {4, 4, 76},
          {8, 8, 78},
          {16, 4, 79},
          {20, 4, 78},
          {24, 8, 76},
          {32, 4, 74},
          {36, 4, 78},
          {40, 4, 79},
          {44, 4, 74},
          {48, 8, 71},
          {56, 4, 69},
          {60, 3, 74}}},
        {{Bm, Fsm7, Gmaj7, Asus4},
         lilt,
         0.85,
         {{0, 4, 74}, {4, 4, 73}, {8, 8, 69}, {16, 4, 71}, {20, 4, 74}, {24, 6, 76}, {30, 2, 73}}},
        {{G, A, Fsm7, Bm7, Em7, Asus4, D, D},
         lift,
         0.85,
         chorusTune({{40, 4, 74}, {44, 2, 76}, {46, 2, 73}, {48, 6, 74}, {54, 2, 76}, {56, 7, 78}})},
        {{Gmaj7, A, Bm7, Gmaj7}, sparse, 0.75, {{0, 3, 71}, {3, 1, 69}, {4, 4, 67}, {8, 6, 69}, {24, 6, 71}}},
    };
    std::vector<Chord> chords = perform(sections);

    // The ending: a long add-nine chord, its arpeggio slowing, under the tune's home note.
    const double last = chords.back().start + kBar;
    Chord ending{last, 6, 38, {50, 57, 64, 66}, {62, 66, 69, 76, 78}, 0.75, 0.9};
    ending.lead.push_back(sung(0, 11, 74));
    chords.push_back(std::move(ending));
    return graph(chords, kBar / 8, last + 6.5, 6.0);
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
