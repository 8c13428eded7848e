// Arrows, fireballs, aura spheres and the bursts they leave, played through
// the real game frame in the archer's level.

#include "test_archer_level.h"

#include "Brevonia_FireballClass.h"
#include "Marrowgate_ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ArcherTest;

namespace
{
    // Far from the archer and the ground, in the air.
    constexpr float AwayX = -1000.0f;
    constexpr float AwayY = 800.0f;

    struct Kind
    {
        const char* name;
        const char* burst;
    };
    constexpr Kind Projectiles[] = {{"fireball", "fireballdestroy"}, {"aurasphere", "spheredestroy"}};

    // A copy of the template, placed and sent as its shooter does; it joins
    // the play field in the next frame.
    void Send(const char* name, float x, float y, Math::Vector2D velocity)
    {
        Marrowgate::GameObject* shot = Brevonia::CloneAt(Brevonia::Find<Marrowgate::Sprite>(name), x, y);
        ASSERT_NE(shot, nullptr);
        shot->SetVelocity(velocity);
        Brevonia::AddToPlayField(shot);
    }

    // The copies of a template in play (the template is the first of them).
    std::vector<Marrowgate::GameObject*> Copies(ArcherSession& s, const char* name)
    {
        std::vector<Marrowgate::GameObject*> copies = Live(s.play, name);
        std::erase(copies, s.play.Find<Marrowgate::Sprite>(name));
        return copies;
    }

    float Heading(const Marrowgate::GameObject& object)
    {
        const Math::Vector2D velocity = VelocityOf(object);
        return std::atan2(velocity.y, velocity.x) * 57.29578f;
    }

    float AngleBetween(float a, float b)
    {
        return std::fabs(std::remainder(a - b, 360.0f));
    }
}

// An arrow flies and falls, pointing along its flight, also while the game
// is paused; at its first contact it is gone and leaves one burst, even
// where two segments meet; the burst spends its particles and goes.
TEST_F(ArcherPlay, ArcherArrowFliesToItsFirstContactAndBurstsOnce)
{
    PlayTest::TestLevelFactory::TestLevel level = ArcherLevel();
    level.afterBuild = [](MyLevelFactory& factory, Marrowgate::Level&) {
        // Ground twice over left of x -200.
        factory.layer1->AddStaticLineSegment(Math::Point2D(-2000.0f, 0.0f), Math::Point2D(GroundEnd, 0.0f), 0,
                                             Brevonia::GroundId);
        factory.layer1->AddStaticLineSegment(Math::Point2D(-2000.0f, 0.0f), Math::Point2D(-200.0f, 0.0f), 0,
                                             Brevonia::GroundId);
    };
    ArcherSession s(std::move(level));
    s.Aim(s.archer->GetPositionX() - 300.0f, s.archer->GetPositionY() + 150.0f);
    s.Draw(40);
    std::vector<Marrowgate::GameObject*> arrows = s.Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    Marrowgate::GameObject* arrow = arrows[0];
    const float launch = VelocityOf(*arrow).y;

    s.play.Step(5);
    EXPECT_LT(AngleBetween(arrow->GetRotationAngle(), Heading(*arrow)), 2.0f);
    EXPECT_LT(VelocityOf(*arrow).y, launch);
    s.Game().paused = true;
    const float x = arrow->GetPositionX();
    s.play.Step(5);
    EXPECT_LT(arrow->GetPositionX(), x);

    Math::Point2D last = arrow->GetPosition();
    for (int frame = 0; frame < 600 && !s.Arrows().empty(); ++frame)
    {
        last = arrow->GetPosition();
        s.play.Step();
    }
    ASSERT_TRUE(s.Arrows().empty());
    EXPECT_LT(last.x, -250.0f);
    std::vector<Marrowgate::GameObject*> bursts = Live(s.play, "arrowdestroy");
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_STREQ(bursts[1]->GetClassName(), "ArrowEffect");
    EXPECT_NEAR(bursts[1]->GetPositionX(), last.x, 20.0f);
    EXPECT_NEAR(bursts[1]->GetPositionY(), last.y, 20.0f);

    s.play.Step(60);
    EXPECT_EQ(Live(s.play, "arrowdestroy").size(), 1u);
    EXPECT_NE(s.play.Find<Marrowgate::Sprite>("arrow"), nullptr);
}

// A fireball or an aura sphere stands still while the game is paused and
// then resumes its velocity, cut to whole units.
TEST_F(ArcherPlay, ArcherProjectilesFreezeWhilePausedAndResumeInWholeUnits)
{
    for (const Kind& kind : Projectiles)
    {
        SCOPED_TRACE(kind.name);
        ArcherSession s;
        Send(kind.name, AwayX, AwayY, Math::Vector2D(-30.7f, 2.4f));
        s.play.Step(5);
        ASSERT_EQ(Copies(s, kind.name).size(), 1u);
        Marrowgate::GameObject* shot = Copies(s, kind.name)[0];
        s.Game().paused = true;
        s.play.Step();
        const Math::Point2D held = shot->GetPosition();
        s.play.Step(30);
        EXPECT_EQ(shot->GetPositionX(), held.x);
        EXPECT_EQ(shot->GetPositionY(), held.y);
        s.Game().paused = false;
        s.play.Step();
        EXPECT_EQ(VelocityOf(*shot).x, -30.0f);
        EXPECT_EQ(VelocityOf(*shot).y, 2.0f);
    }
}

