// Every sound of the generated resource tree, read through the engine's own
// reader from where the game opens it, against the generator's manifest.

#include "Audio_ObjectFixture.h"
#include "Marrowgate_Game.h"
#include "PAL_FileSystem.h"
#include "Resgen_Table.h"
#include "Sound_Data.h"
#include "Sound_Engine.h"

#include <AL/al.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

using namespace AudioTest;

namespace
{
    using ResourceSoundTest = AudioObjectTest;
    namespace fs = std::filesystem;

    // The manifest's sounds by their path below the sounds folder.
    std::map<std::string, const Resgen::ResourceEntry*> ManifestSounds()
    {
        std::map<std::string, const Resgen::ResourceEntry*> sounds;
        const std::string prefix = "Sounds/";
        for (const Resgen::ResourceEntry& entry : Resgen::ResourceTable())
        {
            const std::string path(entry.path);
            if (entry.kind == Resgen::ResourceKind::Sound && path.rfind(prefix, 0) == 0)
                sounds[path.substr(prefix.size())] = &entry;
        }
        return sounds;
    }

    // Every .wav file below the generated sounds folder, by its path there.
    // Sound-object tests running beside this one drop short scratch tones
    // into the same folder (a sound object only opens files there); they are
    // not part of the generated tree.
    bool IsScratchTone(const fs::path& file)
    {
        return file.filename().string().rfind("marrow-audio-", 0) == 0;
    }

    // The generated sounds beside the executable, as the game finds them,
    // wherever the test was started from.
    fs::path SoundsFolder()
    {
        return fs::path(PAL::ToHostPath(PAL::GetExecutableDirectory())) / "Resources" / "Sounds";
    }

    std::set<std::string> GeneratedWavFiles()
    {
        std::set<std::string> files;
        const fs::path folder = SoundsFolder();
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        {
            if (!it->is_regular_file() || IsScratchTone(it->path()))
                continue;
            std::string extension = it->path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            if (extension == ".wav")
                files.insert(it->path().lexically_relative(folder).generic_string());
        }
        return files;
    }

    // The path the game opens a sound by: its folder, backslashes and all.
    Core::String GamePath(const std::string& relative)
    {
        std::string engine = relative;
        std::replace(engine.begin(), engine.end(), '/', '\\');
        return Marrowgate::Game::GetDirectory() + "\\Resources\\Sounds\\" + engine.c_str();
    }

    // Reads the whole PCM through the reader; the total bytes and the
    // loudest 16-bit sample, scaled to [0, 1].
    struct ReadResult
    {
        uint64_t bytes = 0;
        double peak = 0.0;
        bool failed = false;
    };

    ReadResult ReadEverything(Audio::SoundData& data)
    {
        ReadResult result;
        data.SetBufferSize(65536);
        for (;;)
        {
            uint32_t count = 0;
            if (data.Read(count) != 0)
            {
                result.failed = true;
                break;
            }
            if (count == 0)
                break;
            result.bytes += count;
            const uint8_t* pcm = data.GetDecodeBuffer();
            for (uint32_t i = 0; i + 1 < count; i += 2)
            {
                const int16_t sample = static_cast<int16_t>(pcm[i] | (pcm[i + 1] << 8));
                result.peak = std::max(result.peak, std::abs(static_cast<double>(sample)) / 32768.0);
            }
        }
        return result;
    }
}

TEST_F(ResourceSoundTest, EveryGeneratedWavOpensAndReadsThroughTheEngine)
{
    const auto manifest = ManifestSounds();
    const std::set<std::string> files = GeneratedWavFiles();
    ASSERT_FALSE(files.empty()) << "no sounds below " << SoundsFolder();
    for (const auto& [name, entry] : manifest)
        EXPECT_TRUE(files.count(name) == 1) << "listed but not generated: " << name;

    for (const std::string& name : files)
    {
        SCOPED_TRACE(name);
        const auto listed = manifest.find(name);
        EXPECT_NE(listed, manifest.end()) << "generated but not listed";

        Audio::SoundData data;
        ASSERT_EQ(data.Open(GamePath(name)), 0);
        EXPECT_EQ(data.GetKind(), Audio::SoundData::KindWav);
        EXPECT_EQ(data.GetChannels(), Resgen::kChannels);
        EXPECT_EQ(data.GetSampleRate(), static_cast<uint32_t>(Resgen::kSampleRate));
        EXPECT_EQ(data.GetBitsPerSample(), 16);
        EXPECT_EQ(data.GetBlockAlign(), data.GetChannels() * 2);
        EXPECT_EQ(data.GetBytesPerSecond(), data.GetSampleRate() * data.GetBlockAlign());
        EXPECT_EQ(data.GetOpenALFormat(), alGetEnumValue("AL_FORMAT_STEREO16"));

        ASSERT_GT(data.GetDataSize(), 0u);
        EXPECT_EQ(data.GetDataSize() % data.GetBlockAlign(), 0u);
        EXPECT_EQ(fs::file_size(SoundsFolder() / name), 44u + data.GetDataSize());
        EXPECT_DOUBLE_EQ(data.GetDuration(), static_cast<double>(data.GetDataSize()) / data.GetBytesPerSecond());
        if (listed != manifest.end())
        {
            // Music is made of whole chord progressions, so it runs past its
            // least length; every other sound has exactly its length.
            const double seconds = listed->second->seconds;
            if (listed->second->role == Resgen::SoundRole::Music)
                EXPECT_GE(data.GetDuration(), seconds);
            else
                EXPECT_NEAR(data.GetDuration(), seconds, 0.001);
        }

        const ReadResult read = ReadEverything(data);
        EXPECT_FALSE(read.failed);
        EXPECT_EQ(read.bytes, data.GetDataSize());
        EXPECT_GT(read.peak, 0.02) << "silent";
        EXPECT_EQ(data.Rewind(), 0);
    }
}

TEST_F(ResourceSoundTest, LevelMusicIsLongEnoughToStream)
{
    int music = 0;
    for (const auto& [name, entry] : ManifestSounds())
    {
        if (entry->role != Resgen::SoundRole::Music)
            continue;
        SCOPED_TRACE(name);
        ++music;
        Audio::SoundData* data = engine.LoadSound(GamePath(name), Audio::SoundEngine::StreamThreshold);
        ASSERT_NE(data, nullptr);
        EXPECT_GE(data->GetDataSize(), Audio::SoundEngine::StreamThreshold);
        // Streamed: two buffers of half a second each, the file kept open.
        EXPECT_EQ(data->GetBufferCount(), 2u);
        EXPECT_EQ(data->GetBufferSize(), data->GetBytesPerSecond() / 2 / data->GetBlockAlign() * data->GetBlockAlign());
        EXPECT_TRUE(data->IsOpen());
    }
    EXPECT_GE(music, 6);  // menu, how-to, shop and the three levels
}
