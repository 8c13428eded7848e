// The pause panel of the playable levels: in each of the three levels as the
// game builds it, and in a level of the test's own that holds the pause set
// the way "level0" does (its classes, or the lvl1 twins of "firstlevel" with
// their camera class), with the camera away from the origin and off whole
// units.

#include "PauseSetRows.h"
#include "PlayTest.h"
#include "ScreenInput.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_Input.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

using ScreensPause = PlayTest::Fixture;
using namespace Brevonia::Content;

namespace
{
    constexpr float CameraX = 1000.6f;
    constexpr float CameraY = -200.4f;
    // The camera position as the buttons read it: truncated toward zero.
    constexpr float SeenX = 1000.0f;
    constexpr float SeenY = -200.0f;

    // The pause set of a level, seen from its camera "camera0": places
    // relative to the camera are to the camera's position truncated toward
    // zero, as the buttons read it, or to the position they read last.
    class Panel
    {
    public:
        explicit Panel(PlayTest::Session& play) : play(play) {}
        Panel(PlayTest::Session& play, float seenX, float seenY) : play(play), seenX(seenX), seenY(seenY), fixed(true)
        {
        }

        Marrowgate::GameObject& Get(const char* name)
        {
            Marrowgate::GameObject* object = play.Find(name);
            if (object == nullptr)
                throw std::runtime_error(std::string("no object ") + name);
            return *object;
        }

        Marrowgate::GameObject& Camera() { return Get("camera0"); }

        // Where the objects stand; x and y relative to the camera as the
        // buttons saw it when rel is set.
        struct Place
        {
            const char* name;
            float x;
            float y;
            bool rel;
        };

        void Expect(std::initializer_list<Place> places)
        {
            if (!fixed)
            {
                seenX = std::trunc(Camera().GetPositionX());
                seenY = std::trunc(Camera().GetPositionY());
            }
            for (const Place& p : places)
            {
                const Marrowgate::GameObject& object = Get(p.name);
                EXPECT_EQ(object.GetPositionX(), p.rel ? seenX + p.x : p.x) << p.name;
                EXPECT_EQ(object.GetPositionY(), p.rel ? seenY + p.y : p.y) << p.name;
            }
        }

        void Click(const char* name)
        {
            PlayTest::ClickOn(play, Get(name), Camera().GetPositionX(), Camera().GetPositionY());
            play.Step();
        }

    private:
        PlayTest::Session& play;
        float seenX = 0.0f;
        float seenY = 0.0f;
        bool fixed = false;
    };

    // A level that holds a pause set: one of the game's own, or the test's
    // level with the set's classes. The return button stands where the level
    // built it until a panel has opened.
    struct PanelCase
    {
        const char* name;
        uint32_t level;
        const PlayTest::PauseSet* testSet;
        Panel::Place returnBuilt;

        std::unique_ptr<PlayTest::Session> Start() const
        {
            if (testSet != nullptr)
                return std::make_unique<PlayTest::Session>(PlayTest::PauseSetFactory(*testSet, CameraX, CameraY), 0);
            return std::make_unique<PlayTest::Session>(level);
        }
    };

    const PanelCase panelCases[] = {
        {"firstlevel", MyGame::Level_firstlevel, nullptr, {"Returnsprite", 727, -2230, false}},
        {"level0", MyGame::Level_level0, nullptr, {"Returnsprite", -813, 2630, false}},
        {"LastLevel", MyGame::Level_LastLevel, nullptr, {"Returnsprite", -1859, -594, false}},
        {"TestLevelWithTheClasses", 0, &PlayTest::PauseClasses, {"Returnsprite", -813, 2630, false}},
        {"TestLevelWithTheTwins", 0, &PlayTest::PauseTwins, {"Returnsprite", -813, 2630, false}},
    };

    void PrintTo(const PanelCase& level, std::ostream* out)
    {
        *out << level.name;
    }

    class ScreensPauseIn : public PlayTest::Fixture, public ::testing::WithParamInterface<PanelCase>
    {
    };
}

