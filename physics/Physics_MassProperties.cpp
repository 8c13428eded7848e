/*
 * Keeps each inverse in step with its mass or inertia on construction and in the setters, while
 * saving and loading carry the stored inverses unchanged.
 */
#include "Physics_MassProperties.h"

#include "Core_ScriptBinding.h"
#include "Physics_Stream.h"

namespace Physics2D
{

MassProperties::MassProperties(float massValue, float inertiaValue, const Math::Point2D& center)
    : mass(massValue), inverseMass(Inverse(massValue)), inertia(inertiaValue),
      inverseInertia(Inverse(inertiaValue)), centerOfMass(center)
{
}

// Copying can change an inverse that was loaded: with mass 2 and a stored inverse of 0, the copy
// gets 0.5, whereas assignment keeps the 0.
MassProperties::MassProperties(const MassProperties& other)
    : MassProperties(other.mass, other.inertia, other.centerOfMass)
{
}

// A plain address, as for the math values: mass properties reach scripts
// as copies the script owns (the rigid body's script table).
void MassProperties::PushToScript(lua_State* state)
{
    LuaBinding::PushAddress(state, this, "MassProperties");
}

// A mass of 4 stores an inverse of 0.25. The inertia does not follow, so a caller that rescales
// the body sets it separately.
void MassProperties::SetMass(float value)
{
    mass = value;
    inverseMass = Inverse(value);
}

void MassProperties::SetInertia(float value)
{
    inertia = value;
    inverseInertia = Inverse(value);
}

void MassProperties::Save(Core::File& file) const
{
    file.WriteValue(mass);
    file.WriteValue(inverseMass);
    file.WriteValue(inertia);
    file.WriteValue(inverseInertia);
    centerOfMass.Save(file);
}

void MassProperties::Load(Core::File& file)
{
    Stream::Read(file, mass);
    Stream::Read(file, inverseMass);
    Stream::Read(file, inertia);
    Stream::Read(file, inverseInertia);
    centerOfMass.Load(file);
}

} // namespace Physics2D
