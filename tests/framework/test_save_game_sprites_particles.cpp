// Saved games of sprites, particle systems and emitters in states a level
// seldom has: a sprite paused, ended, on an animation without frames or with
// no animation at all; a system without particles, one in the middle of a
// burst, one whose numbers are no numbers; emitters of every shape, one of
// them shared by two systems and one taken off its system but still held.
// Each scene is saved to a file and loaded in the process that saved it and
// in a fresh one; a loaded game runs a few frames, is loaded again and
// saved at once, which must give the file's bytes back. A sprite's playback,
// looping or not, playing, paused, at the end of its run or stopped on its
// last frame, loads as it was saved. And the name of an animation's sheet,
// read from a saved game, is not followed out of the animations folder.

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "ObjectRecordBytes.h"

#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"

#include <limits>
#include <sstream>

namespace
{
    using namespace GameTest;

    // A sprite of layer 1 over a three-frame animation and one without
    // frames, or over none.
    Marrowgate::Sprite* AddKindSprite(TestGame& game, const char* name, bool withAnimations = true)
    {
        const Core::String sheet = Marrowgate::Game::GetDirectory() + "\\Resources\\Animations\\Boss.png";
        Marrowgate::Sprite::AnimationList animations;
        if (withAnimations)
        {
            animations = {MARROW_NEW Marrowgate::SpriteAnimation(sheet, 4, 1, {0.01f, 0.02f, 0.5f}),
                          MARROW_NEW Marrowgate::SpriteAnimation(sheet, 2, 2, {})};
            animations[0]->SetName("walk");
            animations[1]->SetName("still");
        }
        auto* sprite = new Marrowgate::Sprite(animations);
        sprite->SetName(name);
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(sprite);
        game.Step();
        return sprite;
    }

    Marrowgate::ParticleSystem* AddKindSystem(TestGame& game, const char* name, uint32_t count)
    {
        auto* system = new Marrowgate::ParticleSystem(
            Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", count, 8.0f,
            Math::Vector2D(0.0f, -1.0f));
        system->SetName(name);
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(system);
        game.Step();
        return system;
    }

    void KindSteps(TestGame& game, int count)
    {
        for (int i = 0; i < count; ++i)
            game.Step();
    }

    std::vector<SavedScene> KindScenes()
    {
        constexpr float noNumber = std::numeric_limits<float>::quiet_NaN();
        constexpr float infinite = std::numeric_limits<float>::infinity();
        return {
            {"a sprite playing in the middle of its animation",
             [](TestGame& game, HeldObjects&) {
                 AddKindSprite(game, "playing")->Play(true);
                 KindSteps(game, 2);
             }},
            {"a paused, mirrored sprite on its last frame",
             [](TestGame& game, HeldObjects&) {
                 Marrowgate::Sprite* sprite = AddKindSprite(game, "paused");
                 sprite->Play(true);
                 sprite->GoToLastFrame(false);
                 sprite->Pause();
                 sprite->SetFlipHorizontal(true);
                 game.Step();
             }},
            {"a sprite whose run without looping has ended",
             [](TestGame& game, HeldObjects&) {
                 Marrowgate::Sprite* sprite = AddKindSprite(game, "ended");
                 sprite->SetLoop(false);
                 sprite->SetAnimationSpeed(1e30f);
                 sprite->Play(true);
                 KindSteps(game, 4);
             }},
            {"a sprite on an animation without frames, keeping the frame of the one before",
             [](TestGame& game, HeldObjects&) {
                 Marrowgate::Sprite* sprite = AddKindSprite(game, "still");
                 sprite->SetCurrentFrameIndex(2, false);
                 sprite->SetCurrentAnimationName("still", false);
                 sprite->Play(true);
                 sprite->SetHUDObject(true);
                 game.Step();
             }},
            {"a sprite without animations",
             [](TestGame& game, HeldObjects&) {
                 AddKindSprite(game, "bare", false)->Play(true);
                 game.Step();
             }},
            {"a system without particles asked for more than any count",
             [](TestGame& game, HeldObjects&) {
                 Marrowgate::ParticleSystem* system = AddKindSystem(game, "empty", 0);
                 system->SetEmissionRate(infinite, infinite);
                 system->WarmUp(0.1f);
             }},
            {"a system in the middle of a burst without recycling",
             [](TestGame& game, HeldObjects&) {
                 Marrowgate::ParticleSystem* system = AddKindSystem(game, "burst", 16);
                 system->SetRecycleParticles(false);
                 system->SetEmissionRate(200.0f, 200.0f);
                 system->SetParticleLifeTime(0.05f, 0.2f);
                 system->Reset();
                 KindSteps(game, 3);
             }},
            {"a system whose numbers are no numbers",
             [](TestGame& game, HeldObjects&) {
                 Marrowgate::ParticleSystem* system = AddKindSystem(game, "unfit", 5);
                 system->SetParticleLifeTime(noNumber, infinite);
                 system->SetParticleSpeed(-infinite, 1e38f);
                 system->SetEmissionRate(noNumber, infinite);
                 system->SetGravity(Math::Vector2D(noNumber, infinite));
                 system->SetParticleEndingScale(Math::Vector2D(1e38f, -1e38f), Math::Vector2D(noNumber, 0.0f));
                 system->SetUseLocalCoordinates(false);
                 KindSteps(game, 2);
             }},
            {"emitters of every shape, one shared, one taken off its system but held",
             [](TestGame& game, HeldObjects& held) {
                 Marrowgate::ParticleEmitter* shapes[] = {
                     MARROW_NEW Marrowgate::LineEmitter(),      MARROW_NEW Marrowgate::CircleEmitter(),
                     MARROW_NEW Marrowgate::DiskEmitter(),      MARROW_NEW Marrowgate::RectangleEmitter(),
                     MARROW_NEW Marrowgate::FilledRectangleEmitter(), MARROW_NEW Marrowgate::ParticleEmitter()};
                 Marrowgate::ParticleSystem* last = nullptr;
                 for (Marrowgate::ParticleEmitter* shape : shapes)
                 {
                     last = AddKindSystem(game, "shaped", 4);
                     held.emplace_back(last->GetEmitter());
                     last->SetEmitter(shape);
                 }
                 AddKindSystem(game, "sharing", 4)->SetEmitter(last->GetEmitter());
                 KindSteps(game, 2);
             }},
        };
    }

