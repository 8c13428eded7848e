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
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// In a child run as a program: Main with an application that ends in its
// first frame; what it took for its folder and name, how Main ended and the
// calls the application saw.
std::string RunProgramEndingInItsFirstFrame()
{
    makeApplication = [] { return Core::SmartPtr<Engine::Application>(new ScriptedApplication(1)); };
    const int ended = Engine::Main("");
    return std::string(PAL::GetExecutableDirectory()) + " | " + PAL::GetExecutableName() + " | " +
           std::to_string(ended) + " | " + journal.calls;
}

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
    if (TestSupport::ChildRole() != nullptr)
        TestSupport::EndChild(RunProgramEndingInItsFirstFrame());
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

namespace {

// The folders of a path below a folder (a descriptor), made one at a time
// however long the whole path; the deepest, open, or -1.
int MakeFoldersBelow(int root, const std::vector<std::string>& names)
{
    int folder = fcntl(root, F_DUPFD_CLOEXEC, 0);
    for (const std::string& name : names) {
        if (folder < 0 || (mkdirat(folder, name.c_str(), 0755) != 0 && errno != EEXIST)) {
            if (folder >= 0)
                close(folder);
            return -1;
        }
        const int below = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        folder = below;
    }
    return folder;
}

// A folder and everything in it, however deep, removed by descriptors.
void RemoveFolderBelow(int parent, const std::string& name)
{
    const int folder = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        std::vector<std::pair<std::string, bool>> entries;
        if (DIR* listing = fdopendir(fcntl(folder, F_DUPFD_CLOEXEC, 0))) {
            while (const dirent* entry = readdir(listing)) {
                const std::string entryName = entry->d_name;
                if (entryName != "." && entryName != "..")
                    entries.emplace_back(entryName, entry->d_type == DT_DIR);
            }
            closedir(listing);
        }
        for (const auto& [entryName, isFolder] : entries) {
            if (isFolder)
                RemoveFolderBelow(folder, entryName);
            else
                unlinkat(folder, entryName.c_str(), 0);
        }
        close(folder);
    }
    unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

} // namespace

// A program whose path is longer than the system gives (4,096 bytes or
// more): a second name of this test program at the end of such a path, run
// through its folder's descriptor, refuses to start with one line rather
// than take "" for its folder.
TEST_F(ApplicationLoopTest, AProgramWhoseFolderPathIsPastTheSystemsLimitIsRefused)
{
    namespace fs = std::filesystem;
    if (TestSupport::ChildRole() != nullptr)
        TestSupport::EndChild(RunProgramEndingInItsFirstFrame());
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string rootName = "program-deep-" + std::to_string(getpid());
    const std::vector<std::string> deep(17, std::string(250, 'd'));
    const int besides = open(self.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(besides, 0);
    std::vector<std::string> path = {rootName};
    path.insert(path.end(), deep.begin(), deep.end());
    const int deepest = MakeFoldersBelow(besides, path);
    ASSERT_GE(deepest, 0) << std::strerror(errno);
    const std::string name = self.filename().string();
    bool placed = linkat(AT_FDCWD, self.c_str(), deepest, name.c_str(), 0) == 0;
    if (!placed) {
        std::error_code noCopy;
        const fs::path copy = "/proc/self/fd/" + std::to_string(deepest) + "/" + name;
        placed = fs::copy_file(self, copy, noCopy) && !noCopy;
        fs::permissions(copy, fs::perms::owner_all, noCopy);
    }
    EXPECT_TRUE(placed);
    if (placed) {
        TestSupport::TestChild child("deep", {}, "/proc/self/fd/" + std::to_string(deepest) + "/" + name);
        child.Wait();
        EXPECT_TRUE(child.HasVerdict()) << child.GetOutput();
        EXPECT_EQ(child.GetVerdict(), " |  | 1 | ");
        EXPECT_NE(child.GetOutput().find("The program does not start: its path cannot be read whole (File name too "
                                         "long).\n"),
                  std::string::npos)
            << child.GetOutput();
    }
    close(deepest);
    RemoveFolderBelow(besides, rootName);
    close(besides);
    EXPECT_FALSE(fs::exists(self.parent_path() / rootName));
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
