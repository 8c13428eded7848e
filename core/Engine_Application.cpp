#include "Engine_Application.h"

#include "PAL_Events.h"

namespace Engine {
namespace {

Application* globalApplication = nullptr;

} // namespace

Application::Application()
{
    globalApplication = this;
}

Application::~Application()
{
    // A later GetApplication must not hand out a destroyed object.
    if (globalApplication == this)
        globalApplication = nullptr;
}

void Application::BeginFrame()
{
}

void Application::Update()
{
}

void Application::EndFrame()
{
}

void Application::Shutdown()
{
}

void Application::Exit()
{
    PAL::PostQuit();
}

Application* Application::GetApplication()
{
    return globalApplication;
}

} // namespace Engine
