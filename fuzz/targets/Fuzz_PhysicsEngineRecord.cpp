// The saved record of a physics engine: bodies, forces, joints and settings.

#include "FuzzSupport.h"
#include "FuzzVerdict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSupport::Verdict(FuzzSupport::LoadRecord("Physics2D::PhysicsEngine", data, size));
}
