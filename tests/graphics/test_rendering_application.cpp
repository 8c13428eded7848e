#include "Engine_RenderingApplication.h"
#include "PAL_Events.h"
#include "PAL_Thread.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// What the application run by Engine::Main saw, kept after it is gone.
struct RunRecord {
    int frames = 0;
    int shutdowns = 0;
    int closeAfter = 5;
    double frameRateAtShutdown = -1.0;
    bool hadWindow = false;
    bool hadRenderer = false;
    bool wasGlobal = false;
};
RunRecord record;

Engine::ApplicationSettings SmallWindow()
{
    Engine::ApplicationSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.refreshRate = 60;
    settings.fullScreen = false;
    settings.vsync = false;
    return settings;
}

class FixedRateApplication : public Engine::RenderingApplication {
public:
    FixedRateApplication() : RenderingApplication(SmallWindow())
    {
        SetDesiredFrameRate(60.0);
        LockFrameRate(true);
    }

    void Update() override
    {
        ++record.frames;
        record.hadWindow = GetWindow().GetHandle() != nullptr;
        record.hadRenderer = GetRenderer().Get() != nullptr;
        record.wasGlobal = GetRenderingApplication() == this;
        if (record.frames == record.closeAfter)
            GetWindow().HandleCloseRequest();  // the close box's path
    }

    void Shutdown() override
    {
        ++record.shutdowns;
        record.frameRateAtShutdown = GetCurrentFrameRate();
    }
};

// Counts the waits of the frame-rate lock.
class IdleCountingApplication : public Engine::RenderingApplication {
public:
    IdleCountingApplication() : RenderingApplication(SmallWindow()) {}
    void Idle() override
    {
        ++idles;
        RenderingApplication::Idle();
    }
    int idles = 0;
};

} // namespace

// The test program's application, as the game supplies its own.
Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return Core::SmartPtr<Engine::Application>(MARROW_NEW FixedRateApplication());
}

TEST(RenderingApplication, RunsFramesAtTheLockedRateUntilTheWindowCloses)
{
    record = RunRecord{};
    EXPECT_EQ(Engine::Main(""), 0);
    // The close inside the fifth frame lets that frame end and starts no other.
    EXPECT_EQ(record.frames, 5);
    EXPECT_EQ(record.shutdowns, 1);
    EXPECT_TRUE(record.hadWindow);
    EXPECT_TRUE(record.hadRenderer);
    EXPECT_TRUE(record.wasGlobal);
    // The lock waits at least 1000 / 60 ms, so the rate never exceeds 60.
    EXPECT_GT(record.frameRateAtShutdown, 0.0);
    EXPECT_LE(record.frameRateAtShutdown, 60.0 + 1e-9);
    EXPECT_EQ(Engine::RenderingApplication::GetRenderingApplication(), nullptr);
    EXPECT_EQ(Renderer::GetRenderer().Get(), nullptr);
}

TEST(RenderingApplication, StartsUnlockedAndRefusesRatesWhoseWaitWouldNeverEnd)
{
    Core::SmartPtr<IdleCountingApplication> app(MARROW_NEW IdleCountingApplication());
    EXPECT_EQ(app->GetDesiredFrameRate(), 1000.0);
    EXPECT_EQ(app->GetCurrentFrameRate(), 0.0);
    EXPECT_FALSE(app->IsFrameRateLocked());
    EXPECT_FALSE(app->IsFullScreen());
    EXPECT_EQ(Engine::GetFontCache(), &app->GetFontCache());

    // Rates whose locked wait would never end: none, negative, not a number,
    // and so small that the frame time is infinite.
    for (const double rate : {0.0, -30.0, std::numeric_limits<double>::quiet_NaN(), 1e-308, 4.9e-324})
        EXPECT_FALSE(app->SetDesiredFrameRate(rate)) << rate;
    EXPECT_EQ(app->GetDesiredFrameRate(), 1000.0);
    EXPECT_TRUE(app->SetDesiredFrameRate(30.0));
    EXPECT_EQ(app->GetDesiredFrameRate(), 30.0);

    // Without the lock the frame end never waits.
    app->BeginFrame();
    app->EndFrame();
    EXPECT_EQ(app->idles, 0);

    // With the lock, a frame longer than the frame time does not wait either.
    app->SetDesiredFrameRate(1000.0);
    app->LockFrameRate(true);
    app->BeginFrame();
    PAL::Sleep(5);
    app->EndFrame();
    EXPECT_EQ(app->idles, 0);
    EXPECT_LT(app->GetCurrentFrameRate(), 1000.0);

    // Asking for the state already in force changes nothing.
    app->ToggleFullScreen(false);
    EXPECT_FALSE(app->IsFullScreen());
    app->SetVSync(false);
    EXPECT_FALSE(app->IsVSync());
    app = nullptr;
    EXPECT_EQ(Engine::GetFontCache(), nullptr);
    PAL::PumpMessages();
}
