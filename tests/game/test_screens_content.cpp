// What the menu, how-to, result and shop screens are built of: each layer's
// objects in build order, the HUD flag, the collision each object gets, and
// the how-to screen's text and backdrop.

#include "PlayTest.h"
#include "ScreenInput.h"
#include "TextLines.h"

#include "Brevonia_LevelContent.h"
#include "Collision_DynamicObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

using ScreensContent = PlayTest::Fixture;

namespace
{
    using TestSupport::Lines;

    struct Object
    {
        const char* name;
        const char* className;
    };

    struct ScreenContent
    {
        uint32_t level;
        std::vector<Object> hud;
        std::vector<Object> layer1;
    };

    const ScreenContent screenContents[] = {
        {MyGame::Level_menu,
         {},
         {{"bgm", "ambience"},
          {"menu", "Marrowgate::Sprite"},
          {"start", "StartClass"},
          {"howto", "HowtoClass"},
          {"exit", "Exitclass"},
          {"returnbutton", "mainReturnClass"},
          {"mainFS", "mainFullscreen"},
          {"options", "mainoptionClass"},
          {"mute", "mainmuteClass"},
          {"creditsbutton", "CreditsButtonClass"},
          {"keyboardIn", "mainkeyboardinputclass"},
          {"cursor", "CursorClass"}}},
        {MyGame::Level_Howto,
         {},
         {{"Instructions", "Marrowgate::Text"},
          {"bgm", "ambience"},
          {"howto", "HowtoClass"},
          {"cursor", "CursorClass"}}},
        {MyGame::Level_Gameover, {{"Gameover", "Marrowgate::Sprite"}}, {{"cursor", "CursorClass"}}},
        {MyGame::Level_LevelClear, {}, {{"levelclear", "Marrowgate::Sprite"}, {"cursor", "CursorClass"}}},
        {MyGame::Level_gameclear, {}, {{"sprite0", "Marrowgate::Sprite"}}},
        {MyGame::Level_intermediate,
         {{"text0", "GoldValue"},
          {"text1", "Lives"},
          {"text2", "RapidfireClass"},
          {"sprite0", "Marrowgate::Sprite"},
          {"sprite1", "Marrowgate::Sprite"},
          {"sprite2", "Marrowgate::Sprite"}},
         {{"text0", "Marrowgate::Text"},
          {"text1", "Marrowgate::Text"},
          {"sound0", "ambience"},
          {"background", "Marrowgate::Sprite"},
          {"Buylife", "BuyLife"},
          {"Quiverup", "BuyQuiver"},
          {"NextLevel", "NextLevel"},
          {"cursor", "CursorClass"},
          {"sprite2", "Marrowgate::Sprite"},
          {"sprite0", "Marrowgate::Sprite"}}},
    };

    void ExpectLayer(Marrowgate::Layer& layer, const std::vector<Object>& expected, bool hud)
    {
        Marrowgate::Layer::ObjectList objects;
        layer.ListGameObjects(objects);
        ASSERT_EQ(objects.size(), expected.size());
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(PlayTest::Str(objects[i]->GetName()), expected[i].name);
            EXPECT_STREQ(objects[i]->GetClassName(), expected[i].className);
            if (i > 0)
            {
                EXPECT_LT(objects[i - 1]->GetID(), objects[i]->GetID());
            }
            if (auto* sprite = dynamic_cast<Marrowgate::Sprite*>(objects[i]))
            {
                EXPECT_EQ(sprite->IsHUDObject(), hud);
            }
            if (auto* text = dynamic_cast<Marrowgate::Text*>(objects[i]))
            {
                EXPECT_EQ(text->IsHUDObject(), hud);
            }
        }
    }

    const Collision2D::DynamicObject* CollisionOf(PlayTest::Session& play, const char* name)
    {
        const auto* sprite = play.Find<Marrowgate::Sprite>(name);
        return sprite != nullptr ? sprite->GetCollisionObject() : nullptr;
    }
}

TEST_F(ScreensContent, EachScreenHoldsItsObjectsInBuildOrder)
{
    PlayTest::Session play;
    for (const ScreenContent& screen : screenContents)
    {
        SCOPED_TRACE(MyLevelFactory::GetLevelName(screen.level));
        play.GoToLevel(screen.level);
        ASSERT_EQ(play.LevelIndex(), screen.level);
        ExpectLayer(*play.Level()->GetLayer(0), screen.hud, true);
        ExpectLayer(*play.Level()->GetLayer(1), screen.layer1, false);
        ExpectLayer(*play.Level()->GetLayer(2), {{"camera0", "Marrowgate::Camera"}}, false);
    }
}

