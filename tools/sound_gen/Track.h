// A mono sound being synthesised: a buffer of samples and the few instruments and
// effects the game's sounds are made of. Everything is deterministic: noise comes from
// a seeded generator owned by the track.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

// Attack-decay-sustain-release envelope, times in seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.0;   // level after the decay, 0..1
    double release = 0.05;  // fade after the note's length
};

class Track {
public:
    explicit Track(double seconds, uint32_t seed = 1);

    int size() const { return static_cast<int>(_samples.size()); }
    double seconds() const { return static_cast<double>(_samples.size()) / kSampleRate; }
    const std::vector<float>& samples() const { return _samples; }

    // A tone from `start` lasting `length` seconds (plus its release), its pitch gliding
    // exponentially from f0 to f1 Hz; `harmonics` adds overtones 2..n at 1/k^2 level.
    void tone(double start, double length, double f0, double f1, double gain, Wave wave,
              const Envelope& env, int harmonics = 1);
    // A bell: inharmonic partials with their own decays, for chimes and sparkles.
    void bell(double start, double freq, double gain, double decay);
    // A plucked string (Karplus-Strong), for the selection notes and the melodies.
    void pluck(double start, double freq, double gain, double decay);
    // Noise from `start`, band-limited by a one-pole low-pass whose cut-off glides from
    // c0 to c1 Hz, shaped by the envelope.
    void noise(double start, double length, double c0, double c1, double gain, const Envelope& env);
    // A kick drum: a sine sweeping down from f0 to f1 with a short click.
    void kick(double start, double gain, double f0 = 140, double f1 = 45);

    // Effects over the whole track.
    void echo(double delay, double feedback, double mix);
    void lowpass(double cutoff);
    // Scales the track so that its peak is `peak` (below 1, so that nothing clips after
    // encoding); fades the last `fadeOut` seconds.
    void normalize(double peak, double fadeOut = 0.01);

    // Adds another track (or raw samples) into this one at `start`; what falls outside is dropped.
    void mix(const Track& other, double start, double gain);
    void addSamples(const std::vector<float>& samples, double start, double gain = 1.0);

    double random();  // uniform in [0, 1)

private:
    int index(double t) const;

    std::vector<float> _samples;
    uint32_t _state;
};

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(int midi);

}  // namespace soundgen
