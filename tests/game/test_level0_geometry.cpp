// The static collision of "level0"'s play field: the floors the archer
// stands on, the walls at its ends, the deadly ground under its pits and the
// shelves under the parked templates. Checked against her jump in the
// physics engine and in the running game; and drawn over the level in
// pictures for a person to check.

#include "PlayTest.h"
#include "StaticCollisionFile.h"

#include "Brevonia_LevelContent.h"
#include "Brevonia_SecondLevelClass.h"
#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_StaticShapes.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Line.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Viewport.h"
#include "Physics_ConstantForce.h"
#include "Physics_GravityForce.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace Brevonia::Content;

namespace
{
    using PlayTest::LayerTableOf;
    using PlayTest::ObjectsOf;

    using Segment = PlayTest::StaticSegment;

    // The play field's static segments as the resource generator wrote them.
    std::vector<Segment> ReadPlayFieldSegments()
    {
        return PlayTest::ReadStaticSegments(MyGame::Level_level0, 1);
    }

    // Something the archer can stand on: a strip of x at a height (a floor
    // of the static collision, a travelator's belt, a moving platform in one
    // place of its travel).
    struct Floor
    {
        float left, right;
        float yLeft, yRight;
        // Moving platforms have a bottom: she cannot jump up through them.
        bool solidBelow = false;

        float HeightAt(float x) const
        {
            if (right <= left)
                return yLeft;
            return yLeft + (yRight - yLeft) * (x - left) / (right - left);
        }
    };

    // Floors: the static segments that face up (drawn from left to right).
    std::vector<Floor> StaticFloors(const std::vector<Segment>& segments)
    {
        std::vector<Floor> floors;
        for (const Segment& s : segments)
        {
            if (s.id == 0 && s.z == 0 && s.x2 > s.x1)
                floors.push_back({s.x1, s.x2, s.y1, s.y2});
        }
        return floors;
    }

    // Travelators (belt 19 above the position, x - 40 to x + 41) and moving
    // platforms (top 15 above, 54 to each side) at both ends of their travel.
    std::vector<Floor> MovingFloors()
    {
        std::vector<Floor> floors;
        for (const ContentRow& row : LayerTableOf(MyGame::Level_level0, 1).rows)
        {
            const auto* sprite = std::get_if<SpriteRow>(&row);
            if (sprite == nullptr)
                continue;
            const std::string cls = sprite->className;
            const float x = sprite->position.x;
            const float y = sprite->position.y;
            if (cls.starts_with("Travelplat"))
                floors.push_back({x - 40, x + 41, y + 19, y + 19});
            const auto platform = [&](float px, float py) {
                floors.push_back({px - 54, px + 54, py + 15, py + 15, true});
            };
            if (cls.starts_with("Platform"))
                platform(x, y);
            if (cls == "Platform1Class")
                platform(x + 200, y);
            else if (cls == "Platform2Class")
                platform(x - 200, y);
            else if (cls == "Platform3Class")
                platform(x, y + 150);
            else if (cls == "Platform4Class")
                platform(x, y - 150);
        }
        return floors;
    }

    // The floor whose top passes closest under the point (at most 3 below or above it).
    std::optional<Floor> FloorAt(const std::vector<Floor>& floors, float x, float y)
    {
        std::optional<Floor> best;
        float bestDistance = 3.0f;
        for (const Floor& floor : floors)
        {
            if (x < floor.left || x > floor.right)
                continue;
            const float distance = std::fabs(floor.HeightAt(x) - y);
            if (distance <= bestDistance)
            {
                best = floor;
                bestDistance = distance;
            }
        }
        return best;
    }

