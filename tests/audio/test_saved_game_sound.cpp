// Sound across a saved game's load: the level's jukebox, the sounds of its
// layers and those another object holds come back valid and sounding as
// they were saved, whether the load is taken once, twice before a frame, or
// in a fresh process. Each load lets go of every source and all sound data
// of the running level, so a holder that kept them from the read would
// reach freed memory (AddressSanitizer says so). Also: sources given back by
// sounds and jukeboxes let go while playing, a playlist emptied under a
// playing track, and a refused load's jukeboxes let go while they wait.

#include "../framework/saved_game_support.h"
#include "Audio_ObjectFixture.h"
#include "ChildProcess.h"

#include "Marrowgate_Jukebox.h"
#include "Marrowgate_Sound.h"

#include <functional>
#include <sstream>

namespace
{
    using GameTest::TestFactory;
    using GameTest::TestGame;
    using Marrowgate::JukeBox;
    using Marrowgate::Sound;

    constexpr const char* AsSaved = "as saved";

    Marrowgate::JukeBox* JukeBoxOf(TestGame& game)
    {
        return dynamic_cast<JukeBox*>(game.GetCurrentLevel()->GetJukeBox());
    }

    std::vector<Sound*> SoundsOf(TestGame& game)
    {
        Marrowgate::Level::ObjectList objects;
        game.GetCurrentLevel()->GetGameObjects(objects);
        std::vector<Sound*> sounds;
        for (Marrowgate::GameObject* object : objects)
            if (auto* sound = dynamic_cast<Sound*>(object))
                sounds.push_back(sound);
        return sounds;
    }

    // The object another object of the level holds outside every layer.
    Core::Object* HeldBy(TestGame& game, const char* holderName)
    {
        auto* holder = dynamic_cast<GameTest::ObjectHolder*>(GameTest::Find(game, holderName));
        return holder != nullptr ? holder->held.Get() : nullptr;
    }

    void Steps(TestGame& game, int count)
    {
        for (int i = 0; i < count; ++i)
            game.Step();
    }