    using KindSavesTest = SavedScenesFixture;

    TEST_F(KindSavesTest, EachSceneLoadsAsItWasSavedHereAndInAFreshProcess)
    {
        CheckEachScene(KindScenes(), LoadedAsSaved);
    }

    // What a load must give back of a sprite's playback.
    std::string Playback(const Marrowgate::Sprite& sprite)
    {
        std::ostringstream out;
        out << "loop " << sprite.GetLoop() << ", playing " << sprite.IsPlaying() << ", paused " << sprite.IsPaused()
            << ", ended " << sprite.IsEndOfAnimation() << ", animation " << sprite.GetCurrentAnimationIndex()
            << ", frame " << sprite.GetCurrentFrameIndex();
        return out.str();
    }

    struct PlaybackScene
    {
        std::string scene;
        std::function<void(TestGame&, Marrowgate::Sprite&)> arrange;
    };

    // Three frames at a speed that shows one a frame: the third step ends a
    // run, or wraps it round, which ends it for one frame.
    void RunThroughFrames(TestGame& game, Marrowgate::Sprite& sprite)
    {
        sprite.SetAnimationSpeed(1e30f);
        sprite.Play(true);
        KindSteps(game, 3);
        sprite.SetAnimationSpeed(1.0f);
    }

    // Each state with looping on and off.
    std::vector<PlaybackScene> PlaybackScenes()
    {
        const PlaybackScene states[] = {
            {"playing in the middle of its run",
             [](TestGame& game, Marrowgate::Sprite& sprite) {
                 sprite.Play(true);
                 KindSteps(game, 2);
             }},
            {"at the end of its run", &RunThroughFrames},
            {"paused", [](TestGame& game, Marrowgate::Sprite& sprite) {
                 sprite.Play(true);
                 game.Step();
                 sprite.Pause();
             }},
            {"paused at the end of its run", [](TestGame& game, Marrowgate::Sprite& sprite) {
                 RunThroughFrames(game, sprite);
                 sprite.Pause();
             }},
            {"stopped on its last frame without ending",
             [](TestGame&, Marrowgate::Sprite& sprite) { sprite.GoToLastFrame(true); }},
            {"stopped at the end of its run on an animation without frames",
             [](TestGame& game, Marrowgate::Sprite& sprite) {
                 RunThroughFrames(game, sprite);
                 sprite.Stop();
                 sprite.SetCurrentAnimationName("still", false);
             }},
        };
        std::vector<PlaybackScene> scenes;
        for (const bool loop : {false, true})
        {
            for (const PlaybackScene& state : states)
            {
                scenes.push_back({(loop ? "looping, " : "not looping, ") + state.scene,
                                  [loop, arrange = state.arrange](TestGame& game, Marrowgate::Sprite& sprite) {
                                      sprite.SetLoop(loop);
                                      arrange(game, sprite);
                                  }});
            }
        }
        return scenes;
    }

