#pragma once

// Finding objects of the current level by name and class: the first object,
// layer by layer in index order, whose name is the one given and whose class
// is T or derives from T. An object queued for addition this frame is found;
// one queued for removal is not.

#include "Core_String.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"

namespace Marrowgate
{
    template <class T>
    T* GetGameObjectByName(const Core::String& name)
    {
        GameObject* found = GameAccess::FindInCurrentLevelByName(
            name, [](GameObject* object) { return dynamic_cast<T*>(object) != nullptr; });
        return dynamic_cast<T*>(found);
    }
}
