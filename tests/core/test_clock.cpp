/*
 * Checks the engine clock and stopwatch against a time set by hand, the mapping between engine
 * button sets, the buttons shown and the answer codes, and the record and report of a failed
 * platform call. The stopwatch tests swap the engine's time source, and most message box checks
 * look at requests held by a MessageBoxCapture. Two tests need a process of their own: the child
 * runs the same test body, takes the branch where ChildRole() is not null and ends there, while
 * the parent waits and judges its exit and output.
 */
#include "Core_Clock.h"
#include "Core_Stopwatch.h"
#include "ChildProcess.h"
#include "Core_String.h"
#include "PAL_MessageBox.h"
#include "PAL_Trace.h"
#include "Test_MessageBoxCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <cmath>
#include <string>
#include <vector>

namespace
{
    // The time FakeClock hands out, in milliseconds. SetUp puts it back to 1000, so no test
    // depends on where an earlier one left it.
    double fakeNow = 0.0;
    double FakeClock() { return fakeNow; }

    // Drives the engine clock by hand so that stopwatch readings are exact.
    class FakeClockTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The old source must be read before it is replaced. TearDown puts it back even when
            // the test itself chose another source, so later tests in this process get their usual
            // clock.
            previous = Core::GetTimeSource();
            fakeNow = 1000.0;
            Core::SetTimeSource(&FakeClock);
        }
        void TearDown() override { Core::SetTimeSource(previous); }

        Core::TimeSource previous = nullptr;
    };
}

TEST(Clock, SourcesAreMonotonicMilliseconds)
{
    double a = Core::GetTime();
    double b = Core::GetTime();
    EXPECT_LE(a, b);
    double coarse = Core::GetMultimediaTime();
    EXPECT_EQ(coarse, std::floor(coarse));
    // The performance counter is read after the coarse clock and may be at most 1000 ms ahead of
    // it, which ties both to one scale while leaving room for rounding and a pause between the
    // reads.
    EXPECT_LE(Core::GetPerformanceCounterTime() - coarse, 1000.0);
}

TEST_F(FakeClockTest, ChosenSourceIsUsedAndNullRestoresTheDefault)
{
    EXPECT_EQ(Core::GetTime(), 1000.0);
    // Null selects the default source, and GetTimeSource then names that function instead of
    // returning null.
    Core::SetTimeSource(nullptr);
    EXPECT_EQ(Core::GetTimeSource(), &Core::GetPerformanceCounterTime);
}

TEST_F(FakeClockTest, StopwatchReadsZeroUntilStarted)
{
    Core::Stopwatch watch;
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsed(), 0.0);
    // Moving the clock shows that an idle watch does not measure from a start of zero, which would
    // read 5000 here.
    fakeNow = 5000.0;
    EXPECT_EQ(watch.GetElapsed(), 0.0);
}

TEST_F(FakeClockTest, StopwatchKeepsItsFirstStartUntilReset)
{
    Core::Stopwatch watch;
    watch.Start();
    fakeNow = 1050.0;
    EXPECT_EQ(watch.GetElapsed(), 50.0);
    watch.Start();  // already running: keeps the first start
    fakeNow = 1100.0;
    // 1100 - 1000 = 100; had the second Start taken effect at 1050, this would read 50.
    EXPECT_EQ(watch.GetElapsed(), 100.0);

    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsed(), 0.0);

    // After Reset the next Start counts from the current time: 1107.5 - 1100 = 7.5, with the
    // fraction kept.
    watch.Start();
    fakeNow = 1107.5;
    EXPECT_EQ(watch.GetElapsed(), 7.5);
}

