// A press acts on the button under the pointer at the time of the press. The
// hover look follows the collision step, which runs after the objects'
// updates; a pointer that moves onto a button in the frame of the click (as
// touch screens and remote desktops deliver it, or any mouse on a loaded
// machine) must still work that button, not the one it rested on.

#include "PauseSetRows.h"
#include "PlayTest.h"
#include "PointerGame.h"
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
    // closed, windowed; then paused (as Escape pauses), and the options panel
    // of the menu or of the pause, or the pause's how-to text, opened as
    // asked.
    std::function<void(PlayTest::Session&)> Fresh(uint32_t level, bool pause, bool options, bool howto = false)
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
                game.paused = true;
                play.Step();
            }
            game.optionsOpen = options;
            game.howtoOpen = howto;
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

    // The panels of PressPanels, and those with a single button or none: a
    // button without a name is the whole screen.
    std::vector<PressPanel> EveryPanel()
    {
        const Effect closesHowto = [](PressOutcome& o) { o.howtoOpen = false; };
        std::vector<PressPanel> panels = PressPanels();
        panels.push_back({"how-to",
                          GameAt(MyGame::Level_Howto),
                          Fresh(MyGame::Level_Howto, false, false),
                          {{"howto", Requests(MyGame::Level_Howto)}}});
        panels.push_back({"credits",
                          GameAt(MyGame::Level_credits),
                          Fresh(MyGame::Level_credits, false, false),
                          {{nullptr, Requests(MyGame::Level_menu)}}});
        for (const PlayTest::PauseSet* set : {&PlayTest::PauseClasses, &PlayTest::PauseTwins})
        {
            panels.push_back({std::string("pause how-to, ") + set->what,
                              PauseSetLevel(*set),
                              Fresh(0, true, false, true),
                              {{"Returnsprite", closesHowto}}});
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

    // Where the button shows through "camera0", wherever it stands.
    PlayTest::ClientPixel PixelOfButton(PlayTest::Session& play, const Marrowgate::GameObject& button)
    {
        const Marrowgate::GameObject* camera = play.Find("camera0");
        if (camera == nullptr)
        {
            ADD_FAILURE() << "no camera0";
            return {};
        }
        return PlayTest::PixelAt(play, button.GetPositionX(), button.GetPositionY(), camera->GetPositionX(),
                                 camera->GetPositionY());
    }

    void PointAtButton(PlayTest::Session& play, const Marrowgate::GameObject& button)
    {
        const PlayTest::ClientPixel pixel = PixelOfButton(play, button);
        play.MoveMouse(pixel.x, pixel.y);
    }

    // Moves the real pointer onto the named button; without a name, to the
    // middle of the screen.
    void PointRealPointerAt(TestSupport::PrivateDisplay& display, PlayTest::Session& play, const char* name)
    {
        PlayTest::ClientPixel pixel{static_cast<int>(play.Game().GetResolutionWidth() / 2),
                                    static_cast<int>(play.Game().GetResolutionHeight() / 2)};
        if (name != nullptr)
            pixel = PixelOfButton(play, ButtonOf(play, name));
        PlayTest::PointAtClient(display, play, pixel.x, pixel.y);
    }

    // The session of the panel: a new one when there is none or the last
    // press ended the program. With the system's input it reads the real
    // pointer and keys of the test's display.
    PlayTest::Session& SessionFor(const PressPanel& panel, std::unique_ptr<PlayTest::Session>& session,
                                  bool systemInput)
    {
        if (session == nullptr || session->HasQuit())
        {
            // One game at a time: the old one ends before the next starts.
            session.reset();
            session = panel.start();
            if (systemInput)
                session->UseSystemInput();
        }
        return *session;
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
                PlayTest::Session& play = SessionFor(panel, session, false);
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

// Every button clicked as a touch screen, a remote desktop or an input tool
// clicks, or as a player clicks on a machine whose frame outlasts the click:
// the real pointer moves onto the button, and the press and the release reach
// the game together, between two frames. The real frame polls them.
TEST_F(ScreensPress, AClickWhosePressAndReleaseComeTogetherActs)
{
    TestSupport::PrivateDisplay display;  // before any game: its windows open on it
    ASSERT_TRUE(display.IsRunning()) << display.Failure();
    for (const PressPanel& panel : EveryPanel())
    {
        std::unique_ptr<PlayTest::Session> session;
        for (const PressButton& pressed : panel.buttons)
        {
            SCOPED_TRACE(panel.name + ": " + (pressed.name != nullptr ? pressed.name : "anywhere"));
            PlayTest::Session& play = SessionFor(panel, session, true);
            panel.putUp(play);
            PressOutcome expected = ReadOutcome(play);
            pressed.effect(expected);
            void* window = play.Game().GetWindow().GetHandle();
            PointRealPointerAt(display, play, pressed.name);
            display.SetButton(window, PlayTest::PointerGame::LeftButton, true);
            display.SetButton(window, PlayTest::PointerGame::LeftButton, false);
            play.Step();
            EXPECT_EQ(OutcomeOfThePress(play), expected);
        }
        if (session != nullptr && session->Game().IsFullScreen())
            session->Game().ToggleFullScreen(false);
    }
}

// Escape and Enter tapped with the press and the release reaching the game
// together, between two frames, wherever they work.
TEST_F(ScreensPress, AKeyWhosePressAndReleaseComeTogetherActs)
{
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.IsRunning()) << display.Failure();
    const PlayTest::PauseSet& pauseSet = PlayTest::PauseClasses;
    // Escape toggles the pause everywhere, on top of what the screen does.
    auto escape = [](Effect also) -> Effect {
        return [also](PressOutcome& o) {
            if (o.paused)
                o.paused = o.optionsOpen = o.howtoOpen = false;
            else
                o.paused = true;
            also(o);
        };
    };
    const Effect nothingElse = [](PressOutcome&) {};
    // A panel's one button is the key, as the display names it.
    const PressPanel taps[] = {
        {"how-to", GameAt(MyGame::Level_Howto), Fresh(MyGame::Level_Howto, false, false),
         {{"Escape", escape(Requests(MyGame::Level_menu))}}},
        {"credits", GameAt(MyGame::Level_credits), Fresh(MyGame::Level_credits, false, false),
         {{"Escape", escape(Requests(MyGame::Level_menu))}, {"Return", Requests(MyGame::Level_menu)}}},
        {"opening", GameAt(MyGame::Level_opening), Fresh(MyGame::Level_opening, false, false),
         {{"Escape", escape(Requests(MyGame::Level_menu))}, {"Return", Requests(MyGame::Level_menu)}}},
        {"menu, the highlight on start", GameAt(MyGame::Level_menu), Fresh(MyGame::Level_menu, false, false),
         {{"Return", Requests(MyGame::Level_firstlevel)},
          {"Escape", escape([](PressOutcome& o) { o.quit = true; })}}},
        {"a level", PauseSetLevel(pauseSet), Fresh(0, false, false), {{"Escape", escape(nothingElse)}}},
        {"a level, paused with its options open", PauseSetLevel(pauseSet), Fresh(0, true, true),
         {{"Escape", escape(nothingElse)}}},
    };
    for (const PressPanel& panel : taps)
    {
        std::unique_ptr<PlayTest::Session> session;
        for (const PressButton& key : panel.buttons)
        {
            SCOPED_TRACE(panel.name + ": " + key.name);
            PlayTest::Session& play = SessionFor(panel, session, true);
            panel.putUp(play);
            // Keys go to the window under the pointer; it rests where no
            // button is.
            PlayTest::PointAtClient(display, play, 10, 10);
            play.Step(2);
            PressOutcome expected = ReadOutcome(play);
            key.effect(expected);
            void* window = play.Game().GetWindow().GetHandle();
            display.SetKey(window, key.name, true);
            display.SetKey(window, key.name, false);
            play.Step();
            EXPECT_EQ(OutcomeOfThePress(play), expected);
        }
    }
}
