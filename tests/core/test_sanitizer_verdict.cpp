// Under ThreadSanitizer each process's verdict is its own: the forked child
// of a process that reported a race passes when it runs clean, and fails when
// it races itself. Tests that fork (a host in a process of its own, a loop
// under a watchdog) rely on it.

#include <gtest/gtest.h>

#if defined(MARROW_TSAN)

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
    constexpr int SanitizerExitCode = 66;
    constexpr const char* HelperVariable = "MARROW_VERDICT_HELPER";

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
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    if (std::getenv(HelperVariable) != nullptr)
    {
        RunVerdictHelper();
        return;
    }
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t helper = fork();
    ASSERT_GE(helper, 0);
    if (helper == 0)
    {
        // This test again, in a fresh process that does not halt at a report.
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        setenv(HelperVariable, "1", 1);
        setenv("TSAN_OPTIONS", "halt_on_error=0:exitcode=66", 1);
        execl("/proc/self/exe", "core_tests", "--gtest_filter=ThreadSanitizerVerdict.*", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof(buffer))) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(helper, &status, 0), helper);

    // The helper raced: it fails. Its clean child passes, its racing child fails.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == SanitizerExitCode) << text;
    EXPECT_NE(text.find("clean 0, racing 66"), std::string::npos) << text;
}

#endif