    // The archer's jump in the real physics engine, frame by frame, as her
    // class drives it: every frame her forces are taken away and given anew
    // (gravity 100, walking push 300 along x for one frame), the x velocity
    // is divided by 1.41 before the step; the jump frame adds 2600 upwards
    // and counts gravity twice (she enters the air state). Positions of her
    // lowest point relative to the take-off, taken while she walks right at
    // full speed.
    std::vector<Math::Point2D> JumpPath()
    {
        const float scale = Physics2D::PhysicsEngine::GetScale();
        Core::SmartPtr<Physics2D::PhysicsEngine> engine(MARROW_NEW Physics2D::PhysicsEngine());
        engine->SetScale(15.0f);
        Core::SmartPtr<Physics2D::RigidBody> body(MARROW_NEW Physics2D::RigidBody(
            Physics2D::MassProperties(1.0f, 0.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr));
        const uint32_t index = engine->AddRigidBody(body);
        const float dt = 1.0f / 60.0f;
        const auto frame = [&](int gravities, float pushY) {
            engine->RemoveAllRigidBodyForces(index);
            uint32_t unused = 0;
            for (int i = 0; i < gravities; ++i)
                engine->AddRigidBodyForce(index,
                                          MARROW_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 100.0f),
                                          unused);
            engine->AddRigidBodyForce(index,
                                      MARROW_NEW Physics2D::ConstantForce(Math::Vector2D(300.0f, pushY), dt),
                                      unused);
            Math::Vector2D velocity;
            engine->GetRigidBodyVelocity(index, velocity);
            velocity.x = static_cast<float>(velocity.x / static_cast<double>(1.41f));
            engine->SetRigidBodyVelocity(index, velocity);
            engine->Update(dt);
        };
        // Walking on the ground: the floor takes her weight.
        for (int i = 0; i < 120; ++i)
            frame(0, 0.0f);
        engine->SetRigidBodyPosition(index, Math::Point2D());
        std::vector<Math::Point2D> path;
        frame(2, 2600.0f);
        path.push_back(body->GetPosition());
        while (body->GetPosition().y > -600.0f)
        {
            frame(1, 0.0f);
            path.push_back(body->GetPosition());
        }
        engine->SetScale(scale);
        return path;
    }

    // How far across she gets and still comes down on a floor rise higher
    // than where she left (the last frame at or above that height); -1 when
    // she never rises that high.
    float Reach(const std::vector<Math::Point2D>& path, float rise)
    {
        float reach = -1.0f;
        for (const Math::Point2D& p : path)
        {
            if (p.y >= rise)
                reach = p.x;
        }
        return reach;
    }

    // The main road through the level, as the points where the archer
    // stands between two jumps (on a floor's top). Where moving platforms
    // meet, the two placements are those they reach at the same time.
    struct Step
    {
        const char* what;
        Math::Point2D from;
        Math::Point2D to;
    };

    const Step road[] = {
        {"grass to the first tile", {260, 76}, {287, 155}},
        {"up the steps", {323, 155}, {433, 220.5f}},
        {"", {538, 221}, {641, 305}},
        {"onto sprite14", {817, 306}, {896, 409}},
        {"onto the first moving platform", {1138, 409}, {1160, 403}},
        {"platform at its right end to the next at its left end", {1457, 403}, {1500, 403}},
        {"both back at their start", {1780, 403}, {1918, 403}},
        {"", {2226, 403}, {2266, 403}},
        {"onto the lift at its foot", {2574, 403}, {2640, 403}},
        {"lift at its top to the next platform at its left end", {2746, 553}, {2800, 600}},
        {"", {3104, 600}, {3200, 601}},
        {"onto the totem's tiles", {3505, 601}, {3560, 597}},
        {"onto the first checkpoint's tile", {3700, 597}, {3800, 706}},
        {"the climb", {3800, 706}, {3699, 820}},
        {"", {3699, 820}, {3800, 926}},
        {"", {3872, 926}, {4020, 926}},
        {"", {4092, 926}, {4224, 926}},
        {"", {4296, 926}, {4400, 1041}},
        {"", {4400, 1041}, {4296, 1157}},
        {"", {4224, 1157}, {4092, 1157}},
        {"", {4020, 1157}, {3872, 1157}},
        {"", {3800, 1157}, {3699, 1263}},
        {"", {3699, 1263}, {3800, 1377}},
        {"", {3872, 1377}, {4020, 1377}},
        {"", {4092, 1377}, {4224, 1377}},
        {"onto the travelators", {4296, 1377}, {4343, 1361}},
        {"", {4584, 1361}, {4659, 1225}},
        {"", {4900, 1225}, {4996, 1301}},
        {"", {5157, 1301}, {5250, 1099}},
        {"", {5411, 1099}, {5498, 900}},
        {"onto the tiles under the danger sign", {5579, 900}, {5655, 744}},
        {"down to the second checkpoint's row", {5799, 744}, {5799, 559}},
        {"down to the boss", {5930, 559}, {5930, 87}},
        {"up the travelators to the portal", {6400, 87}, {6400, 202}},
        {"", {6417, 202}, {6520, 300}},
    };

