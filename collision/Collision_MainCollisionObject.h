#pragma once

// The base of every collision object: its type code and its owning game
// object.

#include "Collision_CollisionId.h"
#include "Core_Base.h"

#include <cstdint>

namespace Core
{
class File;
}

namespace Marrowgate
{
class GameObject;
}

namespace Collision2D
{

// The part every collision object carries: its type code, which tells the
// layer which table it belongs to, and the game object that owns it. The
// owner is opaque here: it is stored and copied into hit records only.
class MainCollisionObject : public Core::Base
{
public:
    MainCollisionObject() = default;
    MainCollisionObject(const MainCollisionObject&) = default;
    MainCollisionObject& operator=(const MainCollisionObject&) = default;

    void SetOwner(Marrowgate::GameObject* newOwner) { owner = newOwner; }
    Marrowgate::GameObject* GetOwner() const { return owner; }
    std::int32_t GetType() const { return type; }

    // The type code as four bytes; owners are never written.
    bool Save(Core::File& file) const;
    // Reads the type code; the owner becomes null.
    bool Load(Core::File& file);

    std::int32_t type = kTypeUnset;
    Marrowgate::GameObject* owner = nullptr;

protected:
    ~MainCollisionObject() = default;
};

} // namespace Collision2D