TEST(MessageBox, ButtonSetsShowTheirButtonsAndMapTheAnswerBack)
{
    using namespace PAL;
    struct Case
    {
        int set;
        std::vector<SystemMessageBoxResult> buttons;
    };
    // A set is the sum of its buttons' answer codes from the next test: 274 = Yes 256 + No 16 +
    // Cancel 2, and 72 = Abort 0 + Retry 64 + Ignore 8. The values 5 and 0 match none of the
    // larger sets and show OK alone.
    const Case cases[] = {
        {34, {SystemResultOK, SystemResultCancel}},
        {66, {SystemResultRetry, SystemResultCancel}},
        {72, {SystemResultAbort, SystemResultRetry, SystemResultIgnore}},
        {134, {SystemResultCancel, SystemResultTryAgain, SystemResultContinue}},
        {272, {SystemResultYes, SystemResultNo}},
        {274, {SystemResultYes, SystemResultNo, SystemResultCancel}},
        {32, {SystemResultOK}},
        {5, {SystemResultOK}},
        {0, {SystemResultOK}},
    };
    for (const Case& c : cases)
    {
        // One capture for each round, so the request at index 0 belongs to this set.
        MessageBoxCapture capture;
        ShowMessageBox("caption", "text", MessageBoxIconWarning, c.set);
        ASSERT_EQ(capture.GetRequests().size(), 1u) << c.set;
        const MessageBoxRequest& shown = capture.GetRequests()[0];
        // Copied into a vector so that one comparison covers both the number of buttons and their
        // order.
        std::vector<SystemMessageBoxResult> buttons(shown.buttons, shown.buttons + shown.buttonCount);
        EXPECT_EQ(buttons, c.buttons) << "set " << c.set;
        EXPECT_EQ(shown.icon, MessageBoxIconWarning);
    }
}