    // The portal's floor once it is shown: its one segment, 8 below its
    // position (6757, 352), from 93 left to 58 right of it.
    const Floor portal{6757 - 93, 6757 + 58, 344, 344};

    // A few objects and where the content parks them.
    struct Parked
    {
        const char* name;
        float x, y;
    };

    Collision2D::CollisionLayer& CollisionShapesOf(MyGame& game, Marrowgate::Layer& layer)
    {
        return *game.GetCollisionEngine()->GetLayer(layer.GetCollisionId());
    }
}

// ------------------------------------------------------- the archer's reach

// Her jump in the engine: the numbers the geometry is laid out by.
TEST(Level0Geometry, TheArchersJumpRisesAbout125)
{
    const std::vector<Math::Point2D> path = JumpPath();
    float apex = 0.0f;
    for (const Math::Point2D& p : path)
        apex = std::max(apex, p.y);
    EXPECT_NEAR(apex, 125.0f, 3.0f);
    EXPECT_NEAR(Reach(path, 0.0f), 210.0f, 5.0f);
    EXPECT_NEAR(Reach(path, 116.0f), 133.0f, 5.0f);
}

// Every step of the road from the start to the portal is a jump she can
// make: high enough, and across the gap before she falls below the floor.
TEST(Level0Geometry, EveryStepOfTheRoadIsWithinHerJump)
{
    const std::vector<Segment> segments = ReadPlayFieldSegments();
    ASSERT_FALSE(segments.empty());
    std::vector<Floor> floors = StaticFloors(segments);
    const std::vector<Floor> moving = MovingFloors();
    floors.insert(floors.end(), moving.begin(), moving.end());
    floors.push_back(portal);

    const std::vector<Math::Point2D> path = JumpPath();
    // Kept for the circle's corners and for the frame she takes off late.
    const float margin = 4.0f;
    for (const Step& step : road)
    {
        SCOPED_TRACE(std::string(step.what) + " at " + std::to_string(step.from.x) + ", " +
                     std::to_string(step.from.y));
        const std::optional<Floor> from = FloorAt(floors, step.from.x, step.from.y);
        const std::optional<Floor> to = FloorAt(floors, step.to.x, step.to.y);
        ASSERT_TRUE(from.has_value());
        ASSERT_TRUE(to.has_value());
        const bool rightwards = step.to.x >= step.from.x;
        const float gap = rightwards ? to->left - from->right : from->left - to->right;
        const float rise = step.to.y - step.from.y;
        if (gap < 0.0f)
        {
            // Straight up through a floor from below, or straight down.
            EXPECT_FALSE(rise > 0.0f && to->solidBelow);
            EXPECT_GE(Reach(path, rise + margin), 0.0f);
        }
        else
        {
            EXPECT_GE(Reach(path, rise + margin), gap + margin) << "gap " << gap << ", rise " << rise;
        }
    }
    // From the travelator at y 281 onto the shown portal.
    EXPECT_GE(Reach(path, portal.yLeft - 300 + margin), portal.left - 6601 + margin);
}

TEST(Level0Geometry, WallsCloseTheLevelAndDeadlyGroundRunsUnderIt)
{
    const std::vector<Segment> segments = ReadPlayFieldSegments();
    bool leftWall = false;
    bool rightWall = false;
    bool ceiling = false;
    bool deadly = false;
    for (const Segment& s : segments)
    {
        // Walls face into the level and reach from the deadly ground to above the highest view (2584).
        leftWall = leftWall || (s.x1 == 0 && s.x2 == 0 && s.y1 > 2584 && s.y2 <= -120 && s.id == 0);
        // The right one where the boss's row of travelators ends.
        rightWall = rightWall || (s.x1 == 7097 && s.x2 == 7097 && s.y1 <= -120 && s.y2 > 2584 && s.id == 0);
        if (s.id == 25)
        {
            // Only the archer meets level 25; below the lowest view (y -64).
            EXPECT_EQ(s.z, 25u);
            EXPECT_LT(s.y1, -64.0f);
            deadly = deadly || (s.x1 <= 0 && s.x2 >= 7097);
        }
        else if (s.id == 1)
        {
            // The walls are ground to her, so she climbs them: the ceiling
            // joins them at the top of the highest view, facing down, and is
            // no ground.
            EXPECT_EQ(s.z, 0u);
            EXPECT_TRUE(s.x1 == 7097 && s.x2 == 0 && s.y1 == 2584 && s.y2 == 2584)
                << s.x1 << "," << s.y1 << " -> " << s.x2 << "," << s.y2;
            ceiling = true;
        }
        else
        {
            EXPECT_EQ(s.z, 0u);
            EXPECT_EQ(s.id, 0u);
        }
    }
    EXPECT_TRUE(leftWall);
    EXPECT_TRUE(rightWall);
    EXPECT_TRUE(ceiling);
    EXPECT_TRUE(deadly);
}

