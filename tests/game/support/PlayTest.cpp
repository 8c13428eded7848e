#include "PlayTest.h"

#include "Brevonia_Gameplay.h"
#include "Core_Initializer.h"
#include "Internal_RenderQueue.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Text.h"
#include "PAL_Events.h"
#include "PAL_FileSystem.h"
#include "PAL_Input.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <GL/gl.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

namespace PlayTest
{
    const Brevonia::Content::LayerTable& LayerTableOf(uint32_t level, uint32_t layer)
    {
        const Brevonia::Content::LayerTable* table = Brevonia::Content::FindLayerTable(level, layer);
        EXPECT_NE(table, nullptr) << "level " << level << ", layer " << layer;
        return *table;
    }

    void EnterLastLevel(Session& play)
    {
        play.GoToLevel(MyGame::Level_LastLevel);
        play.Step();
    }

    std::string TextOf(Session& play, const char* name)
    {
        const auto* text = play.Find<Marrowgate::Text>(name);
        return text != nullptr ? Str(text->GetText()) : "(missing)";
    }

    void Place(Marrowgate::GameObject& object, float x, float y)
    {
        Brevonia::MoveWithoutSweep(object, x, y);
        object.SetVelocity(Math::Vector2D(0.0f, 0.0f));
    }

    std::vector<Marrowgate::GameObject*> ObjectsOf(const Marrowgate::Layer& layer)
    {
        Marrowgate::Layer::ObjectList list;
        layer.ListGameObjects(list);
        return list;
    }

    // ------------------------------------------------------------ test levels

    uint32_t TestLevelFactory::AddLevel(TestLevel level)
    {
        testLevels.push_back(std::move(level));
        return static_cast<uint32_t>(testLevels.size() - 1);
    }

    Marrowgate::Level* TestLevelFactory::CreateLevel(uint32_t index)
    {
        CreateCollisionActors();
        if (index >= testLevels.size())
            return nullptr;
        const TestLevel& test = testLevels[index];
        Marrowgate::Level* level = BuildLevelShape(index, test.shape);
        for (uint32_t layer = 0; layer < LayersCount; ++layer)
        {
            const std::vector<Brevonia::Content::ContentRow>& rows = test.rows[layer];
            builtObjects[layer].assign(rows.size(), nullptr);
            Brevonia::Content::LayerTable table{index, layer, rows, builtObjects[layer]};
            Brevonia::Content::BuildLayer(*this, table);
        }
        if (test.afterBuild)
            test.afterBuild(*this, *level);
        OnLevelCreated(index);
        return level;
    }

    bool TestLevelFactory::GetLevelIndex(const Core::String& name, uint32_t& index)
    {
        for (uint32_t i = 0; i < testLevels.size(); ++i)
        {
            if (name == testLevels[i].shape.name)
            {
                index = i;
                return true;
            }
        }
        return false;
    }

    // ------------------------------------------------------------------ game

    // MyGame in a window of its own, stepped by the session: the input the
    // session holds replaces the polled input right after the poll, before
    // the game's own update.
    class Session::SteppedGame : public MyGame
    {
    public:
        SteppedGame(Session& session, Marrowgate::LevelFactory* factory, uint32_t startLevel)
            : MyGame(factory, WindowedSettings(), startLevel), session(session)
        {
        }

        // Tests share one virtual display: the game keeps a window there.
        static Engine::ApplicationSettings WindowedSettings()
        {
            Engine::ApplicationSettings settings = MyGame::GetStartSettings();
            settings.fullScreen = false;
            return settings;
        }

        void Start() { Update(); }
        void Step(float dt) { UpdateFrame(dt); }

        // The GUI's screen objects are queued by its update and used up by
        // the frame's drawing: they are kept, so that the frame can be drawn
        // again as it stands.
        void DrawFrame() override
        {
            if (Engine::RenderQueue* queue = Engine::GetRenderQueue())
                screenObjects = queue->GetScreenObjects().Copy();
            MyGame::DrawFrame();
        }

        void Redraw()
        {
            if (Engine::RenderQueue* queue = Engine::GetRenderQueue())
            {
                for (const Core::SmartPtr<Engine::ScreenObject>& object : screenObjects)
                    queue->AddScreenObject(object);
            }
            MyGame::DrawFrame();
        }

        // The session's input takes the polled input's place before anything
        // reads it: the GUI root too must not see the display's shared pointer,
        // which other programs on the display move.
        void ReadInput(float& dt) override
        {
            MyGame::ReadInput(dt);
            session.FeedInput();
        }

    private:
        Session& session;
        std::vector<Core::SmartPtr<Engine::ScreenObject>> screenObjects;
    };

    namespace
    {
        Core::Initializer& CoreServices()
        {
            static Core::Initializer initializer;
            return initializer;
        }

        // Rasteriser discard came with OpenGL 3.0; an older context draws
        // every frame.
        bool CanDropFrames()
        {
            const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            return version != nullptr && std::atoi(version) >= 3;
        }
    }

    Session::Session(uint32_t startLevel) : Session(MARROW_NEW MyLevelFactory(), startLevel)
    {
    }

    Session::Session(Marrowgate::LevelFactory* factory, uint32_t startLevel)
    {
        CoreServices();
        game = std::make_unique<SteppedGame>(*this, factory, startLevel);
        dropsUnseenFrames = CanDropFrames();
        if (dropsUnseenFrames)
            glEnable(GL_RASTERIZER_DISCARD);
        // The polled mouse starts wherever the system cursor is.
        MoveMouse(0, 0);
        game->Start();
    }

    Session::~Session()
    {
        DrawEveryFrame();
        if (game)
            game->Shutdown();
        game.reset();
        // A quit the game posted must not end a later test's loop.
        while (PAL::IsQuitPending())
            PAL::PumpMessages();
    }

