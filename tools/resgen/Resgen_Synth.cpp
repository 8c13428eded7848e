/*
 * Mixes synthesised voices into a stereo float buffer and packs the result as WAV bytes. The Play
 * functions convert seconds to frames, compute one sample per frame and hand it to
 * AudioBuffer::Add, which spreads it over both channels and wraps or drops frames out of range.
 * Voices add up without a limit, so Normalize belongs after the last voice, and ToWav16 clamps
 * what is still above full scale. Noisy voices draw from the caller's generator, so the order of
 * calls affects their samples.
 */
#include "Resgen_Synth.h"

#include <algorithm>
#include <cmath>

#include "Resgen_Files.h"

namespace Resgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// At least one frame is kept, so the modulo in Add never divides by zero; 0.45 s at 22050 Hz
// rounds up from 9922.5 to 9923 frames. The right channel takes its size from the left, so left
// must stay declared first.
AudioBuffer::AudioBuffer(int sampleRate, double seconds, bool loop)
    : rate(sampleRate), loops(loop),
      left(static_cast<size_t>(std::max(1.0, std::ceil(seconds * sampleRate)))), right(left.size())
{
}

void AudioBuffer::Add(long i, float value, float pan)
{
    const long n = static_cast<long>(left.size());
    // The second modulo brings negative frames into range: with n = 10, frame -3 becomes 7.
    if (loops)
        i = ((i % n) + n) % n;
    if (i < 0 || i >= n)
        return;
    // Pan runs from -1 to 1 and only lowers the far side: 0.5 gives left 0.5 and right 1.
    left[static_cast<size_t>(i)] += value * std::min(1.0f, 1.0f - pan);
    right[static_cast<size_t>(i)] += value * std::min(1.0f, 1.0f + pan);
}

void AudioBuffer::Normalize(float peak)
{
    float loudest = 0;
    for (size_t i = 0; i < left.size(); ++i)
        loudest = std::max({loudest, std::fabs(left[i]), std::fabs(right[i])});
    // A silent buffer would divide by zero below.
    if (loudest <= 0)
        return;
    const float k = peak / loudest;
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] *= k;
        right[i] *= k;
    }
}

void AudioBuffer::FadeEdges(double seconds)
{
    // Half the buffer at most, so the two ramps never overlap.
    const size_t n = std::min(left.size() / 2, static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        left[i] *= k;
        right[i] *= k;
        left[left.size() - 1 - i] *= k;
        right[right.size() - 1 - i] *= k;
    }
}

std::vector<std::uint8_t> AudioBuffer::ToWav16() const
{
    constexpr int channels = 2, bits = 16;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(left.size() * channels * (bits / 8));
    ByteWriter w;
    w.Tag("RIFF");
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make the 36.
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);  // plain PCM
    w.U16(channels);
    w.U32(static_cast<std::uint32_t>(rate));
    w.U32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    w.U16(channels * bits / 8);
    w.U16(bits);
    w.Tag("data");
    w.U32(dataBytes);
    w.bytes.reserve(w.bytes.size() + dataBytes);
    auto sample = [](float v) {
        // Scaling by 32767 keeps both ends inside 16 bits; -1 becomes -32767.
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        return static_cast<std::uint16_t>(static_cast<std::int16_t>(s));
    };
    for (size_t i = 0; i < left.size(); ++i) {
        w.U16(sample(left[i]));
        w.U16(sample(right[i]));
    }
    return w.bytes;
}

float Oscillator(Wave wave, double phase, Random& noise)
{
    // Only the fraction counts, so callers may let phase grow freely.
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Saw: return static_cast<float>(2 * p - 1);
    case Wave::Square: return p < 0.5 ? 0.7f : -0.7f;
    case Wave::Noise: return noise.Range(-1, 1);
    }
    return 0;
}

