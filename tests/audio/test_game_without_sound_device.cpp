// The game started for real on a machine without a sound device: it says so
// once, in its own words, and plays on silently. The sound library's own
// messages (OpenAL Soft's log and the ALSA library's errors beneath it) stay
// off the terminal unless the caller asked for them with ALSOFT_LOGLEVEL.
// Needs a display, as the game opens its window.

#include "Audio_TestSupport.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace AudioTest;

namespace
{
    constexpr const char* NoDeviceLine = "No sound device could be opened: playing without sound.\n";
    // An ALSA device that does not exist anywhere: the library fails to open
    // it, and its own messages name it.
    constexpr const char* MissingDevice = "marrow-no-such-device";

    using Clock = std::chrono::steady_clock;

    // Reads what the pipe has until the deadline or the end of the output;
    // false at the end.
    bool ReadUntil(int fd, std::string& output, Clock::time_point deadline)
    {
        char buffer[4096];
        while (Clock::now() < deadline)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0)
                continue;
            const ssize_t count = read(fd, buffer, sizeof(buffer));
            if (count <= 0)
                return false;
            output.append(buffer, static_cast<std::size_t>(count));
        }
        return true;
    }

    // OpenAL Soft's configuration: ALSA alone, on the missing device.
    std::string NoDeviceConfiguration()
    {
        const std::string path = ScratchPath("no-device.conf");
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fprintf(file, "[general]\ndrivers = alsa\n[alsa]\ndevice = %s\n", MissingDevice);
        std::fclose(file);
        return path;
    }

    // Whether the game or the library has spoken of the device yet.
    bool DeviceMentioned(const std::string& output)
    {
        return output.find(NoDeviceLine) != std::string::npos || output.find(MissingDevice) != std::string::npos;
    }

    // What the game writes until it has spoken of the device (the sound engine
    // starts with the game, before its first frame; a sanitizer build on a
    // busy machine may take a while to get there), in two more seconds of
    // play, and until it ends after being asked to, as by a signal.
    std::string CollectOutput(pid_t game, int fd)
    {
        std::string output;
        const Clock::time_point started = Clock::now();
        bool open = true;
        while (open && !DeviceMentioned(output) && Clock::now() < started + std::chrono::seconds(120))
            open = ReadUntil(fd, output, Clock::now() + std::chrono::milliseconds(100));
        if (open)
            open = ReadUntil(fd, output, Clock::now() + std::chrono::seconds(2));
        kill(game, SIGTERM);
        if (open)
            open = ReadUntil(fd, output, Clock::now() + std::chrono::seconds(60));
        if (open)
            kill(game, SIGKILL);
        TestSupport::WaitForChild(game);
        return output;
    }

    // Everything the game, started without a sound device, writes to stdout
    // and stderr; callerSets are the NAME=value entries its caller adds.
    std::string PlayWithoutDevice(std::vector<std::string> callerSets)
    {
        callerSets.push_back("ALSOFT_CONF=" + NoDeviceConfiguration());
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return "(no pipe)";
        const pid_t game = TestSupport::SpawnProgram(TestSupport::ProgramBesideTests("brevonia"),
                                                     ChildEnvironment({"ALSOFT_DRIVERS", "ALSOFT_LOGLEVEL"}, callerSets),
                                                     pipeEnds[1]);
        close(pipeEnds[1]);
        const std::string output = game != 0 ? CollectOutput(game, pipeEnds[0]) : "(the game did not start)";
        close(pipeEnds[0]);
        return output;
    }

    std::size_t Count(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    // The sound library's messages: OpenAL Soft's log lines and the ALSA
    // library's errors, all of which name the device they failed on.
    bool LibraryTalked(const std::string& output)
    {
        return output.find(MissingDevice) != std::string::npos || output.find("ALSA lib") != std::string::npos ||
               output.find("AL lib") != std::string::npos || output.find("[ALSOFT]") != std::string::npos;
    }
}

TEST(GameWithoutSoundDevice, SaysSoOnceInItsOwnWords)
{
    const std::string output = PlayWithoutDevice({});
    EXPECT_EQ(Count(output, NoDeviceLine), 1u) << output;
    EXPECT_FALSE(LibraryTalked(output)) << output;
}

TEST(GameWithoutSoundDevice, TheLibraryTalksWhenTheCallerAsks)
{
    const std::string output = PlayWithoutDevice({"ALSOFT_LOGLEVEL=1"});
    EXPECT_EQ(Count(output, NoDeviceLine), 1u) << output;
    EXPECT_NE(output.find(MissingDevice), std::string::npos) << output;
}
