// Starting the video: only a display the environment names is tried (never a
// driver that shows nothing; an empty variable names none), each display
// named is tried in turn, a driver the user names is the one started, and a
// window where no display can be opened ends the program with one line
// saying what it needs. Each case runs in a fresh process.

#include "ChildProcess.h"
#include "PAL_Video.h"
#include "PAL_Window.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// One row of the test: the environment a child process gets and the verdict it must report.
// expected is a regular expression, so literal dots and brackets in it are escaped.
struct VideoEnvironment {
    const char* what;
    // Variables set (a null value unsets one); the others stay as they are.
    std::vector<std::pair<const char*, const char*>> variables;
    // The child's verdict: "started <0|1> driver <name>: <failure>".
    std::string expected;
};

// Changes the environment of the whole process, so it is called only in a child, where nothing has
// to be put back.
void SetVariables(const std::vector<std::pair<const char*, const char*>>& variables)
{
    for (const auto& [name, value] : variables) {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
}

// Runs in the child and packs the outcome into one line for the parent. A row that starts expects
// nothing after the colon, such as "started 1 driver dummy: ", so a failure text left over from an
// earlier attempt would show.
std::string StartVideo(const std::vector<std::pair<const char*, const char*>>& variables)
{
    SetVariables(variables);
    const bool started = PAL::InitVideo();
    // SDL is asked which driver runs only after a successful start; otherwise the verdict says
    // "none".
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    std::string verdict = started ? "started 1 driver " : "started 0 driver ";
    verdict.append(driver != nullptr ? driver : "none").append(": ").append(PAL::GetVideoFailure());
    return verdict;
}

// Used by both tests, once inside a verdict and once to find the message in the output, so it is
// kept as a pattern without the verdict's prefix.
const char* const NoDisplayLine =
    "No display: this program needs an X11 or Wayland display, and neither DISPLAY nor WAYLAND_DISPLAY is set\\.";
// The reason after the colon is the driver's own wording, so the pattern accepts any text there
// that stays on one line.
const char* const NoX = "DISPLAY=:9917: [^\n]*";
const char* const NoWayland = "WAYLAND_DISPLAY=marrow-no-such-compositor: [^\n]*";

// Takes the pattern for the displays tried; for more than one they are joined by "; " in the order
// of trying, X before Wayland.
std::string NoneOpened(const std::string& tried)
{
    std::string expected = "started 0 driver none: No display could be opened \\(";
    return expected.append(tried).append("\\): this program needs an X11 or Wayland display\\.");
}

std::string NoDisplay()
{
    std::string expected = "started 0 driver none: ";
    return expected.append(NoDisplayLine);
}

std::vector<VideoEnvironment> VideoEnvironments()
{
    // Unset in the rows about displays, or a driver named in the developer's own environment would
    // decide the outcome.
    const std::pair<const char*, const char*> noUserDriver{"SDL_VIDEODRIVER", nullptr};
    // Wayland looks for a display name inside this folder, so it is set to make the connection
    // fail on the missing socket and not on a missing folder setting.
    const std::pair<const char*, const char*> runtimeFolder{"XDG_RUNTIME_DIR", "/tmp"};
    const std::pair<const char*, const char*> noX{"DISPLAY", ":9917"};
    const std::pair<const char*, const char*> noWayland{"WAYLAND_DISPLAY", "marrow-no-such-compositor"};
    std::vector<VideoEnvironment> environments = {
        {"no display at all", {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, noUserDriver}, NoDisplay()},
        {"an empty DISPLAY", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", nullptr}, noUserDriver}, NoDisplay()},
        {"an empty WAYLAND_DISPLAY", {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", ""}, noUserDriver}, NoDisplay()},
        {"both empty", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, noUserDriver}, NoDisplay()},
        {"an X display without a server", {noX, {"WAYLAND_DISPLAY", nullptr}, noUserDriver}, NoneOpened(NoX)},
        {"a Wayland display without a compositor",
         {{"DISPLAY", nullptr}, noWayland, runtimeFolder, noUserDriver},
         NoneOpened(NoWayland)},
        {"an empty DISPLAY beside a Wayland display",
         {{"DISPLAY", ""}, noWayland, runtimeFolder, noUserDriver},
         NoneOpened(NoWayland)},
        {"both named, the X server not answering: Wayland is tried next",
         {noX, noWayland, runtimeFolder, noUserDriver},
         NoneOpened(std::string(NoX).append("; ").append(NoWayland))},
        {"a driver the user names, without a display",
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "dummy"}},
         "started 1 driver dummy: "},
        {"a named driver that cannot start",
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "x11"}},
         "started 0 driver none: The video driver SDL_VIDEODRIVER=x11 could not start [^\n]*: this program needs "
         "an X11 or Wayland display\\."},
    };
    // Leaves DISPLAY as inherited, which needs a real server, so the row exists only where one is
    // named. It goes last and so does not shift the index of another row.
    if (std::getenv("DISPLAY") != nullptr)
        environments.push_back({"the shared X display",
                                {{"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}},
                                "started 1 driver x11: "});
    return environments;
}

TEST(VideoStart, OnlyTheNamedDisplaysOrTheNamedDriverAreTried)
{
    // Built in parent and child alike, before the child changes any variable. The child inherits
    // the parent's environment, so an index means the same row in both.
    const std::vector<VideoEnvironment> environments = VideoEnvironments();
    // The role is the row's index as text: "8" starts the row with the dummy driver. The child
    // must end here, or it would go on to start children of its own.
    if (const char* role = TestSupport::ChildRole())
        TestSupport::EndChild(StartVideo(environments.at(std::stoul(role)).variables));
    // MatchesRegex has to match the whole verdict, so extra text after the expected message fails
    // the row.
    for (std::size_t i = 0; i < environments.size(); ++i)
        EXPECT_THAT(TestSupport::RunChild(std::to_string(i)), testing::MatchesRegex(environments[i].expected))
            << environments[i].what;
}

TEST(VideoStart, AWindowWithoutDisplayEndsTheProgramWithOneLine)
{
    if (TestSupport::ChildRole() != nullptr) {
        SetVariables({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}});
        // Expected to end the process itself; the verdict after it is reached only if it does not,
        // and the parent checks that none came.
        PAL::Window window(64, 48);
        TestSupport::EndChild("the window was made");
    }
    TestSupport::TestChild child("window");
    ASSERT_TRUE(child.IsStarted());
    const TestSupport::ChildEnd end = child.Wait();
    EXPECT_TRUE(end.ExitedWith(1)) << end;
    EXPECT_FALSE(child.HasVerdict());
    // The line ends the output: nothing of a teardown follows it.
    std::string lastLine = "\n";
    // The newline in front requires the message to begin a line of its own.
    lastLine.append(NoDisplayLine).append("\n$");
    EXPECT_THAT(child.GetOutput(), testing::ContainsRegex(lastLine));
}

} // namespace
