#include "PlayTest.h"
#include "TestActors.h"

#include "Brevonia_BossClass.h"
#include "Brevonia_CameraClass.h"
#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_LastlevelClass.h"
#include "Brevonia_SecondLevelClass.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_SpriteAnimation.h"

#include <gtest/gtest.h>

using namespace Brevonia::Content;

namespace
{
    // The archer, two checkpoints and deadly ground (user id 25) at x 0..100,
    // y 0, in a level of the given classes; everything collides by geometry.
    PlayTest::TestLevelFactory* PlayableLevel(const char* levelClass, const char* cameraClass)
    {
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        PlayTest::TestLevelFactory::TestLevel level;
        level.shape.levelClass = levelClass;
        level.shape.cameraClass = cameraClass;
        level.shape.layer1Grid = {-1000, -1000, 9000, 9000};
        level.rows[1] = {
            SpriteRow{.className = "ArcherClass", .name = "archer", .animations = {&Sheet_Credits}, .collision = &C6,
                      .position = {1000, 1000}},
            SpriteRow{.className = "checkpointClass", .name = "checkpoint1", .animations = {&Sheet_Credits},
                      .collision = &C6, .position = {3000, 3000}},
            SpriteRow{.className = "checkpointClass", .name = "checkpoint2", .animations = {&Sheet_Credits},
                      .collision = &C6, .position = {5000, 3000}},
            SpriteRow{.className = "checkpointClass", .name = "checkpoint", .animations = {&Sheet_Credits},
                      .collision = &C6, .position = {7000, 3000}},
        };
        level.afterBuild = [](MyLevelFactory& built, Marrowgate::Level&) {
            Collision2D::CollisionActor* actor = PlayTest::MakeTestActor(30.0f, 22.0f);
            Marrowgate::Layer::ObjectList pending;
            built.layer1->ListPendingAdditions(pending);
            for (Marrowgate::GameObject* object : pending)
                PlayTest::AttachActor(object, actor);
            built.layer1->AddStaticLineSegment(Math::Point2D(0, 0), Math::Point2D(100, 0), 0, 25);
            Marrowgate::Sprite::AnimationList animations{Core::SmartPtr<Marrowgate::SpriteAnimation>(
                MARROW_NEW Marrowgate::SpriteAnimation(
                    Marrowgate::Game::GetDirectory() + "\\Resources\\Animations\\Boss.png", 1, 1, {1.0f}))};
            auto* boss = MARROW_NEW BossClass(animations);
            boss->SetName("boss");
            boss->SetPosition(6000.0f, 500.0f);
            built.layer1->AddGameObject(boss);
        };
        factory->AddLevel(level);
        return factory;
    }

    // Moves her there for the next collision step.
    void Move(Marrowgate::GameObject& archer, float x, float y)
    {
        archer.SetPosition(x, y);
    }
}

TEST_F(PlayTestFixture, Level0RespawnsTheArcherAtTheLaterCheckpoint)
{
    PlayTest::Session play(PlayableLevel("SecondLevelClass", "Marrowgate::Camera"), 0);
    play.Step();
    MyGame& game = play.Game();
    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    auto* boss = play.Find<BossClass>("boss");
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(boss, nullptr);

    // Hit points used up: a life, the start, full hit points, the boss healed.
    boss->hitPoints = 3;
    game.hp = 0;
    play.Step();
    EXPECT_EQ(game.lives, 1);
    EXPECT_EQ(game.hp, 5);
    EXPECT_EQ(archer->GetPositionX(), 150.0f);
    EXPECT_EQ(archer->GetPositionY(), 150.0f);
    EXPECT_EQ(boss->hitPoints, 10);

    // The second checkpoint, then the first: the second still counts.
    Move(*archer, 5000, 3010);
    play.Step(2);
    Move(*archer, 3000, 3010);
    play.Step(2);
    auto* level = dynamic_cast<SecondLevelClass*>(play.Level());
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->checkpoint1Reached);
    EXPECT_TRUE(level->checkpoint2Reached);

    // Deadly ground costs a life even with hit points left.
    Move(*archer, 50, 10);
    play.Step(2);
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(archer->GetPositionX(), 5735.0f);
    EXPECT_EQ(archer->GetPositionY(), 855.0f);

    // After the boss is gone it is not healed any more.
    game.bossDefeated = 1;
    boss->hitPoints = 2;
    game.hp = 0;
    play.Step();
    EXPECT_EQ(boss->hitPoints, 2);
    // The last death respawns her; the next frame asks for the game-over
    // screen, which the test factory does not have.
    EXPECT_EQ(game.lives, -1);
    play.Step();
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.hp, 3);
}