    MyGame& Session::Game()
    {
        return *game;
    }

    // A paused device keeps its sources where they are: a playing one stays
    // playing, a started one starts and stays.
    void Session::FreezeSound()
    {
        ALCcontext* context = alcGetCurrentContext();
        ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
        ASSERT_NE(device, nullptr) << "the game has no sound device";
        ASSERT_TRUE(alcIsExtensionPresent(device, "ALC_SOFT_pause_device"));
        auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
        ASSERT_NE(pause, nullptr);
        pause(device);
    }

    // ----------------------------------------------------------------- input

    void Session::HoldKey(int code)
    {
        const int key = Input::GetVirtualKey(code);
        if (key >= 0)
            heldKeys[static_cast<std::size_t>(key)] = true;
    }

    void Session::ReleaseKey(int code)
    {
        const int key = Input::GetVirtualKey(code);
        if (key >= 0)
            heldKeys[static_cast<std::size_t>(key)] = false;
    }

    void Session::TapKey(int code)
    {
        HoldKey(code);
        tappedKeys.push_back(code);
    }

    void Session::HoldButton(int button)
    {
        if (button >= 0 && button < 3)
            heldButtons[static_cast<std::size_t>(button)] = true;
    }

    void Session::ReleaseButton(int button)
    {
        if (button >= 0 && button < 3)
            heldButtons[static_cast<std::size_t>(button)] = false;
    }

    void Session::Click(int button)
    {
        HoldButton(button);
        clickedButtons.push_back(button);
    }

    void Session::MoveMouse(int x, int y)
    {
        mouseX = x;
        mouseY = y;
    }

    // One poll of the held keys and buttons into records, handed to the
    // keyboard and mouse as a replay frame would be.
    void Session::FeedInput()
    {
        if (systemInput)
            return;
        Input::KeyList keys;
        Input::KeyRecordList records;
        for (std::size_t key = 0; key < heldKeys.size(); ++key)
        {
            Input::PollKeyRecord(keyRecords[key], heldKeys[key]);
            if (!keyRecords[key].IsEmpty())
            {
                keys.push_back(static_cast<uint8_t>(key));
                records.push_back(keyRecords[key]);
            }
        }
        if (Input::Keyboard* keyboard = game->GetKeyboard().Get())
            keyboard->SetChangedKeys(keys, records);

        Input::KeyList buttons;
        Input::KeyRecordList buttonList;
        for (std::size_t button = 0; button < heldButtons.size(); ++button)
        {
            Input::PollKeyRecord(buttonRecords[button], heldButtons[button]);
            buttons.push_back(static_cast<uint8_t>(button));
            buttonList.push_back(buttonRecords[button]);
        }
        if (Input::Mouse* mouse = game->GetMouse().Get())
        {
            // The records carry the cursor in screen pixels.
            Input::MouseChangeRecord change;
            int left = 0;
            int top = 0;
            int width = 0;
            int height = 0;
            if (PAL::GetClientRect(mouse->GetWindow(), left, top, width, height))
            {
                change.cursorX = left + mouseX;
                change.cursorY = top + (height - 1 - mouseY);
            }
            mouse->SetChanges(change, buttons, buttonList);
        }
    }

    // ---------------------------------------------------------------- frames

    void Session::Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (!PAL::PumpMessages())
                quit = true;
            game->Step(FrameTime);
            for (int code : tappedKeys)
                ReleaseKey(code);
            tappedKeys.clear();
            for (int button : clickedButtons)
                ReleaseButton(button);
            clickedButtons.clear();
        }
    }

    void Session::GoToLevel(uint32_t index)
    {
        game->GoToLevel(index);
        Step();
    }

    uint32_t Session::LevelIndex()
    {
        return game->GetCurrentLevelIndex();
    }

    Marrowgate::Level* Session::Level()
    {
        return game->GetCurrentLevel();
    }

    void Session::DrawEveryFrame()
    {
        if (dropsUnseenFrames)
            glDisable(GL_RASTERIZER_DISCARD);
        dropsUnseenFrames = false;
    }

    bool Session::ReadFrame(std::vector<uint8_t>& rgb)
    {
        Core::SmartPtr<Renderer::IRenderer> renderer = game->GetRenderer();
        if (!renderer)
            return false;
        if (dropsUnseenFrames)
        {
            // Mesa leaves a little of the state that the dropped frames set
            // to the next frame it fills: the first one drawn after them
            // misses some of its screen quads (the viewport's background,
            // text shadows). The second is the frame as the game draws it.
            glDisable(GL_RASTERIZER_DISCARD);
            game->Redraw();
            game->Redraw();
        }
        renderer->ReadPixels(rgb);
        if (dropsUnseenFrames)
            glEnable(GL_RASTERIZER_DISCARD);
        return !rgb.empty();
    }

    std::string Session::Screenshot(const std::string& name)
    {
        std::vector<uint8_t> rgb;
        if (!ReadFrame(rgb))
            return {};
        const std::filesystem::path folder =
            std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())).parent_path() /
            "screenshots";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string file = (folder / (name + ".png")).string();
        const int width = static_cast<int>(game->GetResolutionWidth());
        const int height = static_cast<int>(game->GetResolutionHeight());
        const std::size_t stride = FrameStride(width);
        if (rgb.size() < stride * static_cast<std::size_t>(height))
            return {};
        // The buffer is bottom row first; the picture top row first.
        stbi_flip_vertically_on_write(1);
        if (stbi_write_png(file.c_str(), width, height, 3, rgb.data(), static_cast<int>(stride)) == 0)
            return {};
        return file;
    }

    // --------------------------------------------------------------- fixture

    void Fixture::SetUp()
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
}
