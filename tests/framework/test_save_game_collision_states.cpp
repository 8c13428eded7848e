// Saved games whose collision records are in states a level seldom has: an
// object whose collision object has no actor, sprites whose actors have no
// animation or no frame, a tile map never read, a tile map and statics a
// script changed, a layer a script gave a grid no save carries, collision
// objects a script removed or gave another actor, a copy of an object with
// one, objects touching when saved. Each scene is saved to a file and
// loaded both in the process that saved it and in a fresh one: the loaded
// game runs, loads the file again and, saved at once, writes the file's
// bytes; and every collision object a loaded object's id names is that
// object's own again. Objects given an actor another way than a sprite's
// actor index (plain objects, copies, actors a script changed) have it again
// when loaded.

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
    using namespace GameTest;
    using Marrowgate::GameObject;

    // Only cells (0,0) and (2,1) are listed as used, with tiles 0 and 1, so (1,1) is a cell the
    // text leaves out. The scene that edits cells by script relies on this when it marks (1,1) as
    // used.
    const char* const tileMapText = "co=3\nro=2\ndime=16\ntile count: 2\n\n"
                                    "tile a\nfram=2\ndurations: 0.1 0.2\nimages:      4 5\nids 7 8\n\n"
                                    "tile b\nfram=1\ndurations: 0.5\nimages:      9\nids 3\n\n"
                                    "used cells: 2\n(0,0,0)\n(2,1,1)\n";

    // Scenes are built on layer 1 of the current level, so that level must have at least two
    // layers.
    Marrowgate::Layer* Middle(TestGame& game) { return game.GetCurrentLevel()->GetLayer(1); }

    // The collision engine's calls here take the layer's id as one byte, so the id is narrowed
    // once, in this function, instead of at each call.
    uint8_t MiddleLayer(TestGame& game) { return static_cast<uint8_t>(Middle(game)->GetCollisionId()); }

    // An actor of one frame with a segment, a circle and a hot spot, the
    // game's first asset.
    Collision2D::CollisionActor* ShapedActor(TestGame& game)
    {
        Collision2D::CollisionActor* actor = AddOneFrameActor(game, 10.0f);
        Collision2D::CollisionFrame* frame = actor->GetFrame(0, 0);
        frame->AddCollisionData(Math::Point2D(-8.0f, -8.0f), Math::Point2D(8.0f, -8.0f), 1, true);
        frame->AddCollisionData(Math::Point2D(0.0f, 2.0f), 4.0f, 2, true);
        frame->AddCollisionData(Math::Point2D(0.0f, 9.0f), true);
        return actor;
    }

    // A plain object at (x, y) in the middle layer whose collision object
    // has the actor (none for null), touches everything and tests tile maps
    // by its hot spots when told.
    GameObject* AddObject(TestGame& game, const char* name, float x, float y, Collision2D::CollisionActor* actor,
                          bool byHotSpots = false)
    {
        auto* object = new GameObject();
        object->SetName(name);
        object->SetPosition(x, y);
        auto* shape = new Collision2D::DynamicObject();
        // With a null actor nothing is added and the collision object is attached without one,
        // which is the state the "bare" scene saves.
        if (actor != nullptr)
            shape->AddCollisionData(actor, 0, 0);
        shape->SetCollisionType(1);
        shape->SetUpdateOnIdle(1);
        // The flag works the other way round from the parameter: 1 tests tile maps by the bounding
        // rectangle, 0 leaves the test to the actor's hot spots.
        shape->SetBoundingRectangleCheckingTileMap(byHotSpots ? 0 : 1);
        // Collision is switched on one Z value at a time, for 0 to 254.
        for (int z = 0; z < 255; ++z)
            shape->SetCanCollid(z, 1);
        // The collision object is attached before the object is given to the layer, so the object
        // joins with its shape already in place.
        object->AddCollision(shape, MiddleLayer(game));
        Middle(game)->AddGameObject(object);
        return object;
    }

    // Returns the map so that a scene can hand it to a script. A null text skips the reading and
    // leaves the map as its constructor made it, though it still gets a rectangle and joins the
    // engine.
    Collision2D::TileMap* AddTileMap(TestGame& game, const char* text, float x, float y)
    {
        auto* map = new Collision2D::TileMap();
        if (text != nullptr)
        {
            EXPECT_TRUE(map->ReadInformationFromText(text));
        }
        map->SetBoundingRectangle(Collision2D::MarrowRect(40.0f, 0.0f, 60.0f, 0.0f));
        // An id of 0 means the engine did not take the map. The test then records a failure, but
        // the scene goes on.
        EXPECT_NE(game.GetCollisionEngine()->AddCollision(map, MiddleLayer(game), Math::Point2D(x, y)), 0u);
        return map;
    }

    // Runs a chunk on a script state of its own, with the game, the middle
    // layer and the collision engine as globals, and those that setGlobals
    // sets.
    void RunScript(TestGame& game, const std::string& chunk,
                   const std::function<void(lua_State*)>& setGlobals = [](lua_State*) {})
    {
        lua_State* state = LuaScript::CreateMasterState();
        // A fatal assertion leaves only this function, so after a failed state the scene would
        // carry on without its script's changes.
        ASSERT_NE(state, nullptr);
        game.PushToScript(state);
        lua_setglobal(state, "game");
        Middle(game)->PushToScript(state);
        lua_setglobal(state, "layer");
        game.GetCollisionEngine()->PushToScript(state);
        lua_setglobal(state, "engine");
        // Runs after the three standard globals are set, so a scene's own globals are there before
        // the chunk starts and would replace a standard one of the same name.
        setGlobals(state);
        // The result is 0 when the chunk compiled and ran. Otherwise the error is on top of the
        // stack, so the message is read only on failure, and before the state that owns the string
        // is closed.
        const int failed = luaL_dostring(state, chunk.c_str());
        EXPECT_EQ(failed, 0) << (failed ? lua_tostring(state, -1) : "");
        lua_close(state);
    }

    // A template so that PushToScript is called on the type the scene holds: a tile map, a game
    // object or a sprite. The value is dereferenced, so it must not be null.
    template <class T>
    void SetSceneGlobal(lua_State* state, const char* name, T* value)
    {
        value->PushToScript(state);
        lua_setglobal(state, name);
    }

    // A name for the failure message and the steps that build the scene. The steps get the game as
    // an argument and capture nothing from outside, so the same scene can be built in any game.
    struct CollisionScene
    {
        const char* scene;
        std::function<void(TestGame&)> arrange;
    };

    // The order in which a scene adds actors matters: C++ code picks them from the asset list
    // counting from 0, scripts counting from 1, so the script's [2] is the C++ [1].
    std::vector<CollisionScene> CollisionScenes()
    {
        return {
            {"an object whose collision object has no actor",
             [](TestGame& game) { AddObject(game, "bare", 0.0f, 0.0f, nullptr); }},
            {"sprites whose actors have no animation and an animation without frames",
             [](TestGame& game) {
                 // Asset 0 has no animation at all and asset 1 has one animation without frames.
                 // The loop below gives each sprite the asset of its own number.
                 game.AddCollisionAsset(new Collision2D::CollisionActor());
                 auto* hollow = new Collision2D::CollisionActor();
                 hollow->AddCollisionAnimation(new Collision2D::CollisionAnimation());
                 game.AddCollisionAsset(hollow);
                 const Core::String sheet = Marrowgate::Game::GetDirectory() + "\\Resources\\Animations\\Boss.png";
                 for (int32_t index = 0; index < 2; ++index)
                 {
                     auto* sprite = new Marrowgate::Sprite(
                         {MARROW_NEW Marrowgate::SpriteAnimation(sheet, 4, 1, {0.1f, 0.2f})});
                     auto* shape = new Collision2D::DynamicObject();
                     // Asks for animation 0, frame 0, which neither actor has, so the collision
                     // object is left with an actor but no frame to select.
                     shape->AddCollisionData(game.GetCollisionAssetList()[index], 0, 0);
                     sprite->AddCollision(shape, MiddleLayer(game));
                     // The index names the same asset as the collision object holds, so the two
                     // ways of naming the actor agree here.
                     sprite->SetCollisionActorIndex(index);
                     sprite->SetVisibleCollisionData(true);
                     Middle(game)->AddGameObject(sprite);
                 }
             }},
            {"a tile map never read, under an object's hot spots",
             [](TestGame& game) {
                 AddTileMap(game, nullptr, 0.0f, 0.0f);
                 AddObject(game, "walker", 5.0f, 5.0f, ShapedActor(game), true);
             }},
            {"a tile map whose cells and tiles a script changed",
             [](TestGame& game) {
                 // Two maps are read from the same text so that the script can put a tile of one
                 // into a cell of the other.
                 Collision2D::TileMap* map = AddTileMap(game, tileMapText, 0.0f, 0.0f);
                 Collision2D::TileMap* other = AddTileMap(game, tileMapText, 100.0f, 100.0f);
                 // Cell (0,0) gets tile index 99 though the text defines two tiles, and its tile
                 // is switched off. Cell (1,1), not listed in the text, becomes used with index
                 // -7. Cell (2,1) takes a tile belonging to the other map. The Z value 300 lies
                 // beyond the 0 to 254 that AddObject opens.
                 RunScript(game,
                           "local c = map:GetCell(0, 0); c.myTileIndex = 99; c.MyTile.isActivated = false; "
                           "local d = map:GetCell(1, 1); d.isUsed = true; d.myTileIndex = -7; "
                           "map:GetCell(2, 1).MyTile = other:GetCell(0, 0).MyTile; map:SetZCollision(300)",
                           [map, other](lua_State* state) {
                               SetSceneGlobal(state, "map", map);
                               SetSceneGlobal(state, "other", other);
                           });
                 AddObject(game, "walker", 8.0f, 8.0f, ShapedActor(game), true);
                 // Asset 0 is the actor made for the walker on the line above, so the two lines
                 // must keep their order. The walker tests the changed map by hot spots and the
                 // box by its rectangle, which covers both ways.
                 AddObject(game, "box", 40.0f, 20.0f, game.GetCollisionAssetList()[0]);
             }},
            {"statics a script changed",
             [](TestGame& game) {
                 Middle(game)->AddStaticCircle(Math::Point2D(0.0f, 0.0f), 5.0f, 0, 1);
                 Middle(game)->AddStaticCircle(Math::Point2D(30.0f, 0.0f), 6.0f, 0, 2);
                 Middle(game)->AddStaticLineSegment(Math::Point2D(-50.0f, -12.0f), Math::Point2D(50.0f, -12.0f), 0, 3);
                 // The first circle takes the second's shape while that radius is still 6; only
                 // then does the second radius become NaN (0/0). The segment gets a point at
                 // infinity and is then set to its own value, so the save holds numbers no level
                 // editor would give.
                 RunScript(game, "local c = engine:GetStaticCircles(layer:GetCollisionId()); "
                                 "local s = engine:GetStaticLineSegments(layer:GetCollisionId())[1]; "
                                 "c[1]:SetZCollision(300); c[1]:SetUserId(-1); c[1]:SetCircle(c[2]:GetCircle()); "
                                 "c[2].circle:SetRadius(0/0); s.lineSegment:SetPointA({X = 1/0, Y = -12}); "
                                 "s:SetLineSegment(s:GetLineSegment())");
                 // The object is moved after it has joined the layer, from (0,0) to (2,-3),
                 // towards the segment at y = -12.
                 AddObject(game, "faller", 0.0f, 0.0f, ShapedActor(game))->SetPosition(2.0f, -3.0f);
             }},
            {"a layer a script gave a grid no save carries",
             [](TestGame& game) {
                 Middle(game)->AddStaticCircle(Math::Point2D(0.0f, 0.0f), 5.0f, 0, 1);
                 // Replaces the 400 by 400 grid that was set before the scene was arranged, with
                 // the static circle already in the layer. Each side fits a signed 32-bit integer,
                 // but their product, 4 followed by 18 zeros, does not.
                 RunScript(game, "layer:SetCollisionProperties({X = 0, Y = 0}, 2000000000, 2000000000)");
             }},
            {"collision objects a script removed or gave another actor",
             [](TestGame& game) {
                 Collision2D::CollisionActor* actor = ShapedActor(game);
                 GameObject* removed = AddObject(game, "removed", 0.0f, 0.0f, actor);
                 GameObject* changed = AddObject(game, "changed", 5.0f, 0.0f, actor);
                 // Adds a second asset, which the script then reaches as [2]. Without it the
                 // script would find nothing at that place.
                 AddOneFrameActor(game, 3.0f);
                 RunScript(game,
                           "removed:RemoveCollision(); "
                           "changed:GetCollisionObject():SetCollisionActor(game:GetCollisionAssets()[2], 0, 0)",
                           [removed, changed](lua_State* state) {
                               SetSceneGlobal(state, "removed", removed);
                               SetSceneGlobal(state, "changed", changed);
                           });
             }},
            {"a copy of an object with a collision object",
             [](TestGame& game) {
                 GameObject* original = AddObject(game, "original", 0.0f, 0.0f, ShapedActor(game));
                 // A frame runs before the copy is made, so the source is cloned from a running
                 // state and not as it was first built.
                 game.Step();
                 // The smart pointer keeps the copy alive until the scene's function returns, by
                 // which time the layer has been given it.
                 Core::SmartPtr<GameObject> copy = original->Clone();
                 copy->SetName("copy");
                 Middle(game)->AddGameObject(copy.Get());
             }},
            {"objects touching when saved",
             [](TestGame& game) {
                 Collision2D::CollisionActor* actor = ShapedActor(game);
                 AddTileMap(game, tileMapText, -30.0f, -30.0f);
                 Middle(game)->AddStaticLineSegment(Math::Point2D(-50.0f, -12.0f), Math::Point2D(50.0f, -12.0f), 0, 3);
                 // The two objects are 6 apart and share an actor whose circle has radius 4, so
                 // their circles overlap (6 is less than 8). Moving "a" to (2,-3) below leaves the
                 // centres 5 apart, still touching but in a new position.
                 AddObject(game, "a", 0.0f, 0.0f, actor);
                 AddObject(game, "b", 6.0f, 0.0f, actor);
                 // This frame lets the collision engine see the objects touch before "a" is moved,
                 // so the save follows a contact that has already lasted.
                 game.Step();
                 Find(game, "a")->SetPosition(2.0f, -3.0f);
             }},
        };
    }

    // What is wrong with a loaded game's collision objects: each one an
    // object of the level names by its id must have that object as owner.
    std::string OwnerLost(TestGame& game)
    {
        // Returns an empty string when nothing is wrong, which is how ActorLost's caller reads it
        // too.
        Marrowgate::Level* level = game.GetCurrentLevel();
        for (uint32_t l = 0; l < level->GetLayersCount(); ++l)
        {
            Marrowgate::Layer::ObjectList objects;
            level->GetLayer(l)->ListGameObjects(objects);
            for (GameObject* object : objects)
            {
                // Looks the collision object up by the id the object carries, not through the
                // object's own pointer, because the link under test is the one from id to owner.
                // An id that names nothing is passed over, as for an object whose collision was
                // removed.
                Collision2D::MainCollisionObject* own =
                    game.GetCollisionEngine()->GetCollisionObject(object->GetCollisionId());
                if (own != nullptr && own->GetOwner() != object)
                    return "collision objects without their owners";
            }
        }
        return "";
    }

    // The scenes as saved: each on a middle layer with a collision grid, run
    // two frames once arranged.
    std::vector<SavedScene> SavedCollisionScenes()
    {
        std::vector<SavedScene> saved;
        // The table is a temporary that lives as long as the loop. Its entries are taken by
        // non-const reference so that each function can be moved into the saved scene below.
        for (CollisionScene& scene : CollisionScenes())
        {
            saved.push_back({scene.scene, [arrange = std::move(scene.arrange)](TestGame& game, HeldObjects&) {
                                 // The grid is set before the scene is arranged, so that objects
                                 // and statics are added to a layer that already has one, and so
                                 // that the scene with the huge grid has the last word.
                                 Middle(game)->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
                                 arrange(game);
                                 game.Step();
                                 game.Step();
                             }});
        }
        return saved;
    }

    using CollisionStatesTest = SavedScenesFixture;

    TEST_F(CollisionStatesTest, EachSceneSavedLoadsAsItWasSavedHereAndInAFreshProcess)
    {
        CheckEachScene(SavedCollisionScenes(), LoadedAsSaved, &OwnerLost);
    }

    // An actor of two animations of two frames each, its frames' rectangles
    // growing with their place, the game's next asset.
    Collision2D::CollisionActor* TwoByTwoActor(TestGame& game)
    {
        auto* actor = new Collision2D::CollisionActor();
        for (int a = 0; a < 2; ++a)
        {
            auto* animation = new Collision2D::CollisionAnimation();
            for (int f = 0; f < 2; ++f)
            {
                auto* frame = new Collision2D::CollisionFrame();
                // The half sizes are 1, 2, 3 and 4 for animation and frame (0,0), (0,1), (1,0) and
                // (1,1), so no two frames are alike and a wrong frame can be told by its size.
                const float half = static_cast<float>(1 + 2 * a + f);
                frame->SetBoundingRectangle(Collision2D::MarrowRect(half, -half, half, -half), true);
                // The same place gives each circle an id of its own, 0 to 3.
                frame->AddCollisionData(Math::Point2D(0.0f, 0.0f), half, a * 2 + f, true);
                animation->AddCollisionFrame(frame);
            }
            actor->AddCollisionAnimation(animation);
        }
        game.AddCollisionAsset(actor);
        return actor;
    }

    // A sprite in the middle layer whose collision object has the actor
    // (none for null) and whose actor index is the one given.
    Marrowgate::Sprite* AddActorSprite(TestGame& game, const char* name, Collision2D::CollisionActor* actor,
                                       int32_t actorIndex)
    {
        const Core::String sheet = Marrowgate::Game::GetDirectory() + "\\Resources\\Animations\\Boss.png";
        auto* sprite = new Marrowgate::Sprite({MARROW_NEW Marrowgate::SpriteAnimation(sheet, 4, 1, {0.1f})});
        sprite->SetName(name);
        auto* shape = new Collision2D::DynamicObject();
        // The collision object's actor and the sprite's actor index are set independently, so a
        // scene can make them agree, disagree, or leave either one out. An index of -1 stands for
        // none.
        if (actor != nullptr)
            shape->AddCollisionData(actor, 0, 0);
        shape->SetCollisionType(1);
        for (int z = 0; z < 255; ++z)
            shape->SetCanCollid(z, 1);
        sprite->AddCollision(shape, MiddleLayer(game));
        sprite->SetCollisionActorIndex(actorIndex);
        Middle(game)->AddGameObject(sprite);
        return sprite;
    }

    // Objects named "actor <k>" must hold the game's asset k, on the frame
    // their collision object selects, and those named "no actor" none; the
    // others are not looked at.
    std::string ActorLost(TestGame& game)
    {
        const auto& assets = game.GetCollisionAssetList();
        Marrowgate::Level* level = game.GetCurrentLevel();
        for (uint32_t l = 0; l < level->GetLayersCount(); ++l)
        {
            Marrowgate::Layer::ObjectList objects;
            level->GetLayer(l)->ListGameObjects(objects);
            for (GameObject* object : objects)
            {
                const std::string name = Str(object->GetName());
                const Collision2D::DynamicObject* shape = object->GetCollisionObject();
                // A missing collision object counts as a failure too, so a lost shape cannot pass
                // for one that rightly has no actor.
                if (name == "no actor" && (shape == nullptr || shape->actor != nullptr))
                    return name + " with an actor";
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test. "no actor" does not begin with "actor " and stops here as well.
                if (name.rfind("actor ", 0) != 0)
                    continue;
                // "actor 1" gives 1. The name must have a number after the prefix, since
                // std::stoul throws when it finds no digits.
                const std::size_t k = std::stoul(name.substr(6));
                // Actors are compared by address: the object must hold the game's own asset, not
                // an equal one. The order of the tests keeps a null shape and an index past the
                // list from being used.
                if (shape == nullptr || k >= assets.size() || shape->actor != assets[k])
                    return name + " without that actor";
                // The frame the collision object holds must be the one its animation and frame
                // indices lead to, so an actor linked without its frame being selected again is
                // caught.
                if (shape->GetCurrentCollisionFrame() != shape->actor->GetFrame(shape->animationIndex, shape->frameIndex))
                    return name + " on another frame";
            }
        }
        return "";
    }

    // The object names are the expected result: ActorLost reads the number in "actor <k>" as the
    // asset the object must hold after loading, so a name has to follow the asset order of its
    // scene.
    std::vector<SavedScene> ActorScenes()
    {
        const CollisionScene scenes[] = {
            {"a plain object given its actor by the program",
             [](TestGame& game) { AddObject(game, "actor 0", 0.0f, 0.0f, ShapedActor(game)); }},
            {"plain objects touching, one given another actor by a script",
             [](TestGame& game) {
                 AddObject(game, "actor 0", 0.0f, 0.0f, ShapedActor(game));
                 // Named for the actor it ends with. It starts on asset 0, and the script then
                 // gives it asset 1.
                 GameObject* changed = AddObject(game, "actor 1", 6.0f, 0.0f, game.GetCollisionAssetList()[0]);
                 AddOneFrameActor(game, 3.0f);
                 RunScript(game, "changed:GetCollisionObject():SetCollisionActor(game:GetCollisionAssets()[2], 0, 0)",
                           [changed](lua_State* state) { SetSceneGlobal(state, "changed", changed); });
             }},
            {"a plain object on the second frame of its actor's second animation, mirrored",
             [](TestGame& game) {
                 // Called only to take place 0 in the asset list, so that the actor under test is
                 // asset 1 and a loader that always picked the first would fail.
                 ShapedActor(game);
                 GameObject* object = AddObject(game, "actor 1", 0.0f, 0.0f, TwoByTwoActor(game));
                 // Animation 1, frame 1 is the frame of half size 4. Being neither the first
                 // animation nor the first frame, it shows whether the selection itself is
                 // restored.
                 object->GetCollisionObject()->SetCurrentCollisionFrame(1, 1, 1, 0);
             }},
            {"a copy of a plain object with an actor, and its source",
             [](TestGame& game) {
                 GameObject* original = AddObject(game, "actor 0", 0.0f, 0.0f, ShapedActor(game));
                 game.Step();
                 Core::SmartPtr<GameObject> copy = original->Clone();
                 Middle(game)->AddGameObject(copy.Get());
             }},
            {"a sprite whose collision object a script gave another actor than its index names",
             [](TestGame& game) {
                 Collision2D::CollisionActor* first = ShapedActor(game);
                 AddOneFrameActor(game, 3.0f);
                 // The index stays 0 while the script moves the collision object to asset 1. The
                 // name expects 1, so what the collision object holds must win over the index.
                 Marrowgate::Sprite* sprite = AddActorSprite(game, "actor 1", first, 0);
                 RunScript(game, "changed:GetCollisionObject():SetCollisionActor(game:GetCollisionAssets()[2], 0, 0)",
                           [sprite](lua_State* state) { SetSceneGlobal(state, "changed", sprite); });
             }},
            {"a sprite without an actor index whose collision object has an actor, beside one with both",
             [](TestGame& game) {
                 Collision2D::CollisionActor* actor = ShapedActor(game);
                 // The first sprite can get its actor back only through its collision object's
                 // record, as it has no index; the second has both sources naming the same asset.
                 AddActorSprite(game, "actor 0", actor, -1);
                 AddActorSprite(game, "actor 0", actor, 0);
             }},
            {"a sprite whose actor index names an actor its collision object does not have",
             [](TestGame& game) {
                 ShapedActor(game);
                 // The index names asset 0, yet the object must come back without an actor:
                 // loading may not fill one in from the index.
                 AddActorSprite(game, "no actor", nullptr, 0);
             }},
        };
        std::vector<SavedScene> saved;
        for (const CollisionScene& scene : scenes)
        {
            // The scenes are in a const array, so the function is copied into the saved scene, not
            // moved.
            saved.push_back({scene.scene, [arrange = scene.arrange](TestGame& game, HeldObjects&) {
                                 Middle(game)->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
                                 arrange(game);
                                 game.Step();
                             }});
        }
        return saved;
    }

    TEST_F(CollisionStatesTest, ObjectsKeepTheirActorsHereAndInAFreshProcess)
    {
        CheckEachScene(ActorScenes(), LoadedAsSaved, [](TestGame& game) {
            // The actor check comes first and its message wins; owners are checked only when no
            // actor is lost.
            const std::string lost = ActorLost(game);
            return lost.empty() ? OwnerLost(game) : lost;
        });
    }

    // Where a collision object's record names its actor: the x of its spare
    // point, after type, animation, frame, sub-step limit, index, Z, three
    // points and two angles.
    constexpr std::size_t actorNameOffset = 4 * 5 + 1 + 8 * 3 + 4 * 2;

    // A record written before names no actor (0) and loads as it did then;
    // a damaged name links nothing.
    TEST_F(CollisionStatesTest, ARecordNamesOnlyAnActorOfTheGame)
    {
        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        game.Step();
        Middle(game)->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
        ShapedActor(game);
        // The arguments make this object's actor the second asset, after the shaped one, so the
        // record must name it with something other than the first place.
        GameObject* named = AddObject(game, "named", 0.0f, 0.0f, AddOneFrameActor(game, 3.0f));
        game.Step();
        const std::vector<uint8_t> saved = SavedBytes(game);
        // The collision object is written alone by the same writer, so that its bytes can be
        // searched for in the whole save and the record's place found without knowing the file's
        // layout.
        Core::MemoryFile record;
        ASSERT_TRUE(named->GetCollisionObject()->Save(record));
        const auto found = std::search(saved.begin(), saved.end(), record.GetData(), record.GetData() + record.GetSize());
        ASSERT_NE(found, saved.end());
        // The offset adds up to 20 + 1 + 24 + 8 = 53 bytes from the start of the record.
        const std::size_t nameAt = static_cast<std::size_t>(found - saved.begin()) + actorNameOffset;
        float written = 0.0f;
        // Copied byte by byte because the field may lie at an address not aligned for a float.
        std::memcpy(&written, &saved[nameAt], sizeof written);
        // An actor is named by its place plus one, so asset 1 is written as 2 and 0 is left to
        // mean none. This also proves that the offset hits the right field before anything is
        // patched.
        ASSERT_EQ(written, 2.0f);

        constexpr float noNumber = std::numeric_limits<float>::quiet_NaN();
        constexpr float infinite = std::numeric_limits<float>::infinity();
        // With two assets only 1 and 2 name an actor. The other values are zero of either sign,
        // one past the list, a negative, a fraction, NaN, the infinities and 2 to the power 32,
        // which does not fit 32 bits.
        const struct
        {
            float name;
            int actor;   // -1: none
        } names[] = {{0.0f, -1}, {1.0f, 0}, {2.0f, 1}, {3.0f, -1},     {-1.0f, -1},   {1.5f, -1},
                     {-0.0f, -1}, {noNumber, -1}, {infinite, -1}, {-infinite, -1}, {4294967296.0f, -1}};
        for (const auto& entry : names)
        {
            SCOPED_TRACE(entry.name);
            // Each case patches a fresh copy of the sound save, so no case carries over the name
            // written by the one before.
            std::vector<uint8_t> patched = saved;
            std::memcpy(&patched[nameAt], &entry.name, sizeof entry.name);
            // A name that links nothing is not a reason to refuse the file: every case must load.
            ASSERT_TRUE(LoadSavedBytes(game, patched));
            // The object is looked up again after each load, since the loaded game has objects of
            // its own and the earlier pointer no longer speaks for them.
            const Collision2D::DynamicObject* shape = Find(game, "named")->GetCollisionObject();
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->actor, entry.actor < 0 ? nullptr : game.GetCollisionAssetList()[entry.actor]);
            // Runs a frame with the link as loaded, so an object left without an actor is also put
            // through the collision step.
            game.Step();
        }
        game.Shutdown();
    }
}
