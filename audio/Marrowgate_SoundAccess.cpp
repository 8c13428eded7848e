#include "Marrowgate_SoundAccess.h"

#include "Marrowgate_Game.h"

namespace Marrowgate
{
    namespace SoundAccess
    {
        namespace
        {
            Audio::SoundEngine* standalone = nullptr;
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
    }
}
