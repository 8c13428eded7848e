// Levels and viewports: building, lookups, release, saved records, and what a
// frame draws through them (pixels read back from the game's window).

#include "game_test_fixture.h"

#include "Core_File.h"
#include "ObjectRecordBytes.h"

#include <GL/gl.h>

namespace
{
    using namespace GameTest;
    using Marrowgate::Level;
    using Marrowgate::Viewport;

    class LevelTest : public StartedGameFixture
    {
    protected:
        // The colour of the back buffer at (x, y), lower-left origin.
        static std::array<int, 3> Pixel(int x, int y)
        {
            uint8_t rgba[4] = {0, 0, 0, 0};
            glReadBuffer(GL_BACK);
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return {rgba[0], rgba[1], rgba[2]};
        }

        // Paints the whole buffer a known colour, so that a pixel read later shows whether the
        // frame touched it. glClear is cut by the scissor box and not by the viewport, so with the
        // scissor test left on only a part might be painted.
        static void Fill(float r, float g, float b)
        {
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, 160, 120);
            glClearColor(r, g, b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }

    };

    // A layer held twice would update twice a frame and no save of the
    // level would load.
    TEST_F(LevelTest, ViewportsAndLayersAreKeptOnce)
    {
        Core::SmartPtr<Level> level = new Level();
        Core::SmartPtr<Viewport> viewport = new Viewport(0, 0, 10, 10);
        level->AddViewport(viewport);
        // The second add of the same viewport and the null one are both ignored, which leaves a
        // count of 1.
        level->AddViewport(viewport);
        level->AddViewport(nullptr);
        EXPECT_EQ(level->GetViewportsCount(), 1u);
        Core::SmartPtr<Marrowgate::Layer> layer = new Marrowgate::Layer(0.0f);
        layer->SetName("ground");
        level->AddLayer(layer);
        level->AddLayer(layer);
        EXPECT_EQ(level->GetLayersCount(), 1u);
        EXPECT_EQ(layer->GetIndex(), 0u);
        // Index 1 is one past the only layer; the lookup answers with null, as it does for an
        // unknown name.
        EXPECT_EQ(level->GetLayer(1), nullptr);
        EXPECT_EQ(level->GetLayerByName("ground"), layer.Get());
        EXPECT_EQ(level->GetLayerByName("sky"), nullptr);
        level->ReleaseLayers();
        EXPECT_TRUE(level->IsReleased());
        EXPECT_EQ(level->GetLayersCount(), 0u);
        level->ReleaseLayers();   // a second release does nothing more
        // The test's own pointer keeps the layer alive after the level has let it go, so its state
        // can still be read.
        EXPECT_TRUE(layer->IsReleased());
    }

    TEST_F(LevelTest, ViewportSizesAreNeverNegative)
    {
        // Each side is clamped by itself: -5 becomes 0 while 7 is kept. The setter below clamps in
        // the same way.
        Viewport viewport(3, 4, -5, 7);
        EXPECT_EQ(viewport.GetWidth(), 0);
        EXPECT_EQ(viewport.GetHeight(), 7);
        viewport.SetHeight(-1);
        EXPECT_EQ(viewport.GetHeight(), 0);
        EXPECT_EQ(viewport.GetPositionX(), 3);
    }

    TEST_F(LevelTest, AViewportRecordKeepsTheBackgroundsFileNameWithTheLevelName)
    {
        Core::SmartPtr<Viewport> viewport = new Viewport(1, 2, 30, 40);
        viewport->SetName("main");
        viewport->SetClearColor(Math::Color(0.5f, 0.25f, 0.0f, 1.0f));
        // The folders given here do not come back: the path after reading is built from the game's
        // directory, the level's name and the file name alone.
        viewport->SetBackground("C:\\anywhere\\sky.png");
        Core::MemoryFile file;
        file.WriteObject(viewport);
        Core::SmartPtr<Viewport> copy;
        Core::ReadSmartPointer(file, copy);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetName(), "main");
        EXPECT_EQ(copy->GetWidth(), 30);
        EXPECT_EQ(copy->GetPositionY(), 2);
        EXPECT_FLOAT_EQ(copy->GetClearColor().g, 0.25f);
        EXPECT_EQ(copy->GetBackground(),
                  Marrowgate::Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\level0\\sky.png");
    }

