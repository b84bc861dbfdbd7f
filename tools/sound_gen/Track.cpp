/*
 * Mixes synthesised sounds into one mono float buffer of fixed length. The generators turn times
 * into sample indices, clip them to the buffer and add to what is there, so sounds can overlap and
 * whatever falls outside is dropped. Echo, lowpass and normalize rework the whole buffer, so they
 * act only on what was added before them, and sounds added after normalize can exceed its peak.
 * Plucks, noises and kicks draw from one random state, so reordering them changes the samples even
 * with the same seed.
 */
#include "Track.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double waveAt(Wave w, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(2 * kPi * p);
        case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
        case Wave::Saw: return 2 * p - 1;
    }
    return 0;
}

// Level rises from 0 to 1 in the attack, falls to `sustain` in the decay and holds there. With
// attack 0.01, decay 0.3 and sustain 0.5, t = 0.16 is halfway down the decay and gives 0.75. An
// attack or decay of 0 never matches its branch, so neither is divided by.
double envelopeAt(const Envelope& e, double t, double length) {
    if (t < 0) return 0;
    double level;
    if (t < e.attack) level = t / e.attack;
    else if (t < e.attack + e.decay) level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    else level = e.sustain;
    // The inner call passes a length beyond its own t, so it cannot enter this branch again. A
    // note that ends during its attack is released from the partial level it had reached.
    if (t > length) {
        // Release from the level reached at the note's end.
        const double atEnd = envelopeAt(e, length, length + 1);
        const double r = (t - length) / std::max(e.release, 1e-4);
        return r >= 1 ? 0 : atEnd * (1 - r);
    }
    return level;
}

}  // namespace

// Note 69 is 440 Hz and 12 notes double it: 81 gives 880, 57 gives 220.
double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A zero state would stay zero through every xorshift step, so seed 0 becomes 1.
Track::Track(double seconds, uint32_t seed)
    : _samples(static_cast<size_t>(std::max(0.0, seconds) * kSampleRate), 0.f), _state(seed ? seed : 1) {}

double Track::random() {
    // xorshift32: small, fast and the same on every machine.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The low 24 bits over 2^24 give a value from 0 up to, but never reaching, 1.
    return (_state & 0xFFFFFF) / static_cast<double>(0x1000000);
}

int Track::index(double t) const { return static_cast<int>(std::lround(t * kSampleRate)); }

void Track::tone(double start, double length, double f0, double f1, double gain, Wave wave,
                 const Envelope& env, int harmonics) {
    const int first = std::max(0, index(start));
    const int last = std::min(size(), index(start + length + env.release));
    double phase = 0;
    const double total = std::max(length, 1e-4);
    for (int i = first; i < last; ++i) {
        const double t = (i - first) / static_cast<double>(kSampleRate);
        const double k = std::min(t / total, 1.0);
        // The glide covers equal ratios in equal times: from 400 to 100 Hz it passes 200 halfway.
        // Both frequencies must be above zero, even for a steady tone.
        const double f = f0 * std::pow(f1 / f0, k);
        // Phase is summed sample by sample, so the wave stays continuous while the frequency
        // moves.
        phase += f / kSampleRate;
        double v = 0;
        for (int h = 1; h <= harmonics; ++h) v += waveAt(wave, phase * h) / (h * h);
        _samples[i] += static_cast<float>(gain * v * envelopeAt(env, t, length));
    }
}

void Track::bell(double start, double freq, double gain, double decay) {
    static const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    static const double levels[] = {1.0, 0.45, 0.22, 0.1};
    const int first = std::max(0, index(start));
    const int last = std::min(size(), index(start + decay * 4));
    for (int i = first; i < last; ++i) {
        const double t = (i - first) / static_cast<double>(kSampleRate);
        double v = 0;
        // Higher partials die faster, the fourth at four times the rate of the first, which is
        // down to about 2% when the loop ends at four decays.
        for (int p = 0; p < 4; ++p)
            v += levels[p] * std::sin(2 * kPi * freq * ratios[p] * t) * std::exp(-t * (1 + p) / decay);
        const double attack = std::min(t / 0.002, 1.0);
        _samples[i] += static_cast<float>(gain * v * attack * 0.6);
    }
}