// ---------------------------------------------------- the geometry in play

// The play field's file is read into "layer1"; the HUD and camera layers have none.
TEST_F(PlayTestFixture, Level0StaticCollisionIsReadIntoThePlayField)
{
    PlayTest::Session play(MyGame::Level_level0);
    play.Step();
    Marrowgate::Level& level = *play.Level();
    EXPECT_EQ(CollisionShapesOf(play.Game(), *level.GetLayer(1)).GetStaticLineSegmentsNumber() - 1,
              static_cast<int32_t>(ReadPlayFieldSegments().size()));
    for (uint32_t layer : {0u, 2u})
        EXPECT_EQ(CollisionShapesOf(play.Game(), *level.GetLayer(layer)).GetStaticLineSegmentsNumber() - 1, 0);
}

// The templates that gravity pulls stand on their shelves; the others, and
// the coin on its crate, do not move either. The arrow template is the
// exception: its own class gives every arrow gravity when it starts, and an
// arrow ends at its first touch, so it falls clear of the level and stays
// there to be cloned.
TEST_F(PlayTestFixture, Level0ParkedTemplatesStayWhereTheyStand)
{
    PlayTest::Session play(MyGame::Level_level0);
    play.Step(180);
    const Parked parked[] = {
        {"gold", -158, 388},       {"goldchunk", -233, 390}, {"redherb", -306, 406}, {"fireball", -493, 254},
        {"aurasphere", -662, 252}, {"gold1", 667, 726},
    };
    for (const Parked& p : parked)
    {
        auto* sprite = play.Find<Marrowgate::Sprite>(p.name);
        ASSERT_NE(sprite, nullptr) << p.name;
        EXPECT_NEAR(sprite->GetPositionX(), p.x, 1.0f) << p.name;
        EXPECT_NEAR(sprite->GetPositionY(), p.y, 1.0f) << p.name;
    }
    auto* arrow = play.Find<Marrowgate::Sprite>("arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->GetPositionX(), -65.0f, 1.0f);
    EXPECT_LT(arrow->GetPositionY(), 183.0f);
}

namespace
{
    // Pulls the archer down as her class will (her class is not playing here).
    void GiveGravity(Marrowgate::GameObject& archer)
    {
        archer.AddForce(MARROW_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 100.0f));
    }

    // Drops her into the pit left of the totem's tiles and waits out the
    // death view (2 s, which clears her forces); she is back at her respawn point.
    void DieInThePit(PlayTest::Session& play, Marrowgate::GameObject& archer)
    {
        MyGame& game = play.Game();
        const int32_t lives = game.lives;
        archer.SetPosition(3000.0f, 450.0f);
        GiveGravity(archer);
        for (int i = 0; i < 120 && game.lives == lives; ++i)
            play.Step();
        EXPECT_EQ(game.lives, lives - 1);
        play.Step(125);
        GiveGravity(archer);
    }
}

// The floors hold her at the start and where each checkpoint puts her back;
// the pits' deadly ground costs a life; the left wall stops her.
TEST_F(PlayTestFixture, Level0FloorsHoldTheArcherAtEveryRespawnPoint)
{
    PlayTest::Session play(MyGame::Level_level0);
    play.Game().lives = 5;
    play.Step();
    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    ASSERT_NE(archer, nullptr);
    auto* level = dynamic_cast<SecondLevelClass*>(play.Level());
    ASSERT_NE(level, nullptr);

    GiveGravity(*archer);
    play.Step(60);
    EXPECT_NEAR(archer->GetPositionX(), 150.0f, 0.5f);
    EXPECT_NEAR(archer->GetPositionY(), 76.0f + 49.0f, 2.0f);

    archer->SetVelocity(Math::Vector2D(-30.0f, 0.0f));
    play.Step(60);
    EXPECT_GT(archer->GetPositionX(), 20.0f);

    DieInThePit(play, *archer);
    play.Step(60);
    EXPECT_NEAR(archer->GetPositionX(), 150.0f, 0.5f);
    EXPECT_NEAR(archer->GetPositionY(), 76.0f + 49.0f, 2.0f);

    const struct
    {
        const char* checkpoint;
        Math::Point2D at;
        float floor;
        float x;
    } checkpoints[] = {
        {"checkpoint1", {3849, 781}, 706.0f, 3840.0f},
        {"checkpoint2", {5914, 634}, 744.0f, 5735.0f},
    };
    for (const auto& c : checkpoints)
    {
        SCOPED_TRACE(c.checkpoint);
        archer->SetPosition(c.at.x, c.at.y);
        play.Step(2);
        DieInThePit(play, *archer);
        play.Step(60);
        EXPECT_NEAR(archer->GetPositionX(), c.x, 0.5f);
        EXPECT_NEAR(archer->GetPositionY(), c.floor + 49.0f, 2.0f);
    }
    EXPECT_TRUE(level->checkpoint1Reached);
    EXPECT_TRUE(level->checkpoint2Reached);
}

