// The archer's bow and her two power-ups, played through the real game
// frame: the charge of a draw, the arrow's speed and direction, rapid fire
// and prayer with their counts and durations, and a level that lacks the
// objects her bow and power-ups use.

#include "test_archer_level.h"

#include "Brevonia_AuraEffect.h"
#include "Brevonia_CursorClass.h"
#include "Brevonia_PrayerEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace ArcherTest;
namespace Keys = Brevonia::Keys;

namespace
{
    constexpr float Fast = 1.0f / 60.0f;
    constexpr float Slow = 1.0f / 30.0f;

    int Frames(float seconds, float dt)
    {
        return static_cast<int>(std::lround(seconds / dt));
    }

    // A press of a key or the button for one frame at dt.
    void Tap(ArcherSession& s, int key, float dt)
    {
        s.play.HoldKey(key);
        StepAt(s.play, dt);
        s.play.ReleaseKey(key);
    }

    void Click(ArcherSession& s, float dt)
    {
        s.play.HoldButton(0);
        StepAt(s.play, dt);
        s.play.ReleaseButton(0);
        StepAt(s.play, dt);
    }

    // The pixels of the frame as it stands in the pointer's 64 by 64 square
    // around the client point (x, y), y from the bottom; empty when the
    // picture cannot be read.
    std::vector<uint8_t> PointerPicture(PlayTest::Session& play, int x, int y)
    {
        std::vector<uint8_t> rgb;
        play.ReadFrame(rgb);
        const int width = static_cast<int>(play.Game().GetResolutionWidth());
        const int height = static_cast<int>(play.Game().GetResolutionHeight());
        const std::size_t stride = PlayTest::FrameStride(width);
        if (x < 32 || y < 32 || x + 32 > width || y + 32 > height || rgb.size() < stride * height)
            return {};
        std::vector<uint8_t> square;
        for (int row = y - 32; row < y + 32; ++row)
        {
            const auto first = rgb.begin() + static_cast<std::ptrdiff_t>(row * stride + (x - 32) * 3);
            square.insert(square.end(), first, first + 64 * 3);
        }
        return square;
    }

    bool RidesOn(const Marrowgate::GameObject* glow, const ArcherClass* archer)
    {
        return glow != nullptr && glow->GetMountSupport() == archer &&
               glow->GetPositionX() == archer->GetPositionX() && glow->GetPositionY() == archer->GetPositionY();
    }
}

// The charge counts the frames the button is held, up to 70; a release
// below 13 shoots nothing, from 13 on it shoots an arrow whose speed is the
// charge, and the shot's sound starts with it. Frames, not seconds: the same
// at 60 and at 30 frames a second.
TEST_F(ArcherPlay, ArcherShootsAtTheChargeOfHerDraw)
{
    struct Case
    {
        int frames;
        int speed;   // 0: no arrow
    };
    for (const float dt : {Fast, Slow})
    {
        for (const Case c : {Case{12, 0}, Case{13, 13}, Case{40, 40}, Case{70, 70}, Case{100, 70}})
        {
            SCOPED_TRACE(testing::Message() << "dt " << dt << ", " << c.frames << " frames");
            ArcherSession s;
            s.play.FreezeSound();
            auto* shot = s.play.Find<Marrowgate::Sound>("shot");
            ASSERT_NE(shot, nullptr);
            s.Aim(s.archer->GetPositionX() + 400.0f, s.archer->GetPositionY());
            s.play.HoldButton(0);
            StepAt(s.play, dt, c.frames);
            EXPECT_EQ(s.archer->charge, std::min(c.frames, 70));
            EXPECT_TRUE(s.Arrows().empty());
            EXPECT_FALSE(shot->IsPlaying());
            s.play.ReleaseButton(0);
            StepAt(s.play, dt);
            EXPECT_EQ(s.archer->charge, 0);
            EXPECT_EQ(shot->IsPlaying(), c.speed != 0);
            const std::vector<Marrowgate::GameObject*> arrows = s.Arrows();
            if (c.speed == 0)
            {
                EXPECT_TRUE(arrows.empty());
                continue;
            }
            ASSERT_EQ(arrows.size(), 1u);
            const Math::Vector2D velocity = VelocityOf(*arrows[0]);
            EXPECT_NEAR(velocity.x, static_cast<float>(c.speed), 0.05f);
            EXPECT_NEAR(velocity.y, 0.0f, 1.0f);
            // It left the bow 17 units above her.
            EXPECT_NEAR(arrows[0]->GetPositionY(), s.archer->GetPositionY() + 17.0f, 2.0f);
        }
    }
}

