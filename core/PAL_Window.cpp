/*
 * Wraps one SDL window behind an opaque handle. The constructor starts the video subsystem, picks
 * a position, requests the GL attributes and creates the window hidden; if creation fails the
 * handle stays null, and the methods that reach SDL test for that first. Style setters store their
 * flag and go through UpdateStyle, which applies the combined result. Positions are converted
 * between the frame's corner, used by callers, and the client area's corner, used by SDL.
 */
#include "PAL_Window.h"

#include "PAL_Events.h"
#include "PAL_IconFile.h"
#include "PAL_Trace.h"
#include "PAL_Video.h"

#include <SDL.h>

namespace PAL {
namespace {

constexpr const char* WindowDataKey = "PAL::Window";

SDL_Window* Native(void* handle)
{
    return static_cast<SDL_Window*>(handle);
}

// Centred in the usable display area when the client area is smaller in both
// directions, else at the top-left corner.
void ChooseClientOrigin(int width, int height, int& x, int& y)
{
    // (0, 0) stands when the bounds are unknown or either side fails to fit. With a usable area of
    // 1920x1040 starting at (0, 40), an 800x600 client gets x = 1120 / 2 = 560 and y = 40 + 440 /
    // 2 = 260.
    x = 0;
    y = 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return;
    if (width < usable.w && height < usable.h) {
        x = usable.x + (usable.w - width) / 2;
        y = usable.y + (usable.h - height) / 2;
    }
}

// The window's visual is chosen when it is created, so it has to carry what
// the renderer's context will ask for (the renderer may refine the rest).
void RequestRenderingVisual()
{
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

void GetFrameOffset(SDL_Window* native, int& left, int& top)
{
    int bottom = 0;
    int right = 0;
    // SDL reports the borders as top, left, bottom, right. Without them the offsets are zero, so
    // frame and client positions coincide.
    if (SDL_GetWindowBordersSize(native, &top, &left, &bottom, &right) != 0) {
        left = 0;
        top = 0;
    }
}

} // namespace

Window::Window(int clientWidth, int clientHeight)
{
    // A window nobody can see is no window: the program ends, saying why.
    if (!InitVideo())
        ExitWithoutDisplay();
    int x = 0;
    int y = 0;
    ChooseClientOrigin(clientWidth, clientHeight, x, y);
    // SDL applies GL attributes to windows created afterwards, so this has to precede
    // SDL_CreateWindow.
    RequestRenderingVisual();
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    SDL_Window* native = SDL_CreateWindow("", x, y, clientWidth, clientHeight, flags);
    if (native == nullptr)
        return;
    SDL_SetWindowData(native, WindowDataKey, this);
    handle = native;
}

Window::~Window()
{
    Destory();
}

void Window::SetTitle(const char* text)
{
    title = text != nullptr ? text : "";
    if (handle != nullptr)
        SDL_SetWindowTitle(Native(handle), title.c_str());
}

void Window::SetIcon(const char* fileName)
{
    icon = fileName != nullptr ? fileName : "";
    IconImage image;
    if (handle == nullptr || !LoadIconFile(icon.c_str(), image))
        return;
    // The surface borrows the pixels of image, which must therefore outlive it. Rows are tightly
    // packed at four bytes a pixel: 32 pixels make a pitch of 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        image.pixels.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return;
    // SDL keeps its own copy of the icon, so the surface can be freed straight away.
    SDL_SetWindowIcon(Native(handle), surface);
    SDL_FreeSurface(surface);
}

void Window::SetBorder(bool on)
{
    border = on;
    UpdateStyle();
}

void Window::SetResizable(bool on)
{
    resizable = on;
    UpdateStyle();
}

void Window::SetMaximizeBox(bool on)
{
    maximizeBox = on;
    UpdateStyle();
}

bool Window::ShowsCaption() const
{
    return border && caption;
}

// Turning the border off hides the sizing frame but leaves resizable as set, so turning the border
// on again brings the frame back.
bool Window::ShowsSizingFrame() const
{
    return border && resizable;
}

void Window::UpdateStyle()
{
    if (handle == nullptr)
        return;
    SDL_Window* native = Native(handle);
    int width = 0;
    int height = 0;
    // Changing the decorations can alter the client size, so it is noted here and restored below
    // if it differs.
    SDL_GetWindowSize(native, &width, &height);
    // The minimize and maximize boxes have no switch of their own here: the
    // window manager offers them with the frame.
    SDL_SetWindowBordered(native, ShowsCaption() ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(native, ShowsSizingFrame() ? SDL_TRUE : SDL_FALSE);
    int newWidth = 0;
    int newHeight = 0;
    SDL_GetWindowSize(native, &newWidth, &newHeight);
    if (newWidth != width || newHeight != height)
        SDL_SetWindowSize(native, width, height);
}

void Window::SetTopMost(bool on)
{
    if (handle != nullptr)
        SDL_SetWindowAlwaysOnTop(Native(handle), on ? SDL_TRUE : SDL_FALSE);
}

void Window::SetVisible(bool on)
{
    visible = on;
    if (handle == nullptr)
        return;
    if (on)
        SDL_ShowWindow(Native(handle));
    else
        SDL_HideWindow(Native(handle));
}

void Window::SetClientSize(int width, int height)
{
    if (handle != nullptr)
        SDL_SetWindowSize(Native(handle), width, height);
}

void Window::GetClientSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (handle != nullptr)
        SDL_GetWindowSize(Native(handle), &width, &height);
}

void Window::SetPosition(int x, int y)
{
    if (handle == nullptr)
        return;
    int left = 0;
    int top = 0;
    GetFrameOffset(Native(handle), left, top);
    // With a frame 4 wide at the left and 30 high at the top, a request for (100, 100) puts the
    // client area at (104, 130); GetPosition subtracts the same offsets.
    SDL_SetWindowPosition(Native(handle), x + left, y + top);
}

void Window::GetPosition(int& x, int& y) const
{
    x = 0;
    y = 0;
    if (handle == nullptr)
        return;
    int left = 0;
    int top = 0;
    GetFrameOffset(Native(handle), left, top);
    SDL_GetWindowPosition(Native(handle), &x, &y);
    x -= left;
    y -= top;
}

void Window::Destory()
{
    pixelFormat = 0;
    if (handle == nullptr)
        return;
    SDL_Window* native = Native(handle);
    // Cleared before the teardown, so a repeated call, such as the destructor's after an explicit
    // one, returns early.
    handle = nullptr;
    // A context still current on this window is detached before the window goes; VerifyCall ends
    // the program if that fails.
    if (SDL_GL_GetCurrentWindow() == native && SDL_GL_GetCurrentContext() != nullptr) {
        TraceCall("SDL_GL_MakeCurrent", "PAL::Window::Destory", __LINE__, "PAL_Window");
        VerifyCall(SDL_GL_MakeCurrent(native, nullptr) != 0);
    }
    SDL_SetWindowData(native, WindowDataKey, nullptr);
    SDL_DestroyWindow(native);
}

void Window::HandleCloseRequest()
{
    // Stays false unless the callback sets it, so a callback that ignores it lets the quit go
    // ahead. The window itself is not destroyed here.
    bool cancel = false;
    if (closeCallback != nullptr) {
        closeCallback(*this, cancel);
        if (cancel)
            return;
    }
    PostQuit();
}

} // namespace PAL
