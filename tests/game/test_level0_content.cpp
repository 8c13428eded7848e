// "level0": its three layer tables and the objects the level build makes
// from them (names, classes, build order and ids, the HUD's flags and
// mounts, the pictures and collision actors of every sprite).

#include "PlayTest.h"

#include "Brevonia_LevelContent.h"
#include "Collision_CollisionActor.h"
#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sound.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"
#include "PAL_FileSystem.h"
#include "Sound_Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Brevonia::Content;

namespace
{
    using PlayTest::Str;
    using PlayTest::LayerTableOf;
    using PlayTest::ObjectsOf;

    bool IsHud(Marrowgate::GameObject* object)
    {
        if (auto* sprite = dynamic_cast<Marrowgate::Sprite*>(object))
            return sprite->IsHUDObject();
        if (auto* text = dynamic_cast<Marrowgate::Text*>(object))
            return text->IsHUDObject();
        return false;
    }

    // One layer's objects are its table's rows: same names, built in row
    // order with consecutive ids, kept in the table's object pointers.
    void ExpectBuiltFromTable(Marrowgate::Layer& layer, const LayerTable& table)
    {
        const std::vector<Marrowgate::GameObject*> objects = ObjectsOf(layer);
        ASSERT_EQ(objects.size(), table.rows.size());
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(Str(objects[i]->GetName()), GetRowName(table.rows[i]));
            EXPECT_EQ(objects[i], table.objects[i]);
            EXPECT_EQ(objects[i]->GetID(), objects[0]->GetID() + i);
        }
    }
}

// --------------------------------------------------------------- the tables

TEST(Level0Content, HudTableListsTextsThenIcons)
{
    const std::pair<const char*, const char*> expected[] = {
        {"Lives", "Lives"},       {"HPClass", "HP"},         {"RapidfireClass", "rapidfire"},
        {"Prayer", "prayers"},    {"GoldValue", "Gold"},     {"Marrowgate::Sprite", "HUD_Bar"},
        {"Marrowgate::Sprite", "Hp"}, {"Marrowgate::Sprite", "Lives"}, {"Marrowgate::Sprite", "Gold"},
        {"Marrowgate::Sprite", "quiver"}, {"Marrowgate::Sprite", "prayericon"},
    };
    const LayerTable& hud = LayerTableOf(MyGame::Level_level0, 0);
    ASSERT_EQ(hud.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < hud.rows.size(); ++i)
    {
        EXPECT_STREQ(GetRowClass(hud.rows[i]), expected[i].first) << i;
        EXPECT_STREQ(GetRowName(hud.rows[i]), expected[i].second) << i;
    }
    EXPECT_TRUE(LayerTableOf(MyGame::Level_level0, 2).rows.empty());
}