// A projectile that keeps more than 150 units of horizontal distance from
// its firing point for 2 seconds is removed: 120 frames at 60 frames a
// second, 60 at 30. One that stays near its firing point lives on.
TEST_F(ArcherPlay, ArcherProjectilesFarFromTheirFiringPointGoAfterTwoSeconds)
{
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        for (const Kind& kind : Projectiles)
        {
            SCOPED_TRACE(testing::Message() << kind.name << " dt " << dt);
            ArcherSession s;
            Send(kind.name, AwayX, AwayY, Math::Vector2D(-30.0f, 0.0f));
            Send(kind.name, AwayX, AwayY + 500.0f, Math::Vector2D(0.0f, 0.0f));
            int far = 0;
            while (far < 200)
            {
                StepAt(s.play, dt);
                ++far;
                if (Copies(s, kind.name).at(0)->GetPositionX() < AwayX - 150.0f)
                    break;
            }
            const int twoSeconds = static_cast<int>(std::lround(2.0f / dt));
            StepAt(s.play, dt, twoSeconds);
            EXPECT_EQ(Copies(s, kind.name).size(), 2u);
            StepAt(s.play, dt, 2);
            std::vector<Marrowgate::GameObject*> left = Copies(s, kind.name);
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0]->GetPositionX(), AwayX);
        }
    }
}

// Touching the archer a projectile bursts, costs her a hit point and is
// gone; one that touches her while she is invulnerable is gone too, with
// its burst, and costs nothing.
TEST_F(ArcherPlay, ArcherIsHurtByProjectilesThatBurstOnHer)
{
    for (const Kind& kind : Projectiles)
    {
        SCOPED_TRACE(kind.name);
        ArcherSession s;
        s.Game().hp = 5;
        // The first touch counts; the second comes while she still blinks.
        for (const int invulnerableAfter : {74, 11})
        {
            Send(kind.name, s.archer->GetPositionX() + 10.0f, s.archer->GetPositionY(), Math::Vector2D(0.0f, 0.0f));
            s.play.Step(3);
            EXPECT_EQ(s.Game().hp, 4);
            EXPECT_EQ(s.archer->invulnerability, invulnerableAfter);
            EXPECT_TRUE(Copies(s, kind.name).empty());
            EXPECT_EQ(Live(s.play, kind.burst).size(), 2u);
            s.play.Step(60);
        }
    }
}

// An arrow that flies into an aura sphere removes it, without a burst of
// the sphere; a fireball is not stopped by arrows. The arrow bursts either
// way.
TEST_F(ArcherPlay, ArcherArrowsStopAuraSpheresButNotFireballs)
{
    struct Case
    {
        Kind kind;
        bool survives;
    };
    for (const Case c : {Case{Projectiles[0], true}, Case{Projectiles[1], false}})
    {
        SCOPED_TRACE(c.kind.name);
        ArcherSession s;
        Send(c.kind.name, AwayX, AwayY, Math::Vector2D(0.0f, 0.0f));
        Send("arrow", AwayX + 100.0f, AwayY, Math::Vector2D(-40.0f, 0.0f));
        s.play.Step(15);
        EXPECT_TRUE(s.Arrows().empty());
        EXPECT_EQ(Live(s.play, "arrowdestroy").size(), 2u);
        EXPECT_EQ(Copies(s, c.kind.name).size(), c.survives ? 1u : 0u);
        EXPECT_EQ(Live(s.play, c.kind.burst).size(), 1u);
    }
}

// A copy starts from its class's defaults, not from its template's state:
// a template that was paused with a velocity put aside hands neither on.
TEST_F(ArcherPlay, ArcherProjectileCopiesStartFromTheirDefaults)
{
    ArcherSession s;
    auto* fireball = s.play.Find<FireballClass>("fireball");
    ASSERT_NE(fireball, nullptr);
    fireball->pause = Brevonia::FreezeState{true, 99, 99};
    fireball->startX = 12345;
    fireball->currentX = -12345;
    Send("fireball", AwayX, AwayY, Math::Vector2D(-30.0f, 0.0f));
    s.play.Step(3);
    std::vector<Marrowgate::GameObject*> copies = Copies(s, "fireball");
    ASSERT_EQ(copies.size(), 1u);
    const auto* copy = static_cast<const FireballClass*>(copies[0]);
    EXPECT_EQ(VelocityOf(*copy).x, -30.0f);
    EXPECT_FALSE(copy->pause.pauseLatched);
    EXPECT_EQ(copy->startX, static_cast<int32_t>(AwayX));
}

// A burst copy of each effect template spends its particles once and
// destroys itself; the templates stay.
TEST_F(ArcherPlay, ArcherBurstsSpendTheirParticlesAndGo)
{
    struct Case
    {
        const char* name;
        const char* className;
    };
    const Case cases[] = {{"arrowdestroy", "ArrowEffect"},
                          {"fireballdestroy", "FireballEffect"},
                          {"spheredestroy", "SphereEffect"},
                          {"explosion", "explosionEffect"}};
    ArcherSession s;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Brevonia::BurstFrom(s.play.Find<Marrowgate::ParticleSystem>(c.name), 100.0f, 500.0f);
        s.play.Step();
        std::vector<Marrowgate::GameObject*> bursts = Live(s.play, c.name);
        ASSERT_EQ(bursts.size(), 2u);
        EXPECT_STREQ(bursts[1]->GetClassName(), c.className);
        auto* burst = static_cast<Marrowgate::ParticleSystem*>(bursts[1]);
        std::size_t alive = 0;
        for (const Marrowgate::ParticleState& particle : burst->GetParticles())
            alive += particle.alive;
        EXPECT_GT(alive, 0u);
        s.play.Step(40);
        EXPECT_EQ(Live(s.play, c.name).size(), 1u);
    }
}
