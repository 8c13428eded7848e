#include "test_pickups_level.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Input.h"
#include "Brevonia_SEclass.h"
#include "Brevonia_TotemClass.h"
#include "Brevonia_WallClass.h"
#include "Marrowgate_Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace PickupsLevel;

namespace
{
    constexpr Point TotemAt{2000, 500};

    ParticleRow Explosion()
    {
        ParticleRow row;
        row.className = "explosionEffect";
        row.name = "explosion";
        row.texture = "EXPLOSION.png";
        row.count = 8;
        row.size = 64.0f;
        row.position = {-3000, 1000};
        return row;
    }

    // The templates a totem uses, parked apart from each other.
    std::vector<ContentRow> TotemTemplates()
    {
        return {
            Solid("FireballClass", "fireball", {-3000, 3000}, PickupSheet_Fireball, &P1),
            Solid("GoldClass", "gold", {-3000, 2000}, PickupSheet_GoldBar),
            Effect("fireball"),
            Effect("enemydestroy"),
            Explosion(),
        };
    }

    PlayTest::TestLevelFactory* TotemLevel(Point archerAt)
    {
        std::vector<ContentRow> rows{Archer(archerAt), Arrow({-2000, 1500}),
                                     Solid("TotemClass", "totem", TotemAt, PickupSheet_Totem)};
        for (ContentRow& row : TotemTemplates())
            rows.push_back(row);
        return MakeFactory(rows);
    }

    // The fireballs a totem has shot so far. A real fireball is gone 2 s
    // after it has flown 150 units, so the count keeps every one seen,
    // stepping frame by frame.
    struct ShotCounter
    {
        explicit ShotCounter(PlayTest::Session& session) : play(session) { Look(); }

        void Step(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                play.Step();
                Look();
            }
        }

        // The template is not one of them.
        std::size_t Shots() const { return seen.size() - 1; }

        void Look()
        {
            for (Marrowgate::GameObject* fireball : AllNamed<Marrowgate::Sprite>(play, "fireball"))
                if (std::ranges::find(seen, fireball, &Core::SmartPtr<Marrowgate::GameObject>::Get) == seen.end())
                    seen.emplace_back(fireball);
        }

        PlayTest::Session& play;
        // Held, so that no later fireball reuses the address of a gone one.
        std::vector<Core::SmartPtr<Marrowgate::GameObject>> seen;
    };
}

// Two shots every 4.4 s, the first 3 s after the totem starts; each fireball
// flies to the left.
TEST_F(PlayTestFixture, PickupsTotemShootsTwiceEveryCycle)
{
    PlayTest::Session play(TotemLevel({0, 500}), 0);
    play.Step();
    ShotCounter counter(play);
    // Frames counted from the totem's first update; each check stays a few
    // frames clear of the moment of a shot.
    struct Check
    {
        int frame;
        std::size_t shots;
    };
    int frame = 1;
    for (Check check : {Check{176, 0}, Check{186, 1}, Check{242, 1}, Check{252, 2}, Check{440, 2},
                        Check{450, 3}, Check{506, 3}, Check{516, 4}})
    {
        counter.Step(check.frame - frame);
        frame = check.frame;
        EXPECT_EQ(counter.Shots(), check.shots) << "frame " << frame;
    }
    for (Marrowgate::GameObject* fireball : AllNamed<Marrowgate::Sprite>(play, "fireball"))
    {
        if (fireball->GetPositionX() > -3000.0f)
        {
            EXPECT_LT(fireball->GetPositionX(), TotemAt.x);
        }
    }
}

// The archer hears the shot within 1200 units to either side and up to 800
// units below the totem; above there is no limit. It shoots in any case.
TEST_F(PlayTestFixture, PickupsTotemShotIsHeardNearby)
{
    struct Case
    {
        Point archer;
        bool heard;
    };
    const Case cases[] = {
        {{TotemAt.x - 1200, TotemAt.y}, true},
        {{TotemAt.x - 1201, TotemAt.y}, false},
        {{TotemAt.x + 1200, TotemAt.y}, true},
        {{TotemAt.x, TotemAt.y - 800}, true},
        {{TotemAt.x, TotemAt.y - 801}, false},
        {{TotemAt.x + 300, TotemAt.y + 3000}, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "archer at " << test.archer.x << ", " << test.archer.y);
        PlayTest::Session play(TotemLevel(test.archer), 0);
        play.FreezeSound();
        ShotCounter counter(play);
        counter.Step(186);
        EXPECT_EQ(counter.Shots(), 1u);
        auto* sound = play.Find<SEclass>("fireball");
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->IsPlaying(), test.heard);
    }
}

// Pausing the game does not stop a totem.
TEST_F(PlayTestFixture, PickupsTotemShootsWhilePaused)
{
    PlayTest::Session play(TotemLevel({0, 500}), 0);
    play.Step();
    play.TapKey(Brevonia::Keys::Escape);
    ShotCounter counter(play);
    counter.Step(185);
    EXPECT_TRUE(play.Game().paused);
    EXPECT_EQ(counter.Shots(), 1u);
}