// The arrow flies from her toward the point under the mouse, which the
// camera's position turns from client pixels into the world.
TEST_F(ArcherPlay, ArcherShootsTowardTheMouseAsTheCameraShowsIt)
{
    struct Case
    {
        float cameraX, cameraY;
        float aimX, aimY;   // relative to her
    };
    const Case cases[] = {
        {0, 0, -300, 300},
        {0, 0, 0, 300},
        {0, 0, 250, -30},
        {200, 150, -100, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << "," << c.cameraY << " aim " << c.aimX << ","
                                        << c.aimY);
        ArcherSession s;
        auto* camera = s.play.Find<Marrowgate::Camera>("camera0");
        ASSERT_NE(camera, nullptr);
        camera->SetPosition(c.cameraX, c.cameraY);
        const float x = s.archer->GetPositionX();
        const float y = s.archer->GetPositionY();
        s.Aim(x + c.aimX - c.cameraX, y + c.aimY - c.cameraY);
        s.Draw(40);
        const std::vector<Marrowgate::GameObject*> arrows = s.Arrows();
        ASSERT_EQ(arrows.size(), 1u);
        const Math::Vector2D velocity = VelocityOf(*arrows[0]);
        const float length = std::hypot(c.aimX, c.aimY);
        EXPECT_NEAR(velocity.x, 40.0f * c.aimX / length, 0.15f);
        // Its own gravity has had one physics step.
        EXPECT_NEAR(velocity.y, 40.0f * c.aimY / length, 1.0f);
    }

    // Aimed at herself: no direction, so the arrow starts at rest.
    ArcherSession s;
    s.Aim(100.0f, 200.0f);
    s.play.HoldButton(0);
    s.play.Step(40);
    Brevonia::MoveWithoutSweep(*s.archer, 100.0f, 200.0f);
    s.play.ReleaseButton(0);
    s.play.Step();
    const std::vector<Marrowgate::GameObject*> arrows = s.Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(VelocityOf(*arrows[0]).x, 0.0f);
    EXPECT_NEAR(VelocityOf(*arrows[0]).y, 0.0f, 1.0f);
}

// Key 1 spends a rapid fire: for 5 seconds the bow stays drawn at 50, so
// every click shoots at once at speed 50, the glow "aura" rides on her and
// the pointer shows its last frame, 24 (it updates after her, as in the
// levels, which place it after her). A second press meanwhile spends
// nothing. The time is in seconds: 300 frames at 60 frames a second, 150
// at 30.
TEST_F(ArcherPlay, ArcherRapidFireLastsFiveSecondsAndShootsOnEveryClick)
{
    for (const float dt : {Fast, Slow})
    {
        SCOPED_TRACE(dt);
        ArcherSession s;
        s.Game().rapidfires = 2;
        s.Aim(s.archer->GetPositionX() + 400.0f, s.archer->GetPositionY());
        auto* aura = s.play.Find<AuraEffect>("aura");
        auto* cursor = s.play.Find<CursorClass>("cursor");
        ASSERT_NE(aura, nullptr);
        ASSERT_NE(cursor, nullptr);

        Tap(s, Keys::Number1, dt);
        int frames = 1;
        EXPECT_EQ(s.Game().rapidfires, 1);
        EXPECT_TRUE(RidesOn(aura, s.archer));
        EXPECT_EQ(cursor->GetCurrentFrameIndex(), 24u);
        EXPECT_EQ(s.archer->charge, 50);
        EXPECT_EQ(s.archer->GetCurrentAnimationIndex(), Shoot);

        Tap(s, Keys::Number1, dt);
        Click(s, dt);
        frames += 3;
        EXPECT_EQ(s.Game().rapidfires, 1);
        std::vector<Marrowgate::GameObject*> arrows = s.Arrows();
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_NEAR(VelocityOf(*arrows[0]).x, 50.0f, 0.05f);

        // The glow follows her as she walks.
        s.play.HoldKey(Keys::A);
        StepAt(s.play, dt, 10);
        s.play.ReleaseKey(Keys::A);
        frames += 10;
        EXPECT_TRUE(RidesOn(aura, s.archer));
        if (dt == Fast)
            s.play.Screenshot("archer_rapid_fire");

        StepAt(s.play, dt, Frames(5.0f, dt) - frames);
        EXPECT_TRUE(RidesOn(aura, s.archer));
        EXPECT_EQ(cursor->GetCurrentFrameIndex(), 24u);
        StepAt(s.play, dt, 2);
        EXPECT_EQ(cursor->GetCurrentFrameIndex(), 0u);
        EXPECT_EQ(aura->GetMountSupport(), nullptr);
        EXPECT_EQ(aura->GetPositionX(), -100.0f);
        EXPECT_EQ(aura->GetPositionY(), 0.0f);
        EXPECT_EQ(s.archer->charge, 0);

        // Back to normal: a click shoots nothing; the last use starts
        // another period.
        const std::size_t flying = s.Arrows().size();
        Click(s, dt);
        EXPECT_EQ(s.Arrows().size(), flying);
        Tap(s, Keys::Number1, dt);
        EXPECT_EQ(s.Game().rapidfires, 0);
        EXPECT_TRUE(RidesOn(aura, s.archer));
    }
}

