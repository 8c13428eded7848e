// The main menu played with the mouse and the keyboard: its buttons, the
// options panel and the keyboard highlight, on the real menu screen.

#include "PlayTest.h"
#include "ScreenInput.h"

#include "Brevonia_CreditsButtonClass.h"
#include "Brevonia_Input.h"
#include "Brevonia_StartClass.h"
#include "Brevonia_mainkeyboardinputclass.h"
#include "Marrowgate_Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using ScreensMenu = PlayTest::Fixture;
using PlayTest::ClickOn;
using PlayTest::Hover;
using PlayTest::PointAt;

namespace
{
    Marrowgate::Sprite& Get(PlayTest::Session& play, const char* name)
    {
        auto* sprite = play.Find<Marrowgate::Sprite>(name);
        if (sprite == nullptr)
            throw std::runtime_error(std::string("no sprite ") + name);
        return *sprite;
    }

    void ExpectAt(const Marrowgate::GameObject& object, float x, float y)
    {
        EXPECT_EQ(object.GetPositionX(), x) << PlayTest::Str(object.GetName());
        EXPECT_EQ(object.GetPositionY(), y) << PlayTest::Str(object.GetName());
    }

    // Away from every button.
    void PointAtNothing(PlayTest::Session& play)
    {
        PointAt(play, -480.0f, 20.0f);
        play.Step(2);
    }
}

// A click on a menu button leads to its screen; on quit the program ends.
TEST_F(ScreensMenu, EachButtonLeadsToItsScreen)
{
    struct Case
    {
        const char* button;
        uint32_t level;
    };
    const Case cases[] = {{"start", MyGame::Level_firstlevel},
                          {"howto", MyGame::Level_Howto},
                          {"creditsbutton", MyGame::Level_credits}};
    PlayTest::Session play(MyGame::Level_menu);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        play.GoToLevel(MyGame::Level_menu);
        ClickOn(play, Get(play, c.button));
        EXPECT_EQ(play.Game().GetPendingLevelIndex(), c.level);
        play.Step();
        EXPECT_EQ(play.LevelIndex(), c.level);
    }

    // How-to and credits lead back to the menu.
    play.GoToLevel(MyGame::Level_Howto);
    play.TapKey(Brevonia::Keys::Escape);
    play.Step(2);
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_menu);
    play.GoToLevel(MyGame::Level_credits);
    play.TapKey(Brevonia::Keys::Space);
    play.Step(2);
    EXPECT_EQ(play.LevelIndex(), MyGame::Level_menu);

    play.Step();
    EXPECT_FALSE(play.HasQuit());
    ClickOn(play, Get(play, "exit"));
    play.Step();
    EXPECT_TRUE(play.HasQuit());
}

// The hit is found by the collision step after the pointer moved: the hover
// look comes one frame late, and goes once a step no longer finds the pointer
// on the button (the step of the frame it leaves still sweeps it from there).
// A button reacts to the press of the left button, once per press, not to
// holding it or to a press that began elsewhere.
TEST_F(ScreensMenu, AButtonReactsToThePressOverIt)
{
    PlayTest::Session play(MyGame::Level_menu);
    play.Step();
    Marrowgate::Sprite& options = Get(play, "options");
    PointAtNothing(play);

    PointAt(play, -340.0f, -230.0f);
    play.Step();
    EXPECT_EQ(options.GetCurrentFrameIndex(), 0u);
    play.Step();
    EXPECT_EQ(options.GetCurrentFrameIndex(), 1u);
    PointAt(play, -340.0f, 130.0f);
    play.Step(2);
    EXPECT_EQ(options.GetCurrentFrameIndex(), 1u);
    play.Step();
    EXPECT_EQ(options.GetCurrentFrameIndex(), 0u);

    // Pressed outside, then moved on while held: no click.
    play.HoldButton(Brevonia::Buttons::Left);
    play.Step();
    PointAt(play, -340.0f, -230.0f);
    play.Step(3);
    EXPECT_FALSE(play.Game().optionsOpen);
    play.ReleaseButton(Brevonia::Buttons::Left);
    play.Step();

    // The mute button of the open panel: one toggle per press, however long
    // the button is held.
    play.Click();
    play.Step();
    EXPECT_TRUE(play.Game().optionsOpen);
    Marrowgate::Sprite& mute = Get(play, "mute");
    play.Step();
    Hover(play, mute);
    play.HoldButton(Brevonia::Buttons::Left);
    play.Step(10);
    EXPECT_TRUE(play.Game().muted);
    play.ReleaseButton(Brevonia::Buttons::Left);
    play.Step();
    play.Click();
    play.Step();
    EXPECT_FALSE(play.Game().muted);
}

