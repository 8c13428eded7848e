// The final level, "LastLevel", as the real game builds it: its objects in
// build order, the collision objects and bodies its rows ask for, and the
// objects that wait out of the camera's sight.

#include "PlayTest.h"

#include "Brevonia_ContentClasses.h"
#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Engine_BitmapFont.h"
#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Engine_Text.h"
#include "Marrowgate_Sound.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
#include "Physics_GravityForce.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
    // Objects of the play field are numbered in build order from 1; an
    // object's id is 11 plus its number (the camera is 0, the HUD 1 to 11).
    constexpr uint32_t FirstPlayFieldId = 12;
    constexpr uint32_t PlayFieldCount = 285;

    using PlayTest::Str;
    using PlayTest::ObjectsOf;

    std::vector<int> Range(int first, int last)
    {
        std::vector<int> numbers;
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
        return numbers;
    }

    std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // The sixteen collision profiles and the objects (by number) using each.
    struct Profile
    {
        int number;
        uint8_t type;
        float thickness;
        uint8_t tileMapByRectangle;
        uint8_t z;
        std::set<int> collidesWith;
        uint8_t idle;
        std::vector<int> objects;
    };

    const std::vector<Profile>& Profiles()
    {
        static const std::vector<Profile> profiles = {
            {1, 0, 4, 1, 0, {0}, 0, {61, 92, 186}},
            {2, 1, 4, 0, 2, {0, 1}, 1, {66, 67, 78, 85, 87, 156, 157, 158, 163, 164, 178, 182, 183, 184, 192, 257, 269}},
            {3, 1, 10, 0, 0, {0, 1}, 1, {70, 196, 216, 219, 248}},
            {4, 1, 4, 1, 0, {0}, 1, {88, 125, 227}},
            {5, 1, 4, 1, 2, {0, 1}, 1, {104, 199, 204, 267}},
            {6, 1, 4, 1, 0, {0, 1}, 1, Join({105, 189, 206}, Range(235, 247))},
            {7, 1, 4, 0, 0, {0}, 1, {155, 263}},
            {8, 1, 4, 0, 4, {0, 1}, 1, {159, 230}},
            {9, 1, 10, 1, 4, {0, 1}, 1, {160, 161, 162, 188, 232, 233, 234}},
            {10, 1, 4, 0, 0, {0, 1}, 1, {179, 253}},
            {11, 1, 10, 1, 0, {0, 2, 25}, 1, {185}},
            {12, 1, 3, 1, 1, {0, 2, 4, 25}, 1, {205}},
            {13, 1, 50, 0, 0, {0, 1}, 1, {271}},
            {14, 0, 4, 1, 5, {5}, 1, {272, 273, 274, 275, 276, 278}},
            {15, 0, 4, 0, 5, {5}, 1, {277}},
            {16, 0, 4, 1, 5, {5}, 0, {279}},
        };
        return profiles;
    }

    // Objects with a rigid body, and the gravity of the two that fall.
    const std::set<int> bodies = {106, 107, 108, 149, 215,                                         // scrap
                                  78, 160, 161, 162, 179, 185, 188, 189, 192, 205, 230, 232, 233, 234, // pickups
                                  66, 67, 85, 87, 156, 157, 158, 163, 164, 178, 182, 183, 184, 257, 269, // enemies
                                  70, 125, 196, 216, 219, 248, 263, 271};                         // platforms
    const std::map<int, float> gravities = {{189, 20.0f}, {230, 9.8f}};

    // The objects whose classes give their bodies forces of their own.
    const std::set<int> forcesOfTheirOwn = {185, 205};

    struct Built
    {
        int number;
        Marrowgate::GameObject* object;
    };

    // The play field's objects by number, checking that their ids follow
    // the build order.
    // The play field as the level built it: what its first frame cloned (a
    // shooter's first fireball) comes after it.
    std::vector<Built> PlayField(PlayTest::Session& play)
    {
        std::vector<Built> built;
        for (Marrowgate::GameObject* object : ObjectsOf(*play.Level()->GetLayer(1)))
        {
            const int number = static_cast<int>(object->GetID() - FirstPlayFieldId + 1);
            if (number <= static_cast<int>(PlayFieldCount))
                built.push_back({number, object});
        }
        return built;
    }

    std::vector<float> GravityMagnitudes(Physics2D::PhysicsEngine& physics, const Marrowgate::GameObject& object)
    {
        std::vector<float> magnitudes;
        Core::SmartPtr<Physics2D::RigidBody> body = physics.GetRigidBody(object.GetPhysicsId());
        if (!body)
            return magnitudes;
        Physics2D::Forces& forces = body->GetForces();
        for (uint32_t i = 0; i < forces.GetSlotCount(); ++i)
        {
            if (const auto* gravity = dynamic_cast<const Physics2D::GravityForce*>(forces.GetForce(i)))
                magnitudes.push_back(gravity->GetMagnitude());
        }
        return magnitudes;
    }
}

