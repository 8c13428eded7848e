// The lines and circles the engine shows in a layer on an owner's behalf (a
// sprite's collision shapes and bounding rectangle, a layer's copies of its
// static shapes) leave the layer every way a game object does. Each case:
// the owner shows its shapes, one leaves, frames run, and the owner shows a
// whole set again; its display goes off (nothing of it is left) and on; the
// games saved while the shape was leaving and once the layer had freed it
// (before the owner's next frame) load and show one whole set, which the
// switch takes out and brings back. Under AddressSanitizer an owner that
// touches a freed shape, or a save that writes one, fails the case.

#include "saved_game_support.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_Line.h"
#include "Marrowgate_Sprite.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;
    using Marrowgate::GameObject;

    enum class Owner { Sprite, Layer };
    enum class Kind { Line, Circle, RectangleLine };
    enum class Leave { Destroy, LifeTime, RemovedInCpp, RemovedByScript, ScriptEmptiesLayer };

    struct ShownCase
    {
        Owner owner;
        Kind kind;
        Leave leave;
    };

    std::string CaseName(const ShownCase& c)
    {
        const char* owners[] = {"Sprite", "Layer"};
        const char* kinds[] = {"Line", "Circle", "RectangleLine"};
        const char* ways[] = {"Destroyed", "LifeTime", "RemovedInCpp", "RemovedByScript", "ScriptEmptiesLayer"};
        return std::string(owners[static_cast<int>(c.owner)]) + kinds[static_cast<int>(c.kind)] +
               ways[static_cast<int>(c.leave)];
    }

    void PrintTo(const ShownCase& c, std::ostream* out)
    {
        *out << CaseName(c);
    }

    // The lines and circles among the layer's committed objects.
    struct ShapeCounts
    {
        std::size_t lines = 0;
        std::size_t circles = 0;
        bool operator==(const ShapeCounts&) const = default;
    };

    std::ostream& operator<<(std::ostream& out, const ShapeCounts& counts)
    {
        return out << counts.lines << " lines, " << counts.circles << " circles";
    }

    ShapeCounts CountShapes(const Marrowgate::Layer& layer)
    {
        Marrowgate::Layer::ObjectList objects;
        layer.ListGameObjects(objects);
        ShapeCounts counts;
        for (GameObject* object : objects)
        {
            counts.lines += dynamic_cast<Marrowgate::Line*>(object) != nullptr ? 1 : 0;
            counts.circles += dynamic_cast<Marrowgate::Circle*>(object) != nullptr ? 1 : 0;
        }
        return counts;
    }

    // Saves the game from its own update once the object of the watched id
    // has left the layer's committed objects: after the layer freed it and,
    // its id being lower than the sprite's, before the sprite's frame.
    class WindowSaver : public GameObject
    {
    public:
        WindowSaver(TestGame& game, std::vector<uint8_t>& bytes) : game(game), bytes(bytes) {}
        void Update(float dt) override
        {
            GameObject::Update(dt);
            if (watched && bytes.empty() && GetLayer()->FindGameObjectById(*watched) == nullptr)
                bytes = SavedBytes(game);
        }
        std::optional<uint32_t> watched;

    private:
        TestGame& game;
        std::vector<uint8_t>& bytes;
    };

    class ShownShapesFixture : public ScriptGameFixture
    {
    protected:
        Marrowgate::Layer* Field() const { return game->GetCurrentLevel()->GetLayer(1); }
        Marrowgate::Sprite* Hero() const { return dynamic_cast<Marrowgate::Sprite*>(Find(*game, "hero")); }

        void Steps(int count)
        {
            for (int i = 0; i < count; ++i)
                game->Step();
        }

        // The saver first, so that its id is below every shape's and the
        // sprite's.
        void BuildScene(Owner owner)
        {
            Marrowgate::Layer* field = Field();
            field->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
            saver = new WindowSaver(*game, windowSave);
            saver->SetName("saver");
            field->AddGameObject(saver);
            if (owner == Owner::Layer)
                ShowStaticShapes(*field);
            else
                ShowSpriteShapes(*field);
            Steps(4);
        }

        void ShowStaticShapes(Marrowgate::Layer& field)
        {
            field.AddStaticLineSegment(Math::Point2D(-50.0f, -20.0f), Math::Point2D(50.0f, -20.0f), 1, 1);
            field.AddStaticLineSegment(Math::Point2D(50.0f, -20.0f), Math::Point2D(50.0f, 20.0f), 1, 2);
            field.AddStaticCircle(Math::Point2D(0.0f, 30.0f), 5.0f, 1, 3);
            field.SetVisibleCollisionData(true);
        }

        // A sprite whose one frame has two segments and a circle.
        void ShowSpriteShapes(Marrowgate::Layer& field)
        {
            Collision2D::CollisionActor* actor = AddOneFrameActor(*game, 10.0f);
            Collision2D::CollisionFrame* frame = actor->GetFrame(0, 0);
            frame->AddCollisionData(Math::Point2D(-5.0f, 0.0f), Math::Point2D(5.0f, 0.0f), 1, true);
            frame->AddCollisionData(Math::Point2D(-5.0f, 2.0f), Math::Point2D(5.0f, 2.0f), 2, true);
            frame->AddCollisionData(Math::Point2D(0.0f, 0.0f), 4.0f, 3, true);
            auto* sprite = new Marrowgate::Sprite(Marrowgate::Sprite::AnimationList{});
            sprite->SetName("hero");
            auto* object = new Collision2D::DynamicObject();
            object->AddCollisionData(actor, 0, 0);
            object->SetCanCollid(0, 1);
            ASSERT_NE(sprite->AddCollision(object, field.GetCollisionId()), 0u);
            sprite->SetCollisionActorIndex(static_cast<int32_t>(game->GetCollisionAssetList().size() - 1));
            field.AddGameObject(sprite);
            sprite->SetVisibleCollisionData(true);
            sprite->SetVisibleBoundingRectangle(true);
        }

        // Two segments and the four edges of the rectangle, or the layer's
        // two segments; one circle either way.
        static ShapeCounts WholeSet(Owner owner)
        {
            return owner == Owner::Sprite ? ShapeCounts{6, 1} : ShapeCounts{2, 1};
        }

        GameObject* PickShape(Owner owner, Kind kind) const
        {
            if (owner == Owner::Sprite)
            {
                Marrowgate::Sprite* sprite = Hero();
                if (kind == Kind::Line)
                    return sprite->GetCollisionLines().at(0);
                if (kind == Kind::Circle)
                    return sprite->GetCollisionCircles().at(0);
                return sprite->GetBoundingRectangleLine(0);
            }
            Marrowgate::Layer::ObjectList objects;
            Field()->ListGameObjects(objects);
            for (GameObject* object : objects)
            {
                const bool isLine = dynamic_cast<Marrowgate::Line*>(object) != nullptr;
                const bool isCircle = dynamic_cast<Marrowgate::Circle*>(object) != nullptr;
                if ((kind == Kind::Line && isLine) || (kind == Kind::Circle && isCircle))
                    return object;
            }
            return nullptr;
        }

        void MakeLeave(GameObject* shape, Leave leave)
        {
            switch (leave)
            {
            case Leave::Destroy: shape->Destroy(); break;
            case Leave::LifeTime: shape->SetLifeTime(0.05f); break;
            case Leave::RemovedInCpp: ASSERT_TRUE(Field()->RemoveGameObject(shape)); break;
            case Leave::RemovedByScript:
                SetGlobal(state, "layer", Field());
                SetGlobal(state, "target", shape);
                ASSERT_EQ(RunChunk(state, "for _, o in ipairs(layer:GetGameObjects()) do "
                                          "if o == target then layer:RemoveGameObject(o) end end"),
                          "");
                break;
            case Leave::ScriptEmptiesLayer:
                SetGlobal(state, "layer", Field());
                SetGlobal(state, "saver", saver);
                ASSERT_EQ(RunChunk(state, "hero = nil"), "");
                if (Hero() != nullptr)
                    SetGlobal(state, "hero", Hero());
                ASSERT_EQ(RunChunk(state, "for _, o in ipairs(layer:GetGameObjects()) do "
                                          "if o ~= hero and o ~= saver then layer:RemoveGameObject(o) end end"),
                          "");
                break;
            }
        }

        bool IsLeaving(const GameObject* shape) const
        {
            Marrowgate::Layer::ObjectList leaving;
            Field()->ListPendingRemovals(leaving);
            return std::find(leaving.begin(), leaving.end(), shape) != leaving.end();
        }

        void SwitchDisplay(Owner owner, bool on)
        {
            if (owner == Owner::Layer)
            {
                Field()->SetVisibleCollisionData(on);
                return;
            }
            Hero()->SetVisibleCollisionData(on);
            Hero()->SetVisibleBoundingRectangle(on);
        }

        static bool IsInLayer(const GameObject* shape, const Marrowgate::Layer* layer)
        {
            return shape != nullptr && shape->GetLayer() == layer && !shape->IsReleased();
        }

        // Right after a load: the save wrote no shape that had left.
        void ExpectEveryShapeHeldIsInTheLayer(Owner owner) const
        {
            if (owner == Owner::Layer)
                return;
            Marrowgate::Sprite* sprite = Hero();
            ASSERT_NE(sprite, nullptr);
            for (const auto& line : sprite->GetCollisionLines())
                EXPECT_TRUE(IsInLayer(line, Field()));
            for (const auto& circle : sprite->GetCollisionCircles())
                EXPECT_TRUE(IsInLayer(circle, Field()));
        }

        // The owner knows a whole set, each in the layer.
        void ExpectOwnerHoldsAWholeSet(Owner owner) const
        {
            const auto inField = [this](const auto& shape) { return IsInLayer(shape, Field()); };
            if (owner == Owner::Layer)
            {
                EXPECT_EQ(Field()->GetStaticLineObjectsCount(), 2u);
                EXPECT_EQ(Field()->GetStaticCircleObjectsCount(), 1u);
                return;
            }
            Marrowgate::Sprite* sprite = Hero();
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->GetCollisionLines().size(), 2u);
            EXPECT_TRUE(std::all_of(sprite->GetCollisionLines().begin(), sprite->GetCollisionLines().end(), inField));
            EXPECT_EQ(sprite->GetCollisionCircles().size(), 1u);
            EXPECT_TRUE(
                std::all_of(sprite->GetCollisionCircles().begin(), sprite->GetCollisionCircles().end(), inField));
            for (int edge = 0; edge < 4; ++edge)
                EXPECT_TRUE(inField(sprite->GetBoundingRectangleLine(edge))) << edge;
        }

        // Off takes every shape of the owner out of the layer; on brings a
        // whole set back.
        void ExpectTheSwitchWorks(Owner owner)
        {
            SwitchDisplay(owner, false);
            Steps(2);
            EXPECT_EQ(CountShapes(*Field()), ShapeCounts{});
            SwitchDisplay(owner, true);
            Steps(3);
            EXPECT_EQ(CountShapes(*Field()), WholeSet(owner));
            ExpectOwnerHoldsAWholeSet(owner);
        }

        WindowSaver* saver = nullptr;
        std::vector<uint8_t> windowSave;
    };

    class ShownShapesTest : public ShownShapesFixture, public ::testing::WithParamInterface<ShownCase>
    {
    };

    TEST_P(ShownShapesTest, AShapeThatLeavesIsMadeAgainAndNoSaveHoldsAFreedOne)
    {
        const ShownCase c = GetParam();
        BuildScene(c.owner);
        ASSERT_EQ(CountShapes(*Field()), WholeSet(c.owner));
        GameObject* shape = PickShape(c.owner, c.kind);
        ASSERT_NE(shape, nullptr);
        // Known by its id from here on: the test holds no reference to it.
        const uint32_t leftId = shape->GetID();
        saver->watched = leftId;

        MakeLeave(shape, c.leave);
        std::vector<uint8_t> leavingSave;
        for (int frame = 0; frame < 10; ++frame)
        {
            if (leavingSave.empty() && IsLeaving(shape))
                leavingSave = SavedBytes(*game);
            game->Step();
        }
        ASSERT_FALSE(leavingSave.empty()) << "the shape never waited to leave";
        ASSERT_FALSE(windowSave.empty()) << "the shape never left";
        EXPECT_EQ(Field()->FindGameObjectById(leftId), nullptr);
        EXPECT_EQ(CountShapes(*Field()), WholeSet(c.owner));
        ExpectOwnerHoldsAWholeSet(c.owner);
        ExpectTheSwitchWorks(c.owner);

        const std::vector<uint8_t> saves[] = {leavingSave, windowSave};
        for (const std::vector<uint8_t>& bytes : saves)
        {
            SCOPED_TRACE(&bytes == &saves[0] ? "saved while the shape was leaving" : "saved once it had left");
            ASSERT_TRUE(LoadSavedBytes(*game, bytes));
            ExpectEveryShapeHeldIsInTheLayer(c.owner);
            Steps(3);
            EXPECT_EQ(CountShapes(*Field()), WholeSet(c.owner));
            ExpectOwnerHoldsAWholeSet(c.owner);
            ExpectTheSwitchWorks(c.owner);
        }
    }

    std::vector<ShownCase> AllCases()
    {
        std::vector<ShownCase> cases;
        for (Leave leave : {Leave::Destroy, Leave::LifeTime, Leave::RemovedInCpp, Leave::RemovedByScript,
                            Leave::ScriptEmptiesLayer})
        {
            for (Kind kind : {Kind::Line, Kind::Circle, Kind::RectangleLine})
                cases.push_back({Owner::Sprite, kind, leave});
            for (Kind kind : {Kind::Line, Kind::Circle})
                cases.push_back({Owner::Layer, kind, leave});
        }
        return cases;
    }

    INSTANTIATE_TEST_SUITE_P(Ways, ShownShapesTest, ::testing::ValuesIn(AllCases()),
                             [](const ::testing::TestParamInfo<ShownCase>& info) { return CaseName(info.param); });

    // A shape the engine shows on an owner's behalf and makes again, which no
    // save holds, takes no part in a mount, from C++ or a script, as rider or
    // as support: a rider on it would keep every save of the game from being
    // written. The shapes a sprite's save does hold mount as any object, and
    // the game still saves and loads.
    TEST_F(ShownShapesFixture, AShapeNoSaveHoldsTakesNoPartInAMount)
    {
        BuildScene(Owner::Sprite);
        ShowStaticShapes(*Field());
        auto* plain = new GameObject();
        plain->SetName("plain");
        Field()->AddGameObject(plain);
        Steps(2);
        Marrowgate::Sprite* sprite = Hero();
        ASSERT_NE(sprite, nullptr);
        // The layer's copies: the transient shapes that are not the sprite's.
        GameObject* copiedLine = nullptr;
        GameObject* copiedCircle = nullptr;
        Marrowgate::Layer::ObjectList objects;
        Field()->ListGameObjects(objects);
        const auto isBoundingLine = [sprite](const GameObject* object) {
            for (int edge = 0; edge < 4; ++edge)
            {
                if (object == sprite->GetBoundingRectangleLine(edge))
                    return true;
            }
            return false;
        };
        for (GameObject* object : objects)
        {
            if (!object->IsTransient() || isBoundingLine(object))
                continue;
            if (dynamic_cast<Marrowgate::Circle*>(object) != nullptr)
                copiedCircle = object;
            else
                copiedLine = object;
        }
        ASSERT_NE(copiedLine, nullptr);
        ASSERT_NE(copiedCircle, nullptr);

        struct Row
        {
            const char* shape;
            GameObject* object;
            bool mounts;
        };
        const Row rows[] = {
            {"a sprite's bounding-rectangle line", sprite->GetBoundingRectangleLine(0), false},
            {"a layer's copy of a static line", copiedLine, false},
            {"a layer's copy of a static circle", copiedCircle, false},
            {"a sprite's collision line", sprite->GetCollisionLines().at(0), true},
        };
        SetGlobal(state, "plain", plain);
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.shape);
            SetGlobal(state, "shape", row.object);
            for (const bool fromScript : {false, true})
            {
                for (const bool shapeRides : {false, true})
                {
                    GameObject* support = shapeRides ? plain : row.object;
                    GameObject* rider = shapeRides ? row.object : plain;
                    if (fromScript)
                        ASSERT_EQ(RunChunk(state, shapeRides ? "plain:Mount(shape)" : "shape:Mount(plain)"), "");
                    else
                        EXPECT_EQ(support->Mount(rider), row.mounts);
                    EXPECT_EQ(rider->GetMountSupport(), row.mounts ? support : nullptr);
                    EXPECT_EQ(support->GetMounts().size(), row.mounts ? 1u : 0u);
                    EXPECT_TRUE(rider->GetMounts().empty());
                    support->UnMount(rider);
                }
            }
        }

        const std::string saveName = UniqueName("mount");
        sprite->Mount(plain);
        game->SaveGame(saveName.c_str());
        Steps(1);
        Marrowgate::Level* running = game->GetCurrentLevel();
        game->LoadGame(saveName.c_str());
        Steps(1);
        std::filesystem::remove(SavesFolder() / saveName);
        ASSERT_NE(game->GetCurrentLevel(), running) << "the save was not written, or was refused";
        ASSERT_NE(Find(*game, "plain"), nullptr);
        EXPECT_EQ(Find(*game, "plain")->GetMountSupport(), Hero());
    }

    // The debug display of a sprite goes with it.
    TEST_F(ShownShapesFixture, ASpriteThatLeavesItsLayerTakesItsShapesAlong)
    {
        BuildScene(Owner::Sprite);
        ASSERT_EQ(CountShapes(*Field()), WholeSet(Owner::Sprite));
        Hero()->Destroy();
        Steps(2);
        EXPECT_EQ(Hero(), nullptr);
        EXPECT_EQ(CountShapes(*Field()), ShapeCounts{});
    }
}
