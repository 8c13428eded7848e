// The gameplay classes meeting each other as the levels build them: the
// objects are the real rows of a playable level (their classes, collision
// actors, collision sets and bodies), moved onto a flat strip of ground, and
// the level index is that level's, so its contact rules apply. The archer
// shoots with the mouse, the enemies shoot their own fireballs.

#include "PlayTest.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_ArrowClass.h"
#include "Brevonia_ArrowEffect.h"
#include "Brevonia_FireballClass.h"
#include "Brevonia_FireballEffect.h"
#include "Brevonia_GoldClass.h"
#include "Brevonia_Input.h"
#include "Brevonia_LevelContent.h"
#include "Brevonia_explosionEffect.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace
{
    using namespace Brevonia::Content;

    // The ground: user id 0 from x -2000 to 2000 at y 0. The templates wait
    // to its left, where nothing touches them and nothing holds up the ones
    // that fall.
    constexpr float GroundHalfWidth = 2000.0f;
    constexpr Point TemplatesAt{-2600.0f, 2500.0f};
    // She stands at x 0; what she shoots at stands this far to her right.
    constexpr float TargetDistance = 150.0f;

    // The first row of the level's play field of that class and name, moved
    // to position.
    ContentRow RealRow(uint32_t level, const char* className, const char* name, Point position)
    {
        if (const LayerTable* table = FindLayerTable(level, 1))
        {
            for (const ContentRow& row : table->rows)
            {
                if (std::string_view(GetRowClass(row)) != className || std::string_view(GetRowName(row)) != name)
                    continue;
                ContentRow moved = row;
                std::visit([position](auto& r) { r.position = position; }, moved);
                return moved;
            }
        }
        ADD_FAILURE() << "level " << level << " has no " << className << " named " << name;
        return SpriteRow{};
    }

    // The archer standing on the ground, the templates, bursts and sound
    // effects her classes and her enemies look up, and the rows of the test.
    PlayTest::TestLevelFactory* Field(uint32_t level, const std::vector<ContentRow>& own)
    {
        PlayTest::TestLevelFactory::TestLevel test;
        test.shape.layer1Grid = {-3000, -1500, 6000, 5000};
        test.rows[1] = {
            RealRow(level, "ArcherClass", "archer", {0, 60}),
            RealRow(level, "ArrowClass", "arrow", TemplatesAt),
            RealRow(level, "FireballClass", "fireball", {TemplatesAt.x - 200, TemplatesAt.y}),
            RealRow(level, "GoldClass", "gold", {TemplatesAt.x - 400, TemplatesAt.y}),
            RealRow(level, "ArrowEffect", "arrowdestroy", TemplatesAt),
            RealRow(level, "FireballEffect", "fireballdestroy", TemplatesAt),
            RealRow(level, "explosionEffect", "explosion", TemplatesAt),
            RealRow(level, "SEclass", "shot", {}),
            RealRow(level, "SEclass", "archerhit", {}),
            RealRow(level, "SEclass", "enemydestroy", {}),
            RealRow(level, "SEclass", "fireball", {}),
        };
        test.rows[1].insert(test.rows[1].end(), own.begin(), own.end());
        test.afterBuild = [](MyLevelFactory& factory, Marrowgate::Level&) {
            factory.layer1->AddStaticLineSegment(Math::Point2D(-GroundHalfWidth, 0.0f),
                                                 Math::Point2D(GroundHalfWidth, 0.0f), 0, Brevonia::GroundId);
        };
        // The levels before it are never built; they only give it its index.
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        for (uint32_t i = 0; i <= level; ++i)
            factory->AddLevel(test);
        return factory;
    }

    struct Play
    {
        // Steps until she stands on the ground.
        Play(uint32_t level, const std::vector<ContentRow>& own, int settleFrames = 30)
            : play(Field(level, own), level)
        {
            play.Step(settleFrames);
            archer = play.Find<ArcherClass>("archer");
        }

        // The objects of class T with that name in the play field, queued
        // ones in and those on their way out left out; the templates (left
        // of the ground, where they wait or fall) too.
        template <class T>
        std::vector<Marrowgate::GameObject*> Spawned(const char* name)
        {
            Marrowgate::Layer::ObjectList found;
            play.Level()->GetLayer(1)->ListGameObjectsByName(name, found);
            std::erase_if(found, [](const Marrowgate::GameObject* object) {
                return dynamic_cast<const T*>(object) == nullptr || object->IsDestroyRequested() ||
                       object->IsDestroyed() || object->GetPositionX() < -GroundHalfWidth;
            });
            return found;
        }

        // Points the mouse at a world point ("camera0" stays at the origin).
        void Aim(float x, float y)
        {
            play.MoveMouse(512 + static_cast<int>(std::lround(x)), 384 + static_cast<int>(std::lround(y)));
        }

        // Rapid fire: from now on every click shoots at speed 50.
        void StartRapidFire()
        {
            play.Game().rapidfires = 1;
            play.TapKey(Brevonia::Keys::Number1);
            play.Step();
        }

        // A click at the target, then frames until her arrow has hit
        // something (at most a second).
        void ShootAt(const Marrowgate::GameObject& target)
        {
            Aim(target.GetPositionX(), target.GetPositionY());
            play.HoldButton(0);
            play.Step();
            play.ReleaseButton(0);
            play.Step();
            ASSERT_EQ(Spawned<ArrowClass>("arrow").size(), 1u) << "no arrow shot";
            for (int frame = 0; frame < 60 && !Spawned<ArrowClass>("arrow").empty(); ++frame)
                play.Step();
            ASSERT_TRUE(Spawned<ArrowClass>("arrow").empty()) << "the arrow is still flying";
            EXPECT_FALSE(Spawned<ArrowEffect>("arrowdestroy").empty());
        }

        PlayTest::Session play;
        ArcherClass* archer = nullptr;
    };

    bool IsGone(const Marrowgate::GameObject& object)
    {
        return object.IsDestroyRequested() || object.IsDestroyed();
    }
}

