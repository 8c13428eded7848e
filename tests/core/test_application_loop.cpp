#include "Core_Initializer.h"
#include "Core_MemoryPool.h"
#include "Engine_Application.h"
#include "PAL_Events.h"
#include "PAL_Video.h"
#include "PAL_Window.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

namespace {

// What the test application saw, kept outside it so that it outlives it.
struct Journal {
    std::string calls;
    int frames = 0;
    int shutdowns = 0;
    int destroyed = 0;
    int nestingInUpdate = 0;
    std::string commandLine;
};

Journal journal;
std::function<Core::SmartPtr<Engine::Application>()> makeApplication;

class ScriptedApplication : public Engine::Application {
public:
    // Exit is called inside the Update of frame exitFrame; throwFrame throws instead.
    explicit ScriptedApplication(int exitFrame, int throwFrame = 0) : exitFrame(exitFrame), throwFrame(throwFrame) {}
    ~ScriptedApplication() override { ++journal.destroyed; }

    void BeginFrame() override
    {
        ++journal.frames;
        journal.calls += 'B';
    }
    void Update() override
    {
        journal.calls += 'U';
        journal.nestingInUpdate = Core::Initializer::GetNestingCount();
        if (journal.frames == throwFrame)
            throw std::bad_alloc();
        if (journal.frames == exitFrame)
            Exit();
    }
    void EndFrame() override { journal.calls += 'E'; }
    void Shutdown() override
    {
        ++journal.shutdowns;
        journal.calls += 'S';
    }

private:
    int exitFrame;
    int throwFrame;
};

// An application with a window whose close box is "pressed" during frame 2;
// its close callback asks for the quit as the rendering application's does.
class WindowedApplication : public Engine::Application {
public:
    WindowedApplication() : window(64, 48) { window.SetCloseCallback(&OnClose); }
    ~WindowedApplication() override { ++journal.destroyed; }

    void BeginFrame() override
    {
        ++journal.frames;
        journal.calls += 'B';
    }
    void Update() override
    {
        journal.calls += 'U';
        if (journal.frames != 2)
            return;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.GetHandle()));
        SDL_PushEvent(&event);
    }
    void EndFrame() override { journal.calls += 'E'; }
    void Shutdown() override { journal.calls += 'S'; }

private:
    static void OnClose(PAL::Window&, bool&)
    {
        journal.calls += 'C';
        Engine::Application::GetApplication()->Exit();
    }

    PAL::Window window;
};

class ApplicationLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal = {};
        while (!PAL::PumpMessages()) {
        }
    }
    void TearDown() override { makeApplication = nullptr; }
};

} // namespace

Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    journal.commandLine = commandLine;
    return makeApplication ? makeApplication() : nullptr;
}

TEST_F(ApplicationLoopTest, ExitInsideUpdateFinishesTheFrameAndRunsNoOther)
{
    makeApplication = [] { return Core::SmartPtr<Engine::Application>(new ScriptedApplication(3)); };

    EXPECT_EQ(Engine::Main("-level 2"), 0);

    EXPECT_EQ(journal.commandLine, "-level 2");
    EXPECT_EQ(journal.calls, "BUEBUEBUES");
    EXPECT_EQ(journal.shutdowns, 1);
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_EQ(journal.nestingInUpdate, 1);
    EXPECT_EQ(Core::Initializer::GetNestingCount(), 0);
    EXPECT_EQ(Engine::Application::GetApplication(), nullptr);
    EXPECT_FALSE(PAL::IsQuitPending()) << "the quit message is consumed by the pump that ends the loop";
}

TEST_F(ApplicationLoopTest, QuitPostedBeforeTheLoopRunsNoFrame)
{
    makeApplication = [] {
        PAL::PostQuit();
        PAL::PostQuit();  // a second post before the pump is the same quit
        return Core::SmartPtr<Engine::Application>(new ScriptedApplication(0));
    };

    EXPECT_EQ(Engine::Main(""), 0);

    EXPECT_EQ(journal.calls, "S");
    EXPECT_TRUE(PAL::PumpMessages()) << "exactly one quit was queued";
}

TEST_F(ApplicationLoopTest, ExceptionLeavesMainAfterTheCleanUp)
{
    makeApplication = [] { return Core::SmartPtr<Engine::Application>(new ScriptedApplication(0, 2)); };

    EXPECT_THROW(Engine::Main(nullptr), std::bad_alloc);

    EXPECT_EQ(journal.calls, "BUEBU");
    EXPECT_EQ(journal.shutdowns, 0);
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_EQ(Core::Initializer::GetNestingCount(), 0);
    EXPECT_EQ(Core::GetAllocatorMutex(), nullptr);
}

TEST_F(ApplicationLoopTest, ClosingTheWindowEndsTheLoopInTheSamePump)
{
    if (!PAL::InitVideo())
        GTEST_SKIP() << "no display";
    makeApplication = [] { return Core::SmartPtr<Engine::Application>(new WindowedApplication()); };

    EXPECT_EQ(Engine::Main(""), 0);

    EXPECT_EQ(journal.calls, "BUEBUECS");
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_TRUE(PAL::PumpMessages()) << "one close, one quit";
}

TEST_F(ApplicationLoopTest, NullApplicationIsAFailure)
{
    EXPECT_EQ(Engine::Main(""), 1);
    EXPECT_EQ(Core::Initializer::GetNestingCount(), 0);
}

TEST(Initializer, OnlyTheOutermostStartsAndStopsTheCore)
{
    ASSERT_EQ(Core::GetAllocatorMutex(), nullptr);
    {
        Core::Initializer outer;
        PAL::Mutex* mutex = Core::GetAllocatorMutex();
        ASSERT_NE(mutex, nullptr);
        {
            Core::Initializer inner;
            EXPECT_EQ(Core::Initializer::GetNestingCount(), 2);
            EXPECT_EQ(Core::GetAllocatorMutex(), mutex) << "a nested initializer changes nothing";
        }
        EXPECT_EQ(Core::Initializer::GetNestingCount(), 1);
        EXPECT_EQ(Core::GetAllocatorMutex(), mutex) << "only the outermost end tears the core down";
        // Allocation still works under the installed lock.
        Core::SmartPtr<Core::Object> object(new Core::Object());
        EXPECT_EQ(object->GetReferenceCount(), 1);
    }
    EXPECT_EQ(Core::Initializer::GetNestingCount(), 0);
    EXPECT_EQ(Core::GetAllocatorMutex(), nullptr);
}
