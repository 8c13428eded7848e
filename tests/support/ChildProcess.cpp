/*
 * Runs the current test again as a child process and carries its answers back over a pipe. The
 * parent hands over the role and the pipe's descriptor number in environment variables; the child
 * reads them before main, writes message and verdict frames, and ends with _exit. In the parent,
 * Pump moves bytes from the pipes into buffers, TakeFrame cuts whole frames out, and Reaped stores
 * the end and the verdict once the child is collected. Loops that wait for an end poll waitpid
 * without blocking until a deadline, then fall back on KillChild.
 */
#include "ChildProcess.h"
#include "CaptureFiles.h"
#include "ProcessFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport
{
    namespace
    {
        constexpr const char* ChildRoleVariable = "MARROW_TEST_CHILD_ROLE";
        constexpr const char* ChildPipeVariable = "MARROW_TEST_CHILD_PIPE";
        // A frame is one kind byte, a four-byte length and the text, so the message "go" travels
        // as 1 + 4 + 2 = 7 bytes.
        constexpr char ChildMessageFrame = 'M';
        constexpr char ChildVerdictFrame = 'V';
        constexpr int ChildPollSliceMs = 10;

        using ChildClock = std::chrono::steady_clock;

        // What the child side learns from its environment at start-up; the
        // variables are taken away, so that nothing it starts inherits them.
        struct ChildSide
        {
            ChildSide()
            {
                const char* role = std::getenv(ChildRoleVariable);
                const char* pipe = std::getenv(ChildPipeVariable);
                if (role == nullptr || pipe == nullptr)
                    return;
                roleText = role;
                messageFd = std::atoi(pipe);
                // The parent cleared this flag to get the descriptor through the exec. Set again,
                // it keeps programs the child starts from holding the pipe open, which would hide
                // its end from the parent.
                fcntl(messageFd, F_SETFD, FD_CLOEXEC);
                isChild = true;
                unsetenv(ChildRoleVariable);
                unsetenv(ChildPipeVariable);
            }

            std::string roleText;
            int messageFd = -1;
            bool isChild = false;
        };

        ChildSide& ThisChild()
        {
            // A function-local static is built at first use, so a call from another file's static
            // initialiser also finds it filled.
            static ChildSide side;
            return side;
        }

        // Read before main, while the environment is as the parent gave it.
        [[maybe_unused]] const ChildSide& childSideAtStart = ThisChild();

        int MillisecondsLeft(ChildClock::time_point deadline)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ChildClock::now());
            // Less than a whole millisecond truncates to 0 and counts as expired, and a passed
            // deadline never gives a negative value, which poll would take as no limit.
            return left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }

        ChildEnd EndFromStatus(int status)
        {
            ChildEnd end;
            if (WIFEXITED(status))
                end = {ChildEnd::Kind::Exited, WEXITSTATUS(status)};
            else if (WIFSIGNALED(status))
                end = {ChildEnd::Kind::Signalled, WTERMSIG(status)};
            return end;
        }

        // Reaps the child if it has ended; false while it runs.
        bool ReapIfEnded(pid_t child, ChildEnd& end)
        {
            int status = 0;
            const pid_t reaped = waitpid(child, &status, WNOHANG);
            if (reaped == child)
            {
                end = EndFromStatus(status);
                return true;
            }
            if (reaped < 0 && errno != EINTR)
            {
                // Counting this as an end stops the waiting loops at once; they would otherwise
                // run to their limit for a child that can no longer be collected.
                end = {ChildEnd::Kind::NotStarted, 0};   // not ours, or reaped already
                return true;
            }
            return false;
        }

        // Appends what the descriptor holds now; false at its end.
        bool Drain(int fd, std::string& into)
        {
            char buffer[4096];
            while (true)
            {
                // The descriptor has to be non-blocking: the loop leaves an open pipe only when
                // read fails with EAGAIN or EINTR, and a blocking read would ignore the caller's
                // time limit.
                const ssize_t got = read(fd, buffer, sizeof(buffer));
                if (got > 0)
                    into.append(buffer, static_cast<std::size_t>(got));
                else if (got == 0)
                    return false;
                else
                    return errno == EAGAIN || errno == EINTR;
            }
        }

        void CloseChildFd(int& fd)
        {
            if (fd >= 0)
                close(fd);
            fd = -1;
        }

        void SendFrame(char kind, const std::string& text)
        {
            const ChildSide& side = ThisChild();
            if (!side.isChild)
                return;
            std::string frame(1, kind);
            // The length goes out in the machine's own byte order, which suits two processes on
            // one machine; TakeFrame copies it back the same way.
            const uint32_t length = static_cast<uint32_t>(text.size());
            frame.append(reinterpret_cast<const char*>(&length), sizeof(length));
            frame += text;
            std::size_t sent = 0;
            while (sent < frame.size())
            {
                // A pipe may accept only part of a long frame, so sent advances until all of it is
                // through. The write blocks while the pipe is full, until the parent drains it.
                const ssize_t n = write(side.messageFd, frame.data() + sent, frame.size() - sent);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return;
                sent += static_cast<std::size_t>(n);
            }
        }
    }

    std::ostream& operator<<(std::ostream& out, const ChildEnd& end)
    {
        switch (end.kind)
        {
        case ChildEnd::Kind::NotStarted: return out << "not started";
        case ChildEnd::Kind::Exited: return out << "exited with code " << end.code;
        case ChildEnd::Kind::Signalled: return out << "killed by signal " << end.code;
        case ChildEnd::Kind::TimedOut: return out << "still running at its time limit (killed)";
        }
        return out;
    }

    pid_t SpawnProgram(const std::string& path, std::vector<std::string> environment, int outputFd)
    {
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        // The array ends with a null pointer, as exec requires, and points into the strings of
        // environment, which must stay unchanged until the spawn.
        envp.push_back(nullptr);
        std::string program = path;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
        pid_t child = 0;
        // posix_spawn returns an error number, and child is unspecified after a failure. Resetting
        // it to 0 gives a value that WaitForChild and KillChild answer with NotStarted.
        if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            child = 0;
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }

    std::string ProgramBesideTests(const char* name)
    {
        return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
    }

    ChildEnd WaitForChild(pid_t child, int timeoutMs)
    {
        if (child <= 0)
            return {};
        const ChildClock::time_point deadline = ChildClock::now() + std::chrono::milliseconds(timeoutMs);
        ChildEnd end;
        while (!ReapIfEnded(child, end))
        {
            if (MillisecondsLeft(deadline) == 0)
            {
                KillChild(child);
                // The answer is TimedOut even if the child ended by itself just before the kill.
                return {ChildEnd::Kind::TimedOut, 0};
            }
            usleep(2000);
        }
        return end;
    }

    ChildEnd KillChild(pid_t child)
    {
        // Zero and negative ids address process groups in kill and waitpid, and -1 every process
        // that may be signalled, so they must not get past here.
        if (child <= 0)
            return {};
        // What it captures into is read before the kill and goes with it.
        const std::vector<std::filesystem::path> captures = CaptureFilesOf(child);
        kill(child, SIGKILL);
        // A killed process ends as soon as the kernel gets to it; the limit
        // only guards against one stuck in the kernel.
        const ChildClock::time_point deadline = ChildClock::now() + std::chrono::seconds(10);
        ChildEnd end;
        while (!ReapIfEnded(child, end))
        {
            if (MillisecondsLeft(deadline) == 0)
                return {ChildEnd::Kind::TimedOut, 0};
            usleep(1000);
        }
        RemoveCaptureFiles(captures);
        // For a child that had already ended but was not yet reaped, the signal changes nothing
        // and this is its own exit code or signal.
        return end;
    }

    TestChild::TestChild(const std::string& role, const std::vector<std::string>& environment,
                         const std::string& program)
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        int messages[2];
        int streams[2];
        // Outside a running test there is no name to filter by. Returning here leaves pid at -1,
        // so IsStarted is false.
        if (test == nullptr || pipe2(messages, O_CLOEXEC) != 0)
            return;
        if (pipe2(streams, O_CLOEXEC) != 0)
        {
            close(messages[0]);
            close(messages[1]);
            return;
        }
        // Everything the child needs is made before the fork: between the
        // fork and the exec it only moves descriptors.
        const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        // This test alone runs in the child: no shards, no report file.
        const std::vector<std::string> dropped = {ChildRoleVariable, ChildPipeVariable, "GTEST_SHARD_INDEX",
                                                  "GTEST_TOTAL_SHARDS", "GTEST_OUTPUT"};
        // Compares only the part before '=', so a bare name in dropped matches as well as a full
        // entry: "TMPDIR=/a" given by the caller keeps the inherited "TMPDIR=/tmp" out.
        auto isSet = [](const std::vector<std::string>& names, const std::string& entry) {
            const std::string name = entry.substr(0, entry.find('='));
            return std::any_of(names.begin(), names.end(), [&name](const std::string& other) {
                return other.substr(0, other.find('=')) == name;
            });
        };
        std::vector<std::string> variables = environment;
        for (char** variable = environ; *variable != nullptr; ++variable)
        {
            if (!isSet(dropped, *variable) && !isSet(environment, *variable))
                variables.emplace_back(*variable);
        }
        variables.push_back(ChildRoleVariable);
        variables.back().append(1, '=').append(role);
        variables.push_back(ChildPipeVariable);
        // A forked child has the same descriptor numbers, so the parent's number for the write end
        // holds there too: descriptor 5 is passed as "5".
        variables.back().append(1, '=').append(std::to_string(messages[1]));
        // Pointers are taken only after the last push_back, since growing variables could move the
        // strings and leave them dangling.
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string path = program;
        char* argv[] = {path.data(), const_cast<char*>(filter.c_str()), nullptr};

        pid = fork();
        if (pid == 0)
        {
            // The copies made by dup2 do not carry O_CLOEXEC and survive the exec, while the
            // original pipe ends close there.
            dup2(streams[1], STDOUT_FILENO);
            dup2(streams[1], STDERR_FILENO);
            // The write end keeps its number, so its close-on-exec flag has to be cleared by hand
            // or the new program would find it closed.
            fcntl(messages[1], F_SETFD, 0);
            execve(argv[0], argv, envp.data());
            // Reached only when the exec failed. The parent then sees a started child that exited
            // with 127; _exit keeps the copied stdio buffers from being flushed twice.
            _exit(127);
        }
        // While the parent held a write end itself, its reads would never report the end of the
        // pipe.
        close(messages[1]);
        close(streams[1]);
        messageFd = messages[0];
        outputFd = streams[0];
        // Only the parent's read ends become non-blocking; the child's write ends still block when
        // full.
        fcntl(messageFd, F_SETFL, O_NONBLOCK);
        fcntl(outputFd, F_SETFL, O_NONBLOCK);
        if (pid < 0)
        {
            CloseChildFd(messageFd);
            CloseChildFd(outputFd);
        }
        else
        {
            end.kind = ChildEnd::Kind::TimedOut;   // until it is reaped
        }
    }

    TestChild::~TestChild()
    {
        // Killing comes before closing because Reaped still drains the pipes. After an earlier
        // Wait or Kill has reaped the child, this does nothing.
        Kill();
        CloseChildFd(messageFd);
        CloseChildFd(outputFd);
    }

    // Waits at most timeoutMs for something from the child and takes what
    // came; false when the message pipe has ended.
    bool TestChild::Pump(int timeoutMs)
    {
        pollfd fds[2] = {{messageFd, POLLIN, 0}, {outputFd, POLLIN, 0}};
        const int count = outputFd >= 0 ? 2 : 1;
        if (messageFd < 0)
            return false;
        // The result is not needed: after a timeout or an interruption, Drain finds what there is,
        // and an empty open pipe counts as still alive.
        poll(fds, static_cast<nfds_t>(count), timeoutMs);
        if (outputFd >= 0 && !Drain(outputFd, output))
            CloseChildFd(outputFd);
        if (!Drain(messageFd, pending))
        {
            CloseChildFd(messageFd);
            return false;
        }
        return true;
    }

    // Takes the first whole frame of that kind from what has come.
    bool TestChild::TakeFrame(char kind, std::string& text)
    {
        std::size_t at = 0;
        // Walks from frame to frame and steps over other kinds, so a verdict stays in pending
        // while messages are taken in order. A frame that has only partly arrived stops the walk,
        // since nothing whole can follow it.
        while (pending.size() >= at + 1 + sizeof(uint32_t))
        {
            uint32_t length = 0;
            std::memcpy(&length, pending.data() + at + 1, sizeof(length));
            const std::size_t frameSize = 1 + sizeof(uint32_t) + length;
            if (pending.size() < at + frameSize)
                return false;
            if (pending[at] == kind)
            {
                text = pending.substr(at + 1 + sizeof(uint32_t), length);
                pending.erase(at, frameSize);
                return true;
            }
            at += frameSize;
        }
        return false;
    }

    bool TestChild::Receive(std::string& message, int timeoutMs)
    {
        const ChildClock::time_point deadline = ChildClock::now() + std::chrono::milliseconds(timeoutMs);
        // Looks in pending first, so a message that has already come is answered even with a limit
        // of 0.
        while (!TakeFrame(ChildMessageFrame, message))
        {
            const int left = MillisecondsLeft(deadline);
            // The last Pump may have read a final message and met the end of the pipe in one call,
            // hence one more look before giving up.
            if (left == 0 || !Pump(left))
                return TakeFrame(ChildMessageFrame, message);
        }
        return true;
    }

    void TestChild::Reaped(const ChildEnd& ended)
    {
        end = ended;
        // Once reaped, the id may be given to another process, so it must not be signalled again.
        // Later calls of Wait and Kill return the stored end.
        pid = -1;
        // What the child wrote before it ended is in the pipes now; a
        // process it started may hold them open, so nothing more is awaited.
        if (outputFd >= 0)
            Drain(outputFd, output);
        if (messageFd >= 0)
            Drain(messageFd, pending);
        // Messages not yet received stay in pending, so Receive can still take them after the
        // child has ended.
        hasVerdict = TakeFrame(ChildVerdictFrame, verdict);
    }

    ChildEnd TestChild::Wait(int timeoutMs)
    {
        if (pid <= 0)
            return end;
        const ChildClock::time_point deadline = ChildClock::now() + std::chrono::milliseconds(timeoutMs);
        ChildEnd ended;
        while (!ReapIfEnded(pid, ended))
        {
            const int left = MillisecondsLeft(deadline);
            if (left == 0)
            {
                KillChild(pid);
                Reaped({ChildEnd::Kind::TimedOut, 0});
                return end;
            }
            // The slice bounds how late an end is noticed, as a process the child started may hold
            // the pipes open and keep poll asleep. With 500 ms left it waits at most 10, with 4
            // left at most 4. Once the message pipe has ended, Pump returns at once and the sleep
            // keeps the loop from spinning.
            if (!Pump(std::min(left, ChildPollSliceMs)))
                usleep(1000);
        }
        Reaped(ended);
        return end;
    }

    ChildEnd TestChild::Kill()
    {
        if (pid > 0)
            Reaped(KillChild(pid));
        return end;
    }

    std::string RunChild(const std::string& role, int timeoutMs)
    {
        TestChild child(role);
        if (!child.IsStarted())
            return "the child could not be started";
        const ChildEnd end = child.Wait(timeoutMs);
        // A verdict alone is not enough: a child that sent one and then crashed during its
        // clean-up is reported with its output.
        if (child.HasVerdict() && end.ExitedWith(0))
            return child.GetVerdict();
        std::ostringstream text;
        text << "the child (" << role << ") " << end << " without a verdict; its output:\n" << child.GetOutput();
        return text.str();
    }

    const char* ChildRole()
    {
        const ChildSide& side = ThisChild();
        return side.isChild ? side.roleText.c_str() : nullptr;
    }

    void TellParent(const std::string& message)
    {
        // Outside a child SendFrame returns without writing, so this has no effect in the test's
        // own process.
        SendFrame(ChildMessageFrame, message);
    }

    void EndChild(const std::string& verdict)
    {
        // In the test's own process, going on would end the whole run with status 0 and look like
        // success, so it records a failure and aborts.
        if (!ThisChild().isChild)
        {
            ADD_FAILURE() << "EndChild outside a child";
            std::abort();
        }
        // The verdict is sent first and stays readable in the pipe after the process has gone. The
        // flushes are needed because _exit discards what stdio still buffers.
        SendFrame(ChildVerdictFrame, verdict);
        RemoveProcessFolders();
        std::fflush(stdout);
        std::fflush(stderr);
        RemoveOwnCaptureFiles();
        _exit(0);
    }
}
