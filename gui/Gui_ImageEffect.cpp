/*
 * Builds the fixed render state for GUI quads as one technique with a single pass, to which each
 * helper below contributes one state object. The constructor keeps the texture-unit state in unit0
 * as well, sharing it with the pass, so ApplyMode can change the filter later without building the
 * technique again.
 */
#include "Gui_ImageEffect.h"

#include "Renderer_States.h"

namespace GUI
{
    namespace
    {
        Core::SmartPtr<Renderer::State> DepthTestWithoutWrites()
        {
            auto* state = MARROW_NEW Renderer::DepthBufferState();
            state->function = 1;  // less
            state->testEnabled = true;
            // Quads are tested against the depth already there but leave none behind, so they
            // cannot hide one another through the depth buffer.
            state->writeEnabled = false;
            return state;
        }

        Core::SmartPtr<Renderer::State> BlendBySourceAlpha()
        {
            auto* state = MARROW_NEW Renderer::AlphaBlendingState();
            state->source = 6;
            state->destination = 7;
            state->enabled = true;
            return state;
        }

        Core::SmartPtr<Renderer::State> DiscardTransparentTexels()
        {
            auto* state = MARROW_NEW Renderer::AlphaTestingState();
            // With reference 0, a texel of alpha 0 fails the test, while one of alpha 0.01 passes
            // and is blended.
            state->function = 6;  // not equal
            state->reference = 0.0f;
            state->enabled = true;
            return state;
        }

        Core::SmartPtr<Renderer::State> NoLighting()
        {
            auto* state = MARROW_NEW Renderer::LightingState();
            state->localViewer = true;
            state->ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
            state->enabled = false;
            return state;
        }
    }

    ImageEffect::ImageEffect()
    {
        unit0 = MARROW_NEW Renderer::TextureUnit0State();
        unit0->enabled = true;
        unit0->mode = 2;  // modulate
        // The member initializer has already run, so the filter starts as Nearest.
        unit0->filter = mode;
        unit0->wrapS = 2;  // clamp to edge
        unit0->wrapT = 2;

        Core::SmartPtr<Renderer::Pass> pass(MARROW_NEW Renderer::Pass());
        pass->AddState(unit0.Get());
        pass->AddState(DepthTestWithoutWrites());
        pass->AddState(BlendBySourceAlpha());
        pass->AddState(DiscardTransparentTexels());
        pass->AddState(NoLighting());
        Core::SmartPtr<Renderer::Technique> technique(MARROW_NEW Renderer::Technique());
        technique->AddPass(pass);
        technique->BuildRestoreStates();
        AddTechnique(technique);
    }

    ImageEffect::~ImageEffect() = default;

    void ImageEffect::ApplyMode()
    {
        // A new value in mode has no effect on the state until this copy is made.
        if (unit0.Get() != nullptr)
            unit0->filter = mode;
    }
}