namespace
{
    // The layer's shown static segments (one line each, made in slot order)
    // drawn over everything, three pixels wide: floors and walls magenta,
    // deadly ground red.
    void ShowStaticSegmentsOnTop(MyGame& game, Marrowgate::Layer& layer)
    {
        const Collision2D::CollisionLayer& shapes = CollisionShapesOf(game, layer);
        int32_t slot = 1;
        for (Marrowgate::GameObject* object : ObjectsOf(layer))
        {
            auto* line = dynamic_cast<Marrowgate::Line*>(object);
            if (line == nullptr || slot >= shapes.GetStaticLineSegmentsNumber())
                continue;
            const Collision2D::StaticCollisionLineSegment& source = *shapes.GetStaticLineSegment(slot++);
            const Math::Color colour = source.GetUserId() == 25 ? Math::Color(1.0f, 0.0f, 0.0f, 1.0f)
                                                                : Math::Color(1.0f, 0.0f, 1.0f, 1.0f);
            const Math::LineSegment2D& s = *source.GetLineSegment();
            line->SetModulationColor(colour);
            line->SetZOrder(2.0f);
            const bool upright = std::fabs(s.pointB.x - s.pointA.x) < std::fabs(s.pointB.y - s.pointA.y);
            for (float offset : {-1.0f, 1.0f})
            {
                const Math::Vector2D shift = upright ? Math::Vector2D(offset, 0.0f) : Math::Vector2D(0.0f, offset);
                auto* wide = MARROW_NEW Marrowgate::Line(s.pointA + shift, s.pointB + shift);
                wide->SetModulationColor(colour);
                wide->SetZOrder(2.0f);
                layer.AddGameObject(wide);
            }
        }
    }
}

// Pictures for a person to check: the level at the start and at the boss,
// then the static segments drawn over the scene at points along the road
// and over the template strip (build/screenshots/level0_*.png).
TEST_F(PlayTestFixture, Level0Screenshots)
{
    PlayTest::Session play(MyGame::Level_level0);
    play.Step(5);
    EXPECT_FALSE(play.Screenshot("level0_start").empty());

    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    ASSERT_NE(archer, nullptr);
    archer->SetPosition(6600.0f, 136.0f);
    play.Step(2);
    EXPECT_FALSE(play.Screenshot("level0_boss").empty());
    archer->SetPosition(150.0f, 150.0f);

    // A camera of the test's own, free of the level camera's bounds.
    Marrowgate::Level& level = *play.Level();
    Marrowgate::Layer& field = *level.GetLayer(1);
    auto* camera = MARROW_NEW Marrowgate::Camera(45.0f);
    camera->SetName("geometry");
    level.GetLayer(2)->AddGameObject(camera);
    level.GetViewport(0)->SetCamera(camera);
    field.SetVisibleCollisionData(true);
    play.Step();
    ShowStaticSegmentsOnTop(play.Game(), field);
    const Math::Point2D views[] = {
        {-300, 300},  {512, 320},   {1400, 320},  {2200, 400},  {2600, 900},  {2700, 1400},
        {3300, 1300}, {3700, 700},  {4000, 1100}, {4700, 1250}, {5400, 900},  {5800, 500},
        {6400, 320},  {6988, 320},  {3700, 1900},
    };
    int n = 0;
    for (const Math::Point2D& view : views)
    {
        camera->SetPosition(view);
        play.Step();
        EXPECT_FALSE(play.Screenshot("level0_geometry_" + std::to_string(++n)).empty());
    }
}