// Buttons and the highlight are tested while they stand still, the pointer
// only while it moves; only the menu's backdrop has geometry; the game-over
// picture collides in its HUD layer.
TEST_F(ScreensContent, ButtonsPointerAndPicturesCollideAsBuilt)
{
    PlayTest::Session play(MyGame::Level_menu);
    struct Case
    {
        const char* name;
        uint8_t type;
        uint8_t updateOnIdle;
    };
    const Case menu[] = {{"menu", 1, 0},    {"start", 0, 1},      {"returnbutton", 0, 1},
                         {"keyboardIn", 0, 1}, {"creditsbutton", 0, 1}, {"cursor", 0, 0}};
    for (const Case& c : menu)
    {
        SCOPED_TRACE(c.name);
        const Collision2D::DynamicObject* object = CollisionOf(play, c.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetCollisionType(), c.type);
        EXPECT_EQ(object->GetUpdateOnIdle(), c.updateOnIdle);
        EXPECT_EQ(object->GetZCollision(), 0);
        EXPECT_EQ(object->GetCanCollid(0), 1);
    }
    EXPECT_EQ(play.Find<Marrowgate::Sprite>("menu")->GetZOrder(), -0.1f);
    EXPECT_EQ(play.Find<Marrowgate::Sprite>("cursor")->GetZOrder(), 0.1f);
    EXPECT_TRUE(play.Find<Marrowgate::Sprite>("keyboardIn")->IsPlaying());
    EXPECT_FALSE(play.Find<Marrowgate::Sprite>("start")->IsPlaying());

    play.GoToLevel(MyGame::Level_Gameover);
    const auto* picture = play.Find<Marrowgate::Sprite>("Gameover");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetCollisionId() >> 24, play.Level()->GetLayer(0)->GetCollisionId());
    EXPECT_NE(picture->GetCollisionId() >> 24, play.Level()->GetLayer(1)->GetCollisionId());

    // The shop: the buttons wait for the pointer, the pictures have none.
    play.GoToLevel(MyGame::Level_intermediate);
    ASSERT_NE(CollisionOf(play, "Buylife"), nullptr);
    EXPECT_EQ(CollisionOf(play, "Buylife")->GetUpdateOnIdle(), 1);
    EXPECT_EQ(CollisionOf(play, "background"), nullptr);
    EXPECT_EQ(play.Find<Marrowgate::Sprite>("background")->GetOpacity(), 0.7f);
}

// The help text: 26 lines without a final line feed, the key letters A and D
// followed by two spaces, and empty lines 8, 11, 13, 17 and 22.
TEST_F(ScreensContent, TheHowToScreenShowsTheHelpText)
{
    PlayTest::Session play(MyGame::Level_Howto);
    play.Step();
    const auto* text = play.Find<Marrowgate::Text>("Instructions");
    ASSERT_NE(text, nullptr);
    const std::string help = PlayTest::Str(text->GetText());
    EXPECT_NE(help.back(), '\n');
    const std::vector<std::string> lines = Lines(help);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "Press");
    EXPECT_EQ(lines[2], "A  : To move left");
    EXPECT_EQ(lines[3], "D  : To move right");
    for (int empty : {8, 11, 13, 17, 22})
        EXPECT_TRUE(lines[static_cast<std::size_t>(empty - 1)].empty()) << empty;
    EXPECT_EQ(lines[25], "and the last rainforest before they are destroyed.");
}

// The pause panels' how-to texts of the three playable levels and the how-to
// screen's tell the player the same: one text, whose first line alone differs
// ("Controls:" over the panels, "Press" on the screen), and one story with one
// heroine, 395 characters long, as the final level's text must be.
TEST(HowToTexts, ThePanelsAndTheScreenTellOneStory)
{
    using Brevonia::Content::TextRow;
    const auto helpTextOf = [](uint32_t level) -> std::string {
        if (const Brevonia::Content::LayerTable* table = Brevonia::Content::FindLayerTable(level, 1))
        {
            for (const Brevonia::Content::ContentRow& row : table->rows)
            {
                const auto* text = std::get_if<TextRow>(&row);
                if (text != nullptr && std::string(text->name) == "Instructions")
                    return text->text;
            }
        }
        ADD_FAILURE() << "no how-to text in level " << level;
        return "";
    };
    const std::vector<std::string> screen = Lines(helpTextOf(MyGame::Level_Howto));
    ASSERT_EQ(screen.size(), 26u);
    EXPECT_EQ(screen[0], "Press");
    std::string lore = screen[18];
    for (std::size_t line = 19; line < screen.size(); ++line)
        lore += "\n" + screen[line];
    EXPECT_EQ(lore.size(), 395u);

    for (uint32_t level : {MyGame::Level_firstlevel, MyGame::Level_level0, MyGame::Level_LastLevel})
    {
        SCOPED_TRACE(level);
        const std::string help = helpTextOf(level);
        ASSERT_FALSE(help.empty());
        EXPECT_NE(help.back(), '\n');
        std::vector<std::string> panel = Lines(help);
        ASSERT_EQ(panel.size(), 26u);
        EXPECT_EQ(panel[0], "Controls:");
        panel[0] = screen[0];
        EXPECT_EQ(panel, screen);
    }
    EXPECT_EQ(helpTextOf(MyGame::Level_LastLevel).size(), 892u);
}

// The how-to screen's backdrop is a how-to button over a one-frame picture:
// the pointer over it asks for a hover frame the picture does not have, and
// a click while the mouse moves builds the screen anew.
TEST_F(ScreensContent, TheHowToBackdropReloadsTheScreen)
{
    PlayTest::Session play(MyGame::Level_Howto);
    play.Step();
    auto* backdrop = play.Find<Marrowgate::Sprite>("howto");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetOpacity(), 0.5f);
    // Marks this build's backdrop.
    backdrop->SetOpacity(0.25f);

    PlayTest::PointAt(play, 40.0f, 0.0f);
    play.Step();
    PlayTest::PointAt(play, 60.0f, 0.0f);
    play.Step();
    EXPECT_EQ(backdrop->GetCurrentFrameIndex(), 0u);
    EXPECT_FALSE(play.Game().IsLevelSwitchPending());
    PlayTest::PointAt(play, 80.0f, 0.0f);
    play.Click();
    play.Step();
    EXPECT_EQ(play.Game().GetPendingLevelIndex(), MyGame::Level_Howto);
    play.Step();
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_Howto);
    backdrop = play.Find<Marrowgate::Sprite>("howto");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetOpacity(), 0.5f);
}
