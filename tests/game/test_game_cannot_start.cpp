// The game program started where it cannot run: where no display can be
// opened (over ssh, on a server), or copied without its resource tree. It
// says so in one line, naming what it needs, and ends with a failure status
// before any window opens, instead of running where nobody sees it or
// showing placeholders with no way to play.

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    using GuardClock = std::chrono::steady_clock;

    // Not a measure of speed: a game that does not end is stopped here
    // rather than holding up the suite.
    constexpr std::chrono::seconds HangGuard{60};

    // This process's environment without any display or video driver.
    std::vector<std::string> EnvironmentWithoutDisplay()
    {
        std::vector<std::string> kept;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string variable = *entry;
            const std::string name = variable.substr(0, variable.find('='));
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER")
                kept.push_back(variable);
        }
        return kept;
    }

    struct Ending
    {
        std::string output;   // stdout and stderr together
        bool exited = false;
        int status = -1;
        bool stopped = false;   // still running at the guard
    };

    // Runs the game program at that path without a display and collects
    // what it writes until it ends.
    Ending RunGameWithoutDisplay(const std::string& game)
    {
        Ending ending;
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return ending;
        const pid_t child = TestSupport::SpawnProgram(game, EnvironmentWithoutDisplay(), ends[1]);
        const bool spawned = child != 0;
        close(ends[1]);
        if (!spawned)
        {
            close(ends[0]);
            ending.output = "(the game did not start)";
            return ending;
        }

        const GuardClock::time_point guard = GuardClock::now() + HangGuard;
        char buffer[4096];
        for (;;)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(guard - GuardClock::now()).count();
            pollfd ready{ends[0], POLLIN, 0};
            if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) == 0)
            {
                ending.stopped = true;
                kill(child, SIGKILL);
                break;
            }
            const ssize_t count = read(ends[0], buffer, sizeof(buffer));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            ending.output.append(buffer, static_cast<std::size_t>(count));
        }
        close(ends[0]);
        const TestSupport::ChildEnd end = TestSupport::WaitForChild(child);
        ending.exited = end.kind == TestSupport::ChildEnd::Kind::Exited;
        ending.status = ending.exited ? end.code : -1;
        ending.stopped = ending.stopped || end.kind == TestSupport::ChildEnd::Kind::TimedOut;
        return ending;
    }
}

TEST(GameWithoutDisplay, SaysWhatItNeedsInOneLineAndFails)
{
    const Ending ending = RunGameWithoutDisplay(TestSupport::ProgramBesideTests("brevonia"));
    ASSERT_FALSE(ending.stopped) << "still running without a display:\n" << ending.output;
    EXPECT_TRUE(ending.exited) << ending.output;
    EXPECT_NE(ending.status, 0) << ending.output;
    EXPECT_EQ(ending.output,
              "No display: this program needs an X11 or Wayland display, and neither DISPLAY nor WAYLAND_DISPLAY is "
              "set.\n");
}

// A copy of the program in a folder of its own, with no resource tree or an
// empty one. It fails before it opens a window: without a display, it still
// speaks of the resources, not of the display.
TEST(GameWithoutResources, SaysWhichFolderItLookedForInOneLineAndFails)
{
    const struct
    {
        const char* name;
        bool emptyFolder;
    } cases[] = {{"no Resources folder", false}, {"an empty Resources folder", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string pattern = (std::filesystem::temp_directory_path() / "brevonia-alone-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        const std::filesystem::path folder = std::filesystem::canonical(pattern);
        const std::filesystem::path game = folder / "brevonia";
        std::filesystem::copy_file(TestSupport::ProgramBesideTests("brevonia"), game);
        if (c.emptyFolder)
            std::filesystem::create_directory(folder / "Resources");

        const Ending ending = RunGameWithoutDisplay(game.string());
        std::filesystem::remove_all(folder);
        ASSERT_FALSE(ending.stopped) << "still running without its resources:\n" << ending.output;
        EXPECT_TRUE(ending.exited) << ending.output;
        EXPECT_NE(ending.status, 0) << ending.output;
        EXPECT_EQ(ending.output, "No game resources in " + (folder / "Resources").string() +
                                     ": the game needs its Resources folder beside the program.\n");
    }
}
