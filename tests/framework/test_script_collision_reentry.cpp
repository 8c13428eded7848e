// Script code that runs inside a collision entry and lets go of what the
// entry reads: the game's "CreatePoint" and hit-record constructors, which
// the entries call for every point and record they hand out, and the
// metamethods of a point a script passes. Each would remove the collision
// object (and replace the static shape) the entry works on: the entry
// finishes on what it had read, and a point is read from its own fields, so
// that no metamethod runs at all. Under the sanitizers a read of the freed
// object shows at once.

#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"

#include <lua.hpp>

#include <string>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    struct Reentry
    {
        const char* name;
        // Runs with "a" (the object hit by everything), "o" (its collision
        // object), "segment" (the shape of a static segment under it) and
        // "Drop" (removes a's collision object and replaces the static's
        // shape, and sets "dropped").
        const char* chunk;
        // Whether the script code runs: a metamethod of a point does not.
        bool runs = true;
    };

    // Its name, in the test's listing and its failures, as every listing
    // has it (the bytes of the pointers would change from run to run).
    void PrintTo(const Reentry& reentry, std::ostream* out)
    {
        *out << reentry.name;
    }

    const char* const hitRecordConstructors =
        "function CreateArrayTable(t, a, b, c, d) t[1] = a; t[2] = b; t[3] = c; t[4] = d end "
        "function CreateArrayTableVar(t, ...) for i = 1, select('#', ...) do t[i] = select(i, ...) end end "
        "for _, name in ipairs({'BRECT_C', 'CIR_C', 'LNS_C', 'DGEO_C', 'TMAP_C', 'TMAP_DATA', 'TMAP_DATA_BASE'}) do "
        "  _G['Create' .. name] = function() return {} end end "
        "local other = segments[2]:GetLineSegment() "
        "function Drop() a:RemoveCollision(); segments[1]:SetLineSegment(other); dropped = true end "
        "function Dropping(name) local made = _G[name]; _G[name] = function(...) Drop(); return made(...) end end "
        "dropper = setmetatable({}, {__index = function() Drop(); return 1 end})";

    const Reentry reentries[] = {
        {"CreatePoint, the object's current hot spots", "Dropping('CreatePoint'); o:GetCurrentHotSpots()"},
        {"CreatePoint, the engine's hot spots of the object",
         "Dropping('CreatePoint'); engine:GetCurrentDynamicObjectHotSpots(a:GetCollisionId())"},
        {"a record constructor, a hit on another object", "Dropping('CreateLNS_C'); a:GetCollidedSpriteData(0, true)"},
        {"CreatePoint, a bounding-rectangle hit", "Dropping('CreatePoint'); a:GetCollidedSpriteData(0, false)"},
        {"CreateArrayTable, a hit on a static segment", "Dropping('CreateArrayTable'); a:GetCollidedLineSegmentData(0)"},
        {"a record constructor, a hit on a tile map", "Dropping('CreateTMAP_DATA_BASE'); a:GetCollidedTileMapData(0)"},
        {"a point's metamethod, the object's position", "o:SetPosition(dropper)", false},
        {"a point's metamethod, the static segment's end", "segment:SetPointA(dropper)", false},
        {"a point's metamethod, a segment classified against two points",
         "segment:ClassifyToLineSegment(dropper, {X = 1, Y = 1})", false},
    };

    class ScriptCollisionReentry : public CollisionScriptGameFixture, public ::testing::WithParamInterface<Reentry>
    {
    protected:
        void SetUp() override
        {
            CollisionScriptGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            Marrowgate::Layer* middle = Middle();
            const uint8_t layer = MiddleLayer();
            middle->AddStaticLineSegment(Math::Point2D(-50.0f, -2.5f), Math::Point2D(50.0f, -2.5f), 0, 3);
            middle->AddStaticLineSegment(Math::Point2D(-50.0f, 90.0f), Math::Point2D(50.0f, 90.0f), 0, 4);
            auto* map = new Collision2D::TileMap();
            ASSERT_TRUE(map->ReadInformationFromText("co=4\nro=4\ndime=16\ntile count: 1\n\n"
                                                     "tile a\nfram=1\ndurations: 0.5\nimages:      9\nids 3\n\n"
                                                     "used cells: 2\n(0,0,0)\n(1,1,0)\n"));
            map->SetBoundingRectangle(Collision2D::MarrowRect(64.0f, 0.0f, 64.0f, 0.0f));
            ASSERT_NE(game->GetCollisionEngine()->AddCollision(map, layer, Math::Point2D(-32.0f, -32.0f)), 0u);

            Collision2D::CollisionActor* actor = AddOneFrameActor(*game, 10.0f);
            Collision2D::CollisionFrame* frame = actor->GetFrame(0, 0);
            frame->AddCollisionData(Math::Point2D(-8.0f, -8.0f), Math::Point2D(8.0f, -8.0f), 1, true);
            frame->AddCollisionData(Math::Point2D(0.0f, 2.0f), 4.0f, 2, true);
            frame->AddCollisionData(Math::Point2D(1.0f, 1.0f), true);
            frame->AddCollisionData(Math::Point2D(-1.0f, 1.0f), true);
            Marrowgate::GameObject* a = AddObject(actor, layer, 0.0f, 1);
            AddObject(actor, layer, 8.5f, 1);
            AddObject(actor, layer, -6.0f, 0);
            game->Step();
            a->SetPosition(1.0f, -1.0f);
            game->Step();
            ASSERT_NE(a->GetCollisionResults().GetNumberOfCollidedSprites(true), 0);
            ASSERT_NE(a->GetCollisionResults().GetNumberOfCollidedSprites(false), 0);
            ASSERT_NE(a->GetCollisionResults().GetNumberOfCollidedLineSegments(), 0);
            ASSERT_NE(a->GetCollisionResults().GetNumberOfCollidedTileMaps(), 0);

            SetGlobal(state, "a", a);
            SetGlobal(state, "o", a->GetCollisionObject());
            SetGlobal(state, "engine", game->GetCollisionEngine());
            SetGlobal(state, "layer", static_cast<double>(layer));
            ASSERT_EQ(RunChunk(state, "segments = engine:GetStaticLineSegments(layer); "
                                      "segment = segments[1]:GetLineSegment()"),
                      "");
            ASSERT_EQ(RunChunk(state, hitRecordConstructors), "");
        }

        // An object at x that tests shapes (collision type 1) or rectangles.
        Marrowgate::GameObject* AddObject(Collision2D::CollisionActor* actor, uint8_t layer, float x,
                                          uint8_t collisionType)
        {
            auto* object = new Marrowgate::GameObject();
            object->SetPosition(x, 0.0f);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            shape->SetCollisionType(collisionType);
            shape->SetUpdateOnIdle(1);
            for (int z = 0; z < 255; ++z)
                shape->SetCanCollid(z, 1);
            EXPECT_NE(object->AddCollision(shape, layer), 0u);
            game->GetCurrentLevel()->GetLayer(1)->AddGameObject(object);
            return object;
        }
    };

    TEST_P(ScriptCollisionReentry, AnEntryFinishesOnWhatItReadWhenAScriptLetsGoOfIt)
    {
        EXPECT_EQ(RunChunk(state, GetParam().chunk), "");
        EXPECT_EQ(Answer(state, "dropped"), GetParam().runs ? "true" : "nil");
        game->Step();
    }

    INSTANTIATE_TEST_SUITE_P(Entries, ScriptCollisionReentry, ::testing::ValuesIn(reentries),
                             [](const ::testing::TestParamInfo<Reentry>& info) {
                                 return "Case" + std::to_string(info.index);
                             });
}