// The play field's names in build order, run by run.
TEST(Level0Content, PlayFieldTableListsItsObjectsInBuildOrder)
{
    const std::pair<const char*, int> runs[] = {
        {"HPfeedback", 1}, {"Lifefeed", 1}, {"HPmax", 1}, {"Instructions", 1}, {"shot", 1}, {"birds", 1},
        {"bgm", 1}, {"archerhit", 1}, {"enemydestroy", 1}, {"bossdestroy", 1}, {"fireball", 1},
        {"background", 3}, {"skypaper", 3}, {"background", 2}, {"skypaper", 2}, {"direction", 1},
        {"skypaper", 5}, {"sprite16", 1}, {"sprite17", 1}, {"moveplat", 2}, {"enemy3", 1},
        {"platform", 41}, {"totem", 1}, {"flyingenemy1", 4}, {"flag", 1}, {"danger", 1}, {"platform", 8},
        {"checkpoint1", 1}, {"checkpoint2", 1}, {"platform", 1}, {"enemy1", 1}, {"enemy2", 1},
        {"sprite14", 1}, {"sprite15", 1}, {"sprite0", 6}, {"platform", 1}, {"sprite0", 1}, {"gold", 1},
        {"platform", 1}, {"sprite0", 4}, {"moveplat", 1}, {"sprite0", 2}, {"herb1", 1}, {"sprite8", 1},
        {"moveplat", 5}, {"platform", 1}, {"moveplat", 1}, {"herb1", 1}, {"fireball", 1}, {"sprite0", 1},
        {"platform", 5}, {"enemy1", 1}, {"herb1", 1}, {"boss", 1}, {"herb1", 1}, {"platform", 2},
        {"totem", 1}, {"quiver", 1}, {"platform", 1}, {"sprite0", 1}, {"goldchunk", 1}, {"redherb", 1},
        {"aurasphere", 1}, {"sprite0", 9}, {"platform", 9}, {"prayer", 1}, {"sprite0", 3}, {"gold1", 1},
        {"deathscreen", 1}, {"moveplat", 1}, {"sprite0", 1}, {"sprite4", 1}, {"archer", 1}, {"sprite0", 1},
        {"arrow", 1}, {"travelator", 33}, {"herb1", 1}, {"pausescreen", 1}, {"resumesprite", 1},
        {"mutesprite", 1}, {"mainmenusprite", 1}, {"toggleFS", 1}, {"optionsprite", 1}, {"howtoplay", 1},
        {"Returnsprite", 1}, {"cursor", 1}, {"aura", 1}, {"Prayer", 1}, {"arrowdestroy", 1},
        {"fireballdestroy", 1}, {"explosion", 1},
    };
    std::vector<std::string> expected;
    for (const auto& [name, count] : runs)
        expected.insert(expected.end(), static_cast<std::size_t>(count), name);
    std::vector<std::string> names;
    for (const ContentRow& row : LayerTableOf(MyGame::Level_level0, 1).rows)
        names.emplace_back(GetRowName(row));
    EXPECT_EQ(names, expected);
}

TEST(Level0Content, PlayFieldHasEachClassAsOftenAsTheLevelNeeds)
{
    const std::map<std::string, int> expected = {
        {"Marrowgate::Sprite", 121}, {"Platform1Class", 3}, {"Platform2Class", 3}, {"Platform3Class", 3},
        {"Platform4Class", 1}, {"Travelplat1Class", 12}, {"Travelplat2Class", 21}, {"ArcherClass", 1},
        {"ArrowClass", 1}, {"Enemy1Class", 3}, {"Enemy2Class", 1}, {"Enemy3Class", 1},
        {"flyingenemy0Class", 4}, {"TotemClass", 2}, {"BossClass", 1}, {"FireballClass", 1},
        {"AuraClass", 1}, {"PortalClass", 1}, {"checkpointClass", 2}, {"GoldClass", 2}, {"HerbClass", 6},
        {"QuiverClass", 1}, {"GoldchunkClass", 1}, {"RedherbClass", 1}, {"PrayerClass", 1},
        {"HPfeedbackClass", 2}, {"HPmaxfeedbackClass", 1}, {"texthowtoClass", 1}, {"SEclass", 5},
        {"ambience", 2}, {"PauseClass", 1}, {"Resumebutton", 1}, {"Mutebutton", 1}, {"Menubutton", 1},
        {"Fullscreen", 1}, {"Optionbutton", 1}, {"pausehowtoClass", 1}, {"ReturnClass", 1},
        {"CursorClass", 1}, {"AuraEffect", 1}, {"PrayerEffect", 1}, {"ArrowEffect", 1},
        {"FireballEffect", 1}, {"explosionEffect", 1},
    };
    std::map<std::string, int> classes;
    std::map<std::string, int> names;
    for (const ContentRow& row : LayerTableOf(MyGame::Level_level0, 1).rows)
    {
        ++classes[GetRowClass(row)];
        ++names[GetRowName(row)];
    }
    EXPECT_EQ(classes, expected);
    // 67 tiles, a grass tile, an enemy and a herb answer to "platform"; a
    // sound and the fireball template to "fireball".
    EXPECT_EQ(names["platform"], 70);
    EXPECT_EQ(names["fireball"], 2);
    EXPECT_EQ(names["sprite0"], 29);
}

