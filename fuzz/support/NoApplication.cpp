// The engine's program entry asks the program for its application; the fuzz
// programs have none and never start the engine's main loop.

#include "Engine_Application.h"

__attribute__((weak)) Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return nullptr;
}
