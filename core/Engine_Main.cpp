// The program entry: kept apart from the application class, so that programs
// with an entry of their own (the resource tools) never ask for
// CreateApplication.

#include "Engine_Application.h"

#include "Core_Initializer.h"
#include "Engine_BoundingVolume.h"
#include "PAL_Events.h"
#include "PAL_FileSystem.h"

#include <cstdio>

namespace Engine {
namespace {

// Frees the bounding-volume scratch however Main is left.
class ScratchScope {
public:
    ScratchScope() { BoundingVolume::CreateScratch(); }
    ~ScratchScope() { BoundingVolume::DestroyScratch(); }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;
};

void RunFrames(Application& application)
{
    while (PAL::PumpMessages()) {
        application.BeginFrame();
        application.Update();
        application.EndFrame();
    }
}

} // namespace

int Main(const char* commandLine)
{
    // Every resource and save path starts from the program's folder: one
    // whose path cannot be read whole, or that the engine's paths would read
    // as another folder, is refused.
    if (const char* problem = PAL::FindExecutablePathProblem()) {
        std::fprintf(stderr, "The program does not start: %s.\n", problem);
        return 1;
    }
    Core::Initializer initializer;
    ScratchScope scratch;
    Core::SmartPtr<Application> application = CreateApplication(commandLine != nullptr ? commandLine : "");
    if (!application)
        return 1;  // the game gave nothing to run
    RunFrames(*application);
    application->Shutdown();
    return 0;
}

} // namespace Engine