// Escape pauses; the four pause buttons come next to the camera, the options
// panel and the how-to text take their place and give it back; Escape or the
// resume button ends the pause and parks everything.
TEST_P(ScreensPauseIn, ThePanelFollowsTheThreeFlags)
{
    const PanelCase& level = GetParam();
    std::unique_ptr<PlayTest::Session> session = level.Start();
    PlayTest::Session& play = *session;
    // The archer lands, the camera settles on her.
    play.Step(30);
    MyGame& game = play.Game();
    Panel panel(play);
    panel.Expect({{"pausescreen", -875, 4043, false},   {"resumesprite", -2651, 2856, false},
                  {"optionsprite", -2651, 2856, false}, {"mainmenusprite", -945, 2894, false},
                  {"howtoplay", -2700, 2556, false},    {"mutesprite", -1346, 2844, false},
                  {"toggleFS", -475, 2623, false},      level.returnBuilt,
                  {"Instructions", -2000, 3556, false}});

    play.TapKey(Brevonia::Keys::Escape);
    play.Step();
    ASSERT_TRUE(game.paused);
    panel.Expect({{"resumesprite", -200, 200, true}, {"mainmenusprite", 200, 200, true},
                  {"optionsprite", 200, -100, true}, {"howtoplay", -200, -100, true}});
    // The picture stands on the camera itself, untruncated.
    EXPECT_EQ(panel.Get("pausescreen").GetPositionX(), panel.Camera().GetPositionX());
    EXPECT_EQ(panel.Get("pausescreen").GetPositionY(), panel.Camera().GetPositionY());

    panel.Click("optionsprite");
    EXPECT_TRUE(game.optionsOpen);
    panel.Expect({{"resumesprite", -2651, 2856, false}, {"optionsprite", -2651, 2856, false},
                  {"mainmenusprite", -438, 2639, false}, {"howtoplay", -2700, 2556, false},
                  {"mutesprite", -200, 100, true},      {"toggleFS", 200, 100, true},
                  {"Returnsprite", 0, -100, true}});
    panel.Click("mutesprite");
    EXPECT_TRUE(game.muted);
    panel.Click("Returnsprite");
    EXPECT_FALSE(game.optionsOpen);
    panel.Expect({{"resumesprite", -200, 200, true}, {"mainmenusprite", 200, 200, true},
                  {"optionsprite", 200, -100, true}, {"howtoplay", -200, -100, true},
                  {"mutesprite", -1346, 2844, false}, {"toggleFS", -475, 2623, false},
                  {"Returnsprite", -814, 2632, false}});

    panel.Click("howtoplay");
    EXPECT_TRUE(game.howtoOpen);
    panel.Expect({{"Instructions", -450, 350, true}, {"Returnsprite", 300, 250, true},
                  {"howtoplay", -2700, 2556, false}, {"mainmenusprite", -438, 2639, false}});

    // Escape with the how-to text open closes everything at once.
    play.TapKey(Brevonia::Keys::Escape);
    play.Step();
    EXPECT_FALSE(game.paused || game.optionsOpen || game.howtoOpen);
    panel.Expect({{"pausescreen", -875, 4043, false},   {"resumesprite", -2651, 2856, false},
                  {"mainmenusprite", -945, 2894, false}, {"Returnsprite", -814, 2632, false},
                  {"Instructions", -2000, 3556, false}});

    // The next pause shows the four again; resume ends it.
    play.Step();
    play.TapKey(Brevonia::Keys::Escape);
    play.Step();
    panel.Expect({{"resumesprite", -200, 200, true}, {"howtoplay", -200, -100, true}});
    panel.Click("resumesprite");
    EXPECT_FALSE(game.paused);
    panel.Expect({{"resumesprite", -2651, 2856, false}, {"pausescreen", -875, 4043, false}});

    play.TapKey(Brevonia::Keys::Escape);
    play.Step();
    panel.Click("mainmenusprite");
    EXPECT_EQ(game.GetPendingLevelIndex(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachLevel, ScreensPauseIn, ::testing::ValuesIn(panelCases),
                         [](const ::testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

// The spots are taken from the camera when a button is shown; only the
// picture follows it. The pointer follows the mouse while paused.
TEST_F(ScreensPause, OnlyThePictureFollowsTheCamera)
{
    PlayTest::Session play(PlayTest::PauseSetFactory(PlayTest::PauseClasses, CameraX, CameraY), 0);
    play.Step(2);
    play.TapKey(Brevonia::Keys::Escape);
    play.Step();
    auto* camera = play.Find<Marrowgate::Camera>("camera0");
    ASSERT_NE(camera, nullptr);
    camera->SetPosition(CameraX + 50.0f, CameraY);
    PlayTest::PointAt(play, CameraX, CameraY, CameraX + 50.0f, CameraY);
    play.Step();
    Panel panel(play, SeenX, SeenY);
    panel.Expect({{"resumesprite", -200, 200, true}});
    EXPECT_EQ(panel.Get("pausescreen").GetPositionX(), CameraX + 50.0f);
    // The sprite stands a little in front of its layer, where a pixel is a
    // little less than a unit: the pointer's whole pixel lands near the point.
    EXPECT_NEAR(panel.Get("cursor").GetPositionX(), CameraX, 0.1f);
}

// Without "camera0" the buttons keep the camera position they read last, the
// picture stays parked and the pointer stays where it stands.
TEST_F(ScreensPause, MissingCamerasMeanNoMove)
{
    PlayTest::TestLevelFactory* factory = PlayTest::PauseSetFactory(PlayTest::PauseClasses, CameraX, CameraY);
    PlayTest::Session play(factory, 0);
    play.Step(2);
    auto* camera = play.Find<Marrowgate::Camera>("camera0");
    ASSERT_NE(camera, nullptr);
    camera->SetName("elsewhere");
    auto* cursor = play.Find("cursor");
    ASSERT_NE(cursor, nullptr);
    const float x = cursor->GetPositionX();
    const float y = cursor->GetPositionY();
    PlayTest::PointAt(play, 0.0f, 0.0f);
    play.TapKey(Brevonia::Keys::Escape);
    play.Step(3);
    EXPECT_TRUE(play.Game().paused);
    EXPECT_EQ(cursor->GetPositionX(), x);
    EXPECT_EQ(cursor->GetPositionY(), y);
    // The buttons keep the camera position they read last; the picture
    // stays parked.
    Panel panel(play, SeenX, SeenY);
    panel.Expect({{"resumesprite", -200, 200, true}, {"pausescreen", -875, 4043, false}});
}

namespace
{
    // Escape, then a click on the pause panel's how-to button.
    void OpenTheHowToText(PlayTest::Session& play)
    {
        play.TapKey(Brevonia::Keys::Escape);
        play.Step();
        Panel(play).Click("howtoplay");
        ASSERT_TRUE(play.Game().paused);
        ASSERT_TRUE(play.Game().howtoOpen);
    }

    // Steps until the game stands in level, at most seconds long.
    ::testing::AssertionResult StepUntilLevel(PlayTest::Session& play, uint32_t level, int seconds)
    {
        for (int frame = 0; frame < seconds * 60; ++frame)
        {
            if (play.LevelIndex() == level)
                return ::testing::AssertionSuccess();
            play.Step();
        }
        return ::testing::AssertionFailure() << "still in level " << play.LevelIndex() << ", not " << level;
    }

    // A playable level that has just begun: the game runs, its pause set
    // waits parked, the return button where the level built it.
    void ExpectThePanelClosed(PlayTest::Session& play, Panel::Place returnBuilt)
    {
        play.Step(2);
        EXPECT_FALSE(play.Game().paused || play.Game().optionsOpen || play.Game().howtoOpen);
        Panel(play).Expect({{"pausescreen", -875, 4043, false},
                            {"resumesprite", -2651, 2856, false},
                            {"Instructions", -2000, 3556, false},
                            returnBuilt});
    }
}

// The final level goes on for 5 s after the second half of the final boss
// falls, paused or not. A how-to text opened then is closed with the pause
// at the switch: the next play-through's first level starts without it.
TEST_F(ScreensPause, TheHowToTextEndsWithTheFinalLevel)
{
    PlayTest::Session play(MyGame::Level_LastLevel);
    play.Step(30);
    // Both halves of the final boss have fallen.
    play.Game().finalBossKills = 2;
    play.Step();
    OpenTheHowToText(play);

    ASSERT_TRUE(StepUntilLevel(play, MyGame::Level_gameclear, 6));
    ASSERT_TRUE(StepUntilLevel(play, MyGame::Level_credits, 6));
    play.TapKey(Brevonia::Keys::Space);
    play.Step(2);
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_menu);
    ClickButton(play, "start");
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_firstlevel);
    ExpectThePanelClosed(play, {"Returnsprite", 727, -2230, false});
}

// A portal leads on 1.5 s after the archer touches it, paused or not. A
// how-to text opened then is closed with the pause at the switch: the next
// level starts without it.
TEST_F(ScreensPause, TheHowToTextEndsWithALevelLeftThroughItsPortal)
{
    PlayTest::Session play(MyGame::Level_firstlevel);
    play.Step(30);
    // The flying enemy has fallen: the exit portal stands at the level's end,
    // and the archer reaches it.
    play.Game().flyingEnemyBDefeated = 1;
    play.Step();
    Marrowgate::GameObject* archer = play.Find("archer");
    ASSERT_NE(archer, nullptr);
    Brevonia::MoveWithoutSweep(*archer, 10400.0f, 208.0f);
    play.Step(2);
    OpenTheHowToText(play);

    ASSERT_TRUE(StepUntilLevel(play, MyGame::Level_LevelClear, 2));
    ASSERT_TRUE(StepUntilLevel(play, MyGame::Level_intermediate, 6));
    play.Step();
    ClickButton(play, "NextLevel");
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_level0);
    ExpectThePanelClosed(play, {"Returnsprite", -813, 2630, false});
}