// Options parks the five menu buttons and brings the panel on; return
// reverses it. The panel's buttons mute and switch the display mode.
TEST_F(ScreensMenu, TheOptionsPanelTakesTheMenusPlace)
{
    PlayTest::Session play(MyGame::Level_menu);
    play.Step();
    // As built: the panel off the screen, credits at its first place.
    ExpectAt(Get(play, "returnbutton"), -1340.0f, 24.0f);
    ExpectAt(Get(play, "mainFS"), -1067.0f, -11.0f);
    ExpectAt(Get(play, "mute"), -1284.0f, -172.0f);
    ExpectAt(Get(play, "creditsbutton"), 348.0f, -230.0f);

    ClickOn(play, Get(play, "options"));
    play.Step();
    struct Place
    {
        const char* name;
        float x;
        float y;
    };
    const Place open[] = {{"start", -654, 731},  {"howto", 0, 700},    {"exit", 304, 648},
                          {"creditsbutton", -1000, 731}, {"options", 0, -550}, {"mainFS", 200, 100},
                          {"mute", -200, 100},   {"returnbutton", 0, -200}};
    for (const Place& p : open)
        ExpectAt(Get(play, p.name), p.x, p.y);
    EXPECT_EQ(static_cast<const StartClass&>(Get(play, "start")).parked, 1);

    ClickOn(play, Get(play, "mute"));
    EXPECT_TRUE(play.Game().muted);
    const bool fullScreen = play.Game().IsFullScreen();
    ClickOn(play, Get(play, "mainFS"));
    EXPECT_NE(play.Game().IsFullScreen(), fullScreen);
    ClickOn(play, Get(play, "mainFS"));
    EXPECT_EQ(play.Game().IsFullScreen(), fullScreen);

    ClickOn(play, Get(play, "returnbutton"));
    play.Step();
    EXPECT_FALSE(play.Game().optionsOpen);
    const Place closed[] = {{"start", -300, 260}, {"howto", 0, 260},         {"exit", 300, 260},
                            {"options", -340, -230}, {"creditsbutton", 314, -222}, {"mainFS", -1170, -300},
                            {"mute", -1000, -100}, {"returnbutton", -900, -394}};
    for (const Place& p : closed)
        ExpectAt(Get(play, p.name), p.x, p.y);
    // The mute switch outlives the menu.
    play.GoToLevel(MyGame::Level_menu);
    EXPECT_TRUE(play.Game().muted);
}

