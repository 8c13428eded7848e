#pragma once

// Something a node updates every frame before itself. The engine defines no
// kind of its own; the node tells each controller which node owns it.

#include "Core_Object.h"

namespace Engine
{
    class Node;

    class Controller : public Core::Object
    {
    public:
        virtual void Update(float dt) { (void)dt; }
        void SetOwner(Node* node) { owner = node; }

    protected:
        Node* owner = nullptr;  // not counted
    };
}
