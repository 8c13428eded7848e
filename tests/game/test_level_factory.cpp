/*
 * Checks the level factory on its own, for lookup by name, the forgetting of a level's pointers
 * and an index past the table, and then inside a running session, where levels are built one after
 * another and its pointers are compared with what is found in play. One table of expected indices,
 * names and layer depths feeds both the lookup test and the build test. The layer tables that hold
 * the object pointers are fetched by level index and layer, not through a factory, so a reset has
 * to reach beyond the factory's own members.
 */
#include "PlayTest.h"

#include "Brevonia_LevelContent.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    using PlayTest::Str;

    struct LevelCase
    {
        uint32_t index;
        const char* name;
        // Compared for exact equality with the third layer's z order, so the literal must round to
        // the very float the build sets.
        float layer2Z;
    };

    // Every camera but the menu's shows one world unit per pixel; the menu's
    // stands nearer and shows its backdrop larger.
    const LevelCase levelCases[] = {
        {0, "level0", 927.0579834f},    {1, "menu", 800.0f},          {2, "Howto", 927.0579834f},
        {3, "Gameover", 927.0579834f},  {4, "LevelClear", 927.0579834f}, {5, "LastLevel", 927.0579834f},
        {6, "intermediate", 927.0579834f}, {7, "firstlevel", 927.0579834f}, {8, "opening", 927.0579834f},
        {9, "credits", 927.0579834f},   {10, "gameclear", 927.0579834f},
    };
}

TEST(LevelFactory, FindsLevelsByTheirExactName)
{
    MyLevelFactory factory;
    factory.AddReference();
    EXPECT_EQ(factory.GetLevelsCount(), 11u);
    for (const LevelCase& level : levelCases)
    {
        // 99 is no level's index, so a lookup that returns true without writing its result fails
        // the next check.
        uint32_t index = 99;
        EXPECT_TRUE(factory.GetLevelIndex(level.name, index)) << level.name;
        EXPECT_EQ(index, level.index);
    }
    // Near misses: three differ from a real name only in case, and "level" is the start of
    // "level0", so a lookup that ignores case or accepts a prefix fails here.
    for (const char* name : {"Level0", "MENU", "Opening", "", "level"})
    {
        // A failed lookup must leave the caller's variable as it was.
        uint32_t index = 42;
        EXPECT_FALSE(factory.GetLevelIndex(name, index)) << name;
        EXPECT_EQ(index, 42u);
    }
}

// Leaving a level forgets its objects, cameras, viewport, layers and levels;
// the actor table is not touched: the next build overwrites every slot.
TEST(LevelFactory, ForgetsTheLevelsObjectsAndLeavesTheActorsToTheNextBuild)
{
    MyLevelFactory factory;
    factory.AddReference();
    // Stand-ins for what a build leaves behind.
    auto* anyActor = reinterpret_cast<Collision2D::CollisionActor*>(&factory);
    factory.collisionActors[3] = anyActor;
    factory.collisionActors[66] = anyActor;
    // Each of these pointers is the factory's own address under another type, good only for
    // comparing: the reset must clear them without following them.
    factory.hudLayer = factory.layer1 = factory.layer2 = reinterpret_cast<Marrowgate::Layer*>(&factory);
    factory.viewport = reinterpret_cast<Marrowgate::Viewport*>(&factory);
    factory.levels[10] = reinterpret_cast<Marrowgate::Level*>(&factory);
    factory.levelCameras[7] = reinterpret_cast<Marrowgate::Camera*>(&factory);
    Brevonia::Content::LayerTable* table = Brevonia::Content::FindLayerTable(8, 1);
    ASSERT_NE(table, nullptr);
    // Guards the write to slot 1 below.
    ASSERT_EQ(table->objects.size(), 3u);
    table->objects[1] = reinterpret_cast<Marrowgate::GameObject*>(&factory);

    factory.ResetLevelData();

    EXPECT_EQ(table->objects[1], nullptr);
    EXPECT_EQ(factory.hudLayer, nullptr);
    EXPECT_EQ(factory.layer1, nullptr);
    EXPECT_EQ(factory.layer2, nullptr);
    EXPECT_EQ(factory.viewport, nullptr);
    EXPECT_EQ(factory.levels[10], nullptr);
    EXPECT_EQ(factory.levelCameras[7], nullptr);
    EXPECT_EQ(factory.collisionActors[3], anyActor);
    EXPECT_EQ(factory.collisionActors[66], anyActor);
}

