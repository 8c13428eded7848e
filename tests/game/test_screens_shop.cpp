// The shop screen: its purchases against the gold and its HUD lines.

#include "PlayTest.h"
#include "ScreenInput.h"

#include "Brevonia_Input.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"

#include <gtest/gtest.h>

#include <string>

using ScreensShop = PlayTest::Fixture;

namespace
{
    // Searches layer 0 for a Text object of this name; an object that has the name but is not a
    // Text is passed over and the search goes on. When none matches, the returned "(missing)"
    // makes the caller's comparison fail with a readable value.
    std::string HudText(PlayTest::Session& play, const char* name)
    {
        Marrowgate::Layer* hud = play.Level()->GetLayer(0);
        Marrowgate::Layer::ObjectList objects;
        hud->ListGameObjects(objects);
        for (Marrowgate::GameObject* object : objects)
        {
            if (PlayTest::Str(object->GetName()) == name)
            {
                if (auto* text = dynamic_cast<Marrowgate::Text*>(object))
                    return PlayTest::Str(text->GetText());
            }
        }
        return "(missing)";
    }
}

// A life costs 5 gold and a quiver 15; with less gold a click buys nothing.
// One click buys one, however long the button is held.
TEST_F(ScreensShop, PurchasesArePaidInGold)
{
    struct Case
    {
        const char* item;
        int32_t gold;
        int clicks;
        int32_t goldAfter;
        int32_t livesAfter;
        int32_t rapidfiresAfter;
    };
    // Each item is tried one gold short of its price, at the exact price, and with two clicks.
    // Lives start at 2 and rapidfires at 0, so 40 gold and two Quiverup clicks leave 40 - 15 - 15
    // = 10 gold, 2 lives and 2 rapidfires.
    const Case cases[] = {
        {"Buylife", 4, 1, 4, 2, 0},   {"Buylife", 5, 1, 0, 3, 0},      {"Buylife", 20, 2, 10, 4, 0},
        {"Quiverup", 14, 1, 14, 2, 0}, {"Quiverup", 15, 1, 0, 2, 1},   {"Quiverup", 40, 2, 10, 2, 2},
    };
    PlayTest::Session play(MyGame::Level_intermediate);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.item) + " with " + std::to_string(c.gold) + " gold");
        play.GoToLevel(MyGame::Level_intermediate);
        MyGame& game = play.Game();
        // One session serves all the cases, so what the previous case left must be overwritten
        // before the clicks.
        game.gold = c.gold;
        game.lives = 2;
        game.rapidfires = 0;
        auto* item = play.Find<Marrowgate::Sprite>(c.item);
        ASSERT_NE(item, nullptr);
        PlayTest::Hover(play, *item);
        EXPECT_EQ(item->GetCurrentFrameIndex(), 1u);
        for (int i = 0; i < c.clicks; ++i)
        {
            // The button stays down for five frames, so a purchase repeated on each frame would
            // take too much gold. The step after the release gives the game a frame with the
            // button up before the next press.
            play.HoldButton(Brevonia::Buttons::Left);
            play.Step(5);
            play.ReleaseButton(Brevonia::Buttons::Left);
            play.Step();
        }
        EXPECT_EQ(game.gold, c.goldAfter);
        EXPECT_EQ(game.lives, c.livesAfter);
        EXPECT_EQ(game.rapidfires, c.rapidfiresAfter);
        EXPECT_EQ(HudText(play, "text0"), "Gold: " + std::to_string(c.goldAfter));
        EXPECT_EQ(HudText(play, "text1"), "Lives: " + std::to_string(c.livesAfter));
        EXPECT_EQ(HudText(play, "text2"), "Rapidfire (Key1): " + std::to_string(c.rapidfiresAfter));
    }
}

// The shop leads on to "level0" after the first playable level.
TEST_F(ScreensShop, NextLevelLeadsOn)
{
    PlayTest::Session play(MyGame::Level_intermediate);
    play.Step();
    auto* next = play.Find<Marrowgate::Sprite>("NextLevel");
    ASSERT_NE(next, nullptr);
    PlayTest::ClickOn(play, *next);
    // A level switch is first pending and is made as a later frame begins, so the index is read
    // after one more step.
    play.Step();
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_level0);
}
