#pragma once

// How the sound objects and the jukebox reach the sound engine: the game's
// engine when a game runs, else one given here (tools and tests that play
// sound objects without a game).
//
// While a saved game is read, the running level still holds the device's
// sources, and what the read takes of the engine is let go with the running
// level once the load is taken. The sounds and jukeboxes read therefore
// start nothing during the read: they wait here, and once the load is taken
// each takes its sound data anew and starts as it was saved.

#include <cstdint>

namespace Audio
{
    class SoundEngine;
}

namespace Marrowgate
{
    class Sound;
    class JukeBox;

    namespace SoundAccess
    {
        Audio::SoundEngine* GetSoundEngine();
        // Used only while no game exists; null removes it.
        void SetStandaloneSoundEngine(Audio::SoundEngine* engine);
        // The engine's generation (Audio::SoundEngine::GetGeneration), 0
        // without an engine.
        uint64_t GetGeneration();

        // A saved game's read begins: the holders read from now on wait.
        void HoldStarts();
        bool AreStartsHeld();
        // Called by a holder read while starts are held; a holder that dies
        // before the end of the read leaves the list in its destructor.
        void Wait(Sound& sound);
        void Wait(JukeBox& jukeBox);
        void StopWaiting(const Sound& sound);
        void StopWaiting(const JukeBox& jukeBox);
        // The load is taken and the running level let go: every waiting
        // holder takes its data anew and starts as saved, the music first.
        void StartWaiting();
        // The load is refused: the holders read are let go with it.
        void DropWaiting();
    }
}
