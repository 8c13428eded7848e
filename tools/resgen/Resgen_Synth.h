#pragma once
// A tiny synthesiser: a stereo buffer and the few voices the game's sounds
// are made of. Everything is deterministic; a loop's end joins its start
// without a click because every voice that runs past the end wraps around.
#include <cstdint>
#include <vector>

#include "Resgen_Canvas.h"

namespace Resgen {

class AudioBuffer {
public:
    AudioBuffer(int sampleRate, double seconds, bool loops);

    int Rate() const { return rate; }
    int Frames() const { return static_cast<int>(left.size()); }
    double Seconds() const { return static_cast<double>(Frames()) / rate; }
    // Adds a sample at frame i (wrapping in a loop, dropped past the end otherwise).
    void Add(long i, float value, float pan = 0.0f);

    // Scales the whole buffer so that its loudest sample has this level.
    void Normalize(float peak);
    // A short fade at both ends of a one-shot sound.
    void FadeEdges(double seconds);

    std::vector<std::uint8_t> ToWav16() const;

private:
    int rate;
    bool loops;
    std::vector<float> left, right;
};

enum class Wave { Sine, Triangle, Saw, Square, Noise };

float Oscillator(Wave wave, double phase, Random& noise);

// Percussive or sustained note: attack, decay to sustain, release after length.
struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.2;
    float At(double t, double length) const;
};

struct Voice {
    Wave wave = Wave::Sine;
    float volume = 0.3f;
    float pan = 0.0f;
    Envelope env;
    float vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
    float detune = 0;                        // second oscillator, semitones apart
    float brightness = 1.0f;                 // 0..1: low-pass of the voice
};

// Plays one note of a voice into the buffer.
void PlayNote(AudioBuffer& out, const Voice& v, double start, double length, double hz, Random& rng);
// A plucked string (Karplus-Strong).
void PlayPluck(AudioBuffer& out, double start, double hz, double seconds, float volume, float pan, float damping,
               Random& rng);
// Noise shaped by an envelope and a one-pole low-pass sweeping from cutoff0 to cutoff1 (Hz).
void PlayNoise(AudioBuffer& out, double start, double seconds, float volume, float pan, double cutoff0,
               double cutoff1, const Envelope& env, Random& rng);
// A sine sweeping exponentially from hz0 to hz1 with an exponential decay.
void PlaySweep(AudioBuffer& out, double start, double seconds, double hz0, double hz1, float volume, float pan,
               double decayPerSecond);

double NoteHz(int midiNote);

}  // namespace Resgen