TEST_F(PlayTestFixture, LastLevelBuildsItsLayersInOrder)
{
    PlayTest::Session play(MyGame::Level_menu);
    EnterLastLevel(play);
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_LastLevel);
    Marrowgate::Level* level = play.Level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Str(level->GetLayer(0)->GetName()), "LastLevel_HUD");

    // The HUD: ids 1 to 11, texts before icons; "Lives" and "Gold" each name a
    // text and an icon.
    const std::vector<std::string> hudNames = {"Lives", "HP",     "rapidfire", "prayers", "Gold",      "HUD_Bar",
                                               "Hp",    "Lives",  "Gold",      "quiver",  "prayericon"};
    const std::vector<Marrowgate::GameObject*> hud = ObjectsOf(*level->GetLayer(0));
    ASSERT_EQ(hud.size(), hudNames.size());
    for (std::size_t i = 0; i < hud.size(); ++i)
    {
        EXPECT_EQ(hud[i]->GetID(), i + 1);
        EXPECT_EQ(Str(hud[i]->GetName()), hudNames[i]);
        EXPECT_EQ(dynamic_cast<Marrowgate::Sprite*>(hud[i]) != nullptr, i >= 5) << hudNames[i];
    }
    EXPECT_EQ(play.Find<Marrowgate::Text>("Lives")->GetID(), 1u);
    EXPECT_EQ(play.Find<Marrowgate::Sprite>("Lives")->GetID(), 8u);

    // The play field: ids 12 to 296 without a gap.
    const std::vector<Built> field = PlayField(play);
    ASSERT_EQ(field.size(), PlayFieldCount);
    for (std::size_t i = 0; i < field.size(); ++i)
        ASSERT_EQ(field[i].number, static_cast<int>(i + 1));

    // Its first eleven objects and its last six, and landmarks between.
    const std::map<int, std::string> names = {
        {1, "HPfeedback"},   {2, "Lifefeed"},      {3, "HPmax"},         {4, "Instructions"}, {5, "shot"},
        {6, "bgm"},          {7, "archerhit"},     {8, "enemydestroy"},  {9, "bossdestroy"},  {10, "fireball"},
        {11, "saw"},         {12, "nightskypaper"}, {61, "sprite0"},     {66, "rightsaw"},    {67, "leftsaw"},
        {85, "rightboss"},   {87, "leftboss"},     {88, "checkpoint1"},  {178, "IGNITION"},   {185, "archer"},
        {186, "deathscreen"}, {205, "arrow"},      {235, "travelator"},  {248, "moveplat"},   {263, "wall"},
        {266, "wall"},       {270, "pausescreen"}, {271, "moveplat"},    {279, "cursor"},     {280, "aura"},
        {281, "Prayer"},     {282, "arrowdestroy"}, {283, "fireballdestroy"}, {284, "spheredestroy"},
        {285, "explosion"}};
    for (const auto& [number, name] : names)
        EXPECT_EQ(Str(field[number - 1].object->GetName()), name) << "No. " << number;

    // Names shared by kinds of objects.
    std::map<std::string, int> counts;
    for (const Built& built : field)
        ++counts[Str(built.object->GetName())];
    const std::map<std::string, int> expectedCounts = {
        {"scrap", 168},   {"nightskypaper", 11}, {"wallpaper", 4}, {"sprite3", 4},   {"sprite7", 2},
        {"moveplat", 6},  {"travelator", 13},    {"teleport", 2},  {"wall", 2},      {"flyingenemy", 8},
        {"boss", 2},      {"totem", 4},          {"herb1", 7},     {"redherb", 2},   {"quiver", 3}};
    for (const auto& [name, count] : expectedCounts)
        EXPECT_EQ(counts[name], count) << name;

    // Particle systems come last; "layer2" holds only the camera.
    for (const Built& built : field)
        EXPECT_EQ(dynamic_cast<Marrowgate::ParticleSystem*>(built.object) != nullptr, built.number >= 280)
            << "No. " << built.number;
    const std::vector<Marrowgate::GameObject*> cameraLayer = ObjectsOf(*level->GetLayer(2));
    ASSERT_EQ(cameraLayer.size(), 1u);
    EXPECT_EQ(cameraLayer[0]->GetID(), 0u);
    EXPECT_EQ(Str(cameraLayer[0]->GetName()), "camera0");

    // Every sprite starts on its first animation; the archer's own first
    // frame has already chosen hers.
    for (const Built& built : field)
    {
        const auto* sprite = dynamic_cast<const Marrowgate::Sprite*>(built.object);
        if (sprite != nullptr && built.number != 185)
        {
            EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0u) << "No. " << built.number;
        }
    }
}

