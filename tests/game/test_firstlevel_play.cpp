// The first level played on its real geometry: where parked templates rest,
// how far the archer's jump carries her along the route, and pictures of the
// level (build/screenshots/firstlevel_*.png) for a person to check that the
// geometry lies on the art.

#include "PlayTest.h"

#include "Brevonia_AnimationSheets_firstlevel.h"
#include "Brevonia_LevelContent.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"
#include "Physics_ConstantForce.h"
#include "Physics_GravityForce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace Brevonia::Content;

namespace
{

    // A stand-in for the archer that moves by her rules: every frame her
    // forces are cleared; gravity 100 (twice in the frame a jump starts, when
    // she changes state) and a push for one frame (300 to the right while
    // walking, 2600 up in a jump's first frame) are added; her horizontal
    // velocity is divided by 1.41. The physics scale (15) turns these into
    // accelerations.
    class ArcherProbe
    {
    public:
        ArcherProbe(PlayTest::Session& session, Marrowgate::Sprite& sprite) : play(session), body(sprite) {}

        // walk: 1 right (D held), -1 left (A held), 0 neither.
        void Frame(int walk, bool jump)
        {
            body.RemoveAllForces();
            body.AddForce(MARROW_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), jump ? 200.0f : 100.0f));
            body.AddForce(MARROW_NEW Physics2D::ConstantForce(
                Math::Vector2D(300.0f * static_cast<float>(walk), jump ? 2600.0f : 0.0f), 1.0f / 60.0f));
            Math::Vector2D velocity;
            body.GetVelocity(velocity);
            velocity.x = static_cast<float>(static_cast<double>(velocity.x) / static_cast<double>(1.41f));
            body.SetVelocity(velocity);
            play.Step();
        }

        // Frames without input until she stands still.
        void Settle(int frames = 40)
        {
            for (int i = 0; i < frames; ++i)
                Frame(0, false);
        }

        float X() const { return body.GetPositionX(); }
        float Y() const { return body.GetPositionY(); }

    private:
        PlayTest::Session& play;
        Marrowgate::Sprite& body;
    };

    // A level of its own over the first level's geometry: only the stand-in,
    // an "archer" with her collision actor and collision block (so that the
    // contact rules treat her as the archer) and a body without gravity.
    PlayTest::TestLevelFactory* ProbeLevel()
    {
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        PlayTest::TestLevelFactory::TestLevel level;
        level.shape.layer1Grid = MyLevelFactory::GetLevelShape(MyGame::Level_firstlevel).layer1Grid;
        level.rows[1] = {SpriteRow{.name = "archer", .animations = {&firstlevel::Sheet_Idle}, .actor = 26,
                                   .collision = &C11, .physics = &P1, .position = {154, 201}}};
        level.afterBuild = [](MyLevelFactory& built, Marrowgate::Level&) { LoadStaticCollision(built, MyGame::Level_firstlevel, 1); };
        factory->AddLevel(level);
        return factory;
    }

    // A stretch she stands on: from left to right at the height top.
    struct Ledge
    {
        float left;
        float right;
        float top;
    };

    // One jump of the route: she stands at startX on from, walks towards
    // jumpX, jumps there and keeps walking until she passes releaseX; she
    // must come to rest on to.
    struct Hop
    {
        const char* what;
        Ledge from;
        float startX;
        float jumpX;
        float releaseX;
        Ledge to;
    };
}

