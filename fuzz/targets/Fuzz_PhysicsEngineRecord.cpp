// The saved record of a physics engine: bodies, forces, joints and settings.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::LoadRecord("Physics2D::PhysicsEngine", data, size);
    return 0;
}
