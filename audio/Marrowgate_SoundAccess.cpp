/*
 * Finds the sound engine to use and keeps the sounds and jukeboxes whose start is put off while a
 * saved game is read. HoldStarts opens the hold, holders enter themselves through Wait, and
 * StartWaiting or DropWaiting ends it, both by way of TakeWaiting. The lists do not own their
 * entries, and nothing here takes a lock, so calls have to come from one thread at a time.
 */
#include "Marrowgate_SoundAccess.h"

#include "Marrowgate_Game.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_Sound.h"
#include "Sound_Engine.h"

#include <algorithm>
#include <vector>

namespace Marrowgate
{
    namespace SoundAccess
    {
        namespace
        {
            Audio::SoundEngine* standalone = nullptr;
            bool startsHeld = false;
            std::vector<Sound*> waitingSounds;
            std::vector<JukeBox*> waitingJukeBoxes;

            template <class T>
            void Remember(std::vector<T*>& list, T& holder)
            {
                // A holder that is loaded twice during one read is listed once and so gets one
                // call.
                if (std::find(list.begin(), list.end(), &holder) == list.end())
                    list.push_back(&holder);
            }

            template <class T>
            void Forget(std::vector<T*>& list, const T& holder)
            {
                // A holder that is not listed changes nothing, so the destructor can call this
                // without asking first.
                list.erase(std::remove(list.begin(), list.end(), &holder), list.end());
            }

            // Ends the hold and calls each waiting holder, jukeboxes first;
            // both lists are taken before the first call, so that a call
            // that changes them changes the next round's.
            template <class Each>
            void TakeWaiting(Each each)
            {
                // Cleared before the calls, so a sound that one of them loads starts at once
                // instead of entering a list nobody is about to run.
                startsHeld = false;
                std::vector<JukeBox*> jukeBoxes;
                std::vector<Sound*> sounds;
                jukeBoxes.swap(waitingJukeBoxes);
                sounds.swap(waitingSounds);
                for (JukeBox* jukeBox : jukeBoxes)
                    each(*jukeBox);
                for (Sound* sound : sounds)
                    each(*sound);
            }
        }

        Audio::SoundEngine* GetSoundEngine()
        {
            // A running game's answer is final: if its engine is null, the standalone one is not
            // tried.
            if (Game* game = Game::GetInstance())
                return game->GetSoundEngine();
            return standalone;
        }

        void SetStandaloneSoundEngine(Audio::SoundEngine* engine)
        {
            standalone = engine;
        }

        uint64_t GetGeneration()
        {
            const Audio::SoundEngine* engine = GetSoundEngine();
            return engine != nullptr ? engine->GetGeneration() : 0;
        }

        void HoldStarts()
        {
            // Has to come before the flag is set, because DropWaiting clears it. Holders left from
            // an earlier hold are told to forget their start.
            DropWaiting();
            startsHeld = true;
        }

        bool AreStartsHeld()
        {
            return startsHeld;
        }

        void Wait(Sound& sound)
        {
            Remember(waitingSounds, sound);
        }

        void Wait(JukeBox& jukeBox)
        {
            Remember(waitingJukeBoxes, jukeBox);
        }

        void StopWaiting(const Sound& sound)
        {
            Forget(waitingSounds, sound);
        }

        void StopWaiting(const JukeBox& jukeBox)
        {
            Forget(waitingJukeBoxes, jukeBox);
        }

        void StartWaiting()
        {
            // One generic lambda serves both lists, so Sound and JukeBox both need a
            // StartOnceLoaded, and likewise a ForgetLoadedStart for DropWaiting.
            TakeWaiting([](auto& holder) { holder.StartOnceLoaded(); });
        }

        void DropWaiting()
        {
            TakeWaiting([](auto& holder) { holder.ForgetLoadedStart(); });
        }
    }
}
