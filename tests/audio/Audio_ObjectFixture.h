#pragma once

// A running sound engine that the sound objects and the jukebox reach
// without a game, and a folder of test sounds below the game's resources,
// so that saved objects reload from where a game keeps its sounds.

#include "Audio_TestSupport.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_SoundAccess.h"
#include "PAL_FileSystem.h"
#include "Sound_Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace AudioTest
{
    // Tones written into the game's sounds folder under names of this
    // process; they are removed again with this.
    class ResourceTones
    {
    public:
        ResourceTones() = default;
        ResourceTones(const ResourceTones&) = delete;
        ResourceTones& operator=(const ResourceTones&) = delete;

        ~ResourceTones()
        {
            std::error_code ignored;
            for (const std::string& file : written)
                std::filesystem::remove(file, ignored);
        }

        // The sounds folder below the game's folder, in the host's form.
        static std::string HostFolder()
        {
            return PAL::ToHostPath((Marrowgate::Game::GetDirectory() + "\\Resources\\Sounds").c_str());
        }

        // The answer is the tone's engine path (backslashes), as the game
        // builds it.
        Core::String Write(const std::string& name, double seconds, double amplitude, double freq = 440.0)
        {
            std::filesystem::create_directories(HostFolder());
            const std::string unique = "marrow-audio-" + std::to_string(getpid()) + "-" + name;
            const std::string scratch = WriteToneWav(name, seconds, 1, 8000, amplitude, freq);
            written.push_back(HostFolder() + "/" + unique);
            std::filesystem::copy_file(scratch, written.back(), std::filesystem::copy_options::overwrite_existing);
            return Marrowgate::Game::GetDirectory() + "\\Resources\\Sounds\\" + unique.c_str();
        }

    private:
        std::vector<std::string> written;
    };

    class AudioObjectTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(engine.Init(-1, 5));
            Marrowgate::SoundAccess::SetStandaloneSoundEngine(&engine);
        }

        void TearDown() override { Marrowgate::SoundAccess::SetStandaloneSoundEngine(nullptr); }

        Core::String WriteResourceTone(const std::string& name, double seconds, double amplitude, double freq = 440.0)
        {
            return tones.Write(name, seconds, amplitude, freq);
        }

        Audio::SoundEngine engine;
        ResourceTones tones;
    };
}
