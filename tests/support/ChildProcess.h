#pragma once

// Children of a test, and waits for them that always end.
//
// A test that needs a process of its own runs itself again: TestChild starts
// this test program anew (a fresh process, running only the current test),
// in which ChildRole() names what the child is to do. A fresh process holds
// nothing of its parent (no GL driver, threads or locks), so nothing of the
// parent is started or torn down in it. The child answers with TellParent
// and EndChild, which ends it at once without running any teardown:
//
//   TEST_F(Saves, Something)
//   {
//       if (const char* role = TestSupport::ChildRole())
//           TestSupport::EndChild(DoTheWork(role));   // in the child
//       EXPECT_EQ(TestSupport::RunChild("some role"), "expected verdict");
//   }
//
// Every wait has a time limit: a child still running at the limit is
// killed (SIGKILL) and reaped, and the wait says it timed out.

#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport
{
    // The limit of a child's whole run, start-up included; only a child that
    // hangs meets it.
    constexpr int ChildTimeLimitMs = 120000;

    struct ChildEnd
    {
        enum class Kind
        {
            NotStarted,
            Exited,
            Signalled,
            TimedOut
        };
        Kind kind = Kind::NotStarted;
        int code = 0;   // the exit code, or the signal

        bool ExitedWith(int exitCode) const { return kind == Kind::Exited && code == exitCode; }
    };

    std::ostream& operator<<(std::ostream& out, const ChildEnd& end);

    // Waits at most timeoutMs for a child process (fork, posix_spawn) to
    // end; one still running then is killed and reaped.
    ChildEnd WaitForChild(pid_t child, int timeoutMs = ChildTimeLimitMs);

    // Kills a child process (SIGKILL) and reaps it.
    ChildEnd KillChild(pid_t child);

    // Starts the program at that path with exactly the NAME=value entries
    // given as its environment, its stdout and stderr on outputFd; 0 when it
    // did not start.
    pid_t SpawnProgram(const std::string& path, std::vector<std::string> environment, int outputFd);

    // A program built beside this test program (the game, a tool).
    std::string ProgramBesideTests(const char* name);

    // The current test, run again in a fresh process in the given role,
    // with this process's environment and the NAME=value entries given; by
    // another path to this test program (a copy of it elsewhere) when one
    // is given.
    class TestChild
    {
    public:
        explicit TestChild(const std::string& role, const std::vector<std::string>& environment = {},
                           const std::string& program = "/proc/self/exe");
        // A child still running is killed and reaped.
        ~TestChild();
        TestChild(const TestChild&) = delete;
        TestChild& operator=(const TestChild&) = delete;

        bool IsStarted() const { return pid > 0; }
        pid_t GetPid() const { return pid; }

        // The next message of the child's TellParent; false when none came
        // within timeoutMs or the child ended without one.
        bool Receive(std::string& message, int timeoutMs = ChildTimeLimitMs);

        // Waits at most timeoutMs for the child to end (see WaitForChild).
        ChildEnd Wait(int timeoutMs = ChildTimeLimitMs);
        ChildEnd Kill();

        // What the child gave to EndChild, once it has ended.
        bool HasVerdict() const { return hasVerdict; }
        const std::string& GetVerdict() const { return verdict; }
        // Everything the child wrote to stdout and stderr so far.
        const std::string& GetOutput() const { return output; }

    private:
        bool Pump(int timeoutMs);
        bool TakeFrame(char kind, std::string& text);
        void Reaped(const ChildEnd& end);

        pid_t pid = -1;
        int messageFd = -1;
        int outputFd = -1;
        std::string pending;   // message bytes not yet taken
        std::string output;
        std::string verdict;
        bool hasVerdict = false;
        ChildEnd end;
    };

    // Runs the current test in a fresh process in that role and answers its
    // verdict; when it gives none (it failed, crashed or hung), a text that
    // says how it ended, with its output.
    std::string RunChild(const std::string& role, int timeoutMs = ChildTimeLimitMs);

    // In a child started by TestChild, its role; null in a test's own process.
    const char* ChildRole();

    // In a child: a message to the parent (TestChild::Receive).
    void TellParent(const std::string& message);

    // In a child: gives the verdict to the parent and ends the process at
    // once, with status 0, running no exit handlers or destructors; only
    // its scratch folders (ProcessFolders.h) are removed first.
    [[noreturn]] void EndChild(const std::string& verdict);
}
