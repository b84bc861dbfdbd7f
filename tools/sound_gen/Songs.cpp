#include "Songs.h"

#include <array>
#include <cmath>
#include <vector>

namespace soundgen {

namespace {

// A chord as MIDI notes of its root position triad (root in octave 3).
struct Chord {
    int root;
    bool minor;
};

struct Style {
    double bpm;
    std::vector<Chord> bars;     // one chord per bar, 4 beats each
    std::vector<int> phrase;     // which melody phrase (0, 1, ...) each group of 4 bars uses
    uint32_t seed;
    double melodyGain, padGain, bassGain, drumGain;
    bool arpeggio;               // broken chords instead of held pads
    double restChance;
};

// The chords both tunes are made of, in the home key of C major.
constexpr Chord C{48, false}, G{55, false}, Am{57, true}, F{53, false}, Dm{50, true}, Em{52, true};

std::array<int, 3> triad(const Chord& c) { return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7}; }

// Melody notes: chord tones on strong eighths, neighbouring scale tones between them,
// walking from the previous note so that the line stays singable.
std::vector<int> melodyBar(Track& rng, const Chord& chord, int& last, std::vector<int>& rhythm) {
    static const int scale[] = {0, 2, 4, 5, 7, 9, 11};  // major scale of the home key (C)
    std::vector<int> notes(8, -1);
    const auto t = triad(chord);
    for (int e = 0; e < 8; ++e) {
        if (rhythm[e] == 0) continue;
        int best = last;
        double bestScore = 1e9;
        for (int m = 64; m <= 84; ++m) {
            const int pc = ((m % 12) + 12) % 12;
            bool inScale = false;
            for (int s : scale) inScale |= (s == pc);
            if (!inScale) continue;
            bool chordTone = false;
            for (int n : t) chordTone |= ((n % 12) == pc);
            if (e % 2 == 0 && !chordTone) continue;
            const double score = std::abs(m - last) + rng.random() * 3.5 + (m == last ? 2.0 : 0.0);
            if (score < bestScore) { bestScore = score; best = m; }
        }
        notes[e] = best;
        last = best;
    }
    return notes;
}

Track renderSong(const Style& st) {
    const double beat = 60.0 / st.bpm;
    const double bar = 4 * beat;
    const int bars = static_cast<int>(st.bars.size());
    const double loop = bars * bar;
    Track song(loop + bar, st.seed);

    // Phrase rhythms and melodies are drawn once per phrase, so a phrase repeats exactly.
    Track rng(1, st.seed * 7 + 3);
    int phrases = 0;
    for (int p : st.phrase) phrases = std::max(phrases, p + 1);
    std::vector<std::vector<std::vector<int>>> melodies(phrases);
    for (int p = 0; p < phrases; ++p) {
        int last = 72;
        for (int b = 0; b < 4; ++b) {
            std::vector<int> rhythm(8);
            for (int e = 0; e < 8; ++e) rhythm[e] = (e == 0 || rng.random() > st.restChance) ? 1 : 0;
            if (b == 3) { rhythm = {1, 0, 1, 0, 1, 0, 0, 0}; }  // phrase ends on a long note
            // The phrase's melody follows the chords of its first appearance.
            int firstBar = 0;
            for (size_t g = 0; g < st.phrase.size(); ++g)
                if (st.phrase[g] == p) { firstBar = static_cast<int>(g) * 4; break; }
            melodies[p].push_back(melodyBar(rng, st.bars[firstBar + b], last, rhythm));
        }
    }

    for (int b = 0; b < bars; ++b) {
        const double t0 = b * bar;
        const Chord& c = st.bars[b];
        const auto tri = triad(c);
        // Bass: root on beats 1 and 3, fifth on the "and" of 4.
        song.tone(t0, beat * 0.9, noteHz(tri[0] - 12), noteHz(tri[0] - 12), st.bassGain, Wave::Triangle,
                  Envelope{0.01, 0.3, 0.5, 0.08}, 2);
        song.tone(t0 + 2 * beat, beat * 0.9, noteHz(tri[0] - 12), noteHz(tri[0] - 12), st.bassGain, Wave::Triangle,
                  Envelope{0.01, 0.3, 0.5, 0.08}, 2);
        song.tone(t0 + 3.5 * beat, beat * 0.4, noteHz(tri[2] - 12), noteHz(tri[2] - 12), st.bassGain * 0.8,
                  Wave::Triangle, Envelope{0.01, 0.2, 0.4, 0.05}, 2);
        if (st.arpeggio) {
            const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int e = 0; e < 8; ++e)
                song.pluck(t0 + e * beat / 2, noteHz(tri[order[e]] + 12), st.padGain, 0.25);
        } else {
            for (int n : tri)
                song.tone(t0, bar * 0.95, noteHz(n + 12), noteHz(n + 12), st.padGain, Wave::Sine,
                          Envelope{0.25, 0.5, 0.6, 0.3}, 3);
        }
        // Melody.
        const auto& notes = melodies[st.phrase[b / 4]][b % 4];
        for (int e = 0; e < 8; ++e) {
            if (notes[e] < 0) continue;
            int len = 1;
            while (e + len < 8 && notes[e + len] < 0 && len < 4) ++len;
            const double f = noteHz(notes[e]);
            song.pluck(t0 + e * beat / 2, f, st.melodyGain, 0.35 + 0.1 * len);
            song.tone(t0 + e * beat / 2, beat / 2 * len * 0.8, f, f, st.melodyGain * 0.25, Wave::Sine,
                      Envelope{0.01, 0.2, 0.5, 0.1}, 2);
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, closed hats on the eighths.
        for (int k = 0; k < 4; ++k) {
            const double tb = t0 + k * beat;
            if (k % 2 == 0) song.kick(tb, st.drumGain);
            else song.noise(tb, 0.06, 4000, 1800, st.drumGain * 0.45, Envelope{0.001, 0.12, 0.0, 0.05});
            for (int h = 0; h < 2; ++h)
                song.noise(tb + h * beat / 2, 0.02, 9000, 7000, st.drumGain * (h ? 0.12 : 0.18),
                           Envelope{0.001, 0.03, 0.0, 0.02});
        }
    }
    song.echo(beat * 0.75, 0.3, 0.25);

    // Fold the tail that rings past the loop's end back onto its start, so the loop is seamless.
    Track looped(loop, st.seed);
    looped.mix(song, 0, 1.0);
    const auto& s = song.samples();
    looped.addSamples(std::vector<float>(s.begin() + looped.size(), s.end()), 0);
    looped.normalize(0.8, 0.0);
    return looped;
}

}  // namespace

Track mapSong() {
    return renderSong({.bpm = 112,
                       .bars = {C, G, Am, F, C, G, F, G, Am, F, C, G, F, G, C, C},
                       .phrase = {0, 0, 1, 0},
                       .seed = 11,
                       .melodyGain = 0.32,
                       .padGain = 0.05,
                       .bassGain = 0.28,
                       .drumGain = 0.22,
                       .arpeggio = false,
                       .restChance = 0.45});
}

Track gamefieldSong() {
    return renderSong({.bpm = 128,
                       .bars = {Am, F, C, G, Am, F, G, G, F, G, Em, Am, Dm, G, C, G},
                       .phrase = {0, 1, 0, 1},
                       .seed = 29,
                       .melodyGain = 0.28,
                       .padGain = 0.12,
                       .bassGain = 0.3,
                       .drumGain = 0.28,
                       .arpeggio = true,
                       .restChance = 0.3});
}

}  // namespace soundgen