// Arrows in two successive frames cost both hit points although the totem
// blinks after the first; it explodes and leaves one gold coin where it
// stood.
TEST_F(PlayTestFixture, PickupsTotemFallsToTwoArrowsAndLeavesGold)
{
    PlayTest::Session play(TotemLevel({0, 500}), 0);
    play.FreezeSound();
    play.Step();
    auto* totem = play.Find<TotemClass>("totem");
    auto* arrow = play.Find("arrow");
    ASSERT_NE(totem, nullptr);
    ASSERT_NE(arrow, nullptr);

    Place(*arrow, TotemAt.x + 10.0f, TotemAt.y);
    play.Step(2);
    EXPECT_EQ(totem->hitPoints, 1);
    EXPECT_FALSE(totem->GetVisible());
    play.Step();
    EXPECT_EQ(play.Find("totem"), nullptr);

    const std::vector<Marrowgate::GameObject*> gold = AllNamed(play, "gold");
    ASSERT_EQ(gold.size(), 2u);
    EXPECT_EQ(gold[1]->GetPositionX(), TotemAt.x);
    EXPECT_EQ(gold[1]->GetPositionY(), TotemAt.y);
    EXPECT_EQ(AllNamed(play, "explosion").size(), 2u);
    auto* sound = play.Find<SEclass>("enemydestroy");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsPlaying());

    // The dropped coin is an ordinary coin: the archer takes it.
    auto* archer = play.Find("archer");
    ASSERT_NE(archer, nullptr);
    Place(*arrow, -2000.0f, 1500.0f);
    Place(*archer, TotemAt.x, TotemAt.y + 10.0f);
    play.Step(3);
    EXPECT_EQ(play.Game().gold, 1);
}

// Touching a totem costs the archer one hit point and starts her
// invulnerability; staying on it costs nothing more meanwhile.
TEST_F(PlayTestFixture, PickupsTotemHurtsTheArcherOnce)
{
    PlayTest::Session play(TotemLevel({TotemAt.x - 10, TotemAt.y}), 0);
    play.Step();
    MyGame& game = play.Game();
    game.hp = 5;
    play.Step(2);
    auto* archer = play.Find<ArcherClass>("archer");
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(game.hp, 4);
    EXPECT_GT(archer->invulnerability, 70);
    play.Step(60);
    EXPECT_EQ(game.hp, 4);
}

// A clone of a totem starts from a totem's defaults, not from the state of
// the one it was copied from.
TEST_F(PlayTestFixture, PickupsTotemCloneStartsFresh)
{
    PlayTest::Session play(TotemLevel({0, 500}), 0);
    play.Step();
    auto* totem = play.Find<TotemClass>("totem");
    ASSERT_NE(totem, nullptr);
    totem->hitPoints = 1;
    totem->blinkFrames = 20;
    auto* clone = static_cast<TotemClass*>(totem->Clone());
    clone->SetName("clone");
    play.Level()->GetLayer(1)->AddGameObject(clone);
    play.Step();
    EXPECT_EQ(clone->hitPoints, 2);
    EXPECT_EQ(clone->blinkFrames, 0);
}

// The saws travel 120 units inside their boss halves and stop where they
// are when a half is gone; while paused they stand still on frame 0.
TEST_F(PlayTestFixture, PickupsSawsFollowTheirBossHalves)
{
    PlayTest::Session play(MakeFactory({
                               Solid("FinalBossLeftClass", "leftboss", {1000, 2500}, PickupSheet_Boss),
                               Solid("FinalBossRightClass", "rightboss", {3000, 2500}, PickupSheet_Boss),
                               Solid("LeftsawClass", "leftsaw", {1112, 2500}, PickupSheet_Saw, &P1),
                               Solid("RightsawClass", "rightsaw", {2888, 2500}, PickupSheet_Saw, &P1),
                           }),
                           0);
    play.Step();
    auto* left = play.Find("leftboss");
    auto* right = play.Find("rightboss");
    auto* leftSaw = play.Find<Marrowgate::Sprite>("leftsaw");
    auto* rightSaw = play.Find<Marrowgate::Sprite>("rightsaw");
    ASSERT_TRUE(left && right && leftSaw && rightSaw);
    EXPECT_EQ(leftSaw->GetPositionX(), 1120.0f);
    EXPECT_EQ(rightSaw->GetPositionX(), 2880.0f);

    left->SetPosition(1500.0f, 2200.0f);
    right->SetPosition(2500.0f, 2000.0f);
    play.Step();
    EXPECT_EQ(leftSaw->GetPositionX(), 1620.0f);
    EXPECT_EQ(leftSaw->GetPositionY(), 2200.0f);
    EXPECT_EQ(rightSaw->GetPositionX(), 2380.0f);
    EXPECT_EQ(rightSaw->GetPositionY(), 2000.0f);

    // Paused: the saws stay put, held at the start of their spin.
    leftSaw->SetVelocity(Math::Vector2D(10.0f, 0.0f));
    play.TapKey(Brevonia::Keys::Escape);
    left->SetPosition(1000.0f, 2500.0f);
    for (int frame = 0; frame < 20; ++frame)
    {
        play.Step();
        EXPECT_EQ(leftSaw->GetPositionX(), 1620.0f);
        EXPECT_LE(leftSaw->GetCurrentFrameIndex(), 1u);
    }
    play.TapKey(Brevonia::Keys::Escape);
    play.Step(2);
    EXPECT_EQ(leftSaw->GetPositionX(), 1120.0f);

    // A destroyed half leaves its saw where it was.
    right->Destroy();
    play.Step(5);
    EXPECT_EQ(rightSaw->GetPositionX(), 2380.0f);
    EXPECT_EQ(rightSaw->GetPositionY(), 2000.0f);
}

