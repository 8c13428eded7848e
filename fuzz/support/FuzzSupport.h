#pragma once

// Helpers for the fuzz targets: inputs as files for readers that take a
// path, and one small running game for the readers that need one.

#include "Core_File.h"
#include "FuzzVerdict.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_LevelFactory.h"
#include "Marrowgate_Viewport.h"
#include "ProcessFolders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace FuzzSupport
{
    // A file named after suffix in a folder of this process in the
    // temporary folder (TMPDIR lets a run keep its per-input files in
    // memory, /dev/shm); the folder goes, with what it holds, when the
    // process exits.
    inline std::string TemporaryPath(const char* suffix)
    {
        return (TestSupport::ProcessFolder("marrow_fuzz") / suffix).string();
    }

    // Writes the input to path; false when it cannot.
    inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && ok;
    }

    // Levels of three layers ("back", "middle", "front"), a camera in the
    // front layer and a viewport through it.
    class Factory : public Marrowgate::LevelFactory
    {
    public:
        uint32_t GetLevelsCount() override { return 3; }
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index >= 3)
                return nullptr;
            auto* level = new Marrowgate::Level();
            level->SetName(("level" + std::to_string(index)).c_str());
            const char* names[3] = {"back", "middle", "front"};
            for (int i = 0; i < 3; ++i)
            {
                auto* layer = new Marrowgate::Layer(10.0f * static_cast<float>(i));
                layer->SetName(names[i]);
                level->AddLayer(layer);
            }
            auto* camera = new Marrowgate::Camera(45.0f);
            camera->SetName("camera");
            level->GetLayer(2)->AddGameObject(camera);
            auto* viewport = new Marrowgate::Viewport(0, 0, 64, 48);
            viewport->SetCamera(camera);
            level->AddViewport(viewport);
            return level;
        }
        void ResetLevelData() override {}
        bool GetLevelIndex(const Core::String& name, uint32_t& index) override
        {
            for (uint32_t i = 0; i < 3; ++i)
            {
                if (name == ("level" + std::to_string(i)).c_str())
                {
                    index = i;
                    return true;
                }
            }
            return false;
        }
    };

    inline Engine::ApplicationSettings SmallWindow()
    {
        Engine::ApplicationSettings settings;
        settings.width = 64;
        settings.height = 48;
        settings.fullScreen = false;
        settings.vsync = false;
        return settings;
    }

    // Frames run after a saved game is accepted.
    constexpr int FramesAfterLoad = 4;

    class FuzzGame : public Marrowgate::Game
    {
    public:
        explicit FuzzGame(Factory* factory) : Game(factory, SmallWindow(), 0) {}

        // Builds the first level, as a level switch does, without running a
        // frame: every frame of this game has a fixed step. (The
        // application's own frame, Update, would time the first frame by
        // the clock, and a saved game keeps that time: seeds written from
        // this game would differ from run to run.)
        void Start()
        {
            GoToLevel(0);
            PerformLevelSwitch();
        }
        // A frame with a fixed step.
        void Step(float dt = 1.0f / 60.0f) { UpdateFrame(dt); }
        // The running game as its save writes it, checked as a save is:
        // empty when the save refuses it.
        std::vector<uint8_t> SavedBytes()
        {
            if (FindSaveRefusal() != nullptr)
                return {};
            Core::MemoryFile file;
            Save(file);
            if (file.IsWriteRefused() || FindSaveRefusal() != nullptr)
                return {};
            return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
        }
        // Frames after an accepted load. A loaded game may be recording a
        // replay: what it recorded is let go, or it would pile up over a run.
        void RunFrames(int count)
        {
            for (int i = 0; i < count; ++i)
                Step();
            ClearReplayFrames();
        }

        // Reads a replay and, when it was sound, plays its first frames
        // through the game's own frames from the start snapshot, as a
        // playback does once its files are read, then returns to the game it
        // left. A playback reads its data and its snapshot from "\Saves";
        // here both come from memory, and the game it returns to is kept in
        // memory only.
        bool PlayReplay(Core::File& file, const std::vector<uint8_t>& snapshot)
        {
            ClearReplayFrames();
            const bool read = ReadReplayData(file);
            if (read && !GetReplayFrames().empty() && BeginPlayback([this, &snapshot] {
                    Core::MemoryFile start(snapshot.data(), snapshot.size());
                    Load(start);
                    return !start.HasReadError();
                }, false))
            {
                for (int i = 0; IsPlaying() && i < ReplayFramesPlayed; ++i)
                    Step();
                ReplayStop();
                ProcessPendingSaveLoad();
            }
            ClearReplayFrames();
            return read;
        }

        // Records a replay as ReplayRecordingStart does: the start snapshot
        // is taken into memory at the next frame, and nothing is written
        // into "\Saves" beside the program (the frames are written from
        // memory, WriteReplayData) as long as the recording ends with
        // EndRecordingInMemory.
        void RecordReplayInMemory(const char* name)
        {
            ReplayRecordingStart(name);
        }
        void EndRecordingInMemory() { DiscardRecording(); }

        static constexpr int ReplayFramesPlayed = 8;
    };

    // A running game of the factory's levels after its first frame, silent
    // and drawn in software (it needs a display).
    inline FuzzGame* StartGame(Factory* factory)
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        auto* created = new FuzzGame(factory);
        created->Start();
        created->Step();
        return created;
    }

    // One running game for the whole process. It needs a display: without
    // one it is null, and the missing display is recorded (NoDisplay).
    inline FuzzGame* SharedGame()
    {
        static FuzzGame* game = [] () -> FuzzGame* {
            if (!HasDisplay())
                return nullptr;
            auto* factory = new Factory();
            factory->AddReference();  // the game's release must not delete it
            return StartGame(factory);
        }();
        if (game == nullptr)
            NoDisplay();
        return game;
    }
}

