// What the enemies do when objects they look up by name are missing: no
// spawn, no sound, no action, and never a crash. Also that every enemy
// class is known by its own name.

#include "test_enemies_support.h"

#include "Brevonia_BossClass.h"
#include "Brevonia_ContentClasses.h"
#include "Brevonia_FinalBossLeftClass.h"
#include "Brevonia_FinalBossRightClass.h"
#include "Brevonia_copy1BossClass.h"
#include "Brevonia_feclass.h"
#include "Brevonia_flyingenemy1Class.h"
#include "Core_ClassRegistrar.h"

#include <gtest/gtest.h>

using namespace EnemiesTest;

namespace
{
    const char* const enemyClasses[] = {
        "Enemy1Class",   "Enemy2Class",         "Enemy3Class", "flyingenemy0Class", "copyflyingenemyClass",
        "flyingenemy1Class", "feclass",         "BossClass",   "copy1BossClass",    "FinalBossLeftClass",
        "FinalBossRightClass",
    };
}

TEST(Enemies, EveryEnemyClassIsCreatedByItsOwnName)
{
    for (const char* name : enemyClasses)
    {
        Core::SmartPtr<Core::Object> object(Core::ClassRegistrar::CreateObject(name));
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->GetClassName(), name);
        EXPECT_TRUE(Brevonia::IsContentClass(name)) << name;
    }
}

// A field with the archer and the arrow only: no templates, sound effects,
// explosion or saws. Every enemy goes through its pattern, shoots, is
// killed and finally runs on without the archer.
TEST_F(PlayTestFixture, EnemiesCarryOnWhenWhatTheyLookUpIsMissing)
{
    std::vector<ContentRow> common = CommonRows();
    common.resize(2);
    Field field(
        {
            EnemyRow("Enemy1Class", "enemy1", {1000.0f, 300.0f}),
            EnemyRow("Enemy2Class", "enemy2", {1500.0f, 300.0f}),
            EnemyRow("Enemy3Class", "enemy3", {2000.0f, 300.0f}),
            EnemyRow("flyingenemy0Class", "flyingenemy1", {4000.0f, 1000.0f}, TestSheet_FlyingEnemy),
            EnemyRow("copyflyingenemyClass", "flyingenemy1", {4500.0f, 1000.0f}, TestSheet_FlyingEnemy),
            EnemyRow("feclass", "flyingenemy1", {5000.0f, 1000.0f}, TestSheet_FlyingEnemy),
            EnemyRow("flyingenemy1Class", "flyingenemy1", {5500.0f, 1000.0f}, TestSheet_FlyingEnemy),
            EnemyRow("BossClass", "boss", {6950.0f, 300.0f}, TestSheet_Boss),
            EnemyRow("copy1BossClass", "boss", {3000.0f, 1300.0f}, TestSheet_Boss),
            EnemyRow("FinalBossLeftClass", "leftboss", {2546.0f, 2567.0f}, TestSheet_LeftBoss),
            EnemyRow("FinalBossRightClass", "rightboss", {3648.0f, 2567.0f}, TestSheet_RightBoss),
        },
        MyGame::Level_level0, common);
    ASSERT_EQ(field.play.Find<Marrowgate::Sprite>("gold"), nullptr);

    // The final boss wakes and throws, the minor boss and the boss chase
    // and shoot, the flying enemies shoot and swoop.
    field.Place(field.Archer(), 0.0f, 4000.0f);
    field.play.Step(180);
    ASSERT_TRUE(field.play.Find<FinalBossLeftClass>("leftboss")->GetVisible());
    field.Place(field.Archer(), 2000.0f, 1400.0f);
    field.play.Step(400);
    field.Place(field.Archer(), 6000.0f, 100.0f);
    field.play.Step(400);
    EXPECT_NE(StateOf(field.play.Find<BossClass>("boss")->movementSM()), "WAIT");

    field.play.Find<BossClass>("boss")->hitPoints = 1;
    field.play.Find<copy1BossClass>("boss")->hitPoints = 1;
    for (const char* name : {"enemy1", "enemy2", "enemy3", "flyingenemy1", "boss", "leftboss", "rightboss"})
    {
        SCOPED_TRACE(name);
        for (int kill = 0; kill < 4; ++kill)
        {
            Marrowgate::Sprite* enemy = field.play.Find<Marrowgate::Sprite>(name);
            if (enemy == nullptr)
                break;
            field.HitWithArrow(*enemy, 8);
            field.play.Step(31);
        }
        EXPECT_TRUE(field.Named(name).empty());
    }
    EXPECT_EQ(field.Game().bossDefeated, 1);
    EXPECT_EQ(field.Game().flyingEnemyBDefeated, 1);
    EXPECT_EQ(field.Game().flyingEnemy1Defeated, 1);
    EXPECT_EQ(field.Game().finalBossKills, 2);

    // Without the archer the rest carries on.
    Field alone({EnemyRow("Enemy1Class", "enemy1", {1000.0f, 300.0f}),
                 EnemyRow("flyingenemy1Class", "flyingenemy1", {4000.0f, 1000.0f}, TestSheet_FlyingEnemy),
                 EnemyRow("BossClass", "boss", {6950.0f, 300.0f}, TestSheet_Boss),
                 EnemyRow("copyflyingenemyClass", "flyingenemy1", {4500.0f, 1000.0f}, TestSheet_FlyingEnemy)},
                MyGame::Level_level0);
    alone.Archer().Destroy();
    alone.play.Step(300);
    EXPECT_EQ(alone.Game().hp, 4);
    // The flying enemy's third shot is in flight; the first two have flown
    // out of their range and are gone.
    EXPECT_EQ(alone.Spawned("fireball").size(), 1u);
    EXPECT_EQ(StateOf(alone.play.Find<BossClass>("boss")->movementSM()), "WAIT");
}

// The templates are found by their class as well as their name: a plain
// sprite named "fireball" or "gold" is no template, so a bobbing enemy shoots
// nothing and a killed walker leaves its explosion but no coin.
TEST_F(PlayTestFixture, EnemiesCloneOnlyTemplatesOfTheirClass)
{
    std::vector<ContentRow> common = CommonRows();
    for (ContentRow& row : common)
    {
        auto* sprite = std::get_if<SpriteRow>(&row);
        if (sprite != nullptr && (std::string(sprite->name) == "fireball" || std::string(sprite->name) == "gold"))
            sprite->className = "Marrowgate::Sprite";
    }
    Field field({EnemyRow("Enemy1Class", "enemy1", {1000.0f, 300.0f}),
                 EnemyRow("feclass", "flyingenemy1", {4000.0f, 1000.0f}, TestSheet_FlyingEnemy)},
                MyGame::Level_level0, common);
    field.play.Step(130);
    EXPECT_TRUE(field.Spawned("fireball").empty());

    Marrowgate::Sprite* walker = field.play.Find<Marrowgate::Sprite>("enemy1");
    ASSERT_NE(walker, nullptr);
    field.HitWithArrow(*walker, 1);
    EXPECT_TRUE(field.Named("enemy1").empty());
    EXPECT_EQ(field.Spawned("explosion").size(), 1u);
    EXPECT_TRUE(field.Spawned("gold").empty());
}
