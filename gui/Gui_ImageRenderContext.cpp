/*
 * Gathers up to MaxQuads quads in fixed arrays, so adding one allocates nothing. The indices are
 * filled once in the constructor; afterwards quadCount alone decides how much of the arrays is in
 * use.
 */
#include "Gui_ImageRenderContext.h"

#include "Gui_ImageEffect.h"

#include <algorithm>

namespace GUI
{
    ImageRenderContext::ImageRenderContext()
    {
        // Each quad is two triangles: (0, 1, 2) and (0, 2, 3) of its corners.
        constexpr uint16_t pattern[6] = {0, 1, 2, 0, 2, 3};
        for (int quad = 0; quad < MaxQuads; ++quad)
        {
            // Quad 2 owns vertices 8 to 11 and gets the indices 8, 9, 10, 8, 10, 11.
            for (int k = 0; k < 6; ++k)
                indices[6 * quad + k] = static_cast<uint16_t>(4 * quad + pattern[k]);
        }
    }

    ImageRenderContext::~ImageRenderContext() = default;

    void ImageRenderContext::Reset()
    {
        effect = nullptr;
        texture = nullptr;
        colour = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
        depth = 0.0f;
        filterMode = 0;
        quadCount = 0;
    }

    void ImageRenderContext::Prepare()
    {
        // An effect of another class, or none, is left alone.
        if (auto* imageEffect = dynamic_cast<ImageEffect*>(effect.Get()))
        {
            imageEffect->mode = filterMode;
            imageEffect->ApplyMode();
        }
    }

    void ImageRenderContext::AddQuad(const Math::Vector3D (&corners)[4], const float (&uv)[8])
    {
        if (quadCount == MaxQuads)
            return;
        std::copy(corners, corners + 4, vertices + 4 * quadCount);
        std::copy(uv, uv + 8, texCoords + 8 * quadCount);
        ++quadCount;
    }
}