TEST(LevelFactory, AnIndexPastTheTableGivesNoLevel)
{
    MyLevelFactory factory;
    factory.AddReference();
    // Valid indices run from 0 to 10, so 11 is the first one past the end.
    EXPECT_EQ(factory.CreateLevel(11), nullptr);
    EXPECT_EQ(factory.CreateLevel(1000), nullptr);
}

// Every level is built with its three layers, its camera and its viewport,
// whether or not its content is written yet.
TEST_F(PlayTestFixture, EveryLevelBuildsItsLayersCameraAndViewport)
{
    PlayTest::Session play;
    for (const LevelCase& expected : levelCases)
    {
        // All levels are built in one session, so each build also follows the leaving of the level
        // before it.
        play.GoToLevel(expected.index);
        SCOPED_TRACE(expected.name);
        ASSERT_EQ(play.LevelIndex(), expected.index);
        Marrowgate::Level* level = play.Level();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(Str(level->GetName()), expected.name);
        EXPECT_FALSE(level->GetClearBackBuffer());
        ASSERT_EQ(level->GetLayersCount(), 3u);
        EXPECT_EQ(Str(level->GetLayer(0)->GetName()), std::string(expected.name) + "_HUD");
        EXPECT_EQ(Str(level->GetLayer(1)->GetName()), "layer1");
        EXPECT_EQ(Str(level->GetLayer(2)->GetName()), "layer2");
        EXPECT_EQ(level->GetLayer(0)->GetZOrder(), 0.0f);
        EXPECT_EQ(level->GetLayer(1)->GetZOrder(), 0.0f);
        EXPECT_EQ(level->GetLayer(2)->GetZOrder(), expected.layer2Z);

        auto* camera = play.Find<Marrowgate::Camera>("camera0");
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetLayer(), level->GetLayer(2));
        ASSERT_EQ(level->GetViewportsCount(), 1u);
        Marrowgate::Viewport* viewport = level->GetViewport(0);
        EXPECT_EQ(viewport->GetCamera(), camera);
        EXPECT_EQ(viewport->GetWidth(), 1024);
        EXPECT_EQ(viewport->GetHeight(), 768);
        EXPECT_NEAR(viewport->GetClearColor().r, 64.0f / 255.0f, 1e-6f);

        // The cast is unchecked: it holds only while the session runs on a MyLevelFactory or a
        // class derived from it.
        auto& factory = static_cast<MyLevelFactory&>(*play.Game().GetLevelFactory());
        EXPECT_EQ(factory.levels[expected.index], level);
        EXPECT_EQ(factory.levelCameras[expected.index], camera);
        // Levels and cameras are kept per level index, but this is a single pointer that must
        // follow the latest build.
        EXPECT_EQ(factory.layer2, level->GetLayer(2));
    }
}

// The per-object pointers follow the objects of the current level only.
TEST_F(PlayTestFixture, ObjectPointersHoldTheCurrentLevelsObjects)
{
    // Started without a level index; the checks below rely on the session standing in the opening.
    PlayTest::Session play;
    const Brevonia::Content::LayerTable* opening = Brevonia::Content::FindLayerTable(8, 1);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->objects[0], play.Find("BG"));
    EXPECT_EQ(opening->objects[2], play.Find("corvasklogo"));

    play.GoToLevel(MyGame::Level_credits);
    // The table itself outlasts its level, so the pointer fetched before the change can still be
    // read; only its entries are cleared.
    for (Marrowgate::GameObject* object : opening->objects)
        EXPECT_EQ(object, nullptr);
    const Brevonia::Content::LayerTable* credits = Brevonia::Content::FindLayerTable(9, 1);
    EXPECT_EQ(credits->objects[1], play.Find("sprite0"));
}