TEST_F(PlayTestFixture, FirstlevelJumpsCarryTheArcherAlongTheRoute)
{
    PlayTest::Session play(ProbeLevel(), 0);
    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    ASSERT_NE(archer, nullptr);
    ArcherProbe probe(play, *archer);

    // She falls from her start onto the ground and rests a little above it.
    probe.Settle();
    EXPECT_NEAR(probe.X(), 154.0f, 1.0f);
    const float rest = probe.Y() - 75.0f;
    EXPECT_GT(rest, 45.0f);
    EXPECT_LT(rest, 62.0f);

    // A standing jump at the right end of the strip reaches the exit flag's
    // lowest edge (8 below its place, 198).
    PlayTest::Place(*archer, 10300, 80 + rest);
    probe.Settle(10);
    float top = probe.Y();
    probe.Frame(0, true);
    for (int i = 0; i < 60; ++i)
    {
        top = std::max(top, probe.Y());
        probe.Frame(0, false);
    }
    std::printf("[          ] rests %.1f above the ground; a standing jump rises %.1f\n", rest,
                top - (80 + rest));
    // Her circle (22 below and 27 down from her place, contact within 10)
    // meets the flag's segment at 190.
    EXPECT_GE(top - 27 + 22 + 10, 190.0f);

    const Ledge ground1{1, 5616, 77};
    const Ledge ground2{6443, 10348, 78};
    const Hop route[] = {
        // The jump tutorial: the stairs up from the ground.
        {"ground to the first step", {1, 5616, 76}, 800, 920, 1060, {996, 1141, 186}},
        {"to the ledge at 240", {996, 1141, 186}, 1010, 1120, 1260, {1202, 1494, 240}},
        {"to the ledge at 319", {1202, 1494, 240}, 1380, 1470, 1610, {1561, 1706, 319}},
        {"to the ledge at 408", {1561, 1706, 319}, 1580, 1690, 1830, {1784, 1929, 408}},
        {"to the ledge at 495", {1784, 1929, 408}, 1800, 1910, 2060, {2015, 2160, 495}},
        {"to the top ledge at 571", {2015, 2160, 495}, 2030, 2140, 2300, {2250, 2395, 571}},
        // Over the gap.
        {"ground to the step at 181", ground1, 4380, 4470, 4600, {4559, 4702, 181}},
        {"to the ledge at 226", {4559, 4702, 181}, 4580, 4685, 4830, {4779, 4993, 226}},
        {"to the ledge at 320", {4779, 4993, 226}, 4880, 4975, 5140, {5088, 5302, 320}},
        {"to the totem's ledge at 403", {5088, 5302, 320}, 5190, 5285, 5450, {5403, 5617, 403}},
        {"to the first tile over the gap", {5403, 5617, 403}, 5500, 5600, 5770, {5745, 5817, 465}},
        {"to the second tile", {5745, 5817, 465}, 5750, 5800, 5950, {5925, 5997, 465}},
        {"to the third tile", {5925, 5997, 465}, 5930, 5980, 6125, {6100, 6172, 465}},
        {"to the fourth tile", {6100, 6172, 465}, 6105, 6155, 6310, {6286, 6358, 465}},
        {"down to the checkpoint's ledge", {6286, 6358, 465}, 6290, 6340, 6480, {6425, 6639, 388}},
        {"down to the ledge at 290", {6425, 6639, 388}, 6560, 6620, 6760, {6702, 7130, 290}},
        {"down to the tile at 168", {6702, 7130, 290}, 7050, 7110, 7190, {7165, 7237, 168}},
        {"down to the ground", {7165, 7237, 168}, 7170, 7220, 7300, ground2},
        // Up to the ledge of the enemy near the quiver, partly leftwards.
        {"ground to the step at 181", ground2, 9250, 9340, 9420, {9395, 9467, 181}},
        {"to the step at 244", {9395, 9467, 181}, 9400, 9450, 9550, {9530, 9602, 244}},
        {"back left to the step at 342", {9530, 9602, 244}, 9595, 9545, 9440, {9390, 9462, 342}},
        {"left to the step at 433", {9390, 9462, 342}, 9455, 9405, 9300, {9248, 9320, 433}},
        {"left to the ledge at 533", {9248, 9320, 433}, 9315, 9265, 9150, {8889, 9178, 533}},
        // The steps between the first two enemies.
        {"ground to the step at 173", ground1, 2600, 2700, 2780, {2750, 2822, 173}},
        {"to the ledges at 239", {2750, 2822, 173}, 2755, 2805, 2920, {2879, 3128, 239}},
    };
    for (const Hop& hop : route)
    {
        SCOPED_TRACE(hop.what);
        PlayTest::Place(*archer, hop.startX, hop.from.top + rest + 5);
        probe.Settle(20);
        ASSERT_NEAR(probe.Y(), hop.from.top + rest, 3.0f) << "she does not stand on the ledge she starts from";
        const int walk = hop.jumpX > hop.startX ? 1 : -1;
        const auto passed = [&](float x) { return (probe.X() - x) * static_cast<float>(walk) >= 0.0f; };
        bool jumped = false;
        int still = 0;
        for (int frames = 0; frames < 240 && still < 10; ++frames)
        {
            const bool jump = !jumped && passed(hop.jumpX);
            jumped = jumped || jump;
            const float before = probe.Y();
            probe.Frame(!jumped || !passed(hop.releaseX) ? walk : 0, jump);
            still = jumped && frames > 20 && std::fabs(probe.Y() - before) < 0.01f ? still + 1 : 0;
        }
        EXPECT_TRUE(jumped);
        EXPECT_NEAR(probe.Y(), hop.to.top + rest, 3.0f);
        EXPECT_GE(probe.X(), hop.to.left);
        EXPECT_LE(probe.X(), hop.to.right);
    }
}

