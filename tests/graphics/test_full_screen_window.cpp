// The application's window on a 1280 x 1024 display of the test's own, which
// has no 1024 x 768 mode: started in full screen and switched both ways, the
// window the server really has is the one the engine maps the pointer
// through.

#include "Engine_RenderingApplication.h"
#include "Input_Mouse.h"
#include "PAL_Input.h"
#include "PrivateDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

Engine::ApplicationSettings GameSettings(bool fullScreen)
{
    Engine::ApplicationSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.refreshRate = 100;
    settings.fullScreen = fullScreen;
    settings.vsync = false;
    return settings;
}

void ExpectEngineOnTheRealWindow(TestSupport::PrivateDisplay& display, Engine::RenderingApplication& app,
                                 bool fullScreen)
{
    EXPECT_EQ(app.IsFullScreen(), fullScreen);
    void* window = app.GetWindow().GetHandle();
    const TestSupport::ScreenRect real = display.GetWindowRect(window);
    EXPECT_EQ(real.width, 1024);
    EXPECT_EQ(real.height, 768);
    if (fullScreen) {
        EXPECT_EQ(real.x, 0);
        EXPECT_EQ(real.y, 0);
    }
    TestSupport::ScreenRect engine;
    ASSERT_TRUE(PAL::GetClientRect(window, engine.x, engine.y, engine.width, engine.height));
    EXPECT_EQ(engine.x, real.x);
    EXPECT_EQ(engine.y, real.y);
    EXPECT_EQ(engine.width, real.width);
    EXPECT_EQ(engine.height, real.height);

    // The pixel 40 from the left and 30 from the bottom of the real window.
    display.MovePointer(window, real.x + 40, real.y + real.height - 1 - 30);
    Input::Mouse& mouse = *app.GetMouse();
    mouse.Update();
    mouse.Update();  // the first may still wait for the buttons' release
    int x = -1;
    int y = -1;
    mouse.GetClientPosition(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

} // namespace

TEST(FullScreenWindow, StartedInFullScreenAndSwitchedBothWaysTheEngineMapsThroughTheRealWindow)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.IsRunning()) << display.Failure();
    Core::SmartPtr<Engine::RenderingApplication> app(MARROW_NEW Engine::RenderingApplication(GameSettings(true)));
    {
        SCOPED_TRACE("started in full screen");
        ExpectEngineOnTheRealWindow(display, *app, true);
    }
    app->AutoToggleFullScreen();
    {
        SCOPED_TRACE("switched to a window");
        ExpectEngineOnTheRealWindow(display, *app, false);
    }
    app->ToggleFullScreen(true);
    {
        SCOPED_TRACE("switched back to full screen");
        ExpectEngineOnTheRealWindow(display, *app, true);
    }
}
