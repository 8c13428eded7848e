// The game framework at work: a small level factory of two levels with three
// layers each (see FrameworkDemo_Game.h). Space (or N) switches to the next
// level, Escape ends the demo.
//
//   framework_demo [--screenshot FILE]
//
// With --screenshot the demo saves an early frame as a PNG file and exits.

#include "Demo_Screenshot.h"
#include "FrameworkDemo_Game.h"

#include <cstdio>
#include <string>

namespace
{
    constexpr int ScreenshotFrame = 20;

    class ScreenshotGame : public FrameworkDemo::DemoGame
    {
    public:
        explicit ScreenshotGame(const std::string& screenshotFile) : screenshot(screenshotFile) {}

        void Update() override
        {
            DemoGame::Update();
            ++frame;
            if (!screenshot.empty() && frame == ScreenshotFrame)
            {
                const bool saved = Demo::SaveScreenshot(*GetRenderer(), FrameworkDemo::WindowWidth,
                                                        FrameworkDemo::WindowHeight, screenshot);
                Demo::ReportScreenshot(saved, screenshot);
                Exit();
            }
        }

    private:
        std::string screenshot;
        int frame = 0;
    };
}

Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    return Core::SmartPtr<Engine::Application>(new ScreenshotGame(Demo::ScreenshotArgument(commandLine)));
}

int main(int argc, char** argv)
{
    return Demo::Run(argc, argv);
}