void Track::pluck(double start, double freq, double gain, double decay) {
    // The delay line holds one period of noise that is replayed and smoothed on each pass, which
    // gives the pitch. 440 Hz needs 100.2 samples and gets 100, so tuning is approximate.
    const int period = std::max(2, static_cast<int>(std::lround(kSampleRate / freq)));
    std::vector<double> line(period);
    for (auto& s : line) s = random() * 2 - 1;
    // Soften the excitation so the pluck sounds round rather than scratchy.
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 1; j < period; ++j) line[j] = 0.5 * (line[j] + line[j - 1]);
    const int first = std::max(0, index(start));
    const int last = std::min(size(), index(start + decay * 3));
    // Each cell is damped once per period, so over `decay` seconds the factors multiply to about
    // 1/e; the averaging below makes high frequencies fade sooner still.
    const double damping = std::exp(-1.0 / (decay * freq));
    int pos = 0;
    for (int i = first; i < last; ++i) {
        const int next = (pos + 1) % period;
        const double out = line[pos];
        line[pos] = damping * 0.5 * (line[pos] + line[next]);
        pos = next;
        const double t = (i - first) / static_cast<double>(kSampleRate);
        // Fades linearly to zero between 2.5 and 3 decays, where the loop stops, so the cut is not
        // heard.
        const double fade = t > decay * 2.5 ? std::max(0.0, 1 - (t - decay * 2.5) / (decay * 0.5)) : 1.0;
        _samples[i] += static_cast<float>(gain * out * fade);
    }
}

void Track::noise(double start, double length, double c0, double c1, double gain, const Envelope& env) {
    const int first = std::max(0, index(start));
    const int last = std::min(size(), index(start + length + env.release));
    double y = 0, y2 = 0;
    for (int i = first; i < last; ++i) {
        const double t = (i - first) / static_cast<double>(kSampleRate);
        const double k = std::min(t / std::max(length, 1e-4), 1.0);
        const double cutoff = c0 * std::pow(c1 / c0, k);
        // Coefficient of a one-pole lowpass, recomputed per sample because the cutoff glides from
        // c0 to c1.
        const double a = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
        y += a * ((random() * 2 - 1) - y);
        y2 += a * (y - y2);  // two poles for a softer top end
        _samples[i] += static_cast<float>(gain * y2 * 2.0 * envelopeAt(env, t, length));
    }
}

void Track::kick(double start, double gain, double f0, double f1) {
    tone(start, 0.18, f0, f1, gain, Wave::Sine, Envelope{0.002, 0.2, 0.0, 0.05});
    noise(start, 0.01, 3000, 1500, gain * 0.3, Envelope{0.001, 0.01, 0.0, 0.005});
}

void Track::echo(double delay, double feedback, double mix) {
    // A delay of at least one sample means wet[i - d] is always already computed.
    const int d = std::max(1, index(delay));
    std::vector<float> wet(_samples.size(), 0.f);
    for (size_t i = 0; i < _samples.size(); ++i) {
        const float back = i >= static_cast<size_t>(d) ? wet[i - d] : 0.f;
        // Feeding back the wet signal makes the echoes repeat. With feedback 0.3 and mix 0.25 a
        // click of 1 stays 1, then returns as 0.075 and 0.0225. Feedback must stay below 1 for
        // them to die away.
        wet[i] = _samples[i] + static_cast<float>(feedback) * back;
    }
    for (size_t i = 0; i < _samples.size(); ++i)
        _samples[i] = static_cast<float>((1 - mix) * _samples[i] + mix * wet[i]);
}

void Track::lowpass(double cutoff) {
    const double a = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
    double y = 0;
    for (auto& s : _samples) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void Track::normalize(double peak, double fadeOut) {
    // Remove any offset first (plucked strings keep a little of their noisy start).
    double prevIn = 0, prevOut = 0;
    for (auto& s : _samples) {
        // A constant input adds no difference, so its output shrinks by 0.9985 per sample towards
        // zero. `prevIn` has to take the unfiltered sample before `s` is overwritten.
        const double out = s - prevIn + 0.9985 * prevOut;
        prevIn = s;
        prevOut = out;
        s = static_cast<float>(out);
    }
    float top = 0.f;
    for (float s : _samples) top = std::max(top, std::fabs(s));
    // A silent track has no peak to scale by and is left as it is.
    if (top <= 0.f) return;
    const float k = static_cast<float>(peak / top);
    for (auto& s : _samples) s *= k;
    const int n = std::min(size(), index(fadeOut));
    // Runs backwards from the last sample, which becomes exactly 0; a fadeOut of 0 skips the loop.
    for (int i = 0; i < n; ++i) _samples[size() - 1 - i] *= static_cast<float>(i) / n;
    const int in = std::min(size(), 32);  // no click at the very start either
    for (int i = 0; i < in; ++i) _samples[i] *= static_cast<float>(i) / in;
}

void Track::mix(const Track& other, double start, double gain) { addSamples(other._samples, start, gain); }

void Track::addSamples(const std::vector<float>& samples, double start, double gain) {
    const int first = index(start);
    for (size_t i = 0; i < samples.size(); ++i) {
        const long j = first + static_cast<long>(i);
        // With a negative start the head of the samples is cut off, whereas the generators shift
        // their whole sound to begin at 0.
        if (j < 0 || j >= size()) continue;
        _samples[j] += static_cast<float>(gain * samples[i]);
    }
}

}  // namespace soundgen
