#include "Core_Initializer.h"

#include "Core_Clock.h"
#include "Core_MemoryPool.h"
#include "PAL_Clock.h"
#include "PAL_Thread.h"

namespace Core {
namespace {

int nestingCount = 0;

} // namespace

Initializer::Initializer()
{
    if (nestingCount++ != 0)
        return;
    SetAllocatorMutex(GetAllocatorThreadManager().CreateMutex());
    usesPerformanceCounter = PAL::HasMonotonicClock();
    SetTimeSource(usesPerformanceCounter ? &GetPerformanceCounterTime : &GetMultimediaTime);
}

Initializer::~Initializer()
{
    if (--nestingCount != 0)
        return;
    // Taken out under its own lock, so no allocation is inside it when it goes.
    PAL::Mutex* mutex = GetAllocatorMutex();
    PAL::ThreadManager& manager = GetAllocatorThreadManager();
    manager.Lock(mutex);
    SetAllocatorMutex(nullptr);
    manager.DestroyMutex(mutex);
    // The coarse clock needs no period to be given back here.
}

int Initializer::GetNestingCount()
{
    return nestingCount;
}

} // namespace Core