// The only value in the tables that is not a whole number, and the only turned tiles.
TEST(Level0Content, TurnedAndFractionalTilesKeepTheirValues)
{
    int turned = 0;
    bool fractional = false;
    for (const ContentRow& row : LayerTableOf(MyGame::Level_level0, 1).rows)
    {
        const auto* sprite = std::get_if<SpriteRow>(&row);
        if (sprite == nullptr || sprite->actor != 9)
            continue;
        if (sprite->angle != 0.0f)
        {
            EXPECT_EQ(sprite->angle, -8.0f);
            ++turned;
        }
        fractional = fractional || sprite->position.y == 1176.9f;
    }
    EXPECT_EQ(turned, 3);
    EXPECT_TRUE(fractional);
}

// ------------------------------------------------------------ the level build

TEST_F(PlayTestFixture, Level0BuildsItsLayersInBuildOrder)
{
    PlayTest::Session play(MyGame::Level_level0);
    play.Step();
    Marrowgate::Level& level = *play.Level();
    ASSERT_EQ(level.GetLayersCount(), 3u);
    Marrowgate::Layer& hud = *level.GetLayer(0);
    Marrowgate::Layer& field = *level.GetLayer(1);
    Marrowgate::Layer& cameraLayer = *level.GetLayer(2);
    EXPECT_EQ(Str(hud.GetName()), "level0_HUD");

    ExpectBuiltFromTable(hud, LayerTableOf(MyGame::Level_level0, 0));
    ExpectBuiltFromTable(field, LayerTableOf(MyGame::Level_level0, 1));
    // The camera comes first, then the HUD, then the play field.
    const std::vector<Marrowgate::GameObject*> cameras = ObjectsOf(cameraLayer);
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(Str(cameras[0]->GetName()), "camera0");
    EXPECT_EQ(ObjectsOf(hud).front()->GetID(), cameras[0]->GetID() + 1);
    EXPECT_EQ(ObjectsOf(field).front()->GetID(), ObjectsOf(hud).back()->GetID() + 1);

    for (Marrowgate::GameObject* object : ObjectsOf(hud))
        EXPECT_TRUE(IsHud(object)) << Str(object->GetName());
    for (Marrowgate::GameObject* object : ObjectsOf(field))
        EXPECT_FALSE(IsHud(object)) << Str(object->GetName());

}

// The counters "HP", "Lives" and "Gold" ride on their icons; the other two stand alone.
TEST_F(PlayTestFixture, Level0HudTextsRideOnTheirIcons)
{
    PlayTest::Session play(MyGame::Level_level0);
    play.Step();
    const LayerTable& hud = LayerTableOf(MyGame::Level_level0, 0);
    for (const char* icon : {"Hp", "Lives", "Gold"})
    {
        SCOPED_TRACE(icon);
        Marrowgate::GameObject* sprite = FindBuiltObject<SpriteRow>(hud, icon);
        ASSERT_NE(sprite, nullptr);
        ASSERT_EQ(sprite->GetMounts().size(), 1u);
        Marrowgate::GameObject* text = sprite->GetMounts()[0];
        EXPECT_NE(dynamic_cast<Marrowgate::Text*>(text), nullptr);
        const float textX = text->GetPositionX();
        sprite->SetPosition(sprite->GetPositionX() + 10.0f, sprite->GetPositionY());
        EXPECT_FLOAT_EQ(text->GetPositionX(), textX + 10.0f);
    }
    EXPECT_EQ(Str(FindBuiltObject<SpriteRow>(hud, "Hp")->GetMounts()[0]->GetName()), "HP");
    for (const char* text : {"rapidfire", "prayers"})
        EXPECT_EQ(FindBuiltObject<TextRow>(hud, text)->GetMountSupport(), nullptr) << text;
}