TEST_F(PlayTestFixture, LastLevelGivesEachProfileItsCollisionObjectsAndBodies)
{
    PlayTest::Session play(MyGame::Level_menu);
    EnterLastLevel(play);
    const std::vector<Built> field = PlayField(play);
    ASSERT_EQ(field.size(), PlayFieldCount);

    std::map<int, const Profile*> profileOf;
    for (const Profile& profile : Profiles())
    {
        for (int number : profile.objects)
            profileOf[number] = &profile;
    }
    ASSERT_EQ(profileOf.size(), 72u);
    ASSERT_EQ(bodies.size(), 42u);

    Physics2D::PhysicsEngine& physics = *play.Game().GetPhysicsEngine();
    for (const Built& built : field)
    {
        SCOPED_TRACE("No. " + std::to_string(built.number) + " " + Str(built.object->GetName()));
        const Collision2D::DynamicObject* collision = built.object->GetCollisionObject();
        const auto found = profileOf.find(built.number);
        if (found == profileOf.end())
        {
            EXPECT_EQ(collision, nullptr);
        }
        else
        {
            const Profile& profile = *found->second;
            SCOPED_TRACE("profile " + std::to_string(profile.number));
            ASSERT_NE(collision, nullptr);
            EXPECT_NE(collision->GetCurrentCollisionFrame(), nullptr);
            EXPECT_EQ(collision->GetCollisionType(), profile.type);
            EXPECT_EQ(collision->GetCollisionThickness(), profile.thickness);
            EXPECT_EQ(collision->GetBoundingRectangleCheckingTileMap(), profile.tileMapByRectangle);
            EXPECT_EQ(collision->GetZCollision(), profile.z);
            EXPECT_EQ(collision->GetUpdateOnIdle(), profile.idle);
            for (int level = 0; level < 256; ++level)
                EXPECT_EQ(collision->GetCanCollid(level), profile.collidesWith.count(level)) << "level " << level;
        }

        const bool hasBody = bodies.count(built.number) != 0;
        EXPECT_EQ(built.object->GetPhysicsId() != 0, hasBody);
        if (!hasBody)
            continue;
        Physics2D::MassProperties mass;
        ASSERT_TRUE(physics.GetMassProperties(built.object->GetPhysicsId(), mass));
        EXPECT_EQ(mass.GetMass(), 1.0f);
        EXPECT_EQ(mass.GetInertia(), 0.0f);
        if (forcesOfTheirOwn.count(built.number) != 0)
            continue;
        const auto gravity = gravities.find(built.number);
        const std::vector<float> expected =
            gravity == gravities.end() ? std::vector<float>{} : std::vector<float>{gravity->second};
        EXPECT_EQ(GravityMagnitudes(physics, *built.object), expected);
    }
}

