#pragma once

// The render effect of every GUI quad: texture unit 0 modulated by the
// vertex colour and clamped to the edge, depth test without depth writes,
// blending by source alpha, texels of alpha 0 discarded, no lighting. Its
// mode picks the texture filter: 0 nearest, 1 linear.

#include "Renderer_Effect.h"
#include "Renderer_TexturingState.h"

#include <cstdint>

namespace GUI
{
    class ImageEffect : public Renderer::Effect
    {
    public:
        ImageEffect();
        ~ImageEffect() override;

        // The renderer's parameter hook: ApplyMode.
        void UpdateStates() override { ApplyMode(); }
        // Copies the mode into the filter of the texture-unit state.
        void ApplyMode();

        static constexpr int32_t Nearest = 0;
        static constexpr int32_t Linear = 1;

        int32_t mode = Nearest;
        Core::SmartPtr<Renderer::TextureUnit0State> unit0;
    };
}