// The parked gold bars rest where they are built: the first is the template
// of every dropped bar, the other two wait on their holders for an arrow.
TEST_F(PlayTestFixture, FirstlevelGoldBarsRestWhereTheyAreBuilt)
{
    PlayTest::Session play(MyGame::Level_firstlevel);
    play.Step(180);
    Marrowgate::Layer::ObjectList bars;
    play.Level()->GetLayer(1)->ListGameObjectsByName("gold", bars);
    ASSERT_EQ(bars.size(), 3u);
    const float built[3][2] = {{-321, 205}, {4259, 415}, {6798, 633}};
    for (std::size_t i = 0; i < bars.size(); ++i)
    {
        EXPECT_NEAR(bars[i]->GetPositionX(), built[i][0], 0.5f) << i;
        EXPECT_NEAR(bars[i]->GetPositionY(), built[i][1], 2.0f) << i;
    }
    // The arrow template is still there to be copied.
    EXPECT_NE(play.Find<Marrowgate::Sprite>("arrow"), nullptr);
}

// Pictures for a person to look at: the level with its static segments drawn
// over it, every 900 units from the left end to the right; the start; the
// exit flag in its place after the flying enemy's defeat.
TEST_F(PlayTestFixture, FirstlevelPictures)
{
    PlayTest::Session play(MyGame::Level_firstlevel);
    play.Step();
    auto* archer = play.Find<Marrowgate::Sprite>("archer");
    auto* flag = play.Find<Marrowgate::Sprite>("flag");
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(flag, nullptr);

    // Where she stands after she has landed at her start.
    PlayTest::Place(*archer, 154, 75 + 49);
    play.Step(20);
    EXPECT_FALSE(play.Screenshot("firstlevel_start").empty());

    play.Game().flyingEnemyBDefeated = 1;
    PlayTest::Place(*flag, 10400, 198);
    PlayTest::Place(*archer, 10250, 80 + 49);
    play.Step(2);
    EXPECT_FALSE(play.Screenshot("firstlevel_exit").empty());

    // The camera follows her and keeps its centre at y 320 or above, where
    // every ledge and holder is in view.
    Marrowgate::Layer* field = play.Level()->GetLayer(1);
    field->SetCollisionDataColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    field->SetVisibleCollisionData(true);
    for (int x = 512; x < 10400; x += 900)
    {
        PlayTest::Place(*archer, static_cast<float>(x), 320);
        play.Step(2);
        char name[64];
        std::snprintf(name, sizeof name, "firstlevel_geometry_%05d", x);
        EXPECT_FALSE(play.Screenshot(name).empty()) << name;
    }
}
