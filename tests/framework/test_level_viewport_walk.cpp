// The level draws through each of its viewports in turn; a node's Draw (the
// game's code) may add or remove viewports, the one drawing included, or end
// the level, and each row checks which viewports draw in that frame and the
// next.

#include "game_test_fixture.h"

#include "Engine_Node.h"
#include "Engine_TransformationGroup.h"

#include <string>

namespace
{
    using namespace GameTest;

    // The row: its action, how many draws each frame saw, whether it acted.
    struct ViewportRow
    {
        std::string action;
        bool armed = false;
        bool acted = false;
        int draws = 0;
    };

    ViewportRow& ViewportRowNow()
    {
        static ViewportRow row;
        return row;
    }

    Marrowgate::Viewport* NewViewportOf(Marrowgate::Level& level)
    {
        auto* viewport = new Marrowgate::Viewport(0, 0, 80, 60);
        viewport->SetCamera(level.GetViewport(0)->GetCamera());
        return viewport;
    }

    void DoViewportAction(Marrowgate::Level& level)
    {
        Marrowgate::Game& game = *Marrowgate::Game::GetInstance();
        const std::string& action = ViewportRowNow().action;
        // The first draw of a frame is the first viewport's.
        Marrowgate::Viewport* drawing = level.GetViewport(0);
        Marrowgate::Viewport* other = level.GetViewport(1);
        if (action == "add a viewport")
            level.AddViewport(NewViewportOf(level));
        else if (action == "remove the viewport drawing")
            level.RemoveViewport(drawing);
        else if (action == "remove the other viewport")
            level.RemoveViewport(other);
        else if (action == "remove both")
        {
            level.RemoveViewport(other);
            level.RemoveViewport(drawing);
        }
        else if (action == "switch level")
            game.GoToLevel(2);
        else if (action == "shut down")
            game.Shutdown();
    }

    // Drawn once through each viewport of its level.
    class CountingNode : public Engine::Node
    {
    public:
        void Draw() override
        {
            Node::Draw();
            ViewportRow& row = ViewportRowNow();
            ++row.draws;
            Marrowgate::Game* game = Marrowgate::Game::GetInstance();
            if (!row.armed || row.acted || game == nullptr || game->GetCurrentLevel() == nullptr)
                return;
            row.acted = true;
            DoViewportAction(*game->GetCurrentLevel());
        }
    };

    // Every level: two viewports through its camera, and a counting node in
    // its middle layer.
    class ViewportFactory : public TestFactory
    {
    public:
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            Marrowgate::Level* level = TestFactory::CreateLevel(index);
            if (level == nullptr)
                return nullptr;
            level->AddViewport(NewViewportOf(*level));
            level->GetLayer(1)->GetNode()->AddChild(new CountingNode());
            return level;
        }
    };

    class LevelViewportWalk : public GameFixture
    {
    protected:
        void TearDown() override { ViewportRowNow() = ViewportRow(); }

        // The draws of one frame.
        static int DrawsOfAFrame(TestGame& game)
        {
            ViewportRowNow().draws = 0;
            game.Step();
            return ViewportRowNow().draws;
        }
    };

    TEST_F(LevelViewportWalk, ADrawThatChangesTheViewportsKeepsTheFrameWhole)
    {
        const struct
        {
            const char* action;
            int actingFrame;   // draws in the frame whose first draw acts
            int nextFrame;
            uint32_t levelAfter;
        } rows[] = {
            {"add a viewport", 2, 3, 1},              // the new one draws from the next frame
            {"remove the viewport drawing", 2, 1, 1},  // it ends its own draw
            {"remove the other viewport", 1, 1, 1},   // skipped at once
            {"remove both", 1, 0, 1},
            {"switch level", 2, 2, 2},                // the next frame draws the new level
            {"shut down", 2, 0, 0},                   // the frame ends, then the game
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.action);
            ViewportRowNow() = ViewportRow();
            ViewportRowNow().action = row.action;
            ViewportFactory factory;
            TestGame game(&factory);
            game.Start();
            game.GoToLevel(1);
            game.Step();
            ASSERT_EQ(DrawsOfAFrame(game), 2);
            ViewportRowNow().armed = true;
            EXPECT_EQ(DrawsOfAFrame(game), row.actingFrame);
            ASSERT_TRUE(ViewportRowNow().acted);
            EXPECT_EQ(DrawsOfAFrame(game), row.nextFrame);
            if (std::string(row.action) == "shut down")
            {
                EXPECT_EQ(game.GetCurrentLevel(), nullptr);
                continue;
            }
            ASSERT_NE(game.GetCurrentLevel(), nullptr);
            EXPECT_EQ(game.GetCurrentLevelIndex(), row.levelAfter);
            EXPECT_EQ(game.GetCurrentLevel()->GetViewportsCount(), static_cast<uint32_t>(row.nextFrame));
            game.Shutdown();
        }
    }
}