TEST(MessageBox, PressedButtonGivesTheEngineCode)
{
    using namespace PAL;
    struct Case
    {
        SystemMessageBoxResult pressed;
        int expected;
    };
    // Abort's code is 0, so a zero answer is a real choice. A box that failed answers 32, the same
    // as OK.
    const Case cases[] = {
        {SystemResultCancel, 2}, {SystemResultAbort, 0},    {SystemResultRetry, 64},
        {SystemResultIgnore, 8}, {SystemResultYes, 256},    {SystemResultNo, 16},
        {SystemResultTryAgain, 128}, {SystemResultContinue, 4}, {SystemResultOK, 32},
        {SystemResultFailed, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMessageBoxResult(c.pressed), c.expected) << c.pressed;

    MessageBoxCapture capture;
    capture.Answer(SystemResultAbort);
    EXPECT_EQ(ShowMessageBox(Core::String("Script Error"), Core::String("bad"), MessageBoxIconError, 72), 0);
    capture.Answer(SystemResultFailed);  // the default button
    EXPECT_EQ(ShowMessageBox("caption", "text", 0, 5), 32);
    ASSERT_EQ(capture.GetRequests().size(), 2u);
    EXPECT_EQ(capture.GetRequests()[0].caption, "Script Error");
    EXPECT_EQ(capture.GetRequests()[0].text, "bad");
}

TEST(Trace, TraceStoresTheCallWithTheFollowingLineAndClearsTheError)
{
    // Set to an error first, so the zero found below can only come from TraceCall.
    errno = EINVAL;
    PAL::TraceCall("SDL_CreateWindow", "PAL::Window::Create", 668, "PAL_Window.cpp");
    EXPECT_EQ(errno, 0);
    const PAL::TracedCall& call = PAL::GetLastTracedCall();
    EXPECT_STREQ(call.function, "SDL_CreateWindow");
    EXPECT_STREQ(call.enclosing, "PAL::Window::Create");
    EXPECT_EQ(call.line, 669);
    EXPECT_STREQ(call.file, "PAL_Window.cpp");
    PAL::VerifyCall(false);  // a call that succeeded goes on

    char report[512];
    // The error number and its text come from the caller; the function, enclosing name, file and
    // line come from the last traced call, hence 669 for the 668 passed in.
    PAL::FormatCallFailure(report, sizeof(report), 2, "No such file or directory");
    EXPECT_STREQ(report,
                 "The \"SDL_CreateWindow\" function failed with error 2: No such file or directory\n"
                 "Enclosing Function: PAL::Window::Create\nFile: PAL_Window.cpp\nLine: 669");
}

TEST(Trace, LongReportIsCutToTheBuffer)
{
    std::string longName(2000, 'x');
    PAL::TraceCall("open", longName.c_str(), 1, longName.c_str());
    // Eight bytes more than the size passed below; the '#' filling shows whether anything is
    // written beyond 512.
    char report[512 + 8];
    std::fill(report, report + sizeof(report), '#');
    PAL::FormatCallFailure(report, 512, 5, longName.c_str());
    // 511 characters and the terminator fill the 512 bytes.
    EXPECT_EQ(std::string(report).size(), 511u);
    EXPECT_EQ(report[512], '#');  // nothing written past the buffer
}

namespace
{
    // Presents the box as text on the child's standard error, where the parent can match caption,
    // icon and button count.
    PAL::SystemMessageBoxResult ReportToStderr(const PAL::MessageBoxRequest& request)
    {
        fprintf(stderr, "BOX<%s|%d|%d> %s\n", request.caption.c_str(), request.icon, request.buttonCount,
                request.text.c_str());
        return PAL::SystemResultOK;
    }

    void FailWithError(int error)
    {
        PAL::SetMessageBoxPresenter(&ReportToStderr);
        PAL::TraceCall("SDL_GL_CreateContext", "PAL::Video::CreateContext", 41, "PAL_Video.cpp");
        // Must follow TraceCall, which clears errno; set earlier, the error would be gone before
        // VerifyCall reports it.
        errno = error;
        PAL::VerifyCall(true);
    }
}

TEST(Trace, AFailedCallShowsTheReportAndExitsWithTheError)
{
    if (const char* role = TestSupport::ChildRole())
    {
        FailWithError(std::atoi(role));
        // Reached only if VerifyCall came back. EndChild exits with 0, which neither case expects,
        // so the parent's check fails.
        TestSupport::EndChild("the failed call returned");
    }
    struct Case
    {
        int error;
        int exitCode;
        const char* report;
    };
    // The bars are escaped because a plain one means "or" in a regular expression, and .* takes
    // the system's own error text. With errno 0 the exit code is 1, so a failed call never looks
    // like success.
    const Case cases[] = {
        {ENOENT, ENOENT,
         "BOX<Error\\|3\\|1> The \"SDL_GL_CreateContext\" function failed with error 2: .*\n"
         "Enclosing Function: PAL::Video::CreateContext\nFile: PAL_Video.cpp\nLine: 42"},
        {0, 1, "failed with error 0"},
    };
    for (const Case& test : cases)
    {
        TestSupport::TestChild child(std::to_string(test.error));
        const TestSupport::ChildEnd end = child.Wait();
        EXPECT_TRUE(end.ExitedWith(test.exitCode)) << end << ", error " << test.error;
        EXPECT_THAT(child.GetOutput(), testing::ContainsRegex(test.report));
    }
}

TEST(MessageBox, WithoutDisplayTheBoxGoesToStderrAndAnswersItsDefault)
{
    if (TestSupport::ChildRole() != nullptr)
    {
        // Changed in the child only, so the parent's environment keeps its display settings.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        PAL::SetMessageBoxPresenter(nullptr);  // the real one
        const int answer = PAL::ShowMessageBox("Notice", "no display here", PAL::MessageBoxIconInformation, 272);
        TestSupport::EndChild("answer " + std::to_string(answer));
    }
    TestSupport::TestChild child("box");
    const TestSupport::ChildEnd end = child.Wait();
    EXPECT_TRUE(end.ExitedWith(0)) << end;
    // Set 272 offers Yes and No; 256 is the code for Yes, its first button.
    EXPECT_EQ(child.GetVerdict(), "answer 256");
    EXPECT_THAT(child.GetOutput(), testing::HasSubstr("[Notice] no display here\n"));
}
