#pragma once

// The play-test fixture: the real MyGame in the test process (a 1024 by 768
// window on the virtual display, OpenAL's silent backend), stepped at a
// fixed 1/60 s. A test is a short script of what a player does: hold or
// release keys, move the mouse and click, step frames, and look at the
// levels, objects and run variables. Input goes through the engine's
// keyboard and mouse records, the path replays take.
//
//   TEST_F(PlayTestFixture, OpeningLeadsToMenu)
//   {
//       PlayTest::Session play;                // MyGame at the opening screen
//       play.Step(10);
//       play.TapKey(Brevonia::Keys::Space);    // held for one frame
//       play.Step(2);
//       EXPECT_EQ(play.LevelIndex(), MyGame::Level_menu);
//       play.Screenshot("menu");               // build/screenshots/menu.png
//   }
//
// Small levels of a test's own: a TestLevelFactory with rows per layer
// (Brevonia_LevelContent.h) built by the game's own recipes.

#include "Brevonia_LevelContent.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"
#include "Marrowgate_GameObjectLookup.h"
#include "Input_KeyRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PlayTest
{
    // The engine's string as a std::string, for messages and comparisons.
    inline std::string Str(const Core::String& text)
    {
        return std::string(text.data(), text.size());
    }

    // The bytes of one row of a frame read by Session::ReadFrame: RGB,
    // padded to four.
    inline std::size_t FrameStride(int width)
    {
        return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    }

    constexpr float FrameTime = 1.0f / 60.0f;

    // The content table of a level's layer; the test fails when there is none.
    const Brevonia::Content::LayerTable& LayerTableOf(uint32_t level, uint32_t layer);

    // Places an object as the level does when it respawns the archer: no
    // sweep from where it was, no speed.
    void Place(Marrowgate::GameObject& object, float x, float y);

    // The objects of a layer, in its order.
    std::vector<Marrowgate::GameObject*> ObjectsOf(const Marrowgate::Layer& layer);

    // Test levels over the game's factory: the real collision actors, a
    // level skeleton like the game's (three layers, "camera0", viewport) and
    // rows of the test's own in each layer.
    class TestLevelFactory : public MyLevelFactory
    {
    public:
        struct TestLevel
        {
            // A plain level and camera; the grids of the opening screen.
            MyLevelFactory::LevelShape shape{"test",        "Marrowgate::Level",     "Marrowgate::Camera",
                                             {-512, -384, 1024, 768}, {-750, -500, 1500, 1000}, 927.0579834f,
                                             {-512, -384, 1024, 768}};
            std::array<std::vector<Brevonia::Content::ContentRow>, LayersCount> rows;
            // Runs after the rows are built.
            std::function<void(MyLevelFactory& factory, Marrowgate::Level& level)> afterBuild;
        };

        // Adds a level; its index is the number of levels before it.
        uint32_t AddLevel(TestLevel level);

        uint32_t GetLevelsCount() override { return static_cast<uint32_t>(testLevels.size()); }
        Marrowgate::Level* CreateLevel(uint32_t index) override;
        bool GetLevelIndex(const Core::String& name, uint32_t& index) override;

        // The objects the last build made for the rows of a layer.
        const std::vector<Marrowgate::GameObject*>& GetBuiltObjects(uint32_t layer) const
        {
            return builtObjects[layer];
        }

    private:
        std::vector<TestLevel> testLevels;
        std::array<std::vector<Marrowgate::GameObject*>, LayersCount> builtObjects;
    };

    class Session
    {
    public:
        // The game on the real level factory, starting at startLevel.
        explicit Session(uint32_t startLevel = MyGame::Level_opening);
        // The game on a factory of the test's own (the game takes it over).
        Session(Marrowgate::LevelFactory* factory, uint32_t startLevel);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        MyGame& Game();

        // Input for the coming frames: a key (engine key code) or mouse
        // button (0 left, 1 middle, 2 right) stays held until released.
        void HoldKey(int code);
        void ReleaseKey(int code);
        // Held for the next frame only.
        void TapKey(int code);
        void HoldButton(int button);
        void ReleaseButton(int button);
        void Click(int button = 0);
        // The cursor in client pixels, y counted from the bottom row.
        void MoveMouse(int x, int y);
        // From now on the mouse and the keyboard read the system pointer,
        // buttons and keys as the game polls them, and the session's own
        // input is ignored (for tests that drive the real pointer and keys of
        // a display of their own).
        void UseSystemInput() { systemInput = true; }

        // From now on the sound device mixes nothing: a sound the game
        // starts reads as playing until the game stops it, however long the
        // frames take. A test then sees what the game did, not how fast the
        // device played it.
        void FreezeSound();

        // Frames of FrameTime each.
        void Step(int frames = 1);
        // Whether the game asked the program to end (Engine::Application::Exit).
        bool HasQuit() const { return quit; }
        // Requests the level and steps the frame that builds it.
        void GoToLevel(uint32_t index);

        uint32_t LevelIndex();
        Marrowgate::Level* Level();

        template <class T = Marrowgate::GameObject>
        T* Find(const char* name)
        {
            return Marrowgate::GetGameObjectByName<T>(name);
        }

        // Frames run the whole draw path (scene graph, render queue, every
        // GL call), but the driver drops what they draw until the test looks:
        // Screenshot and ReadFrame draw the frame as it stands once more,
        // this time for real. Filling frames nobody looks at was most of a
        // play-through's time on the software rasteriser.
        // DrawEveryFrame draws each frame for real, for a test that reads
        // the window or the renderer itself.
        void DrawEveryFrame();
        // The pixels of the frame as it stands (RGB rows padded to four
        // bytes, bottom row first); false when they cannot be read.
        bool ReadFrame(std::vector<uint8_t>& rgb);
        // Writes the frame as it stands to build/screenshots/<name>.png; the
        // file's path, or empty when it could not be written.
        std::string Screenshot(const std::string& name);

    private:
        class SteppedGame;
        void FeedInput();

        std::unique_ptr<SteppedGame> game;
        std::array<bool, 256> heldKeys{};
        std::array<Input::KeyRecord, 256> keyRecords{};
        std::array<bool, 3> heldButtons{};
        std::array<Input::KeyRecord, 3> buttonRecords{};
        std::vector<int> tappedKeys;
        std::vector<int> clickedButtons;
        bool quit = false;
        bool systemInput = false;
        bool dropsUnseenFrames = false;
        int mouseX = 0;
        int mouseY = 0;
    };

    // The final level as the game reaches it: by a switch, which restarts
    // the ids; its first frame stepped.
    void EnterLastLevel(Session& play);

    // What the named text object of the level shows; "(missing)" when the
    // level has no such object.
    std::string TextOf(Session& play, const char* name);

    // Skips a test without a display; the sound engine takes OpenAL's
    // silent backend.
    class Fixture : public ::testing::Test
    {
    protected:
        void SetUp() override;
    };
}

using PlayTestFixture = PlayTest::Fixture;