// Templates, pop-up texts and the pause panel wait where the camera, whose
// centre stays within x 512 to 6988 and y 320 to 2200, never looks.
TEST_F(PlayTestFixture, LastLevelKeepsItsWaitingObjectsOutOfView)
{
    PlayTest::Session play(MyGame::Level_menu);
    EnterLastLevel(play);
    const std::vector<Built> field = PlayField(play);
    ASSERT_EQ(field.size(), PlayFieldCount);
    const float viewLeft = 0.0f, viewRight = 7500.0f, viewBottom = -64.0f, viewTop = 2584.0f;

    // The pause panel as built (its classes move it from there).
    const std::map<int, Math::Point2D> panel = {
        {270, {-1920, 818}}, {272, {-1990, -331}}, {273, {-1521, -601}}, {274, {-1859, -594}},
        {275, {-1585, -342}}, {276, {-2269, -600}}, {277, {-622, 853}},  {278, {-2391, -381}},
        {279, {-3525, 2243}}};
    const bool panelClasses = Brevonia::IsContentClass("PauseClass");
    for (const auto& [number, position] : panel)
    {
        if (!panelClasses)
        {
            EXPECT_EQ(field[number - 1].object->GetPosition(), position) << "No. " << number;
        }
    }

    // The cursor (No. 279) follows the mouse from its first frame.
    const std::vector<int> waiting =
        Join(Join(Range(1, 11), {78, 179, 188, 189, 192, 205, 206, 230, 270}), Join(Range(272, 278), Range(280, 285)));
    for (int number : waiting)
    {
        const Marrowgate::GameObject& object = *field[number - 1].object;
        float halfWidth = 0.0f, halfHeight = 0.0f;
        if (const auto* sprite = dynamic_cast<const Marrowgate::Sprite*>(&object))
        {
            const Core::SmartPtr<Engine::SpriteAnimation> animation = sprite->GetEngineSprite()->GetAnimation(0);
            halfWidth = static_cast<float>(animation->GetCellWidth()) / 2.0f;
            halfHeight = static_cast<float>(animation->GetCellHeight()) / 2.0f;
        }
        else if (dynamic_cast<const Marrowgate::ParticleSystem*>(&object) != nullptr)
        {
            // How far its particles can show around it.
            halfWidth = halfHeight = 64.0f;
        }
        const Math::Point2D p = object.GetPosition();
        const bool outside = p.x + halfWidth < viewLeft || p.x - halfWidth > viewRight ||
                             p.y + halfHeight < viewBottom || p.y - halfHeight > viewTop;
        EXPECT_TRUE(outside) << "No. " << number << " " << Str(object.GetName()) << " at (" << p.x << ", " << p.y
                             << ")";
    }

    // Once the panel's classes are there, they take it to its waiting
    // points at the first frame; "Returnsprite" stays until a panel closes.
    if (!panelClasses)
        return;
    const std::map<int, Math::Point2D> waitingPoints = {
        {270, {-875, 4043}},  {272, {-945, 2894}},  {273, {-475, 2623}}, {274, {-1859, -594}},
        {275, {-2651, 2856}}, {276, {-2651, 2856}}, {277, {-2700, 2556}}, {278, {-1346, 2844}}};
    for (const auto& [number, position] : waitingPoints)
        EXPECT_EQ(field[number - 1].object->GetPosition(), position) << "No. " << number;
}

// Every picture, sound and font the level names is read from the generated
// tree: each sprite's cells are the size of its collision actor's frames (a
// picture that is missing gives a placeholder of another size), every sound
// has its data and every text its font.
TEST_F(PlayTestFixture, LastLevelLoadsEveryPictureSoundAndFont)
{
    PlayTest::Session play(MyGame::Level_menu);
    EnterLastLevel(play);
    auto& factory = static_cast<MyLevelFactory&>(*play.Game().GetLevelFactory());
    std::vector<Marrowgate::GameObject*> objects = ObjectsOf(*play.Level()->GetLayer(0));
    for (const Built& built : PlayField(play))
        objects.push_back(built.object);
    std::size_t sprites = 0, sounds = 0, texts = 0;
    for (const Marrowgate::GameObject* object : objects)
    {
        SCOPED_TRACE(Str(object->GetName()) + " id " + std::to_string(object->GetID()));
        if (const auto* sprite = dynamic_cast<const Marrowgate::Sprite*>(object))
        {
            ++sprites;
            const Collision2D::CollisionActor* actor = factory.collisionActors[sprite->GetCollisionActorIndex()];
            ASSERT_NE(actor, nullptr);
            const Collision2D::MarrowRect& frame = actor->GetFrame(0, 0)->GetBoundingRectangle(Collision2D::kNoFlip);
            const Core::SmartPtr<Engine::SpriteAnimation> animation = sprite->GetEngineSprite()->GetAnimation(0);
            EXPECT_EQ(animation->GetCellWidth(), static_cast<int>(frame.right - frame.left));
            EXPECT_EQ(animation->GetCellHeight(), static_cast<int>(frame.top - frame.bottom));
        }
        else if (const auto* sound = dynamic_cast<const Marrowgate::Sound*>(object))
        {
            ++sounds;
            EXPECT_NE(sound->GetSoundData(), nullptr);
        }
        else if (const auto* text = dynamic_cast<const Marrowgate::Text*>(object))
        {
            ++texts;
            EXPECT_TRUE(text->GetTextNode()->GetFont()->IsLoaded());
        }
    }
    EXPECT_EQ(sprites, 6u + 268u);
    EXPECT_EQ(sounds, 7u);
    EXPECT_EQ(texts, 5u + 4u);
}
