// Saved games: the round trip, a pending switch in a saved game, the folder
// listing, and files that cannot be opened or are damaged.

#include "game_test_fixture.h"

#include "Collision_CollisionResults.h"
#include "Collision_DynamicObject.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_Sprite.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

namespace
{
    using namespace GameTest;
    using Marrowgate::GameObject;

    // Names taken through NewSave are collected here and their files removed in TearDown, which
    // GoogleTest runs even when a failed ASSERT has ended the test early.
    class SaveGameTest : public GameFixture
    {
    protected:
        void TearDown() override
        {
            // A name whose file was never written does no harm, since std::filesystem::remove
            // returns false for a missing path instead of throwing.
            for (const std::string& name : created)
                std::filesystem::remove(SavesFolder() / name);
        }

        std::string NewSave(const char* stem)
        {
            // The name is recorded before any file exists, so a test that stops between the save
            // and its checks still leaves nothing behind.
            created.push_back(UniqueName(stem));
            return created.back();
        }

        // Level 0 with "mover" (a body) and "ring" committed, and "waiting"
        // (a body as well) still queued when the save is taken.
        void BuildScene(TestGame& game)
        {
            game.Start();
            game.Step();
            Marrowgate::Level* level = game.GetCurrentLevel();
            auto* mover = new GameObject();
            mover->SetName("mover");
            mover->SetPosition(10.0f, 20.0f);
            level->GetLayer(0)->AddGameObject(mover);
            mover->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0.0f, 0.0f)), 0);
            auto* ring = new Marrowgate::Circle(7.0f);
            ring->SetName("ring");
            level->GetLayer(1)->AddGameObject(ring);
            game.Step();
            // No Step may follow this point in BuildScene: a frame would commit "waiting", and the
            // callers' saves would no longer cover a queued object.
            auto* waiting = new GameObject();
            waiting->SetName("waiting");
            level->GetLayer(2)->AddGameObject(waiting);
            waiting->AddPhysicalProperties(Physics2D::MassProperties(2.0f, 1.0f, Math::Point2D(0.0f, 0.0f)), 0);
        }

        std::vector<std::string> created;
    };

    TEST_F(SaveGameTest, ALoadedGameIsTheSavedOne)
    {
        TestFactory factory;
        TestGame game(&factory);
        BuildScene(game);
        const std::string name = NewSave("roundtrip");
        game.SaveGame(name.c_str());
        game.Step();   // saved at the frame's start, before "waiting" joined
        ASSERT_TRUE(std::filesystem::exists(SavesFolder() / name));
        // Read when the saving frame has ended. The comparison further down is also made after a
        // whole frame, the loading one, so both values belong to the same point of a frame.
        const uint32_t idsAtSave = GameObject::GetIdCounter();

        // The mover is displaced and level 0 left behind, so that position (10, 20) and "level0"
        // can only come back out of the file.
        Find(game, "mover")->SetPosition(99.0f, 99.0f);
        game.GoToLevel(2);
        game.Step();
        ASSERT_EQ(game.GetCurrentLevel()->GetName(), "level2");

        // Drops what the earlier starts traced, so that the count of "level0.OnStart" covers the
        // loading frame alone.
        Trace().clear();
        game.LoadGame(name.c_str());
        game.Step();
        EXPECT_EQ(game.GetCurrentLevel()->GetName(), "level0");
        EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);
        EXPECT_EQ(game.GetCurrentLevel()->GetLayersCount(), 3u);
        EXPECT_EQ(game.GetCurrentLevel()->GetViewportsCount(), 1u);
        // A loaded level is not started again.
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "level0.OnStart"), 0);

        GameObject* mover = Find(game, "mover");
        ASSERT_NE(mover, nullptr);
        EXPECT_FLOAT_EQ(mover->GetPositionX(), 10.0f);
        EXPECT_FLOAT_EQ(mover->GetPositionY(), 20.0f);
        // The cast fails if the ring came back as a plain GameObject, so this checks the restored
        // class as well as the radius.
        auto* ring = dynamic_cast<Marrowgate::Circle*>(Find(game, "ring"));
        ASSERT_NE(ring, nullptr);
        EXPECT_FLOAT_EQ(ring->GetRadius(), 7.0f);
        ASSERT_NE(Find(game, "waiting"), nullptr);   // committed after the load
        // BuildScene puts only "waiting" into layer 2, so the other object belongs to the level
        // itself. A queued object committed twice would raise the count.
        EXPECT_EQ(game.GetCurrentLevel()->GetLayer(2)->GetGameObjectsCount(), 2u);
        EXPECT_EQ(GameObject::GetIdCounter(), idsAtSave);

        // Bodies belong to their objects again, the queued object's too.
        Physics2D::PhysicsEngine* physics = game.GetPhysicsEngine();
        for (const char* objectName : {"mover", "waiting"})
        {
            // Find cannot give null here, because both names have passed an ASSERT_NE above.
            GameObject* object = Find(game, objectName);
            ASSERT_NE(object->GetPhysicsId(), 0u) << objectName;
            Core::SmartPtr<Physics2D::RigidBody> body = physics->GetRigidBody(object->GetPhysicsId());
            ASSERT_TRUE(body) << objectName;
            // The user data is a pointer, and one from the time of the save would mean nothing
            // now. The load has to set it to the newly made object.
            EXPECT_EQ(body->GetUserData(), object) << objectName;
        }
        EXPECT_EQ(physics->GetContactListUpdateData(), &game);
    }

    // The partners named by the hero's bounding-rectangle hits, as the game's
    // update sees them: in a loading frame that is right after the load,
    // before the frame's collision step writes new hits.
    std::vector<GameObject*>& HeroPartners()
    {
        // The list is static because NoteHeroPartners is a plain function without captures and has
        // no other place to leave its result for the test.
        static std::vector<GameObject*> partners;
        return partners;
    }

    void NoteHeroPartners(TestGame& game)
    {
        // Cleared first, so that a frame without a hero yields an empty list and not the partners,
        // perhaps already released, of an earlier frame.
        HeroPartners().clear();
        if (GameObject* hero = Find(game, "hero"))
        {
            const Marrowgate::CollisionQuery query = hero->GetCollisionResults();
            for (int32_t i = 0; i < query.GetNumberOfCollidedSprites(false); ++i)
                HeroPartners().push_back(query.GetCollidedBoundingRectangleData(i)->owner);
        }
    }

    TEST_F(SaveGameTest, HitPartnersOfALoadedGameAreObjectsOfTheLoadedLevel)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        Marrowgate::Layer* layer = game.GetCurrentLevel()->GetLayer(1);
        layer->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
        Collision2D::CollisionActor* actor = AddOneFrameActor(game, 10.0f);
        for (const char* objectName : {"hero", "wall"})
        {
            auto* sprite = new Marrowgate::Sprite(Marrowgate::Sprite::AnimationList{});
            sprite->SetName(objectName);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            shape->SetCanCollid(0, 1);   // collides with objects of collision level 0
            // Both sprites use the same actor but each gets a shape of its own. Without a
            // registered shape there could be no hit, so a zero result ends the test here.
            ASSERT_NE(sprite->AddCollision(shape, layer->GetCollisionId()), 0u);
            sprite->SetCollisionActorIndex(0);
            layer->AddGameObject(sprite);
        }
        game.Step();
        Find(game, "hero")->SetPosition(5.0f, 0.0f);   // only moving objects look for partners
        game.Step();
        // Called after the frame, this sees the hits that the frame's collision step has just
        // written, unlike the call made through onUpdate further down.
        NoteHeroPartners(game);
        // This must hold before the save is taken: if the hero had no partner now, the check on
        // the loaded game would prove nothing.
        ASSERT_EQ(HeroPartners(), std::vector<GameObject*>{Find(game, "wall")});

        const std::string name = NewSave("partners");
        game.SaveGame(name.c_str());
        game.Step();
        // Kept only to compare addresses. The load releases this wall, so the pointer must not be
        // followed after the next Step.
        GameObject* runningWall = Find(game, "wall");
        game.LoadGame(name.c_str());
        // Hooked in just for the loading frame. Noting the partners after Step instead would show
        // hits found afresh, and a stale partner from the file would go unnoticed.
        game.onUpdate = &NoteHeroPartners;
        game.Step();
        // The loaded hero's partner is the loaded wall, not the wall of the
        // level the load replaced (released in the same frame).
        GameObject* loadedWall = Find(game, "wall");
        ASSERT_NE(loadedWall, nullptr);
        EXPECT_NE(loadedWall, runningWall);
        EXPECT_EQ(HeroPartners(), std::vector<GameObject*>{loadedWall});
    }

    TEST_F(SaveGameTest, ASwitchPendingInTheSaveHappensInTheLoadingFrame)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        game.Step();
        const std::string name = NewSave("pending");
        game.GoToLevel(1);
        game.SaveGame(name.c_str());   // saved before the switch is performed
        game.Step();
        ASSERT_EQ(game.GetCurrentLevelIndex(), 1u);
        // Leaves level 1 again, so that index 1 at the end cannot be a leftover of the switch made
        // above.
        game.GoToLevel(2);
        game.Step();
        game.LoadGame(name.c_str());
        game.Step();
        // One Step does both parts: it loads the save, taken on level 0 with the switch still
        // pending, and then performs that switch to level 1.
        EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);
        EXPECT_EQ(game.GetCurrentLevel()->GetName(), "level1");
    }

    TEST_F(SaveGameTest, AMissingFolderOrFileChangesNothing)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        game.Step();
        game.SaveGame("no such folder\\game");
        game.Step();
        EXPECT_FALSE(std::filesystem::exists(SavesFolder() / "no such folder"));
        Marrowgate::Level* level = game.GetCurrentLevel();
        game.LoadGame(UniqueName("missing").c_str());
        game.Step();
        // The same pointer, not just the same index, shows that the level was neither replaced nor
        // loaded anew.
        EXPECT_EQ(game.GetCurrentLevel(), level);
        // A load that fails is used up all the same; were the request kept, each later frame would
        // try it again.
        EXPECT_FALSE(game.HasPendingRequests());
    }

    // Save and replay names come from scripts: one that would lead out of the
    // saves folder asks for nothing, though a sound save and replay lie
    // where it leads.
    TEST_F(SaveGameTest, ANameThatWouldLeaveTheSavesFolderAsksForNothing)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        game.Step();
        const std::filesystem::path outside = SavesFolder().parent_path();
        const std::string stem = UniqueName("outside");
        // The game writes these saves itself and they are then moved out of the folder, so a
        // refusal below cannot be put down to a missing or damaged file.
        for (const std::string& file : {stem, stem + "_gameSaved"})
        {
            game.SaveGame(file.c_str());
            game.Step();
            std::filesystem::rename(SavesFolder() / file, outside / file);
        }
        WriteBytes(outside / (stem + "_replayData"), {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});

        const struct
        {
            const char* request;
            // The four requests share one signature, so a member pointer lets every name go
            // through the same checks for each of them: 4 requests times 6 names, 24 rounds.
            bool (Marrowgate::Game::*ask)(const Core::String&);
        } requests[] = {
            {"save", &Marrowgate::Game::SaveGame},
            {"load", &Marrowgate::Game::LoadGame},
            {"recording", &Marrowgate::Game::ReplayRecordingStart},
            {"playback", &Marrowgate::Game::ReplayStart},
        };
        // Both separators are tried, and the third name goes down before it climbs: from the saves
        // folder, "Sub" and two steps up end one folder above it, where the files lie.
        const std::string names[] = {"..\\" + stem, "../" + stem, "Sub\\..\\..\\" + stem, "..", ".", ""};
        Marrowgate::Level* level = game.GetCurrentLevel();
        for (const auto& request : requests)
        {
            for (const std::string& name : names)
            {
                SCOPED_TRACE(std::string(request.request) + " " + name);
                EXPECT_FALSE((game.*request.ask)(name.c_str()));
                EXPECT_FALSE(game.HasPendingRequests());
                EXPECT_FALSE(game.IsRecording());
                EXPECT_FALSE(game.IsPlaying());
                // The refusal has to show at once in the return value. The frame then run makes
                // sure that nothing was queued to happen later.
                game.Step();
                EXPECT_EQ(game.GetCurrentLevel(), level);
            }
        }
        std::size_t left = 0;
        for (const auto& entry : std::filesystem::directory_iterator(outside))
            left += entry.path().filename().string().rfind(stem, 0) == 0 ? 1 : 0;
        EXPECT_EQ(left, 3u);  // the save and replay put there, nothing written beside them
        // These files lie outside the saves folder, out of TearDown's reach, so the test removes
        // them itself.
        for (const char* suffix : {"", "_gameSaved", "_replayData"})
            std::filesystem::remove(outside / (stem + suffix));
    }

    TEST_F(SaveGameTest, AShortOrDamagedFileLeavesTheRunningGameAsItWas)
    {
        TestFactory factory;
        TestGame game(&factory);
        BuildScene(game);
        const std::string good = NewSave("good");
        game.SaveGame(good.c_str());
        game.Step();
        const std::vector<char> bytes = ReadBytes(SavesFolder() / good);
        // Keeps the cuts below valid and distinct: the sizes are unsigned, so a file under 40
        // bytes would wrap in size - 40. With 101 bytes the cuts fall at 0, 3, 4, 20, 50, 61 and
        // 100.
        ASSERT_GT(bytes.size(), 100u);

        // The running game moves to another level than the saved one, so that anything taken over
        // from a damaged file shows in the index, the counts or the level pointer.
        game.GoToLevel(1);
        game.Step();
        Marrowgate::Level* level = game.GetCurrentLevel();
        const uint32_t ids = GameObject::GetIdCounter();
        // Bodies live in the engine, not in the level, so ones added by a load that broke off
        // halfway would show here even with the level unchanged.
        const std::size_t bodies = game.GetPhysicsEngine()->GetRigidBodies().size();
        const std::size_t shownLayers = game.GetSceneGraph()->GetChildrenCount();
        ASSERT_EQ(shownLayers, 3u);
        const std::string bad = NewSave("bad");
        // Cuts across every part of the record, and a flipped count.
        std::vector<std::vector<char>> damaged;
        // Zero gives an empty file, 3 ends inside the first four bytes and 4 right behind them.
        // The last cut lacks a single byte, so the fault may appear only at the very end of the
        // read.
        for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{4}, bytes.size() / 5, bytes.size() / 2,
                                bytes.size() - 40, bytes.size() - 1})
            damaged.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        std::vector<char> hugeCount = bytes;
        // Four equal bytes give the same number in either byte order: 0x7f7f7f7f, or 2139062143,
        // still positive as a signed 32-bit value and far more entries than the file could hold.
        hugeCount[0] = hugeCount[1] = hugeCount[2] = hugeCount[3] = '\x7f';
        damaged.push_back(hugeCount);
        for (const std::vector<char>& file : damaged)
        {
            // Every round overwrites the same file. The size in the failure messages tells the
            // rounds apart; the full size stands for the changed count.
            WriteBytes(SavesFolder() / bad, file);
            game.LoadGame(bad.c_str());
            game.Step();
            EXPECT_EQ(game.GetCurrentLevel(), level) << file.size();
            EXPECT_EQ(game.GetCurrentLevelIndex(), 1u) << file.size();
            EXPECT_EQ(GameObject::GetIdCounter(), ids) << file.size();
            EXPECT_EQ(game.GetPhysicsEngine()->GetRigidBodies().size(), bodies) << file.size();
            EXPECT_NE(Find(game, "camera"), nullptr);
            EXPECT_EQ(game.GetSceneGraph()->GetChildrenCount(), shownLayers) << file.size();
        }
        // The sound save still loads afterwards.
        game.LoadGame(good.c_str());
        game.Step();
        EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);
        EXPECT_NE(Find(game, "mover"), nullptr);
    }

    TEST_F(SaveGameTest, ASavedLevelIndexBeyondThisGamesLevelsIsRefused)
    {
        const std::string name = NewSave("fivelevels");
        {
            TestFactory five(5);
            // The save is taken on level index 4, the last of five. The game loading it below has
            // three levels, so its highest index is 2.
            TestGame game(&five, 4);
            game.Start();
            game.Step();
            game.SaveGame(name.c_str());
            game.Step();
        }
        TestFactory three(3);
        TestGame game(&three);
        game.Start();
        game.Step();
        Marrowgate::Level* level = game.GetCurrentLevel();
        game.LoadGame(name.c_str());
        game.Step();
        EXPECT_EQ(game.GetCurrentLevel(), level);
        EXPECT_EQ(game.GetCurrentLevelIndex(), 0u);
    }

    TEST_F(SaveGameTest, TheFolderListsSavedGamesAndReplaysApart)
    {
        TestFactory factory;
        // The game is never started here: both listings have to work from the folder alone.
        TestGame game(&factory);
        const std::string stem = UniqueName("list");
        // The upper-case suffix checks that replays are recognised whatever the case. The
        // "_gameSaved" file is expected in neither list.
        const std::vector<std::string> files{stem, stem + "a_REPLAYDATA", stem + "b_replayData", stem + "c_gameSaved"};
        for (const std::string& file : files)
        {
            created.push_back(file);
            WriteBytes(SavesFolder() / file, {'x'});
        }
        // A folder whose name fits a saved game; a listing that took folders for files would show
        // it among the saves.
        std::filesystem::create_directories(SavesFolder() / (stem + "folder"));

        // Other files may lie in the same folder, so only names beginning with this test's stem
        // are kept. Sorting makes the comparison independent of the listing's order.
        auto mine = [&stem](const std::vector<Core::String>& names) {
            std::vector<std::string> kept;
            for (const Core::String& n : names)
            {
                if (std::string(n.c_str()).rfind(stem, 0) == 0)
                    kept.emplace_back(n.c_str());
            }
            std::sort(kept.begin(), kept.end());
            return kept;
        };
        std::vector<Core::String> saved;
        std::vector<Core::String> replays;
        game.GetSavedGames(saved);
        game.GetReplayFiles(replays);
        // Not among the created names, so it is removed here; std::filesystem::remove takes a
        // folder too, as long as it is empty.
        std::filesystem::remove(SavesFolder() / (stem + "folder"));
        EXPECT_EQ(mine(saved), (std::vector<std::string>{stem}));
        // Replays are listed without their suffix: the file ending in "a_REPLAYDATA" appears as
        // the stem followed by "a".
        EXPECT_EQ(mine(replays), (std::vector<std::string>{stem + "a", stem + "b"}));
    }
}