// The wall stays open high up until the archer enters its zone, then drops
// and holds her still for 2 s; it opens once she is past x 4000 and closes
// again when she comes back.
TEST_F(PlayTestFixture, PickupsWallClosesAndHoldsTheArcher)
{
    PlayTest::Session play(MakeFactory({
                               Archer({5000, 2500}, &P1),
                               Solid("WallClass", "wall", {3904, 3942}, PickupSheet_Wall, &P1),
                           }),
                           0);
    play.Step();
    auto* wall = play.Find<WallClass>("wall");
    auto* archer = play.Find("archer");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(archer, nullptr);
    wall->SetPosition(0.0f, 0.0f);
    play.Step(30);
    EXPECT_EQ(wall->GetPositionY(), 3942.0f);
    EXPECT_EQ(wall->GetPositionX(), 3904.0f);

    // Into the zone, walking left: the wall drops and she stands still
    // whatever pushes her, for 2 s.
    Place(*archer, 3800.0f, 2000.0f);
    const auto pushFor = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame)
        {
            archer->SetVelocity(Math::Vector2D(-10.0f, 0.0f));
            play.Step();
        }
    };
    pushFor(1);
    EXPECT_EQ(wall->GetPositionY(), 2932.0f);
    pushFor(115);
    EXPECT_EQ(archer->GetPositionX(), 3800.0f);
    pushFor(10);
    EXPECT_LT(archer->GetPositionX(), 3800.0f);
    archer->SetVelocity(Math::Vector2D(0.0f, 0.0f));

    // Closed until she is past x 4000; then open until she is in the zone
    // again, where it closes.
    struct Stand
    {
        Point archer;
        float wallY;
    };
    for (Stand stand : {Stand{{4000, 2500}, 2932}, Stand{{4001, 2500}, 3942}, Stand{{3801, 2500}, 3942},
                        Stand{{3000, 1999}, 3942}, Stand{{3000, 2600}, 2932}})
    {
        Place(*archer, stand.archer.x, stand.archer.y);
        play.Step(3);
        EXPECT_EQ(wall->GetPositionY(), stand.wallY) << stand.archer.x << ", " << stand.archer.y;
    }
}

// An archer who starts in the zone meets the closed wall in the level's
// second frame: the first only enters the open state.
TEST_F(PlayTestFixture, PickupsWallClosesInTheSecondFrameWhenSheStartsInTheZone)
{
    PlayTest::Session play(MakeFactory({
                               Archer({3000, 2500}),
                               Solid("WallClass", "wall", {3904, 3942}, PickupSheet_Wall),
                           }),
                           0);
    play.Step();
    auto* wall = play.Find("wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetPositionY(), 3942.0f);
    play.Step();
    EXPECT_EQ(wall->GetPositionY(), 2932.0f);
}

// Without the archer, the templates, the effects and the sounds, the
// hazards and pickups act on nothing and spawn nothing.
TEST_F(PlayTestFixture, PickupsWithoutTheirObjectsDoNothing)
{
    PlayTest::Session play(MakeFactory({
                               Arrow({-2000, 1500}),
                               Solid("TotemClass", "totem", TotemAt, PickupSheet_Totem),
                               Solid("WallClass", "wall", {3904, 3942}, PickupSheet_Wall),
                               Solid("HerbClass", "herb", {0, 500}, PickupSheet_Herb),
                               Solid("RedherbClass", "redherb", {200, 500}, PickupSheet_Redherb),
                               Solid("LeftsawClass", "leftsaw", {600, 500}, PickupSheet_Saw),
                           }),
                           0);
    play.Step(200);
    MyGame& game = play.Game();
    game.hp = 3;
    auto* arrow = play.Find("arrow");
    ASSERT_NE(arrow, nullptr);
    for (const char* name : {"herb", "redherb", "totem"})
    {
        Marrowgate::GameObject* target = play.Find(name);
        ASSERT_NE(target, nullptr) << name;
        Place(*arrow, target->GetPositionX() + 10.0f, target->GetPositionY());
        play.Step(4);
        EXPECT_EQ(play.Find(name), nullptr) << name;
    }
    EXPECT_EQ(game.hp, 4);
    EXPECT_EQ(AllNamed(play, "gold").size(), 0u);
    EXPECT_EQ(play.Find("wall")->GetPositionY(), 3942.0f);
    EXPECT_EQ(play.Find("leftsaw")->GetPositionX(), 600.0f);
}
