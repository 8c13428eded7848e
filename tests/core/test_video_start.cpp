// Starting the video: only a display the environment names is tried (never a
// driver that shows nothing), a driver the user names is the one started,
// and a window where no display can be opened ends the program with one
// line saying what it needs. Each case runs in a fresh process.

#include "PAL_Video.h"
#include "PAL_Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

struct VideoEnvironment {
    const char* what;
    // Variables set (a null value unsets one); the others stay as they are.
    std::vector<std::pair<const char*, const char*>> variables;
    // The whole of stderr: "started <0|1> driver <name>: <failure>".
    std::string expected;
};

void SetVariables(const std::vector<std::pair<const char*, const char*>>& variables)
{
    for (const auto& [name, value] : variables) {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
}

void StartVideoAndReport(const VideoEnvironment& environment)
{
    SetVariables(environment.variables);
    const bool started = PAL::InitVideo();
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    std::fprintf(stderr, "started %d driver %s: %s\n", started ? 1 : 0, driver != nullptr ? driver : "none",
                 PAL::GetVideoFailure());
    _exit(0);
}

const char* const NoDisplayLine =
    "No display: this program needs an X11 or Wayland display, and neither DISPLAY nor WAYLAND_DISPLAY is set\\.";

TEST(VideoStartDeathTest, OnlyTheNamedDisplaysOrTheNamedDriverAreTried)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<VideoEnvironment> environments = {
        {"no display at all",
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}},
         std::string("^started 0 driver none: ") + NoDisplayLine + "\n$"},
        {"an X display without a server",
         {{"DISPLAY", ":9917"}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}},
         "^started 0 driver none: No display could be opened \\(DISPLAY=:9917: [^\n]*\\): this program needs an X11 "
         "or Wayland display\\.\n$"},
        {"a Wayland display without a compositor",
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", "marrow-no-such-compositor"}, {"XDG_RUNTIME_DIR", "/tmp"},
          {"SDL_VIDEODRIVER", nullptr}},
         "^started 0 driver none: No display could be opened \\(WAYLAND_DISPLAY=marrow-no-such-compositor: "
         "[^\n]*\\): this program needs an X11 or Wayland display\\.\n$"},
        {"a driver the user names, without a display",
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "dummy"}},
         "^started 1 driver dummy: \n$"},
        {"a named driver that cannot start",
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "x11"}},
         "^started 0 driver none: The video driver SDL_VIDEODRIVER=x11 could not start [^\n]*: this program needs "
         "an X11 or Wayland display\\.\n$"},
    };
    for (const VideoEnvironment& environment : environments)
        EXPECT_EXIT(StartVideoAndReport(environment), testing::ExitedWithCode(0), environment.expected)
            << environment.what;

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr)
        GTEST_SKIP() << "the case of a real display needs one";
    const VideoEnvironment shared = {
        "the shared X display", {{"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}}, "^started 1 driver x11: \n$"};
    EXPECT_EXIT(StartVideoAndReport(shared), testing::ExitedWithCode(0), shared.expected);
}

void OpenWindowWithoutDisplay()
{
    SetVariables({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}});
    PAL::Window window(64, 48);
    std::fprintf(stderr, "the window was made\n");
    _exit(0);
}

TEST(VideoStartDeathTest, AWindowWithoutDisplayEndsTheProgramWithOneLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenWindowWithoutDisplay(), testing::ExitedWithCode(1), std::string("^") + NoDisplayLine + "\n$");
}

} // namespace
