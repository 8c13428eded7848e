#pragma once

// How the sound objects and the jukebox reach the sound engine: the game's
// engine when a game runs, else one given here (tools and tests that play
// sound objects without a game).

namespace Audio
{
    class SoundEngine;
}

namespace Marrowgate
{
    namespace SoundAccess
    {
        Audio::SoundEngine* GetSoundEngine();
        // Used only while no game exists; null removes it.
        void SetStandaloneSoundEngine(Audio::SoundEngine* engine);
    }
}