// Real arrows, shot with the mouse under rapid fire, against what the
// levels put in her way at the height of her bow: each arrow costs one hit
// point (it bursts at its first touch, so it cannot hit twice); the last
// one kills an enemy with an explosion, and a coin where it stood if it
// leaves one. A herb is taken, an aura sphere stopped by the first arrow.
TEST_F(PlayTestFixture, GameplayArrowsShotByTheBowKillWhatTheyHit)
{
    struct Case
    {
        uint32_t level;
        const char* className;
        const char* name;
        // Her bow is at y 66; the flying enemy bobs 300 units down from
        // where it starts and back up, and must stay above the ground.
        float y;
        int arrowsToKill;
        std::size_t explosions;
        std::size_t coins;
    };
    const Case cases[] = {
        {MyGame::Level_firstlevel, "Enemy1Class", "enemy1", 77, 1, 1, 1},
        {MyGame::Level_firstlevel, "TotemClass", "totem", 77, 2, 1, 1},
        {MyGame::Level_firstlevel, "feclass", "flyingenemyb", 400, 4, 1, 1},
        {MyGame::Level_firstlevel, "HerbClass", "herb1", 77, 1, 0, 0},
        {MyGame::Level_level0, "Enemy2Class", "enemy1", 77, 1, 1, 1},
        {MyGame::Level_level0, "Enemy3Class", "enemy2", 77, 1, 1, 1},
        {MyGame::Level_level0, "flyingenemy0Class", "flyingenemy1", 77, 3, 1, 1},
        {MyGame::Level_LastLevel, "AuraClass", "aurasphere", 77, 1, 0, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.className);
        Play p(test.level, {RealRow(test.level, test.className, test.name, {TargetDistance, test.y})});
        ASSERT_NE(p.archer, nullptr);
        Marrowgate::GameObject* target = p.play.Find(test.name);
        ASSERT_NE(target, nullptr);
        Core::SmartPtr<Marrowgate::GameObject> hold(target);
        p.StartRapidFire();

        for (int arrow = 1; arrow <= test.arrowsToKill; ++arrow)
        {
            SCOPED_TRACE(arrow);
            const Math::Point2D at = target->GetPosition();
            p.ShootAt(*target);
            ASSERT_EQ(IsGone(*target), arrow == test.arrowsToKill);
            if (IsGone(*target))
            {
                EXPECT_EQ(p.Spawned<explosionEffect>("explosion").size(), test.explosions);
                const std::vector<Marrowgate::GameObject*> coins = p.Spawned<GoldClass>("gold");
                ASSERT_EQ(coins.size(), test.coins);
                for (const Marrowgate::GameObject* coin : coins)
                    EXPECT_NEAR(coin->GetPositionX(), at.x, 60.0f);
            }
        }
    }
}

