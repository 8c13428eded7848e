// A press that begins and ends between two updates of its device (as touch
// screens, remote desktops and input tools deliver them, or any press on a
// machine whose frame outlasts it) counts as held for one update. The
// presses are pushed into the window system's own event queue, where the
// window system's events arrive; held presses come from the display's real
// keys and buttons.

#include "PointerWindowTest.h"

#include <SDL.h>

#include <vector>

namespace {

constexpr int ShortPressKeyA = 53;  // engine key code

// A key or a mouse button, and where the devices report it.
struct Pressable {
    const char* name;
    int sdlCode;      // scancode or SDL button
    int mouseButton;  // -1 for a key
    int keyCode;      // engine key code: the key, or the button folded into the keyboard

    bool IsKey() const { return mouseButton < 0; }
};

const Pressable pressables[] = {
    {"key A", SDL_SCANCODE_A, -1, ShortPressKeyA},
    {"left button", SDL_BUTTON_LEFT, 0, 0},
    {"middle button", SDL_BUTTON_MIDDLE, 1, 3},
    {"right button", SDL_BUTTON_RIGHT, 2, 1},
};

class ShortPresses : public PointerWindowTest {
protected:
    void SetUp() override
    {
        PointerWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MoveInside();
        Frame();
        Frame();  // past the wait for release the devices start with
        ASSERT_FALSE(mouse->IsWaitingForRelease());
        ASSERT_FALSE(keyboard->IsWaitingForRelease());
    }

    static void PushKey(int scancode, bool down, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void PushButton(const PAL::Window& over, int button, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(over.GetHandle()));
        event.button.button = static_cast<Uint8>(button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = width / 2;
        event.button.y = height / 2;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void Push(const Pressable& what, bool down)
    {
        if (what.IsKey())
            PushKey(what.sdlCode, down);
        else
            PushButton(*window, what.sdlCode, down);
    }

    // The device's record of it after the last frame: pressed, triggered,
    // up. A button must read the same on the mouse and on the keyboard.
    void ExpectSeen(const Pressable& what, bool pressed, bool triggered, bool up)
    {
        EXPECT_EQ(keyboard->IsPressed(what.keyCode), pressed);
        EXPECT_EQ(keyboard->IsTriggered(what.keyCode), triggered);
        EXPECT_EQ(keyboard->IsUp(what.keyCode), up);
        if (what.IsKey())
            return;
        EXPECT_EQ(mouse->IsPressed(what.mouseButton), pressed);
        EXPECT_EQ(mouse->IsTriggered(what.mouseButton), triggered);
        EXPECT_EQ(mouse->IsUp(what.mouseButton), up);
    }

    // The display's own key A or left button, held down or let go.
    void HoldOnTheDisplay(const Pressable& what, bool down)
    {
        if (what.IsKey())
            display->SetKey(window->GetHandle(), "a", down);
        else
            display->SetButton(window->GetHandle(), LeftButton, down);
    }

    // The video stops and starts anew on the same display, with a window
    // where the old one was; the devices stay.
    void RestartVideo()
    {
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ASSERT_TRUE(PAL::InitVideo());
        window = std::make_unique<PAL::Window>(400, 300);
        window->SetPosition(300, 200);
        window->SetVisible(true);
        PAL::PumpMessages();
        mouse->SetWindow(window->GetHandle());
    }

    // Over the next three frames: pressed and triggered, then up, then
    // nothing.
    void ExpectHeldForOneUpdate(const Pressable& what)
    {
        Frame();
        ExpectSeen(what, true, true, false);
        Frame();
        ExpectSeen(what, false, false, true);
        Frame();
        ExpectSeen(what, false, false, false);
    }
};

} // namespace

TEST_F(ShortPresses, APressAndReleaseBetweenUpdatesIsHeldForOneUpdate)
{
    for (const Pressable& what : pressables) {
        SCOPED_TRACE(what.name);
        Push(what, true);
        Push(what, false);
        ExpectHeldForOneUpdate(what);
    }
}

TEST_F(ShortPresses, MorePressesOfAKeyBetweenUpdatesCountAsOne)
{
    const Pressable& key = pressables[0];
    struct Events {
        const char* name;
        std::vector<bool> downs;  // press or release, in order
        int repeats;              // key repeats pushed after the first press
    };
    const Events cases[] = {
        {"two presses", {true, false, true, false}, 0},
        {"a press with its repeats", {true, false}, 3},
    };
    for (const Events& events : cases) {
        SCOPED_TRACE(events.name);
        PushKey(key.sdlCode, true);
        for (int i = 0; i < events.repeats; ++i)
            PushKey(key.sdlCode, true, true);
        for (std::size_t i = 1; i < events.downs.size(); ++i)
            PushKey(key.sdlCode, events.downs[i]);
        ExpectHeldForOneUpdate(key);
    }
}

// A real press held over updates: triggered once, pressed while held (its
// repeats add nothing, even one that comes with the release), up once at
// the release.
TEST_F(ShortPresses, APressHeldAcrossUpdatesReadsAsBefore)
{
    for (const Pressable& what : {pressables[0], pressables[1]}) {
        SCOPED_TRACE(what.name);
        HoldOnTheDisplay(what, true);
        Frame();
        ExpectSeen(what, true, true, false);
        if (what.IsKey())
            PushKey(what.sdlCode, true, true);
        Frame();
        ExpectSeen(what, true, false, false);
        Frame();
        ExpectSeen(what, true, false, false);
        if (what.IsKey())
            PushKey(what.sdlCode, true, true);
        HoldOnTheDisplay(what, false);
        Frame();
        ExpectSeen(what, false, false, true);
        Frame();
        ExpectSeen(what, false, false, false);
    }
}

// What was pressed before the video stopped is no one's once it starts
// again, though no update took it.
TEST_F(ShortPresses, APressBeforeTheVideoStopsIsForgottenWhenItStartsAgain)
{
    for (const Pressable& what : pressables) {
        SCOPED_TRACE(what.name);
        Push(what, true);
        Push(what, false);
        ASSERT_NO_FATAL_FAILURE(RestartVideo());
        Frame();
        ExpectSeen(what, false, false, false);
    }
}

// A click on another window of the program is that window's: the mouse of
// this one never sees it, however short.
TEST_F(ShortPresses, APressBetweenUpdatesOverAnotherWindowIsNotTheWindows)
{
    PAL::Window other(200, 150);
    other.SetPosition(800, 600);
    other.SetVisible(true);
    PAL::PumpMessages();
    PushButton(other, SDL_BUTTON_LEFT, true);
    PushButton(other, SDL_BUTTON_LEFT, false);
    Frame();
    EXPECT_FALSE(mouse->IsPressed(0));
    EXPECT_FALSE(mouse->IsTriggered(0));
    bool held[3] = {};
    PAL::ReadMouseButtons(other.GetHandle(), held);
    EXPECT_TRUE(held[0]) << "the press is the other window's";
}