    Marrowgate::Sprite& PlaybackProbe(TestGame& game)
    {
        auto* sprite = dynamic_cast<Marrowgate::Sprite*>(Find(game, "probe"));
        EXPECT_NE(sprite, nullptr);
        return *sprite;
    }

    // In a fresh process: each save named, a line each, loaded into a game
    // started on its first level; the playback of its sprite, a line each.
    std::string PlaybackOfEachSave(const std::string& saveNames)
    {
        std::istringstream names(saveNames);
        std::string playback;
        for (std::string saveName; std::getline(names, saveName);)
        {
            TestFactory factory;
            TestGame game(&factory);
            game.Start();
            game.Step();
            playback += LoadSavedBytes(game, SaveFileBytes(saveName)) ? Playback(PlaybackProbe(game)) : "refused";
            playback += "\n";
            game.Shutdown();
        }
        return playback;
    }

    using PlaybackSavesTest = SavedScenesFixture;

    // Loads follow the save at once, without a frame between: a run that
    // wrapped round is ended only until the next frame.
    TEST_F(PlaybackSavesTest, EachPlaybackStateLoadsAsSavedHereTwiceAndInAFreshProcess)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(PlaybackOfEachSave(role));
        std::string saveNames;
        std::string expected;
        for (const PlaybackScene& scene : PlaybackScenes())
        {
            SCOPED_TRACE(scene.scene);
            TestFactory factory;
            TestGame game(&factory);
            game.Start();
            game.Step();
            Marrowgate::Sprite* sprite = AddKindSprite(game, "probe");
            scene.arrange(game, *sprite);
            const std::string saved = Playback(*sprite);
            const std::vector<uint8_t> bytes = SavedBytes(game);
            for (const char* load : {"loaded once", "loaded again"})
            {
                ASSERT_TRUE(LoadSavedBytes(game, bytes)) << load;
                EXPECT_EQ(Playback(PlaybackProbe(game)), saved) << load;
            }
            EXPECT_EQ(SavedBytes(game), bytes) << "saved again";
            game.Shutdown();

            const std::string saveName = saveStem + "_" + std::to_string(saves.size());
            saves.push_back(saveName);
            WriteBytes(SavesFolder() / saveName, std::vector<char>(bytes.begin(), bytes.end()));
            saveNames += saveName + "\n";
            expected += saved + "\n";
        }
        EXPECT_EQ(TestSupport::RunChild(saveNames), expected) << "in a fresh process, a line a scene";
    }

    using KindSheetTest = StartedGameFixture;

    TEST_F(KindSheetTest, ASheetNameThatCouldLeaveTheAnimationsFolderIsNotFollowed)
    {
        AddKindSprite(*game, "sheeted");
        const std::vector<uint8_t> saved = SavedBytes(*game);
        const struct
        {
            const char* name;
            bool followed;
        } sheetNames[] = {{"spark.png", true},       {"..", false}, {"..\\ParticleSystems\\EXPLOSION.png", false},
                          {"../Boss.png", false},    {"", false}};
        for (const auto& sheet : sheetNames)
        {
            SCOPED_TRACE(sheet.name);
            const std::vector<uint8_t> patched =
                TestRecords::ReplaceString(saved.data(), saved.size(), "Boss.png", sheet.name);
            ASSERT_FALSE(patched.empty());
            ASSERT_TRUE(LoadSavedBytes(*game, patched));
            auto* sprite = dynamic_cast<Marrowgate::Sprite*>(Find(*game, "sheeted"));
            ASSERT_NE(sprite, nullptr);
            const Core::SmartPtr<Renderer::ITexture> texture = sprite->GetAnimation(0)->GetTexture();
            if (sheet.followed)
            {
                ASSERT_TRUE(texture);
                EXPECT_EQ(texture->GetFileName(),
                          Marrowgate::Game::GetDirectory() + "\\Resources\\Animations\\" + sheet.name);
            }
            else
            {
                EXPECT_FALSE(texture);
            }
            game->Step();
        }
    }
}
