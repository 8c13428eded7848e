/*
 * Makes mice in polled or fed mode and keeps a non-owning pointer to the latest polled one, which
 * the destructor clears only if it still names that mouse.
 */
#include "Input_Mouse.h"

#include "Internal_Mouse.h"

namespace Input {
namespace {

Mouse* globalMouse = nullptr;

} // namespace

Mouse::~Mouse()
{
    if (globalMouse == this)
        globalMouse = nullptr;
}

Core::SmartPtr<Mouse> CreateMouse()
{
    Core::SmartPtr<Mouse> mouse(new (__FILE__, __LINE__) MouseImp(ModePolled));
    globalMouse = mouse.Get();
    return mouse;
}

Core::SmartPtr<Mouse> CreateRemoteMouse()
{
    return Core::SmartPtr<Mouse>(new (__FILE__, __LINE__) MouseImp(ModeFed));
}

Mouse* GetMouse()
{
    return globalMouse;
}

} // namespace Input
