// Music loops: a chord progression with a pad, a bass line, an arpeggio or
// melody and, for the levels, drums. Notes that ring past the end of the
// loop wrap round to its start, so the loop repeats without a seam.
#include <cmath>
#include <vector>

#include "Resgen_Sounds.h"

namespace Resgen {

namespace {

// The recipe that MakeMusic expands into a loop. StyleFor fills it by position, so the order of
// the fields matters.
struct Style {
    double bpm;
    int root;                       // MIDI note of the key's tonic (bass octave)
    std::vector<int> scale;         // semitone steps of the mode
    std::vector<int> progression;   // scale degrees (0-based), one chord per bar
    Voice pad, bass, lead;
    bool arpeggio;                  // lead plays broken chords instead of a tune
    // From 2 up the bass also plays eighths instead of quarters.
    int drums;                      // 0 none, 1 light, 2 driving, 3 industrial
    std::uint32_t seed;
};

// Each scale has seven steps. The arpeggio pattern and the tune search count 7 degrees as an
// octave, so a scale of another length would put those notes on wrong pitches.
const std::vector<int> kMajor{0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor{0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian{0, 2, 3, 5, 7, 9, 10};

Voice MakeVoice(Wave w, float volume, float pan, Envelope env, float brightness, float detune = 0,
                float vibratoHz = 0, float vibratoDepth = 0)
{
    Voice v;
    v.wave = w;
    v.volume = volume;
    v.pan = pan;
    v.env = env;
    v.brightness = brightness;
    v.detune = detune;
    v.vibratoHz = vibratoHz;
    v.vibratoDepth = vibratoDepth;
    return v;
}

// Any name not matched here gets the menu style at the end.
Style StyleFor(std::string_view name)
{
    const Envelope padEnv{0.4, 0.5, 0.7, 0.8};
    const Envelope pluck{0.005, 0.25, 0.2, 0.2};
    const Envelope bassEnv{0.01, 0.2, 0.6, 0.1};
    const Envelope flute{0.06, 0.2, 0.7, 0.25};
    if (name == "howto")
        return {76, 41, kMajor, {0, 2, 3, 0}, MakeVoice(Wave::Triangle, 0.16f, -0.3f, padEnv, 0.25f, 0.1f),
                MakeVoice(Wave::Sine, 0.3f, 0, bassEnv, 0.6f), MakeVoice(Wave::Sine, 0.16f, 0.3f, flute, 0.7f, 0, 5, 0.15f),
                false, 0, 11};
    if (name == "shop")
        return {104, 43, kMajor, {0, 3, 4, 0}, MakeVoice(Wave::Triangle, 0.12f, -0.3f, padEnv, 0.3f, 0.08f),
                MakeVoice(Wave::Triangle, 0.35f, 0, bassEnv, 0.5f), MakeVoice(Wave::Sine, 0.22f, 0.25f, pluck, 1.0f),
                true, 1, 12};
    if (name == "forest")
        return {110, 38, kMajor, {0, 4, 5, 3, 0, 4, 3, 4}, MakeVoice(Wave::Triangle, 0.12f, -0.3f, padEnv, 0.25f, 0.1f),
                MakeVoice(Wave::Triangle, 0.32f, 0, bassEnv, 0.5f),
                MakeVoice(Wave::Sine, 0.2f, 0.2f, flute, 0.8f, 0, 5.5f, 0.2f), false, 1, 13};
    if (name == "adventure")
        return {124, 45, kMinor, {0, 5, 2, 6, 0, 5, 3, 4}, MakeVoice(Wave::Saw, 0.08f, -0.3f, padEnv, 0.12f, 0.12f),
                MakeVoice(Wave::Saw, 0.25f, 0, bassEnv, 0.25f),
                MakeVoice(Wave::Square, 0.12f, 0.2f, Envelope{0.01, 0.15, 0.5, 0.1}, 0.35f), false, 2, 14};
    if (name == "factory")
        return {116, 38, kDorian, {0, 0, 6, 5, 0, 0, 3, 4}, MakeVoice(Wave::Saw, 0.08f, -0.3f, padEnv, 0.1f, 0.15f),
                MakeVoice(Wave::Saw, 0.3f, 0, bassEnv, 0.2f),
                MakeVoice(Wave::Square, 0.1f, 0.25f, Envelope{0.005, 0.1, 0.3, 0.08}, 0.3f), true, 3, 15};
    // "menu"
    return {84, 36, kMajor, {0, 5, 3, 4}, MakeVoice(Wave::Triangle, 0.15f, -0.3f, padEnv, 0.25f, 0.1f),
            MakeVoice(Wave::Sine, 0.32f, 0, bassEnv, 0.6f), MakeVoice(Wave::Sine, 0.2f, 0.3f, pluck, 1.0f), true, 0, 10};
}

// Turns a scale degree, which may lie outside one octave or be negative, into a MIDI note. With
// root 36, the major scale, degree 9 and octave 2, wrapped is 2 and octaves is 1, giving 36 + 12 *
// 3 + 4 = 76.
int ScaleNote(const Style& s, int degree, int octave)
{
    const int n = static_cast<int>(s.scale.size());
    // The remainder of a negative number is negative in C++, hence the second step: degree -1
    // becomes 6, and octaves below becomes -1.
    const int wrapped = ((degree % n) + n) % n;
    const int octaves = (degree - wrapped) / n;
    return s.root + 12 * (octave + octaves) + s.scale[static_cast<size_t>(wrapped)];
}

// Beats are counted from the start of the loop, four to a bar, so b % 4 == 0 is the first beat of
// a bar and odd b are its second and fourth.
void Drums(AudioBuffer& a, const Style& s, double beat, int beats, Random& rng)
{
    const Envelope hat{0.001, 0.03, 0.0, 0.02};
    const Envelope snare{0.001, 0.08, 0.2, 0.08};
    for (int b = 0; b < beats; ++b) {
        const double t = b * beat;
        const bool backbeat = b % 2 == 1;
        if (s.drums == 1) {
            if (b % 4 == 0)
                PlaySweep(a, t, 0.2, 120, 45, 0.5f, 0, 14);
            PlayNoise(a, t + beat / 2, 0.03, 0.12f, 0.3f, 7000, 7000, hat, rng);
        } else {
            PlaySweep(a, t, 0.22, 140, 42, 0.7f, 0, 12);
            if (backbeat)
                PlayNoise(a, t, 0.1, 0.45f, 0, 4000, 1500, snare, rng);
            PlayNoise(a, t + beat / 2, 0.03, 0.18f, 0.3f, 8000, 8000, hat, rng);
            if (s.drums == 3 && b % 4 == 3) {
                // A metallic clank: a bright inharmonic pair.
                PlaySweep(a, t + beat * 0.75, 0.18, 1520, 1480, 0.2f, -0.4f, 18);
                PlaySweep(a, t + beat * 0.75, 0.18, 2210, 2150, 0.15f, -0.4f, 20);
            }
        }
    }
}

}  // namespace

AudioBuffer MakeMusic(std::string_view name, double minimumSeconds)
{
    const Style s = StyleFor(name);
    const double beat = 60.0 / s.bpm;
    const double bar = 4 * beat;
    const int chords = static_cast<int>(s.progression.size());
    // The loop holds whole progressions only, so its end leads back to the first chord. At 84 bpm
    // a bar lasts about 2.86 s; four chords and a minimum of 30 s give 12 bars, or about 34.3 s.
    int bars = chords;
    while (bars * bar < minimumSeconds)
        bars += chords;
    AudioBuffer a(kSampleRate, bars * bar, true);
    // One generator serves the tune, the notes and the drums in turn, so a draw added or removed
    // changes the tune choices after it.
    Random rng(s.seed);

    // Degree 7 is the tonic one octave up. The value carries over from bar to bar, so each bar
    // continues from where the last one ended.
    int melodyDegree = 7;
    for (int b = 0; b < bars; ++b) {
        const int degree = s.progression[static_cast<size_t>(b % chords)];
        const double t0 = b * bar;
        // Pad: the triad, held for the bar.
        for (int k = 0; k < 3; ++k)
            PlayNote(a, s.pad, t0, bar - 0.1, NoteHz(ScaleNote(s, degree + 2 * k, 2)), rng);
        // Bass: root on the beats (eighths when driving).
        const int steps = s.drums >= 2 ? 8 : 4;
        for (int i = 0; i < steps; ++i) {
            const double step = bar / steps;
            // The fourth step of each group of four moves up four degrees to the chord's fifth:
            // beat four in quarters, the fourth and eighth notes in eighths.
            const int note = ScaleNote(s, degree + ((i % 4 == 3) ? 4 : 0), 0);
            PlayNote(a, s.bass, t0 + i * step, step * 0.8, NoteHz(note), rng);
        }
        // Lead: broken chords, or a tune that walks the scale and rests on chord tones.
        if (s.arpeggio) {
            // Degrees above the chord's root: the triad up to its octave and back down, one note
            // per eighth.
            const int pattern[8] = {0, 2, 4, 7, 4, 2, 0, 2};
            for (int i = 0; i < 8; ++i)
                PlayNote(a, s.lead, t0 + i * bar / 8, bar / 8 * 0.9, NoteHz(ScaleNote(s, degree + pattern[i], 2)), rng);
        } else {
            int i = 0;
            while (i < 8) {
                // Lengths count eighths. A double one can start only at 0 or 4, so i lands on 2 or
                // 6 and no note starts or is counted past the bar.
                const int length = (i % 4 == 0 && rng.Unit() < 0.4f) ? 2 : 1;
                if (i % 2 == 0) {
                    const int chordTones[3] = {degree, degree + 2, degree + 4};
                    // Looks for the chord tone nearest to the previous note, in two octaves; on a
                    // tie the first one found stays. From 7 with degree 4 the candidates are 4,
                    // 11, 6, 13, 8 and 15, and 6 wins over 8.
                    int best = chordTones[0] + 7;
                    for (int c : chordTones)
                        for (int o : {0, 7})
                            if (std::abs(c + o - melodyDegree) < std::abs(best - melodyDegree))
                                best = c + o;
                    melodyDegree = best;
                } else {
                    melodyDegree += rng.Unit() < 0.5f ? 1 : -1;
                }
                // Keeps the tune between degrees 4 and 12 by turning it back three degrees: a step
                // down from 4 to 3 becomes 6, where clamping would repeat the 4.
                if (melodyDegree < 4)
                    melodyDegree += 3;
                if (melodyDegree > 12)
                    melodyDegree -= 3;
                // Roughly one note in eight is left out as a rest; the tune has still moved and
                // the time still passes.
                if (rng.Unit() > 0.12f)
                    PlayNote(a, s.lead, t0 + i * bar / 8, bar / 8 * length * 0.9, NoteHz(ScaleNote(s, melodyDegree, 2)),
                             rng);
                i += length;
            }
        }
    }
    if (s.drums > 0)
        Drums(a, s, beat, bars * 4, rng);
    // The level depends on the sum of all parts, so this comes after the last of them.
    a.Normalize(0.7f);
    return a;
}

}  // namespace Resgen
