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
            void Forget(std::vector<T*>& list, const T& holder)
            {
                list.erase(std::remove(list.begin(), list.end(), &holder), list.end());
            }
        }

        Audio::SoundEngine* GetSoundEngine()
        {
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
            DropWaiting();
            startsHeld = true;
        }

        bool AreStartsHeld()
        {
            return startsHeld;
        }

        void Wait(Sound& sound)
        {
            if (std::find(waitingSounds.begin(), waitingSounds.end(), &sound) == waitingSounds.end())
                waitingSounds.push_back(&sound);
        }

        void Wait(JukeBox& jukeBox)
        {
            if (std::find(waitingJukeBoxes.begin(), waitingJukeBoxes.end(), &jukeBox) == waitingJukeBoxes.end())
                waitingJukeBoxes.push_back(&jukeBox);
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
            startsHeld = false;
            std::vector<JukeBox*> jukeBoxes;
            std::vector<Sound*> sounds;
            jukeBoxes.swap(waitingJukeBoxes);
            sounds.swap(waitingSounds);
            for (JukeBox* jukeBox : jukeBoxes)
                jukeBox->StartOnceLoaded();
            for (Sound* sound : sounds)
                sound->StartOnceLoaded();
        }

        void DropWaiting()
        {
            startsHeld = false;
            std::vector<JukeBox*> jukeBoxes;
            std::vector<Sound*> sounds;
            jukeBoxes.swap(waitingJukeBoxes);
            sounds.swap(waitingSounds);
            for (JukeBox* jukeBox : jukeBoxes)
                jukeBox->ForgetLoadedStart();
            for (Sound* sound : sounds)
                sound->ForgetLoadedStart();
        }
    }
}
