#pragma once

// The face of a shape value that a collision object owns and hands to
// scripts by address (a static's shape, a flip variant of a frame's shape).

#include "Core_ScriptFaces.h"

#include <optional>

namespace Collision2D
{

// Kept beside the shape it stands for: the shape's userdata in scripts stop
// pointing at it when its owner is destroyed, or when the owner replaces
// the shape object (Renew).
class ShapeFace
{
public:
    const LuaBinding::FaceMark& Get() const noexcept { return *mark; }
    // The shape object was replaced: what scripts hold of the old one holds
    // nothing from now on.
    void Renew() { mark.emplace(); }

private:
    std::optional<LuaBinding::FaceMark> mark{std::in_place};
};

} // namespace Collision2D
