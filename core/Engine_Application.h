#pragma once

// The application shell: Engine::Application, the frame Engine::Main runs,
// and CreateApplication, which the game supplies.

#include "Core_Object.h"
#include "Core_SmartPtr.h"

namespace Engine {

// The abstract application driven by Engine::Main: one frame is BeginFrame,
// Update and EndFrame; Shutdown runs once after the last frame.
class Application : public Core::Object {
public:
    Application();
    ~Application() override = 0;

    virtual void BeginFrame();
    virtual void Update();
    virtual void EndFrame();
    virtual void Shutdown();

    // Posts the quit message: the frame in progress finishes, the loop ends at
    // the next message pump.
    void Exit();

    static Application* GetApplication();
};

// Runs the program: starts the core, asks the game for its application and
// drives it frame by frame until the quit message arrives. Returns 0; 1,
// having run nothing, when the game gives no application or the program's
// path cannot be carried by the engine's paths (a backslash in a folder's
// name: PAL::FindExecutablePathProblem), which a line on the error stream
// then says.
int Main(const char* commandLine);

} // namespace Engine

// Supplied by the game: the application the program runs. Must not return null.
Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine);
