#include "ChildProcess.h"
#include "Core_Initializer.h"
#include "Core_MemoryPool.h"
#include "Engine_Application.h"
#include "PAL_Events.h"
#include "PAL_FileSystem.h"
#include "PAL_Video.h"
#include "PAL_Window.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <unistd.h>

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

// The program run from folders of unusual names: a copy of this test
// program (a second name of it where the file system takes one) in each,
// run as a program that ends in its first frame, tells what it took for its
// folder and name and how Main ended.
TEST_F(ApplicationLoopTest, TheProgramsFolderIsReadWholeAndOneItsPathsCannotCarryIsRefused)
{
    namespace fs = std::filesystem;
    if (TestSupport::ChildRole() != nullptr) {
        makeApplication = [] { return Core::SmartPtr<Engine::Application>(new ScriptedApplication(1)); };
        const int ended = Engine::Main("");
        TestSupport::EndChild(std::string(PAL::GetExecutableDirectory()) + " | " + PAL::GetExecutableName() + " | " +
                              std::to_string(ended) + " | " + journal.calls);
    }
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path root = self.parent_path() / ("program-folders-" + std::to_string(getpid()));
    std::string deep;
    for (int i = 0; i < 5; ++i)
        deep += std::string(240, static_cast<char>('a' + i)) + "/";
    struct Case {
        const char* what;
        std::string folder;  // under the root
        bool refused;
    };
    const Case cases[] = {
        {"spaces", "a folder with  spaces ", false},
        {"non-ASCII", "d\xc3\xa9j\xc3\xa0 \xe6\x97\xa5\xe6\x9c\xac", false},
        {"a path longer than 1,023 bytes", deep + "end", false},
        {"a backslash in a folder's name", "bs\\x", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const fs::path folder = root / test.folder;
        ASSERT_TRUE(fs::create_directories(folder));
        const fs::path program = folder / self.filename();
        std::error_code noLink;
        fs::create_hard_link(self, program, noLink);
        if (noLink) {
            ASSERT_TRUE(fs::copy_file(self, program));
        }
        TestSupport::TestChild child("folder", {}, program.string());
        child.Wait();
        ASSERT_TRUE(child.HasVerdict()) << child.GetOutput();
        const std::string line = "The program does not start: its path \"" + program.string() +
                                 "\" holds a backslash, which the engine's paths take for a folder separator.\n";
        if (test.refused) {
            EXPECT_EQ(child.GetVerdict(), " |  | 1 | ");
            EXPECT_NE(child.GetOutput().find(line), std::string::npos) << child.GetOutput();
        } else {
            std::string engineFolder = folder.string();
            std::replace(engineFolder.begin(), engineFolder.end(), '/', '\\');
            EXPECT_EQ(child.GetVerdict(), engineFolder + " | " + self.filename().string() + " | 0 | BUES");
            EXPECT_EQ(child.GetOutput().find("The program does not start"), std::string::npos) << child.GetOutput();
        }
    }
    fs::remove_all(root);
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