#include "Core_ClassRegistrar.h"
#include "Core_SmartPtr.h"
#include "Engine_BitmapFont.h"
#include "Sound_Data.h"

namespace FuzzSupport
{
    // The game keeps every font it has loaded by name; records name fonts
    // freely, so once the cache has grown past a few dozen fonts, those that
    // nothing uses any more are dropped, or it would grow over a whole
    // fuzzing run. (Loading a font is slow: the usual names stay.)
    inline void ForgetUnusedFonts()
    {
        Engine::FontCache* cache = Engine::GetFontCache();
        if (cache == nullptr || cache->size() < 64)
            return;
        std::erase_if(*cache, [](const auto& entry) { return entry.second->GetReferenceCount() == 1; });
    }

    // Reads the input as the body of one record of the named class (what its
    // Save writes, without the stream's reference header), ends the read,
    // and, when the record was sound, writes the object again as a game
    // saving right after a load would. Records name any class, and some
    // load textures: they are read in a running game. True when the record
    // was sound.
    inline bool LoadRecord(const char* className, const uint8_t* data, size_t size)
    {
        if (SharedGame() == nullptr)
            return false;
        Core::SmartPtr<Core::Object> object = Core::ClassRegistrar::CreateObject(className);
        if (!object)
            std::abort();
        bool sound = false;
        {
            Core::MemoryFile file(data, size);
            object->Load(file);
            sound = !file.HasReadError();
        }
        if (sound)
        {
            Core::MemoryFile copy;
            object->Save(copy);
        }
        object = nullptr;
        ForgetUnusedFonts();
        return sound;
    }

    // Sound data of the kind the suffix names ("sound.wav", "sound.ogg"):
    // opened, read to the end, rewound and seeked, then decoded whole.
    // True when it opened and decoded whole.
    inline bool ReadSound(const char* suffix, const uint8_t* data, size_t size)
    {
        const std::string path = TemporaryPath(suffix);
        if (!WriteFile(path, data, size))
            return false;
        bool opened = false;
        {
            Audio::SoundData sound;
            opened = sound.Open(path.c_str()) == 0;
            if (opened)
            {
                sound.SetBufferSize(4096);
                uint32_t count = 0;
                for (int i = 0; i < 1024 && sound.Read(count) == 0 && count != 0; ++i)
                {
                }
                sound.Rewind();
                sound.Seek(static_cast<int32_t>(size / 2));
                sound.Read(count);
                sound.Close();
            }
        }
        Audio::SoundData whole;
        return whole.LoadAll(path.c_str()) == 0 && opened;
    }
}
