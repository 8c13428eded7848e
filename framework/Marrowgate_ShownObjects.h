#pragma once

// Objects the engine adds to a layer to show something on an owner's behalf:
// a sprite's collision shapes and bounding rectangle, a layer's static
// geometry. The layer may let go of such an object at any time, as of any
// other (a Destroy, a life time that ran out, a removal from C++ or a
// script), so the owner holds each by a counted reference, notices one that
// has left and makes it again, and its off-switch takes out only those still
// in the layer.

#include "Core_SmartPtr.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"

namespace Marrowgate::ShownObjects
{
    // Whether the object is one of the layer's, committed or queued for
    // addition. One whose removal is queued still is, until the layer
    // commits the removal and releases it.
    inline bool IsInLayer(const GameObject* object, const Layer* layer)
    {
        return object != nullptr && layer != nullptr && object->GetLayer() == layer && !object->IsDestroyed();
    }

    // The object of the slot; when the slot is empty or its object has left
    // the layer, make() gives a new one, which is added to the layer.
    template <class Shown, class Make>
    Shown& KeepInLayer(Core::SmartPtr<Shown>& slot, Layer* layer, Make make)
    {
        if (!IsInLayer(slot.Get(), layer))
        {
            slot = make();
            GameAccess::AddToLayer(layer, slot.Get());
        }
        return *slot;
    }

    // Takes the object out of the layer; one that has left it already is
    // left alone.
    inline void TakeOut(GameObject* object, const Layer* layer)
    {
        if (IsInLayer(object, layer))
            object->Destroy();
    }
}
