/*
 * Puts a text context back to its construction values for reuse; laidOut is emptied along with the
 * arrays, so no later text is taken for the one laid out before.
 */
#include "Engine_StringRenderContext.h"

namespace Engine
{
    StringRenderContext::~StringRenderContext() = default;

    void StringRenderContext::Reset()
    {
        indices.clear();
        effect = nullptr;
        texture = nullptr;
        depth = 0.0f;
        worldMatrix = Math::Matrix4x4();
        textureMatrix = Math::Matrix4x4();
        vertices.clear();
        texCoords.clear();
        colour = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
        visible = true;
        laidOut = Layout();
    }
}