TEST_F(PlayTestFixture, FirstLevelRespawnsAtItsStartOrCheckpoint)
{
    PlayTest::Session play(PlayableLevel("FirstLevelClass", "Marrowgate::Camera"), 0);
    play.Step();
    MyGame& game = play.Game();
    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    ASSERT_NE(archer, nullptr);
    game.hp = 0;
    play.Step();
    EXPECT_EQ(game.lives, 1);
    EXPECT_EQ(archer->GetPositionX(), 217.0f);
    EXPECT_EQ(archer->GetPositionY(), 132.0f);

    Move(*archer, 7000, 3010);
    play.Step(2);
    game.hp = 0;
    play.Step();
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.hp, 5);
    EXPECT_EQ(archer->GetPositionX(), 6578.0f);
    EXPECT_EQ(archer->GetPositionY(), 521.0f);
}

TEST_F(PlayTestFixture, LastLevelEndsAtOnceOnTheLastDeathAndWinsAfterFiveSeconds)
{
    PlayTest::Session play(PlayableLevel("LastlevelClass", "Marrowgate::Camera"), 0);
    play.Step();
    MyGame& game = play.Game();
    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    ASSERT_NE(archer, nullptr);
    game.lives = 0;
    Move(*archer, 700, 700);
    game.hp = 0;
    play.Step();
    // Game over requested in the frame of the death; she stays where she was.
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.hp, 5);
    EXPECT_EQ(archer->GetPositionX(), 700.0f);

    auto* level = dynamic_cast<LastlevelClass*>(play.Level());
    ASSERT_NE(level, nullptr);
    game.finalBossKills = 2;
    play.Step();
    EXPECT_EQ(level->WinSM().currentState, 2);
    play.Step(295);
    EXPECT_EQ(level->WinSM().currentState, 2);
    play.Step(10);
    EXPECT_EQ(level->WinSM().currentState, 1);
}

TEST_F(PlayTestFixture, TheCameraFollowsTheArcherAndShowsTheDeathView)
{
    PlayTest::Session play(PlayableLevel("Marrowgate::Level", "CameraClass"), 0);
    play.Step();
    MyGame& game = play.Game();
    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    auto* camera = play.Find<CameraClass>("camera0");
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetPositionX(), 1000.0f);
    EXPECT_EQ(camera->GetPositionY(), 1000.0f);

    // Clamped to the level's bounds.
    Move(*archer, 100, 8000);
    play.Step();
    EXPECT_EQ(camera->GetPositionX(), 512.0f);
    EXPECT_EQ(camera->GetPositionY(), 2200.0f);

    // High up the view rises by 3 a frame, to 201 at most.
    Move(*archer, 4000, 2100);
    play.Step(67);
    EXPECT_EQ(camera->followOffsetY, 201);
    play.Step(5);
    EXPECT_EQ(camera->followOffsetY, 201);
    Move(*archer, 4000, 1000);
    play.Step(67);
    EXPECT_EQ(camera->followOffsetY, 0);

    // A gained life never starts the death view; a lost one does, for 2 s.
    game.lives += 1;
    play.Step();
    EXPECT_EQ(camera->DeadoraliveSM().currentState, 1);
    game.lives -= 1;
    play.Step();
    EXPECT_EQ(camera->DeadoraliveSM().currentState, 0);
    EXPECT_EQ(camera->GetPositionX(), -749.0f);
    EXPECT_EQ(camera->GetPositionY(), 1684.0f);
    play.Step(115);
    EXPECT_EQ(camera->GetPositionX(), -749.0f);
    play.Step(10);
    EXPECT_EQ(camera->GetPositionX(), 4000.0f);
}

TEST_F(PlayTestFixture, TheFirstLevelsCameraSkipsTheDeathViewOnTheLastDeath)
{
    PlayTest::Session play(PlayableLevel("Marrowgate::Level", "CameraClassfirstlevel"), 0);
    play.Step();
    MyGame& game = play.Game();
    auto* camera = play.Find<CameraClassfirstlevel>("camera0");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetPositionY(), 1000.0f);

    // One life lost: the death view for 2 s.
    game.lives = 1;
    play.Step();
    EXPECT_EQ(camera->DeadoraliveSM().currentState, 1);
    EXPECT_EQ(camera->GetPositionX(), -749.0f);
    play.Step(125);
    EXPECT_EQ(camera->DeadoraliveSM().currentState, 0);
    // The last death, which leaves -1, does not.
    game.lives = -1;
    play.Step();
    EXPECT_EQ(camera->DeadoraliveSM().currentState, 0);
    EXPECT_EQ(camera->GetPositionX(), 1000.0f);
}
