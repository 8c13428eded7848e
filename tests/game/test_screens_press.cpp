// A press acts on the button under the pointer at the time of the press. The
// hover look follows the collision step, which runs after the objects'
// updates; a pointer that moves onto a button in the frame of the click (as
// touch screens and remote desktops deliver it, or any mouse on a loaded
// machine) must still work that button, not the one it rested on.

#include "PauseSetRows.h"
#include "PlayTest.h"
#include "ScreenInput.h"

#include "Brevonia_Input.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using ScreensPress = PlayTest::Fixture;

namespace
{
    // What a button can change, read after each frame.
    struct PressOutcome
    {
        bool quit = false;
        int64_t pendingLevel = -1;
        bool paused = false;
        bool optionsOpen = false;
        bool howtoOpen = false;
        bool muted = false;
        bool fullScreen = false;
        int32_t gold = 0;
        int32_t lives = 0;
        int32_t rapidfires = 0;

        bool operator==(const PressOutcome&) const = default;
    };

    void PrintTo(const PressOutcome& o, std::ostream* out)
    {
        *out << "{quit " << o.quit << ", pending level " << o.pendingLevel << ", paused " << o.paused
             << ", options " << o.optionsOpen << ", how-to " << o.howtoOpen << ", muted " << o.muted
             << ", full screen " << o.fullScreen << ", gold " << o.gold << ", lives " << o.lives << ", rapid fires "
             << o.rapidfires << "}";
    }

    PressOutcome ReadOutcome(PlayTest::Session& play)
    {
        const MyGame& game = play.Game();
        return {play.HasQuit(),
                game.IsLevelSwitchPending() ? static_cast<int64_t>(game.GetPendingLevelIndex()) : -1,
                game.paused,
                game.optionsOpen,
                game.howtoOpen,
                game.muted,
                game.IsFullScreen(),
                game.gold,
                game.lives,
                game.rapidfires};
    }

    // The outcome of the frame just stepped. A request to end the program
    // shows once the next frame has begun, a level switch has then been made.
    PressOutcome OutcomeOfThePress(PlayTest::Session& play)
    {
        PressOutcome outcome = ReadOutcome(play);
        play.Step();
        outcome.quit = play.HasQuit();
        return outcome;
    }

    using Effect = std::function<void(PressOutcome&)>;

    Effect Requests(uint32_t level)
    {
        return [level](PressOutcome& o) { o.pendingLevel = level; };
    }

    struct PressButton
    {
        const char* name;
        Effect effect;
    };

    // Where the camera of a level of the test's own with a pause set
    // stands: off the origin and off whole units.
    constexpr float PressCameraX = 640.3f;
    constexpr float PressCameraY = -120.7f;

    // A panel: how its session starts, how a fresh panel is put up before
    // each press, and its buttons with what each does.
    struct PressPanel
    {
        std::string name;
        std::function<std::unique_ptr<PlayTest::Session>()> start;
        std::function<void(PlayTest::Session&)> putUp;
        std::vector<PressButton> buttons;
    };

    std::function<std::unique_ptr<PlayTest::Session>()> GameAt(uint32_t level)
    {
        return [level] { return std::make_unique<PlayTest::Session>(level); };
    }

    std::function<std::unique_ptr<PlayTest::Session>()> PauseSetLevel(const PlayTest::PauseSet& set)
    {
        return [&set] {
            return std::make_unique<PlayTest::Session>(PlayTest::PauseSetFactory(set, PressCameraX, PressCameraY), 0);
        };
    }

    // The level (built again when the last press left it), its panels
    // closed, windowed; then paused, and the options panel of the menu or of
    // the pause opened, as asked.
    std::function<void(PlayTest::Session&)> Fresh(uint32_t level, bool pause, bool options)
    {
        return [=](PlayTest::Session& play) {
            MyGame& game = play.Game();
            if (game.IsFullScreen())
                game.ToggleFullScreen(false);
            if (play.LevelIndex() != level)
                play.GoToLevel(level);
            game.ClosePanels();
            game.gold = 100;
            play.Step(2);
            if (pause)
            {
                play.TapKey(Brevonia::Keys::Escape);
                play.Step();
            }
            game.optionsOpen = options;
            play.Step(2);
        };
    }

