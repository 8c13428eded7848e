// Under ThreadSanitizer each process's verdict is its own: the forked child
// of a process that reported a race passes when it runs clean, and fails when
// it races itself. Tests that fork (a host in a process of its own, a loop
// under a watchdog) rely on it.

#include <gtest/gtest.h>

#if defined(MARROW_TSAN)

#include "ChildProcess.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
    constexpr int SanitizerExitCode = 66;

    // Distinct places: the sanitizer reports a race on one address once.
    int raceTargetOfTheHelper = 0;
    int raceTargetOfTheChild = 0;

    // The other thread writes only once this one has: a relaxed flag orders
    // the two writes without making one happen before the other for the
    // sanitizer, so the second write always meets the first in its records.
    void RaceOn(int& target)
    {
        std::atomic<bool> written{false};
        std::thread other([&target, &written] {
            while (!written.load(std::memory_order_relaxed))
                std::this_thread::yield();
            target = 1;
        });
        target = 2;
        written.store(true, std::memory_order_relaxed);
        other.join();
    }

    int ExitCodeOfChild(void (*body)())
    {
        const pid_t child = fork();
        if (child == 0)
        {
            body();
            _exit(0);
        }
        const TestSupport::ChildEnd end = TestSupport::WaitForChild(child);
        return end.kind == TestSupport::ChildEnd::Kind::Exited ? end.code : -1;
    }

    // Runs in a process that goes on after a report: it races, then forks a
    // child that runs clean and one that races, and prints their exit codes.
    void RunVerdictHelper()
    {
        RaceOn(raceTargetOfTheHelper);
        const int clean = ExitCodeOfChild([] {});
        const int racing = ExitCodeOfChild([] { RaceOn(raceTargetOfTheChild); });
        std::printf("children's exit codes: clean %d, racing %d\n", clean, racing);
        std::fflush(stdout);
    }
}

TEST(ThreadSanitizerVerdict, EachForkedChildExitsWithItsOwnVerdict)
{
    // The helper: this test again, in a fresh process that does not halt at
    // a report and ends as a test program does, with the sanitizer's verdict.
    if (TestSupport::ChildRole() != nullptr)
    {
        RunVerdictHelper();
        return;
    }
    TestSupport::TestChild helper("helper", {"TSAN_OPTIONS=halt_on_error=0:exitcode=66"});
    ASSERT_TRUE(helper.IsStarted());
    const TestSupport::ChildEnd end = helper.Wait();
    const std::string& text = helper.GetOutput();

    // The helper raced: it fails. Its clean child passes, its racing child fails.
    EXPECT_TRUE(end.ExitedWith(SanitizerExitCode)) << end << "\n" << text;
    EXPECT_NE(text.find("clean 0, racing 66"), std::string::npos) << text;
}

#endif
