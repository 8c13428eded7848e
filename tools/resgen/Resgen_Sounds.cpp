/*
 * Builds each sound effect by layering plucks, sweeps and filtered noise in one buffer, then sets
 * its level. MakeEffect picks the recipe by the art name and seeds the random generator that the
 * recipe draws from; the variant shifts pitches or adds events. WriteSound sends art names
 * starting with "music:" to MakeMusic and the rest to MakeEffect, and writes either result as a
 * 16-bit WAV file.
 */
#include "Resgen_Sounds.h"

#include <cmath>

#include "Resgen_Files.h"

namespace Resgen {

namespace {

// Bow release: the string's twang and the whoosh of the arrow leaving.
void Bow(AudioBuffer& a, int variant, Random& rng)
{
    // Each variant raises the pitch by 6 percent of the base: variant 2 gives 98 * 1.12 = 109.76.
    const double pitch = 98.0 * (1.0 + 0.06 * variant);
    PlayPluck(a, 0.0, pitch, 0.4, 0.55f, 0.0f, 0.992f, rng);
    PlayPluck(a, 0.0, pitch * 2.01, 0.25, 0.2f, 0.1f, 0.985f, rng);
    PlayNoise(a, 0.01, 0.16, 0.5f, 0.2f, 5000, 900, Envelope{0.02, 0.05, 0.5, 0.08}, rng);
    PlaySweep(a, 0.0, 0.05, 400, 120, 0.35f, 0.0f, 30);
}

// The archer taking a blow: a dull thump with a short slap on top.
void Hit(AudioBuffer& a, int variant, Random& rng)
{
    PlaySweep(a, 0.0, 0.25, 190 + 15 * variant, 55, 0.9f, 0.0f, 12);
    PlayNoise(a, 0.0, 0.05, 0.6f, 0.0f, 3000, 600, Envelope{0.001, 0.03, 0.3, 0.05}, rng);
    PlaySweep(a, 0.02, 0.14, 520 - 30 * variant, 330, 0.25f, 0.0f, 18);
}

// A scale below 1 lowers the noise's starting frequency but raises the sweep's and shortens its
// ring: 0.7 gives 1680 instead of 2400 and about 129 instead of 90. The length may be shorter than
// the buffer, as in the second layer of the big explosion.
void Explosion(AudioBuffer& a, double seconds, float scale, int variant, Random& rng)
{
    const double len = a.Seconds();
    PlayNoise(a, 0.0, seconds * 0.5, 0.9f, 0.0f, 2400 * scale, 120, Envelope{0.002, 0.1, 0.7, seconds * 0.5}, rng);
    PlaySweep(a, 0.0, std::min(len, seconds), 90 / scale, 32, 0.8f, 0.0f, 3.5 / scale);
    // Debris crackles.
    for (int i = 0; i < 8 + 4 * variant; ++i) {
        const double t = rng.Range(0.05f, static_cast<float>(seconds * 0.7));
        PlayNoise(a, t, 0.03, 0.25f, rng.Range(-0.6f, 0.6f), 4000, 1500, Envelope{0.001, 0.01, 0.4, 0.02}, rng);
    }
}

// A burst of flame: rising then falling filtered noise with a few pops.
void Fire(AudioBuffer& a, int variant, Random& rng)
{
    PlayNoise(a, 0.0, 0.35, 0.7f, -0.1f, 300, 2600 + 300 * variant, Envelope{0.08, 0.1, 0.8, 0.35}, rng);
    PlaySweep(a, 0.0, 0.5, 70 + 10 * variant, 140, 0.3f, 0.0f, 4);
    for (int i = 0; i < 6; ++i)
        PlayNoise(a, rng.Range(0.05f, 0.6f), 0.02, 0.3f, rng.Range(-0.5f, 0.5f), 5000, 2000,
                  Envelope{0.001, 0.01, 0.3, 0.02}, rng);
}

// The circular saw's hum. Frequencies hold a whole number of cycles over the
// loop so that it repeats without a seam.
void Saw(AudioBuffer& a, Random& rng)
{
    const double len = a.Seconds();
    // Rounds to the nearest frequency that fits the loop: over 1.3 s, 118 Hz would make 153.4
    // cycles, so 153 are used, at about 117.7 Hz.
    auto whole = [len](double hz) { return static_cast<float>(std::round(hz * len) / len); };
    // The tiny envelope times and the full sustain hold the note level across the loop; a slower
    // attack or release would be heard at each repeat.
    Voice motor{Wave::Saw, 0.35f, 0.0f, Envelope{0.0001, 0.0001, 1.0, 0.0001}, whole(6), 0.25f, 0.0f, 0.35f};
    PlayNote(a, motor, 0.0, len, whole(118), rng);
    Voice whine{Wave::Sine, 0.12f, 0.1f, Envelope{0.0001, 0.0001, 1.0, 0.0001}, whole(3), 0.4f, 0, 1.0f};
    PlayNote(a, whine, 0.0, len, whole(2350), rng);
    PlayNoise(a, 0.0, len, 0.12f, -0.1f, 3000, 3000, Envelope{0.0001, 0.0001, 1.0, 0.0001}, rng);
}

// Forest ambience: soft wind in the leaves and bird calls.
void Birds(AudioBuffer& a, int variant, Random& rng)
{
    const double len = a.Seconds();
    PlayNoise(a, 0.0, len, 0.18f, 0.0f, 500, 500, Envelope{0.0001, 0.0001, 1.0, 0.0001}, rng);
    const int calls = 10 + 3 * variant;
    for (int i = 0; i < calls; ++i) {
        // The 0.8 s kept free at the end hold a whole call: at most five chirps, the last starting
        // 0.44 s in and lasting 0.07 s. The range needs a buffer longer than 0.9 s.
        const double t = rng.Range(0.1f, static_cast<float>(len - 0.8));
        const float pan = rng.Range(-0.8f, 0.8f);
        const double base = rng.Range(2200, 4200);
        const int chirps = 2 + static_cast<int>(rng.Unit() * 4);
        for (int k = 0; k < chirps; ++k)
            PlaySweep(a, t + k * 0.11, 0.07, base * 1.25, base * 0.9, 0.22f, pan, 10);
    }
}

}  // namespace

AudioBuffer MakeEffect(std::string_view art, double seconds, int variant)
{
    const bool loops = art == "saw" || art == "birds";
    AudioBuffer a(kSampleRate, seconds, loops);
    Random rng(static_cast<std::uint32_t>(std::hash<std::string_view>{}(art) + variant * 977u));
    if (art == "bow")
        Bow(a, variant, rng);
    else if (art == "hit")
        Hit(a, variant, rng);
    else if (art == "explosion")
        Explosion(a, seconds, 1.0f, variant, rng);
    else if (art == "bigExplosion") {
        // Both blasts start together: a long one, and a shorter one of 60 percent whose higher
        // variant adds four more crackles. Variant 0 gives 8 + 12 = 20 in all.
        Explosion(a, seconds, 0.7f, variant, rng);
        Explosion(a, seconds * 0.6, 1.0f, variant + 1, rng);
    } else if (art == "fire")
        Fire(a, variant, rng);
    else if (art == "saw")
        Saw(a, rng);
    else if (art == "birds")
        Birds(a, variant, rng);
    a.Normalize(loops ? 0.6f : 0.85f);
    // A loop skips the fade, which would leave a dip at the point where it repeats.
    if (!loops)
        a.FadeEdges(0.004);
    return a;
}

bool WriteSound(const ResourceEntry& entry, const std::string& path)
{
    const std::string_view art = entry.art;
    // For music the entry's seconds are a minimum, rounded up to whole progressions, and the
    // variant is not used; an effect's buffer is made for exactly those seconds.
    if (art.substr(0, 6) == "music:")
        return WriteFileAtomically(path, MakeMusic(art.substr(6), entry.seconds).ToWav16());
    return WriteFileAtomically(path, MakeEffect(art, entry.seconds, entry.variant).ToWav16());
}

}  // namespace Resgen