// While rapid fire lasts the player sees the pointer in its last frame, as
// a full draw shows it, from the frame of the press to the last frame of
// its 5 seconds, the button up or held; after it, the pointer at rest again.
// Compared with the drawn pictures of the pointer at rest (the button up)
// and fully drawn (the button held past its animation), taken before and
// after the rapid fire.
TEST_F(ArcherPlay, ArcherRapidFireShowsThePointerFullyDrawn)
{
    struct Look
    {
        const char* when;
        int frame;   // the press of 1 is frame 1
        bool fullyDrawn;
    };
    // The button is held from frame 71 to frame 100; her shot on letting go
    // has long flown by at the next look.
    constexpr int ButtonDown = 71;
    constexpr int ButtonUp = 101;
    const Look looks[] = {
        {"the frame of the press", 1, true},
        {"the button held for half a second", 100, true},
        {"its last frame", 300, true},
        {"the second frame after it", 302, false},
    };
    // The pointer over an empty spot of the field: the world point (300, 250).
    constexpr int PointerX = 512 + 300;
    constexpr int PointerY = 384 + 250;

    ArcherSession s;
    auto* cursor = s.play.Find<CursorClass>("cursor");
    ASSERT_NE(cursor, nullptr);
    s.Game().rapidfires = 1;
    s.play.MoveMouse(PointerX, PointerY);
    s.play.Step();
    const std::vector<uint8_t> atRest = PointerPicture(s.play, PointerX, PointerY);
    ASSERT_FALSE(atRest.empty());

    s.play.TapKey(Keys::Number1);
    std::vector<std::vector<uint8_t>> seen;
    int frame = 0;
    for (const Look& look : looks)
    {
        for (; frame < look.frame; ++frame)
        {
            if (frame + 1 == ButtonDown)
                s.play.HoldButton(0);
            if (frame + 1 == ButtonUp)
                s.play.ReleaseButton(0);
            s.play.Step();
        }
        EXPECT_EQ(cursor->GetCurrentFrameIndex(), look.fullyDrawn ? 24u : 0u) << look.when;
        seen.push_back(PointerPicture(s.play, PointerX, PointerY));
    }

    s.play.HoldButton(0);
    s.play.Step(90);
    ASSERT_EQ(cursor->GetCurrentFrameIndex(), 24u);
    const std::vector<uint8_t> fullyDrawn = PointerPicture(s.play, PointerX, PointerY);
    ASSERT_NE(atRest, fullyDrawn);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i] == (looks[i].fullyDrawn ? fullyDrawn : atRest)) << looks[i].when;
}

// Holding 2 spends a prayer: for 10 seconds her hit points are set back to
// 5 every frame and the glow "Prayer" rides on her. Hits still count and
// start her invulnerability. Key 2 is read as held, so holding it when a
// prayer ends starts the next one in the following frame.
TEST_F(ArcherPlay, ArcherPrayerKeepsHerHitPointsFullForTenSeconds)
{
    ArcherSession s;
    s.Game().prayers = 2;
    s.Game().hp = 2;
    auto* prayer = s.play.Find<PrayerEffect>("Prayer");
    ASSERT_NE(prayer, nullptr);

    s.play.HoldKey(Keys::Number2);
    s.play.Step();
    EXPECT_EQ(s.Game().prayers, 1);
    EXPECT_EQ(s.Game().hp, 5);
    EXPECT_TRUE(RidesOn(prayer, s.archer));

    ASSERT_TRUE(Brevonia::HurtArcher());
    EXPECT_EQ(s.Game().hp, 4);
    s.play.Step();
    EXPECT_EQ(s.Game().hp, 5);
    EXPECT_EQ(s.archer->invulnerability, 74);

    s.play.Step(600 - 2);
    EXPECT_EQ(s.Game().prayers, 1);
    s.play.Step(3);
    EXPECT_EQ(s.Game().prayers, 0);
    EXPECT_TRUE(RidesOn(prayer, s.archer));

    s.play.ReleaseKey(Keys::Number2);
    s.play.Step(601);
    EXPECT_EQ(prayer->GetMountSupport(), nullptr);
    EXPECT_EQ(prayer->GetPositionX(), -78.0f);
    EXPECT_EQ(prayer->GetPositionY(), 294.0f);
    ASSERT_TRUE(Brevonia::HurtArcher());
    s.play.Step();
    EXPECT_EQ(s.Game().hp, 4);
}

