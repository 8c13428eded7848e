#pragma once

// The interface of a vertex or index buffer held by the driver.

#include "Core_Object.h"

namespace Renderer {

// A vertex or index buffer held by the driver. The interface exists for the
// renderer's buffer slots; this engine creates none.
class BufferObject : public Core::Object {
public:
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    virtual bool HasLargeIndices() const = 0;  // 32-bit indices
    // The offset (bound buffer) or pointer (client memory) of the data.
    virtual const void* GetData() const = 0;
};

} // namespace Renderer
