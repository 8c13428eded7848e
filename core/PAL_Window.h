#pragma once

// The platform layer's top-level window: size, place, style, title, icon and
// close requests.

#include <string>

namespace PAL {

class Window;

// Called on a close request (the close box, the window manager). Setting
// cancel keeps the window open; otherwise the quit message is posted.
using WindowCloseCallback = void (*)(Window& window, bool& cancel);

// One top-level window. It is created hidden; the application shows it.
// Alt and Alt+F4 never close it; a close request goes through the close
// callback and posts the quit message once. Where no display can be opened,
// making one ends the program with a line saying so (ExitWithoutDisplay).
class Window {
public:
    Window(int clientWidth, int clientHeight);
    virtual ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The native window (an SDL_Window*), opaque to everything outside PAL.
    // Null when the window could not be created.
    void* GetHandle() const { return handle; }

    void SetTitle(const char* text);
    const char* GetTitle() const { return title.c_str(); }

    // Loads the icon from an ".ico" file; a file that cannot be read keeps
    // the current icon. The name is stored either way.
    void SetIcon(const char* fileName);
    const char* GetIcon() const { return icon.c_str(); }

    void SetBorder(bool on);
    void SetResizable(bool on);
    void SetMaximizeBox(bool on);
    bool HasBorder() const { return border; }
    // What the window shows now: caption (decorations) and sizing frame.
    bool ShowsCaption() const;
    bool ShowsSizingFrame() const;
    void UpdateStyle();

    void SetTopMost(bool on);
    void SetVisible(bool on);
    bool IsVisible() const { return visible; }

    void SetClientSize(int width, int height);
    void GetClientSize(int& width, int& height) const;
    // Top-left corner of the window rectangle (frame included), in screen pixels.
    void SetPosition(int x, int y);
    void GetPosition(int& x, int& y) const;

    void SetCloseCallback(WindowCloseCallback callback) { closeCallback = callback; }

    // Kept for the renderer; the GL attributes are chosen when its context is made.
    void SetPixelFormat(int index) { pixelFormat = index; }
    int GetPixelFormat() const { return pixelFormat; }

    // Destroys the native window (the destructor calls it); safe to call twice.
    void Destory();

    // The event pump's entry for a close request of this window.
    void HandleCloseRequest();

private:
    void* handle = nullptr;
    std::string title;
    std::string icon;
    bool minimizeBox = true;
    bool maximizeBox = true;
    bool caption = true;
    bool border = true;
    bool visible = false;
    bool resizable = true;
    WindowCloseCallback closeCallback = nullptr;
    int pixelFormat = 0;
};

} // namespace PAL