// Each sprite's pictures are loaded, and its collision actor has as many
// animations and frames as the sprite (the collision object follows them).
TEST_F(PlayTestFixture, Level0SpritesMatchTheirPicturesAndActors)
{
    PlayTest::Session play(MyGame::Level_level0);
    play.Step();
    const std::vector<Collision2D::CollisionActor*> actors = play.Game().GetCollisionAssets();
    for (uint32_t layer : {0u, 1u})
    {
        const LayerTable& table = LayerTableOf(MyGame::Level_level0, layer);
        for (std::size_t i = 0; i < table.rows.size(); ++i)
        {
            auto* sprite = dynamic_cast<Marrowgate::Sprite*>(table.objects[i]);
            if (sprite == nullptr)
                continue;
            SCOPED_TRACE(std::to_string(layer) + ": " + Str(sprite->GetName()));
            const Engine::Sprite& drawn = *sprite->GetEngineSprite();
            const int32_t k = sprite->GetCollisionActorIndex();
            ASSERT_GE(k, 0);
            ASSERT_LT(static_cast<std::size_t>(k), actors.size());
            const Collision2D::CollisionActor& actor = *actors[static_cast<std::size_t>(k)];
            ASSERT_EQ(actor.animations.size(), drawn.GetAnimationsCount());
            for (uint32_t a = 0; a < drawn.GetAnimationsCount(); ++a)
            {
                const Core::SmartPtr<Engine::SpriteAnimation> animation = drawn.GetAnimation(a);
                EXPECT_NE(animation->GetTexture(), nullptr);
                EXPECT_GT(animation->GetCellWidth(), 1);
                EXPECT_EQ(actor.animations[a]->frames.size(), animation->GetFramesCount()) << a;
            }
        }
    }
}

namespace
{
    // Each sound of the play field holds a source exactly when its row
    // loops (a one-shot sound takes one when its class plays it), and the
    // looping ones play.
    void ExpectLoopsPlaying(PlayTest::Session& play)
    {
        for (const ContentRow& row : LayerTableOf(MyGame::Level_level0, 1).rows)
        {
            const auto* sound = std::get_if<SoundRow>(&row);
            if (sound == nullptr)
                continue;
            auto* object = play.Find<Marrowgate::Sound>(sound->name);
            ASSERT_NE(object, nullptr) << sound->name;
            EXPECT_EQ(object->GetSource() != nullptr, sound->looping) << sound->name;
        }
        for (const char* name : {"birds", "bgm"})
            EXPECT_TRUE(play.Find<Marrowgate::Sound>(name)->IsPlaying()) << name;
    }
}

// "birds" and "bgm" play from the build on and the one-shot sounds wait for
// their classes; a saved game of the level brings the two back playing.
TEST_F(PlayTestFixture, Level0AmbiencePlaysFromTheBuildAndAfterALoadedGame)
{
    // Entered by a level switch, which leaves the sound engine only the level's own sources.
    PlayTest::Session play;
    play.GoToLevel(MyGame::Level_level0);
    play.Step();
    ExpectLoopsPlaying(play);
    Audio::SoundEngine& engine = *play.Game().GetSoundEngine();
    const std::size_t sources = engine.GetSourceCount();

    std::filesystem::create_directories(
        std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Saves");
    const std::string name = "level0_sounds_" + std::to_string(::getpid());
    play.Game().SaveGame(name.c_str());
    play.Step();
    play.Game().LoadGame(name.c_str());
    play.Step();
    ExpectLoopsPlaying(play);
    // The running level's sources went with it; the loaded sounds hold theirs.
    EXPECT_EQ(engine.GetSourceCount(), sources);
    std::filesystem::remove(PAL::ToHostPath(Marrowgate::Game::GetSavePath(name.c_str()).c_str()));
}