// The shooters' own fireballs, fired to the left at her height: a bobbing
// enemy fires as it starts, a totem 3 s after it starts. Each fireball flies
// into her, bursts, is gone, and costs her one hit point with the full
// invulnerability; the shooter itself, further away, costs nothing.
TEST_F(PlayTestFixture, GameplayShootersFireballsHitTheArcher)
{
    struct Case
    {
        uint32_t level;
        const char* className;
        const char* name;
        int framesToHit;
    };
    const Case cases[] = {
        {MyGame::Level_firstlevel, "feclass", "flyingenemyb", 60},
        {MyGame::Level_firstlevel, "TotemClass", "totem", 240},
        {MyGame::Level_level0, "TotemClass", "totem", 240},
        {MyGame::Level_LastLevel, "flyingenemy1Class", "IGNITION", 60},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.className);
        Play p(test.level, {RealRow(test.level, test.className, test.name, {2.0f * TargetDistance, 40})}, 1);
        ASSERT_NE(p.archer, nullptr);
        MyGame& game = p.play.Game();
        game.hp = 5;
        for (int frame = 0; frame < test.framesToHit && game.hp == 5; ++frame)
            p.play.Step();
        ASSERT_EQ(game.hp, 4) << "no fireball hit her";
        EXPECT_EQ(p.archer->invulnerability, Brevonia::HitInvulnerabilityFrames);
        EXPECT_EQ(p.Spawned<FireballEffect>("fireballdestroy").size(), 1u);
        EXPECT_TRUE(p.Spawned<FireballClass>("fireball").empty());
        p.play.Step(30);
        EXPECT_EQ(game.hp, 4);
    }
}

// She walks right, with D held, through the pickups on her way: each is
// taken by her own touch and gives what it gives. (The prayer statue's
// circle lies 9 units above its middle, so it stands lower than the rest.)
TEST_F(PlayTestFixture, GameplayTheArcherWalksIntoPickupsAndTakesThem)
{
    const uint32_t level = MyGame::Level_level0;
    Play p(level, {RealRow(level, "GoldClass", "gold", {120, 60}), RealRow(level, "QuiverClass", "quiver", {240, 60}),
                   RealRow(level, "HerbClass", "herb1", {360, 60}), RealRow(level, "RedherbClass", "redherb", {480, 60}),
                   RealRow(level, "PrayerClass", "prayer", {600, 30})});
    ASSERT_NE(p.archer, nullptr);
    MyGame& game = p.play.Game();
    game.gold = 0;
    game.rapidfires = 0;
    game.hp = 4;
    game.lives = 1;
    game.prayers = 0;
    p.play.HoldKey(Brevonia::Keys::D);
    for (int frame = 0; frame < 240 && p.archer->GetPositionX() < 700.0f; ++frame)
        p.play.Step();
    p.play.ReleaseKey(Brevonia::Keys::D);
    p.play.Step(2);
    ASSERT_GE(p.archer->GetPositionX(), 700.0f) << "she did not get past the pickups";
    EXPECT_EQ(game.gold, 1);
    EXPECT_EQ(game.rapidfires, 1);
    EXPECT_EQ(game.hp, 5);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.prayers, 1);
    for (const char* name : {"quiver", "herb1", "redherb", "prayer"})
        EXPECT_EQ(p.play.Find(name), nullptr) << name;
    EXPECT_TRUE(p.Spawned<GoldClass>("gold").empty());
}