    std::vector<PressPanel> PressPanels()
    {
        const Effect opensOptions = [](PressOutcome& o) { o.optionsOpen = true; };
        const Effect closesOptions = [](PressOutcome& o) { o.optionsOpen = false; };
        const Effect togglesMute = [](PressOutcome& o) { o.muted = !o.muted; };
        const Effect togglesFullScreen = [](PressOutcome& o) { o.fullScreen = !o.fullScreen; };
        std::vector<PressPanel> panels = {
            {"menu",
             GameAt(MyGame::Level_menu),
             Fresh(MyGame::Level_menu, false, false),
             {{"start", Requests(MyGame::Level_firstlevel)},
              {"howto", Requests(MyGame::Level_Howto)},
              {"exit", [](PressOutcome& o) { o.quit = true; }},
              {"options", opensOptions},
              {"creditsbutton", Requests(MyGame::Level_credits)}}},
            {"menu options",
             GameAt(MyGame::Level_menu),
             Fresh(MyGame::Level_menu, false, true),
             {{"mute", togglesMute}, {"mainFS", togglesFullScreen}, {"returnbutton", closesOptions}}},
            {"shop",
             GameAt(MyGame::Level_intermediate),
             Fresh(MyGame::Level_intermediate, false, false),
             {{"Buylife",
               [](PressOutcome& o) {
                   o.gold -= 5;
                   o.lives += 1;
               }},
              {"Quiverup",
               [](PressOutcome& o) {
                   o.gold -= 15;
                   o.rapidfires += 1;
               }},
              {"NextLevel", Requests(MyGame::Level_level0)}}},
        };
        for (const PlayTest::PauseSet* set : {&PlayTest::PauseClasses, &PlayTest::PauseTwins})
        {
            panels.push_back({std::string("pause, ") + set->what,
                              PauseSetLevel(*set),
                              Fresh(0, true, false),
                              {{"resumesprite", [](PressOutcome& o) { o.paused = false; }},
                               {"optionsprite", opensOptions},
                               {"mainmenusprite", Requests(MyGame::Level_menu)},
                               {"howtoplay", [](PressOutcome& o) { o.howtoOpen = true; }}}});
            panels.push_back({std::string("pause options, ") + set->what,
                              PauseSetLevel(*set),
                              Fresh(0, true, true),
                              {{"mutesprite", togglesMute},
                               {"toggleFS", togglesFullScreen},
                               {"Returnsprite", closesOptions}}});
        }
        return panels;
    }

    Marrowgate::Sprite& ButtonOf(PlayTest::Session& play, const char* name)
    {
        auto* sprite = play.Find<Marrowgate::Sprite>(name);
        if (sprite == nullptr)
            throw std::runtime_error(std::string("no sprite ") + name);
        return *sprite;
    }

    // Points at the button through "camera0" wherever it stands.
    void PointAtButton(PlayTest::Session& play, const Marrowgate::GameObject& button)
    {
        const Marrowgate::GameObject* camera = play.Find("camera0");
        ASSERT_NE(camera, nullptr);
        PlayTest::PointAt(play, button.GetPositionX(), button.GetPositionY(), camera->GetPositionX(),
                          camera->GetPositionY());
    }
}

// For every panel and every pair of its buttons: the pointer rests on one
// button long enough for it to show the hover look, then moves onto the other
// in the frame of the click. The button clicked acts, and nothing else does.
TEST_F(ScreensPress, AClickActsOnTheButtonThePointerMovedOnto)
{
    for (const PressPanel& panel : PressPanels())
    {
        std::unique_ptr<PlayTest::Session> session;
        for (const PressButton& rest : panel.buttons)
        {
            for (const PressButton& pressed : panel.buttons)
            {
                if (&rest == &pressed)
                    continue;
                SCOPED_TRACE(panel.name + ": resting on " + rest.name + ", clicking " + pressed.name);
                if (session == nullptr || session->HasQuit())
                {
                    // One game at a time: the old one ends before the next starts.
                    session.reset();
                    session = panel.start();
                }
                PlayTest::Session& play = *session;
                panel.putUp(play);
                Marrowgate::Sprite& restButton = ButtonOf(play, rest.name);
                PointAtButton(play, restButton);
                play.Step(5);
                ASSERT_EQ(restButton.GetCurrentFrameIndex(), 1u) << "the pointer does not rest on " << rest.name;

                PressOutcome expected = ReadOutcome(play);
                pressed.effect(expected);
                PointAtButton(play, ButtonOf(play, pressed.name));
                play.Click();
                play.Step();
                EXPECT_EQ(OutcomeOfThePress(play), expected);
            }
        }
        if (session != nullptr && session->Game().IsFullScreen())
            session->Game().ToggleFullScreen(false);
    }
}

// Enter works the menu button under the keyboard highlight unless the
// pointer is over that button; a pointer that leaves it in the frame of the
// key no longer holds Enter back.
TEST_F(ScreensPress, EnterActsOnceThePointerHasLeftInTheSameFrame)
{
    const int right = Brevonia::Keys::Right;
    struct Case
    {
        const char* button;
        int arrows;
        Effect effect;
    };
    const Case cases[] = {
        {"start", 0, Requests(MyGame::Level_firstlevel)},
        {"howto", 1, Requests(MyGame::Level_Howto)},
        {"options", 3, [](PressOutcome& o) { o.optionsOpen = true; }},
        {"creditsbutton", 4, Requests(MyGame::Level_credits)},
        {"exit", 2, [](PressOutcome& o) { o.quit = true; }},
    };
    PlayTest::Session play(MyGame::Level_menu);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        ASSERT_FALSE(play.HasQuit());
        Fresh(MyGame::Level_menu, false, false)(play);
        for (int i = 0; i < c.arrows; ++i)
        {
            play.TapKey(right);
            play.Step(2);
        }
        Marrowgate::Sprite& button = ButtonOf(play, c.button);
        PointAtButton(play, button);
        play.Step(5);
        // The pointer on it holds Enter back.
        const PressOutcome before = ReadOutcome(play);
        play.TapKey(Brevonia::Keys::Enter);
        play.Step();
        ASSERT_EQ(OutcomeOfThePress(play), before);

        PressOutcome expected = before;
        c.effect(expected);
        PlayTest::PointAt(play, -480.0f, 20.0f);
        play.TapKey(Brevonia::Keys::Enter);
        play.Step();
        EXPECT_EQ(OutcomeOfThePress(play), expected);
    }
}