// Without uses left the keys do nothing; both power-ups can run at once,
// each for its own time, and neither time runs while the game is paused.
TEST_F(ArcherPlay, ArcherPowerUpsNeedUsesRunSideBySideAndWaitWhilePaused)
{
    ArcherSession s;
    auto* aura = s.play.Find<AuraEffect>("aura");
    auto* prayer = s.play.Find<PrayerEffect>("Prayer");
    ASSERT_NE(aura, nullptr);
    ASSERT_NE(prayer, nullptr);
    const Math::Point2D auraHome = aura->GetPosition();
    s.Game().rapidfires = 0;
    s.Game().prayers = 0;

    s.play.TapKey(Keys::Number1);
    s.play.TapKey(Keys::Number2);
    s.play.Step(2);
    EXPECT_EQ(aura->GetMountSupport(), nullptr);
    EXPECT_EQ(prayer->GetMountSupport(), nullptr);
    EXPECT_EQ(aura->GetPositionX(), auraHome.x);
    EXPECT_EQ(s.Game().rapidfires, 0);
    EXPECT_EQ(s.Game().prayers, 0);

    s.Game().rapidfires = 1;
    s.Game().prayers = 1;
    s.play.TapKey(Keys::Number1);
    s.play.TapKey(Keys::Number2);
    s.play.Step(120);
    s.Game().paused = true;
    s.play.Step(600);
    EXPECT_TRUE(RidesOn(aura, s.archer));
    EXPECT_TRUE(RidesOn(prayer, s.archer));
    EXPECT_EQ(s.archer->charge, 50);
    s.Game().paused = false;

    s.play.Step(300 - 120 - 2);
    EXPECT_TRUE(RidesOn(aura, s.archer));
    s.play.Step(3);
    EXPECT_EQ(aura->GetMountSupport(), nullptr);
    EXPECT_TRUE(RidesOn(prayer, s.archer));
    s.play.Step(600 - 300 - 2);
    EXPECT_TRUE(RidesOn(prayer, s.archer));
    s.play.Step(3);
    EXPECT_EQ(prayer->GetMountSupport(), nullptr);
}

// A level without the arrow template, the pointer, the sounds, the glows or
// the bursts: a full draw spends the charge and shoots nothing, the
// power-ups still count and time out, and hits still count.
TEST_F(ArcherPlay, ArcherWithoutHerLevelHelpersShootsNothingAndGoesOn)
{
    PlayTest::TestLevelFactory::TestLevel level = ArcherLevel();
    RemoveRows(level, {"arrow", "cursor", "shot", "archerhit", "aura", "Prayer", "fireballdestroy"});
    ArcherSession s(std::move(level));
    ASSERT_NE(s.archer, nullptr);
    s.Game().rapidfires = 1;
    s.Game().prayers = 1;

    s.Aim(300.0f, 100.0f);
    s.Draw(40);
    EXPECT_EQ(s.archer->charge, 0);
    EXPECT_TRUE(s.Arrows().empty());

    s.play.TapKey(Keys::Number1);
    s.play.TapKey(Keys::Number2);
    s.play.Step();
    EXPECT_EQ(s.Game().rapidfires, 0);
    EXPECT_EQ(s.Game().prayers, 0);
    s.Draw(1);
    // A fireball strikes her and leaves no burst.
    Marrowgate::GameObject* fireball = Brevonia::CloneAt(s.play.Find<Marrowgate::Sprite>("fireball"),
                                                         s.archer->GetPositionX() + 10.0f, s.archer->GetPositionY());
    ASSERT_NE(fireball, nullptr);
    Brevonia::AddToPlayField(fireball);
    s.play.Step(3);
    EXPECT_EQ(s.archer->invulnerability, 74);
    EXPECT_EQ(Live(s.play, "fireball").size(), 1u);
    s.play.Step(660);
    EXPECT_EQ(s.archer->charge, 0);
    EXPECT_EQ(s.archer->invulnerability, 0);
    EXPECT_EQ(s.Game().hp, 5);
}