// The arrows walk the highlight around the menu ring and Enter works the
// button under it; with the panel open it walks the panel's ring.
TEST_F(ScreensMenu, TheKeyboardWorksTheMenu)
{
    PlayTest::Session play(MyGame::Level_menu);
    PointAtNothing(play);
    auto* highlight = play.Find<mainkeyboardinputclass>("keyboardIn");
    ASSERT_NE(highlight, nullptr);
    ExpectAt(*highlight, -302.0f, 260.0f);

    auto press = [&](int key, int frames = 2) {
        play.TapKey(key);
        play.Step(frames);
    };
    // Right: how-to, exit, options, credits, start; Left the other way.
    const float ring[][2] = {{0, 260}, {302, 260}, {-346, -230}, {344, -230}, {-302, 260}};
    for (const auto& spot : ring)
    {
        press(Brevonia::Keys::Right);
        ExpectAt(*highlight, spot[0], spot[1]);
    }
    press(Brevonia::Keys::Left);
    ExpectAt(*highlight, 344.0f, -230.0f);
    // Holding the arrow moves it once.
    play.HoldKey(Brevonia::Keys::Left);
    play.Step(5);
    play.ReleaseKey(Brevonia::Keys::Left);
    play.Step();
    ExpectAt(*highlight, -346.0f, -230.0f);
    // Right and Left together: Right wins.
    play.TapKey(Brevonia::Keys::Left);
    press(Brevonia::Keys::Right);
    ExpectAt(*highlight, 344.0f, -230.0f);
    press(Brevonia::Keys::Left);

    // Enter on options opens the panel and the highlight jumps to mute.
    EXPECT_EQ(Get(play, "options").GetCurrentFrameIndex(), 1u);
    press(Brevonia::Keys::Enter);
    EXPECT_TRUE(play.Game().optionsOpen);
    ExpectAt(*highlight, -200.0f, 100.0f);
    press(Brevonia::Keys::Enter);
    EXPECT_TRUE(play.Game().muted);
    // Left from mute: return; Enter closes the panel, the highlight goes
    // back to start.
    press(Brevonia::Keys::Left);
    ExpectAt(*highlight, 0.0f, -200.0f);
    press(Brevonia::Keys::Enter, 3);
    EXPECT_FALSE(play.Game().optionsOpen);
    ExpectAt(*highlight, -302.0f, 260.0f);

    // With the pointer over start too, Enter does nothing there.
    Hover(play, Get(play, "start"));
    press(Brevonia::Keys::Enter);
    EXPECT_FALSE(play.Game().IsLevelSwitchPending());
    PointAtNothing(play);
    press(Brevonia::Keys::Enter, 1);
    EXPECT_EQ(play.Game().GetPendingLevelIndex(), MyGame::Level_firstlevel);
}

// Enter works every button of the menu and of its options panel under the
// keyboard highlight, the arrows having walked it there from the start
// button (the panel's ring from mute, where opening the panel puts it).
TEST_F(ScreensMenu, EnterWorksEveryButtonUnderTheHighlight)
{
    using Keys = std::vector<int>;
    const int right = Brevonia::Keys::Right;
    const int left = Brevonia::Keys::Left;
    struct Case
    {
        const char* button;
        bool inPanel;
        Keys arrows;
        std::function<bool(PlayTest::Session&)> worked;
    };
    const auto requested = [](uint32_t level) {
        return [level](PlayTest::Session& play) { return play.Game().GetPendingLevelIndex() == level; };
    };
    const Case cases[] = {
        {"start", false, {}, requested(MyGame::Level_firstlevel)},
        {"howto", false, {right}, requested(MyGame::Level_Howto)},
        {"creditsbutton", false, {right, right, right, right}, requested(MyGame::Level_credits)},
        {"options", false, {right, right, right}, [](PlayTest::Session& play) { return play.Game().optionsOpen; }},
        {"mute", true, {}, [](PlayTest::Session& play) { return play.Game().muted; }},
        {"mainFS", true, {right}, [](PlayTest::Session& play) { return play.Game().IsFullScreen(); }},
        {"returnbutton", true, {left}, [](PlayTest::Session& play) { return !play.Game().optionsOpen; }},
        {"exit", false, {right, right}, [](PlayTest::Session& play) { return play.HasQuit(); }},
    };
    PlayTest::Session play(MyGame::Level_menu);
    ASSERT_FALSE(play.Game().IsFullScreen());
    const auto press = [&](int key) {
        play.TapKey(key);
        play.Step(2);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        play.GoToLevel(MyGame::Level_menu);
        PointAtNothing(play);
        if (c.inPanel)
        {
            for (int key : {right, right, right, Brevonia::Keys::Enter})
                press(key);
            ASSERT_TRUE(play.Game().optionsOpen);
        }
        for (int key : c.arrows)
            press(key);
        EXPECT_FALSE(c.worked(play));
        EXPECT_EQ(Get(play, c.button).GetCurrentFrameIndex(), 1u);
        press(Brevonia::Keys::Enter);
        EXPECT_TRUE(c.worked(play));
    }
    play.Game().ToggleFullScreen(false);
}