    class SavedGameSoundTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs a display";
            GameTest::SavesFolder();
        }

        void TearDown() override
        {
            for (const std::string& save : saves)
                std::filesystem::remove(GameTest::SavesFolder() / save);
        }

        // The current test in a fresh process in that role, its game's sound
        // on OpenAL's silent backend; its verdict, or how it ended.
        static std::string RunFreshProcess(const std::string& role)
        {
            TestSupport::TestChild child(role, {"ALSOFT_DRIVERS=null"});
            if (!child.IsStarted())
                return "the child could not be started";
            const TestSupport::ChildEnd end = child.Wait();
            if (child.HasVerdict() && end.ExitedWith(0))
                return child.GetVerdict();
            std::ostringstream text;
            text << "the child " << end << " without a verdict; its output:\n" << child.GetOutput();
            return text.str();
        }

        void WriteSave(const std::string& name, const std::vector<uint8_t>& bytes)
        {
            saves.push_back(name);
            GameTest::WriteBytes(GameTest::SavesFolder() / name, std::vector<char>(bytes.begin(), bytes.end()));
        }

        AudioTest::ResourceTones tones;
        MessageBoxCapture boxes;
        std::vector<std::string> saves;
    };

    // ------------------------------------------------------------ jukebox

    // The music as the level plays it when the game is saved, and what it
    // must be doing once loaded.
    struct MusicState
    {
        const char* name;
        std::function<void(TestGame&, JukeBox&)> arrange;
        bool sounding;
        int32_t track;
    };

    std::vector<MusicState> MusicStates()
    {
        return {
            {"playing",
             [](TestGame& game, JukeBox& box) {
                 box.PlayMusic(0);
                 Steps(game, 3);
             },
             true, 0},
            {"stopped",
             [](TestGame& game, JukeBox& box) {
                 box.PlayMusic(0);
                 Steps(game, 3);
                 box.StopMusic();
                 Steps(game, 2);
             },
             false, -1},
            {"paused",
             [](TestGame& game, JukeBox& box) {
                 box.PlayMusic(0);
                 Steps(game, 3);
                 box.PauseMusic();
                 Steps(game, 1);
             },
             false, 0},
            {"mid-fade",
             [](TestGame& game, JukeBox& box) {
                 box.SetFadeTime(2.0f);
                 box.PlayMusic(0);
                 Steps(game, 3);
                 box.PlayMusic(1);
                 Steps(game, 1);
             },
             true, 1},
        };
    }

    // What the test does with the loaded game.
    enum class Then
    {
        Frames,
        PlayAnotherTrack,
        SaveAgain
    };
    constexpr Then EveryThen[] = {Then::Frames, Then::PlayAnotherTrack, Then::SaveAgain};

    const char* NameOf(Then then)
    {
        switch (then)
        {
        case Then::Frames: return "frames";
        case Then::PlayAnotherTrack: return "play another track";
        default: return "save again";
        }
    }

    // Whether the loaded jukebox sounds as the state says, on valid tracks.
    std::string JudgeMusic(TestGame& game, const MusicState& state)
    {
        JukeBox* box = JukeBoxOf(game);
        if (box == nullptr)
            return "no jukebox";
        for (Audio::SoundData* data : box->GetSoundData())
            if (data == nullptr)
                return "a track without data";
        if (box->GetSoundData().size() != 3)
            return "tracks lost";
        if (box->IsPlaying() != state.sounding)
            return state.sounding ? "silent" : "sounding";
        if (state.sounding && box->GetCurrentTrack() != state.track)
            return "another track";
        return AsSaved;
    }

    std::string ThenJudge(TestGame& game, const MusicState& state, Then then)
    {
        Steps(game, 3);
        if (then == Then::Frames)
            return JudgeMusic(game, state);
        if (then == Then::PlayAnotherTrack)
        {
            if (JukeBoxOf(game) == nullptr || !JukeBoxOf(game)->PlayMusic(2))
                return "another track does not start";
            Steps(game, 2);
            return JukeBoxOf(game)->IsPlaying() && JukeBoxOf(game)->GetCurrentTrack() == 2 ? AsSaved
                                                                                            : "another track silent";
        }
        const std::vector<uint8_t> again = GameTest::SavedBytes(game);
        if (!GameTest::LoadSavedBytes(game, again))
            return "saved again, refused";
        Steps(game, 2);
        return JudgeMusic(game, state);
    }

    // A started game whose level plays three tracks of six seconds.
    void StartWithMusic(TestGame& game, const std::vector<Core::String>& tracks)
    {
        game.Start();
        game.Step();
        Core::SmartPtr<JukeBox> box = MARROW_NEW JukeBox();
        box->SetTracks(tracks);
        game.GetCurrentLevel()->SetJukeBox(box.Get());
    }

    std::string SaveName(const std::string& stem, std::size_t state) { return stem + "_" + std::to_string(state); }

    // In a fresh process, each state's save loaded by a game started on its
    // first level, in the frame of the load; a line a state and a then.
    std::string LoadMusicInAFreshGame(const std::string& stem)
    {
        std::string verdicts;
        const std::vector<MusicState> states = MusicStates();
        for (std::size_t s = 0; s < states.size(); ++s)
        {
            for (Then then : EveryThen)
            {
                TestFactory factory;
                TestGame game(&factory);
                game.Start();
                game.Step();
                game.LoadGame(SaveName(stem, s).c_str());
                game.Step();
                verdicts += std::string(states[s].name) + ", " + NameOf(then) + ": " +
                            ThenJudge(game, states[s], then) + "\n";
                game.Shutdown();
            }
        }
        return verdicts;
    }

    TEST_F(SavedGameSoundTest, TheLevelsJukeBoxComesBackAsItWasSaved)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(LoadMusicInAFreshGame(role));

        const std::vector<Core::String> tracks = {tones.Write("first.wav", 6.0, 0.2), tones.Write("second.wav", 6.0, 0.2),
                                                  tones.Write("third.wav", 6.0, 0.2, 660.0)};
        const std::string stem = GameTest::UniqueName("music");
        std::string expected;
        const std::vector<MusicState> states = MusicStates();
        for (std::size_t s = 0; s < states.size(); ++s)
        {
            const MusicState& state = states[s];
            std::vector<uint8_t> saved;
            for (Then then : EveryThen)
            {
                for (int loads : {1, 2})
                {
                    SCOPED_TRACE(std::string(state.name) + ", loaded " + std::to_string(loads) + "x, then " +
                                 NameOf(then));
                    TestFactory factory;
                    TestGame game(&factory);
                    StartWithMusic(game, tracks);
                    state.arrange(game, *JukeBoxOf(game));
                    saved = GameTest::SavedBytes(game);
                    for (int i = 0; i < loads; ++i)
                        ASSERT_TRUE(GameTest::LoadSavedBytes(game, saved));
                    EXPECT_EQ(ThenJudge(game, state, then), AsSaved);
                    game.Shutdown();
                }
                expected += std::string(state.name) + ", " + NameOf(then) + ": " + AsSaved + "\n";
            }
            WriteSave(SaveName(stem, s), saved);
        }
        EXPECT_EQ(RunFreshProcess(stem), expected) << "in a fresh process";
    }

    // ------------------------------------------------------------- sounds

    // More sounds play than the device has sources for two levels: the
    // loaded ones start only once the running level has let go of its own.
    TEST_F(SavedGameSoundTest, EverySoundSavedPlayingPlaysAfterTheLoad)
    {
        constexpr int Count = 200;
        const Core::String loop = tones.Write("loop.wav", 1.0, 0.01);
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        game.Step();
        for (int i = 0; i < Count; ++i)
        {
            auto* sound = new Sound(loop, 0, 1.0f, true, 0.0f, false);
            game.GetCurrentLevel()->GetLayer(i % 3)->AddGameObject(sound);
            ASSERT_TRUE(sound->Play(false)) << i;
        }
        // One more, held by an object of the level outside every layer.
        auto* holder = new GameTest::ObjectHolder();
        holder->SetName("holder");
        holder->held = new Sound(loop, 0, 1.0f, true, 0.0f, false);
        holder->named = holder->held.Get();
        ASSERT_TRUE(static_cast<Sound*>(holder->named)->Play(false));
        game.GetCurrentLevel()->GetLayer(0)->AddGameObject(holder);
        Steps(game, 2);

        const std::vector<uint8_t> saved = GameTest::SavedBytes(game);
        for (int load = 1; load <= 2; ++load)
        {
            ASSERT_TRUE(GameTest::LoadSavedBytes(game, saved));
            Steps(game, 2);
            int playing = 0;
            for (Sound* sound : SoundsOf(game))
                playing += sound->IsPlaying() && sound->GetSoundData() != nullptr ? 1 : 0;
            EXPECT_EQ(playing, Count) << "load " << load;
            auto* held = dynamic_cast<Sound*>(HeldBy(game, "holder"));
            ASSERT_NE(held, nullptr);
            EXPECT_TRUE(held->IsPlaying()) << "load " << load;
        }
        game.Shutdown();
    }

    // A jukebox another object holds outside the level comes back valid
    // and sounding too; the one the level held before is silent.
    TEST_F(SavedGameSoundTest, AJukeBoxHeldByAnObjectComesBackSounding)
    {
        const Core::String track = tones.Write("held.wav", 6.0, 0.2);
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        game.Step();
        auto* holder = new GameTest::ObjectHolder();
        holder->SetName("holder");
        Core::SmartPtr<JukeBox> box = MARROW_NEW JukeBox();
        box->SetTracks({track});
        holder->held = box.Get();
        holder->named = box.Get();
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(holder);
        ASSERT_TRUE(box->PlayMusic(0));
        Steps(game, 2);
        const std::vector<uint8_t> saved = GameTest::SavedBytes(game);
        box = nullptr;

        ASSERT_TRUE(GameTest::LoadSavedBytes(game, saved));
        ASSERT_TRUE(GameTest::LoadSavedBytes(game, saved));
        auto* loaded = dynamic_cast<JukeBox*>(HeldBy(game, "holder"));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->IsPlaying());
        ASSERT_EQ(loaded->GetSoundData().size(), 1u);
        EXPECT_NE(loaded->GetSoundData()[0], nullptr);
        EXPECT_TRUE(loaded->PlayMusic(0));
        game.Shutdown();
    }

    // ------------------------------------------------------ letting go

    // Each route lets go of one holder playing; the route runs 300 times in
    // one level (more than the device has sources), then a new sound and a
    // new jukebox must still play and no source may be left behind.
    struct LetGo
    {
        const char* route;
        // Starts a holder playing and lets go of it; what the program still
        // holds goes into kept.
        std::function<void(TestGame&, const Core::String&, std::vector<Core::SmartPtr<Core::Object>>& kept)> run;
    };
    using Kept = std::vector<Core::SmartPtr<Core::Object>>;

    Sound* PlayingSoundInLayer(TestGame& game, const Core::String& file)
    {
        auto* sound = new Sound(file, 0, 1.0f, true, 0.0f, false);
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(sound);
        sound->Play(false);
        return sound;
    }

    Core::SmartPtr<JukeBox> PlayingJukeBox(const Core::String& file)
    {
        Core::SmartPtr<JukeBox> box = MARROW_NEW JukeBox();
        box->SetTracks({file});
        box->PlayMusic(0);
        return box;
    }

    std::vector<LetGo> LetGoRoutes()
    {
        return {
            {"a sound destroyed",
             [](TestGame& game, const Core::String& file, Kept&) { PlayingSoundInLayer(game, file)->Destroy(); }},
            {"a sound destroyed, still held",
             [](TestGame& game, const Core::String& file, Kept& kept) {
                 Sound* sound = PlayingSoundInLayer(game, file);
                 kept.emplace_back(sound);
                 sound->Destroy();
             }},
            {"a sound taken out of its layer, still held",
             [](TestGame& game, const Core::String& file, Kept& kept) {
                 Sound* sound = PlayingSoundInLayer(game, file);
                 kept.emplace_back(sound);
                 game.GetCurrentLevel()->GetLayer(1)->RemoveGameObject(sound);
             }},
            {"a sound in no layer let go",
             [](TestGame&, const Core::String& file, Kept&) {
                 Core::SmartPtr<Sound> sound = new Sound(file, 0, 1.0f, true, 0.0f, false);
                 sound->Play(false);
             }},
            {"the level's jukebox replaced",
             [](TestGame& game, const Core::String& file, Kept&) {
                 Core::SmartPtr<JukeBox> box = PlayingJukeBox(file);
                 game.GetCurrentLevel()->SetJukeBox(box.Get());
                 game.GetCurrentLevel()->SetJukeBox(PlayingJukeBox(file).Get());
                 if (box->IsPlaying() || box->GetCurrentSource() != nullptr || box->GetFadingSource() != nullptr)
                     ADD_FAILURE() << "the jukebox replaced still plays";
             }},
            {"a jukebox let go", [](TestGame&, const Core::String& file, Kept&) { PlayingJukeBox(file); }},
        };
    }

    TEST_F(SavedGameSoundTest, HoldersLetGoWhilePlayingGiveTheirSourcesBack)
    {
        const Core::String file = tones.Write("let-go.wav", 2.0, 0.01);
        for (const LetGo& route : LetGoRoutes())
        {
            SCOPED_TRACE(route.route);
            TestFactory factory;
            TestGame game(&factory);
            game.Start();
            game.Step();
            Audio::SoundEngine* engine = game.GetSoundEngine();
            const std::size_t before = engine->GetSourceCount();
            Kept kept;
            for (int i = 0; i < 300; ++i)
            {
                route.run(game, file, kept);
                if (i % 50 == 49)
                    game.Step();
            }
            game.GetCurrentLevel()->SetJukeBox(nullptr);
            Steps(game, 2);
            EXPECT_EQ(engine->GetSourceCount(), before);
            EXPECT_TRUE(PlayingSoundInLayer(game, file)->IsPlaying());
            EXPECT_TRUE(PlayingJukeBox(file)->IsPlaying());
            game.Shutdown();
        }
    }

    // ------------------------------------------------------ refused loads

    // A load refused after a jukebox's record was read lets go of that
    // jukebox with the rest of the read before the refusal ends, while the
    // jukebox still waits for the load's start: it must leave the wait as it
    // dies (AddressSanitizer says so). The running music plays on.
    struct Refusal
    {
        const char* route;
        // Arranges the saving game and answers the bytes the load refuses.
        std::function<std::vector<uint8_t>(TestGame&)> save;
    };

    std::vector<Refusal> Refusals()
    {
        return {
            {"cut short by its last byte",
             [](TestGame& game) {
                 std::vector<uint8_t> bytes = GameTest::SavedBytes(game);
                 bytes.pop_back();
                 return bytes;
             }},
            {"read whole, then refused: the viewport's camera destroyed before the next frame",
             [](TestGame& game) {
                 GameTest::Find(game, "camera")->Destroy();
                 return GameTest::SavedBytes(game);
             }},
        };
    }

    TEST_F(SavedGameSoundTest, ARefusedLoadLetsGoOfTheJukeBoxesItReadAndTheMusicPlaysOn)
    {
        const Core::String track = tones.Write("refused.wav", 6.0, 0.2);
        for (const Refusal& refusal : Refusals())
        {
            SCOPED_TRACE(refusal.route);
            std::vector<uint8_t> refused;
            {
                // Two jukeboxes sounding: the level's and one an object holds.
                TestFactory factory;
                TestGame saving(&factory);
                StartWithMusic(saving, {track});
                ASSERT_TRUE(JukeBoxOf(saving)->PlayMusic(0));
                auto* holder = new GameTest::ObjectHolder();
                Core::SmartPtr<JukeBox> held = PlayingJukeBox(track);
                holder->held = held.Get();
                holder->named = held.Get();
                saving.GetCurrentLevel()->GetLayer(1)->AddGameObject(holder);
                Steps(saving, 2);
                refused = refusal.save(saving);
                saving.Shutdown();
            }
            TestFactory factory;
            TestGame game(&factory);
            StartWithMusic(game, {track});
            ASSERT_TRUE(JukeBoxOf(game)->PlayMusic(0));
            Steps(game, 2);
            ASSERT_FALSE(GameTest::LoadSavedBytes(game, refused));
            Steps(game, 3);
            ASSERT_NE(JukeBoxOf(game), nullptr);
            EXPECT_TRUE(JukeBoxOf(game)->IsPlaying());
            game.Shutdown();
        }
    }
}