float Envelope::At(double t, double length) const
{
    if (t < 0)
        return 0;
    double level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1 - (1 - sustain) * (t - attack) / decay;
    else
        level = sustain;
    // Release scales the level the curve has at t, so a note shorter than its attack keeps rising
    // under the fade. With sustain 0.6, half way through the release gives 0.6 * 0.25 = 0.15.
    if (t > length) {
        const double r = (t - length) / release;
        level *= r >= 1 ? 0 : (1 - r) * (1 - r);
    }
    return static_cast<float>(level);
}

double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void PlayNote(AudioBuffer& out, const Voice& v, double start, double length, double hz, Random& rng)
{
    const int rate = out.Rate();
    const long first = static_cast<long>(start * rate);
    const long count = static_cast<long>((length + v.env.release) * rate);
    const double detuneRatio = std::pow(2.0, v.detune / 12.0);
    const float alpha = std::clamp(v.brightness, 0.02f, 1.0f);
    double phase = 0, phase2 = 0;
    float filtered = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double f = hz;
        if (v.vibratoDepth > 0)
            f *= std::pow(2.0, v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t) / 12.0);
        // Phase is summed step by step, so vibrato bends the pitch without a jump in the wave.
        phase += f / rate;
        phase2 += f * detuneRatio / rate;
        float s = Oscillator(v.wave, phase, rng);
        if (v.detune != 0)
            s = 0.5f * (s + Oscillator(v.wave, phase2, rng));
        filtered += alpha * (s - filtered);
        out.Add(first + i, filtered * v.volume * v.env.At(t, length), v.pan);
    }
}

void PlayPluck(AudioBuffer& out, double start, double hz, double seconds, float volume, float pan, float damping,
               Random& rng)
{
    const int rate = out.Rate();
    // The line length sets the pitch and is a whole number, so pitch moves in steps: 440 Hz at
    // 22050 gives 50.1, cut to 50. The averaging below needs two samples.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(rate / hz));
    std::vector<float> line(period);
    for (float& s : line)
        s = rng.Range(-1, 1);
    const long first = static_cast<long>(start * rate);
    const long count = static_cast<long>(seconds * rate);
    size_t k = 0;
    for (long i = 0; i < count; ++i) {
        const size_t next = (k + 1) % period;
        const float s = line[k];
        line[k] = damping * 0.5f * (line[k] + line[next]);
        k = next;
        // The last 200 frames ramp down so that a string still ringing does not end in a click.
        const float fade = i > count - 200 ? static_cast<float>(count - i) / 200.0f : 1.0f;
        out.Add(first + i, s * volume * fade, pan);
    }
}

void PlayNoise(AudioBuffer& out, double start, double seconds, float volume, float pan, double cutoff0,
               double cutoff1, const Envelope& env, Random& rng)
{
    const int rate = out.Rate();
    const long first = static_cast<long>(start * rate);
    const long count = static_cast<long>((seconds + env.release) * rate);
    float lp = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Stays at 1 through the release, which holds the cutoff at cutoff1. Both cutoffs must be
        // above 0; a sweep from 200 to 3200 passes 800 half way.
        const double u = std::min(1.0, t / std::max(seconds, 1e-3));
        const double cutoff = cutoff0 * std::pow(cutoff1 / cutoff0, u);
        const float alpha = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / rate));
        lp += alpha * (rng.Range(-1, 1) - lp);
        out.Add(first + i, lp * volume * env.At(t, seconds), pan);
    }
}

void PlaySweep(AudioBuffer& out, double start, double seconds, double hz0, double hz1, float volume, float pan,
               double decayPerSecond)
{
    const int rate = out.Rate();
    const long first = static_cast<long>(start * rate);
    const long count = static_cast<long>(seconds * rate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        phase += hz0 * std::pow(hz1 / hz0, t / seconds) / rate;
        // A 3 ms rise and a 10 ms fall keep the start and the end from clicking.
        const double attack = std::min(1.0, t / 0.003);
        const double fade = std::min(1.0, (seconds - t) / 0.01);
        out.Add(first + i,
                static_cast<float>(std::sin(kTwoPi * phase) * volume * attack * fade * std::exp(-decayPerSecond * t)),
                pan);
    }
}

}  // namespace Resgen
