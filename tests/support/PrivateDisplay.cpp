#include "PrivateDisplay.h"

#include "ChildProcess.h"

// Before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace TestSupport
{
    namespace
    {
        // Xvfb is ready within a second on an idle machine and took 8-9 s
        // on a loaded one; a machine ten times slower than that still makes
        // it. The wait ends as soon as the server writes its number or ends.
        constexpr int StartLimitMs = 120000;
        // Past it, a server that does not end when asked is killed.
        constexpr int StopTimeoutMs = 10000;

        Display* AsDisplay(void* connection)
        {
            return static_cast<Display*>(connection);
        }

        // The child: an Xvfb that writes its display number to the pipe when
        // it is ready, and ends with the test process. Between the fork and
        // the exec it only moves descriptors (the descriptor's number is
        // written out before the fork).
        [[noreturn]] void RunServer(const char* readyFd)
        {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
            {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", readyFd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }

        enum class DisplayNumberRead
        {
            Written,
            PipeEnded,
            TimedOut,
        };

        // Reads the display number the server writes to the pipe once it is
        // ready, until its newline, the pipe's end (the server ended) or the
        // start's time limit.
        DisplayNumberRead ReadDisplayNumber(int fd, std::string& number)
        {
            using Clock = std::chrono::steady_clock;
            const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(StartLimitMs);
            while (true)
            {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0)
                    return DisplayNumberRead::TimedOut;
                pollfd waiting{fd, POLLIN, 0};
                if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
                    continue;
                char c = 0;
                const ssize_t got = read(fd, &c, 1);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    return DisplayNumberRead::PipeEnded;
                if (c == '\n')
                    return DisplayNumberRead::Written;
                number += c;
            }
        }

        // Why the server gave no display number: it ended first (it could
        // not be run, or stopped), or it was still silent at the time limit,
        // when it is killed. Either way it is reaped.
        std::string DescribeFailedStart(DisplayNumberRead outcome, pid_t server)
        {
            std::ostringstream text;
            text << "waited for Xvfb to write its display number (-displayfd): ";
            if (outcome == DisplayNumberRead::TimedOut)
            {
                text << "nothing came within " << StartLimitMs / 1000 << " s";
                KillChild(server);
                return text.str();
            }
            const ChildEnd end = WaitForChild(server, StopTimeoutMs);
            text << "Xvfb ended first, " << end;
            if (end.ExitedWith(127))
                text << " (it could not be run: is it installed?)";
            return text.str();
        }

        // Where the server has the pointer; answers the button mask.
        unsigned QueryPointer(Display* display, int& x, int& y)
        {
            Window root = 0;
            Window child = 0;
            int windowX = 0;
            int windowY = 0;
            unsigned mask = 0;
            XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
            return mask;
        }

        void StopVideo()
        {
            if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    PrivateDisplay::PrivateDisplay()
    {
        if (const char* display = std::getenv("DISPLAY"))
        {
            hadDisplay = true;
            previousDisplay = display;
        }
        Start();
    }

    void PrivateDisplay::Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
        {
            failure = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        const std::string readyFd = std::to_string(fds[1]);
        server = fork();
        if (server == 0)
        {
            close(fds[0]);
            RunServer(readyFd.c_str());
        }
        close(fds[1]);
        if (server < 0)
        {
            failure = std::string("fork for Xvfb: ") + std::strerror(errno);
            close(fds[0]);
            return;
        }
        std::string number;
        const DisplayNumberRead outcome = ReadDisplayNumber(fds[0], number);
        close(fds[0]);
        if (outcome != DisplayNumberRead::Written || number.empty())
        {
            failure = DescribeFailedStart(outcome, server);
            server = -1;
            return;
        }
        const std::string name = ":" + number;
        StopVideo();  // SDL connects to the display named at its start
        setenv("DISPLAY", name.c_str(), 1);
        Display* display = XOpenDisplay(name.c_str());
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor))
        {
            failure = "no XTEST on " + name;
            if (display != nullptr)
                XCloseDisplay(display);
            return;
        }
        // Relative motion lands where it is aimed: no acceleration.
        XChangePointerControl(display, True, True, 1, 1, 1);
        connection = display;
    }

    PrivateDisplay::~PrivateDisplay()
    {
        StopVideo();
        if (connection != nullptr)
            XCloseDisplay(AsDisplay(connection));
        if (hadDisplay)
            setenv("DISPLAY", previousDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
        if (server > 0)
        {
            kill(server, SIGTERM);
            WaitForChild(server, StopTimeoutMs);
        }
    }

    // Waits until the server has carried out the fake input, so that the
    // events it made for the program's own connection reach it before the
    // answer to the program's next request.
    void PrivateDisplay::WaitForPointer(int x, int y, unsigned buttonMask, bool down) const
    {
        Display* display = AsDisplay(connection);
        for (int attempt = 0; attempt < 2000; ++attempt)
        {
            int rootX = 0;
            int rootY = 0;
            const unsigned mask = QueryPointer(display, rootX, rootY);
            const bool placed = x < 0 || (rootX == x && rootY == y);
            const bool pressed = buttonMask == 0 || ((mask & buttonMask) != 0) == down;
            if (placed && pressed)
                return;
            usleep(1000);
        }
        ADD_FAILURE() << "the server did not carry out the fake input in time";
    }

    void PrivateDisplay::GetPointer(int& x, int& y) const
    {
        x = y = 0;
        if (connection != nullptr)
            QueryPointer(AsDisplay(connection), x, y);
    }

    // A round trip on the program's own connection: the events the server
    // made for it before are then queued there, for its next event pump.
    void PrivateDisplay::Deliver(void* window) const
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window != nullptr && SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) &&
            info.subsystem == SDL_SYSWM_X11)
            XSync(info.info.x11.display, False);
    }

    void PrivateDisplay::MovePointer(void* window, int x, int y)
    {
        if (connection == nullptr)
            return;
        XTestFakeMotionEvent(AsDisplay(connection), -1, x, y, CurrentTime);
        XSync(AsDisplay(connection), False);
        WaitForPointer(x, y, 0, false);
        Deliver(window);
    }

    void PrivateDisplay::WarpPointer(void* window, int x, int y)
    {
        if (connection == nullptr)
            return;
        Display* display = AsDisplay(connection);
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
        XSync(display, False);
        WaitForPointer(x, y, 0, false);
        Deliver(window);
    }

    void PrivateDisplay::NudgePointer(void* window, int dx, int dy)
    {
        if (connection == nullptr)
            return;
        int x = 0;
        int y = 0;
        GetPointer(x, y);
        XTestFakeRelativeMotionEvent(AsDisplay(connection), dx, dy, CurrentTime);
        XSync(AsDisplay(connection), False);
        WaitForPointer(x + dx, y + dy, 0, false);
        Deliver(window);
    }

    unsigned long PrivateDisplay::OpenOtherWindow(void* window, const ScreenRect& rect)
    {
        if (connection == nullptr || rect.width <= 0 || rect.height <= 0)
            return 0;
        Display* display = AsDisplay(connection);
        const int screen = DefaultScreen(display);
        const Window other = XCreateSimpleWindow(display, RootWindow(display, screen), rect.x, rect.y,
                                                 static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height),
                                                 0, BlackPixel(display, screen), WhitePixel(display, screen));
        XSelectInput(display, other, ButtonPressMask | StructureNotifyMask);
        XMapRaised(display, other);
        XEvent event;
        do
            XWindowEvent(display, other, StructureNotifyMask, &event);
        while (event.type != MapNotify);
        XSync(display, False);
        Deliver(window);
        return other;
    }

    bool PrivateDisplay::TookPress(unsigned long otherWindow) const
    {
        if (connection == nullptr || otherWindow == 0)
            return false;
        Display* display = AsDisplay(connection);
        XSync(display, False);
        bool took = false;
        XEvent event;
        while (XCheckTypedWindowEvent(display, otherWindow, ButtonPress, &event))
            took = true;
        return took;
    }

    void PrivateDisplay::SetButton(void* window, int button, bool down)
    {
        if (connection == nullptr || button < 1 || button > 5)
            return;
        // SDL drops a press that comes within 10 ms of its window taking the
        // focus, as the click that made the window active (which the pointer
        // entering it can do here); a player's press never comes that soon.
        if (down)
            usleep(20000);
        XTestFakeButtonEvent(AsDisplay(connection), static_cast<unsigned>(button), down ? True : False,
                             CurrentTime);
        XSync(AsDisplay(connection), False);
        WaitForPointer(-1, -1, Button1Mask << (button - 1), down);
        Deliver(window);
    }

    void PrivateDisplay::SetKey(void* window, const char* keyName, bool down)
    {
        if (connection == nullptr || keyName == nullptr)
            return;
        Display* display = AsDisplay(connection);
        const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keyName));
        if (key == 0)
        {
            ADD_FAILURE() << "no key " << keyName << " on the display";
            return;
        }
        XTestFakeKeyEvent(display, key, down ? True : False, CurrentTime);
        XSync(display, False);
        WaitForKey(key, down);
        Deliver(window);
    }

    // Waits until the server has the key down or up, as WaitForPointer.
    void PrivateDisplay::WaitForKey(unsigned keyCode, bool down) const
    {
        Display* display = AsDisplay(connection);
        for (int attempt = 0; attempt < 2000; ++attempt)
        {
            char keys[32] = {};
            XQueryKeymap(display, keys);
            const bool isDown = (keys[keyCode / 8] & (1 << (keyCode % 8))) != 0;
            if (isDown == down)
                return;
            usleep(1000);
        }
        ADD_FAILURE() << "the server did not carry out the fake key in time";
    }

    ScreenRect PrivateDisplay::GetWindowRect(void* window) const
    {
        ScreenRect rect;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (connection == nullptr || window == nullptr ||
            !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11)
            return rect;
        Display* display = AsDisplay(connection);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0)
            return rect;
        Window child = 0;
        XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &rect.x, &rect.y, &child);
        rect.width = attributes.width;
        rect.height = attributes.height;
        return rect;
    }

    std::vector<uint8_t> PrivateDisplay::ReadWindow(void* window) const
    {
        std::vector<uint8_t> rgb;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        const ScreenRect rect = GetWindowRect(window);
        if (rect.width <= 0 || rect.height <= 0 || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info))
            return rgb;
        XImage* image = XGetImage(AsDisplay(connection), info.info.x11.window, 0, 0,
                                  static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), AllPlanes,
                                  ZPixmap);
        if (image == nullptr)
            return rgb;
        rgb.reserve(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 3);
        for (int y = 0; y < rect.height; ++y)
        {
            for (int x = 0; x < rect.width; ++x)
            {
                const unsigned long pixel = XGetPixel(image, x, y);
                rgb.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
                rgb.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
                rgb.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
            }
        }
        XDestroyImage(image);
        return rgb;
    }
}
