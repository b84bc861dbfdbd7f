// Synthesises every sound file of the game's sound group and encodes it as MP3.
//
// usage: sound_gen <bundle dir>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Mp3Encoder.h"
#include "Songs.h"
#include "Track.h"

using namespace soundgen;

namespace {

// Each table entry pairs an output name with a recipe that isn't run until main calls it, so
// building the table synthesises nothing. A recipe sizes a Track up front, layers tones, bells,
// plucks and noise into it, then applies whole-track effects, which act on what has been added by
// then. main runs the recipes in table order, sets the final level of all but the loops, and
// encodes each result before starting the next. Fixed seeds keep the noise the same from run to
// run.
struct SoundFile {
    std::string file;  // name in sounds/, without ".mp3"
    std::function<Track()> make;
    int kbps = 96;
    // Music loops come levelled from their renderer, without the end fade that would
    // click at the seam where the loop starts again.
    bool loop = false;
};

// Sustain is zero, so the level would reach silence 0.122 s after the start. The bursts that use
// this are at most 0.12 s long, so the release cuts in first: a 0.03 s burst is gone after about
// 0.08 s.
const Envelope kPercussive{0.002, 0.12, 0.0, 0.05};

// A short rising arpeggio of bell notes, the common voice of rewards.
Track chimes(const std::vector<int>& notes, double step, double decay, uint32_t seed) {
    // The last bell starts one step before notes.size() * step, so it has step + 4 * decay left to
    // ring. Three notes at step 0.07 and decay 0.3 give 1.41 s, with the last bell at 0.14 s.
    Track t(step * notes.size() + decay * 4, seed);
    for (size_t i = 0; i < notes.size(); ++i) t.bell(step * i, noteHz(notes[i]), 0.5, decay);
    t.echo(0.11, 0.25, 0.3);
    return t;
}

// A burst of filtered noise over a falling low thump: the explosion family.
Track boom(double length, double body, uint32_t seed) {
    // The main noise ends at 1.1 * length including its release, so the extra 0.3 s holds the tail
    // for any length up to 3 s.
    Track t(length + 0.3, seed);
    t.noise(0, length * 0.8, 6000, 300, 0.9, Envelope{0.002, length * 0.6, 0.15, length * 0.3});
    // body is a pitch in Hz that the thump falls through: 70 sweeps from 154 down to 42 Hz.
    t.tone(0, length * 0.5, body * 2.2, body * 0.6, 0.8, Wave::Sine, Envelope{0.002, length * 0.5, 0.0, 0.1});
    t.noise(0, 0.03, 9000, 5000, 0.4, kPercussive);
    return t;
}

// The chain step notes climb a major pentatonic scale, one step per item of the chain.
Track selectNote(int step) {
    static const int pentatonic[] = {0, 2, 4, 7, 9};
    // Every five steps move up an octave and the remainder picks the semitone offset, so step 7
    // gives 67 + 12 + 4 = 83. step must not be negative, or the remainder would index before the
    // array.
    const int midi = 67 + 12 * (step / 5) + pentatonic[step % 5];
    Track t(0.45, 100 + step);
    t.pluck(0, noteHz(midi), 0.7, 0.12);
    // A brief sine an octave above the string sharpens the start of the note.
    t.tone(0, 0.06, noteHz(midi) * 2, noteHz(midi) * 2, 0.18, Wave::Sine, Envelope{0.002, 0.08, 0.0, 0.05});
    return t;
}

std::vector<SoundFile> soundTable() {
    std::vector<SoundFile> s;
    // Both loops arrive at their final level, so the last field makes main skip normalize. Entries
    // that leave out the bit rate get 96.
    s.push_back({"snd_map", mapSong, 112, true});
    s.push_back({"snd_gamefield", gamefieldSong, 112, true});
    s.push_back({"snd_transition", [] {
        Track t(1.4, 3);  // a soft whoosh that rises and settles, played between scenes
        t.noise(0, 0.9, 300, 5000, 0.6, Envelope{0.45, 0.4, 0.3, 0.45});
        t.tone(0.1, 0.9, 220, 660, 0.15, Wave::Sine, Envelope{0.4, 0.4, 0.2, 0.3}, 2);
        t.echo(0.09, 0.3, 0.3);
        return t;
    }});
    s.push_back({"snd_click_v1", [] {
        Track t(0.12, 4);
        t.tone(0, 0.04, 1300, 700, 0.7, Wave::Sine, Envelope{0.001, 0.05, 0.0, 0.02});
        t.noise(0, 0.008, 7000, 4000, 0.25, kPercussive);
        return t;
    }});
    s.push_back({"snd_click_v2", [] {
        Track t(0.16, 5);
        t.tone(0, 0.07, 700, 380, 0.7, Wave::Sine, Envelope{0.001, 0.08, 0.0, 0.03}, 2);
        t.noise(0, 0.01, 5000, 2500, 0.25, kPercussive);
        return t;
    }});
    // g is captured by value because the recipe runs long after this loop has ended. Each variant
    // is a pair seven semitones apart, a whole tone above the previous one: 74 and 81 for g = 1,
    // 82 and 89 for g = 5.
    for (int g = 1; g <= 5; ++g)
        s.push_back({"snd_goals_v" + std::to_string(g), [g] { return chimes({72 + 2 * g, 79 + 2 * g}, 0.08, 0.25, 10 + g); }});
    // Fifteen steps cover three turns of the five-note scale, from MIDI note 67 to 100.
    for (int i = 0; i <= 14; ++i)
        s.push_back({"snd_el_select_" + std::to_string(i), [i] { return selectNote(i); }});
    s.push_back({"snd_el_disappear", [] {
        Track t(0.22, 6);  // a bubbly pop
        t.tone(0, 0.08, 420, 1400, 0.6, Wave::Sine, Envelope{0.002, 0.09, 0.0, 0.04});
        t.noise(0, 0.03, 3000, 8000, 0.2, kPercussive);
        return t;
    }});
    s.push_back({"snd_el_fall", [] {
        Track t(0.3, 7);
        t.noise(0, 0.15, 2500, 400, 0.4, Envelope{0.02, 0.12, 0.0, 0.05});
        // The thump starts just before the 0.15 s of falling noise ends, so it sounds like the
        // landing.
        t.tone(0.13, 0.08, 180, 90, 0.6, Wave::Sine, Envelope{0.002, 0.08, 0.0, 0.04});
        return t;
    }});
    s.push_back({"snd_match7", [] { return chimes({76, 79, 84}, 0.07, 0.3, 21); }});
    s.push_back({"snd_match10", [] { return chimes({76, 79, 84, 88}, 0.065, 0.32, 22); }});
    s.push_back({"snd_match14", [] { return chimes({76, 79, 84, 88, 91, 96}, 0.06, 0.35, 23); }});
    s.push_back({"snd_boosterappear", [] {
        Track t(1.0, 8);  // a magic shimmer: a rising glide with sparkles over it
        t.tone(0, 0.45, 400, 1600, 0.3, Wave::Triangle, Envelope{0.05, 0.3, 0.4, 0.2}, 2);
        // Steps of 5 modulo 12 scatter the sparkles within one octave without a repeat: 84, 89,
        // 94, 87, 92, 85, 90.
        for (int k = 0; k < 7; ++k) t.bell(0.08 * k, noteHz(84 + (k * 5) % 12), 0.25, 0.12);
        t.echo(0.1, 0.3, 0.3);
        return t;
    }});
    s.push_back({"snd_boosterselect", [] { return chimes({79, 86}, 0.06, 0.15, 24); }});
    s.push_back({"snd_lineexpl", [] {
        Track t(0.7, 9);  // a zap along the line
        t.tone(0, 0.35, 1800, 120, 0.45, Wave::Saw, Envelope{0.002, 0.3, 0.1, 0.1}, 1);
        t.noise(0, 0.3, 8000, 800, 0.5, Envelope{0.002, 0.25, 0.1, 0.1});
        t.lowpass(6000);
        return t;
    }});
    s.push_back({"snd_bombexpl", [] { return boom(0.8, 70, 31); }});
    s.push_back({"snd_colorexpl", [] {
        Track t = boom(1.0, 60, 32);
        Track sparkle = chimes({84, 88, 91, 96, 100}, 0.05, 0.3, 33);
        // Long enough for both layers, since mix drops what falls outside: the boom lasts 1.3 s
        // and the chimes end at 0.05 + 1.45 = 1.5 s.
        Track all(1.6, 34);
        all.mix(t, 0, 1.0);
        all.mix(sparkle, 0.05, 0.6);
        return all;
    }});
    s.push_back({"snd_multipleexpl_v1", [] {
        Track t(1.2, 35);
        // Each blast is lower than the one before (90, 80, 70) and has its own seed, so the noise
        // doesn't repeat. The last ends at 0.36 + 0.65 = 1.01 s, inside the track.
        for (int k = 0; k < 3; ++k) t.mix(boom(0.35, 90 - 10 * k, 36 + k), 0.18 * k, 0.8);
        return t;
    }});
    s.push_back({"snd_multipleexpl_v2", [] {
        Track t(1.4, 40);
        for (int k = 0; k < 4; ++k) t.mix(boom(0.3, 110 - 12 * k, 41 + k), 0.14 * k, 0.75);
        return t;
    }});
    s.push_back({"snd_obstacle_v1", [] { return chimes({72, 79, 84, 91}, 0.09, 0.3, 50); }});  // a key reaches home
    s.push_back({"snd_obstacle_v2", [] {
        Track t(0.45, 51);  // stone cracking
        for (int k = 0; k < 3; ++k) t.noise(0.03 * k, 0.04, 5000, 900, 0.6 - 0.12 * k, kPercussive);
        t.tone(0, 0.1, 160, 70, 0.7, Wave::Sine, Envelope{0.002, 0.12, 0.0, 0.05});
        return t;
    }});
    s.push_back({"snd_obstacle_v3", [] {
        Track t(0.5, 52);  // ice shattering
        // The multiplier runs 0, 3, 1, 4, 2, 0, so the pitches jump about between 2200 and 3560 Hz
        // instead of forming a scale.
        for (int k = 0; k < 6; ++k) t.bell(0.025 * k, 2200 + 340 * ((k * 3) % 5), 0.2, 0.05);
        t.noise(0, 0.12, 9000, 3000, 0.35, kPercussive);
        return t;
    }});
    s.push_back({"snd_loose", [] {
        Track t(2.2, 53);  // a sad descending "wah wah"
        const int notes[] = {67, 66, 65, 62};
        for (int k = 0; k < 4; ++k) {
            // The last note is held longer and sags by about a semitone. With its release it ends
            // at 1.2 + 0.8 + 0.2 = 2.2 s, exactly the track's length, so lengthening it means
            // lengthening the track.
            const double len = k == 3 ? 0.8 : 0.35;
            const double f = noteHz(notes[k]);
            t.tone(0.4 * k, len, f, k == 3 ? f * 0.94 : f, 0.45, Wave::Square, Envelope{0.03, 0.2, 0.6, 0.2}, 1);
        }
        t.lowpass(1800);
        t.echo(0.15, 0.2, 0.2);
        return t;
    }});
    s.push_back({"snd_win", [] {
        Track t(2.6, 54);  // a cheerful fanfare ending on a held chord
        const int melody[] = {72, 76, 79, 84, 79, 84};
        // Start times run parallel to melody, so the two arrays must keep the same length. The
        // last note falls at 0.9 s, together with the chord and the bell.
        const double at[] = {0, 0.15, 0.3, 0.45, 0.75, 0.9};
        for (int k = 0; k < 6; ++k) {
            t.pluck(at[k], noteHz(melody[k]), 0.5, 0.3);
            t.tone(at[k], 0.12, noteHz(melody[k]), noteHz(melody[k]), 0.18, Wave::Square,
                   Envelope{0.005, 0.1, 0.5, 0.05});
        }
        for (int n : {60, 64, 67, 72}) t.tone(0.9, 1.0, noteHz(n), noteHz(n), 0.15, Wave::Triangle, Envelope{0.02, 0.3, 0.6, 0.5}, 3);
        t.lowpass(6000);  // soften the square wave's top
        // Added after the low-pass so that it keeps its brightness, but before the echo so that it
        // still gets repeats.
        t.bell(0.9, noteHz(96), 0.3, 0.4);
        t.echo(0.12, 0.3, 0.25);
        return t;
    }});
    s.push_back({"snd_star", [] { return chimes({84, 88, 91, 96}, 0.05, 0.4, 55); }});
    s.push_back({"snd_levelend", [] { return chimes({72, 79, 76, 84}, 0.12, 0.35, 56); }});
    s.push_back({"snd_splashtime", [] {
        Track t(1.6, 57);  // a whoosh up into a bright chord
        t.noise(0, 0.4, 500, 8000, 0.4, Envelope{0.2, 0.2, 0.0, 0.1});
        for (int n : {72, 76, 79, 84}) t.bell(0.35, noteHz(n), 0.3, 0.5);
        t.echo(0.1, 0.3, 0.3);
        return t;
    }});
    s.push_back({"snd_message", [] { return chimes({81, 88}, 0.12, 0.3, 58); }});
    auto coins = [](uint32_t seed, int high) {
        Track t(0.8, seed);  // coins clinking
        for (int k = 0; k < 4; ++k) t.bell(0.07 * k, noteHz(high + ((k % 2) ? 7 : 0)), 0.35, 0.12);
        return t;
    };
    // The helper is copied into the recipe because the local variable is gone once soundTable
    // returns. Its notes alternate between high and seven semitones above: 86, 93, 86, 93 here.
    s.push_back({"snd_buybars", [coins] { return coins(59, 86); }});
    s.push_back({"snd_buycoins", [coins] { return coins(60, 91); }});
    s.push_back({"snd_buylives", [] {
        Track t(1.0, 61);  // a warm rising chord
        const int notes[] = {65, 69, 72, 77};
        for (int k = 0; k < 4; ++k)
            t.tone(0.06 * k, 0.4, noteHz(notes[k]), noteHz(notes[k]), 0.22, Wave::Triangle, Envelope{0.01, 0.2, 0.5, 0.3}, 3);
        t.bell(0.25, noteHz(89), 0.25, 0.3);
        return t;
    }});
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sound_gen <bundle dir>\n";
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "sounds";
    std::filesystem::create_directories(dir);
    int count = 0;
    for (const auto& sound : soundTable()) {
        Track t = sound.make();
        // Layers may add up to more than full scale inside a recipe; this brings the peak to 0.8,
        // so a recipe's gains only set the balance between its layers. It has to come after all
        // effects, because it also fades the end.
        if (!sound.loop) t.normalize(0.8, 0.02);
        const auto path = dir / (sound.file + ".mp3");
        // The first failure ends the run with exit code 1, leaving the files already written in
        // place; wrong usage returns 2.
        if (!Mp3Encoder::write(path.string(), t.samples(), sound.kbps)) {
            std::cerr << "sound_gen: cannot write " << path << "\n";
            return 1;
        }
        ++count;
    }
    std::cout << "sound_gen: " << count << " sounds\n";
    return 0;
}
