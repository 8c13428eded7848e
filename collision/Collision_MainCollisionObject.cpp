/*
 * Streams a collision object's type code; loading clears the owner before it tries the read.
 */
#include "Collision_MainCollisionObject.h"

#include "Collision_Stream.h"

namespace Collision2D
{

bool MainCollisionObject::Save(Core::File& file) const
{
    return WriteValue(file, type);
}

bool MainCollisionObject::Load(Core::File& file)
{
    owner = nullptr;
    return ReadValue(file, type);
}

} // namespace Collision2D