    TEST_F(LevelTest, AViewportBackgroundNameThatCouldLeaveItsFolderIsNotFollowed)
    {
        Core::SmartPtr<Viewport> viewport = new Viewport(1, 2, 30, 40);
        viewport->SetBackground("C:\\anywhere\\sky.png");
        Core::MemoryFile file;
        file.WriteObject(viewport);
        struct Case
        {
            const char* from;   // the level's or the file's stored name
            const char* to;
            bool followed;
        };
        // Only a plain name is followed. A ".." or a separator of either kind, in the file name or
        // in the level name, costs the background. The "sea.png" row shows that a changed name is
        // not refused as such, so the other rows are refused for what they contain.
        for (const Case& c : {Case{"sky.png", "sea.png", true}, Case{"sky.png", "..\\..\\x.png", false},
                              Case{"sky.png", "..", false}, Case{"level0", "..", false},
                              Case{"level0", "a\\b", false}, Case{"level0", "a/b", false}})
        {
            const std::vector<uint8_t> record =
                TestRecords::ReplaceString(file.GetData(), file.GetSize(), c.from, c.to);
            ASSERT_FALSE(record.empty());
            Core::MemoryFile patched(record.data(), record.size());
            Core::SmartPtr<Viewport> read;
            Core::ReadSmartPointer(patched, read);
            // A refused name does not refuse the record: the viewport must still load, with an
            // empty background.
            ASSERT_TRUE(read) << c.to;
            if (c.followed)
                EXPECT_EQ(read->GetBackground(),
                          Marrowgate::Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\level0\\" + c.to);
            else
                EXPECT_EQ(read->GetBackground(), "") << c.to;
        }
    }

    TEST_F(LevelTest, AViewportWithoutACameraLeavesItsRectangleUntouched)
    {
        Viewport* viewport = game->GetCurrentLevel()->GetViewport(0);
        viewport->SetCamera(nullptr);
        viewport->SetClearColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        game->Step();   // commits the camera
        // The fill goes between the two steps, so the pixel shows what the second one did: red
        // would mean that the viewport cleared its rectangle without a camera.
        Fill(0.0f, 0.0f, 1.0f);
        game->Step();
        EXPECT_EQ(Pixel(80, 60), (std::array<int, 3>{0, 0, 255}));
    }

    TEST_F(LevelTest, TheLevelClearsTheDisplayAndEachViewportItsOwnRectangle)
    {
        Level* level = game->GetCurrentLevel();
        level->SetClearBackBuffer(true);
        level->SetClearColor(Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
        Viewport* viewport = level->GetViewport(0);
        // The viewport covers the left half, x from 0 to 79. The pixel at 20 must be red and the
        // one at 140 green, so the level has to clear first: the other order would paint green
        // over the red.
        viewport->Set(0, 0, 80, 120);
        viewport->SetClearColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        game->Step();
        // Blue is expected nowhere afterwards: finding it would mean that this part was not
        // cleared in the next frame.
        Fill(0.0f, 0.0f, 1.0f);
        game->Step();
        EXPECT_EQ(Pixel(20, 60), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(Pixel(140, 60), (std::array<int, 3>{0, 255, 0}));
    }

    // A viewport holds its camera without a reference: a camera that leaves
    // its layer (destroyed, or at the end of its life time) is dropped by
    // every viewport, which then draws nothing instead of through freed
    // memory.
    TEST_F(LevelTest, ACameraThatLeavesItsLayerLeavesItsViewports)
    {
        Viewport* viewport = game->GetCurrentLevel()->GetViewport(0);
        // This plain pointer does not keep the camera alive, so it is not used after the steps
        // that free it; the later checks look the camera up again by name.
        Marrowgate::GameObject* camera = Find(*game, "camera");
        ASSERT_EQ(viewport->GetCamera(), camera);
        game->Step();   // commits the camera
        camera->SetLifeTime(0.01f);
        viewport->SetClearColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        game->Step();   // past its life: removal queued
        game->Step();   // removed and freed
        EXPECT_EQ(Find(*game, "camera"), nullptr);
        EXPECT_EQ(viewport->GetCamera(), nullptr);
        Fill(0.0f, 0.0f, 1.0f);
        game->Step();
        // Red here would mean that the viewport still cleared its rectangle after losing its
        // camera.
        EXPECT_EQ(Pixel(80, 60), (std::array<int, 3>{0, 0, 255}));
    }
}

