#pragma once

// The effects the engine itself draws with. Nothing is cached: every call
// builds a new effect with its own technique, pass and states.

#include "Core_SmartPtr.h"
#include "Renderer_Effect.h"

namespace Renderer
{
    // Bounding-box and frustum debug draws: blended, no depth writes, no culling.
    Core::SmartPtr<Effect> CreateDefaultEffect();
    // Text nodes and the GUI's text: modulated, linear, blended, alpha-tested.
    Core::SmartPtr<Effect> CreateTextEffect();
    // As the text effect, nearest and clamped, and without a culling state.
    Core::SmartPtr<Effect> CreateTextEffectNoCulling();
    // Viewport backgrounds: replace, linear, no depth writes.
    Core::SmartPtr<Effect> CreateTextContextEffect();
    // Engine sprites: the sprite quad, modulated, clamped, blended.
    Core::SmartPtr<Effect> CreateSpriteEffect();
    // Particles: a ParticleEffect whose blending factors are set per item.
    Core::SmartPtr<Effect> CreateOverrideEffect();
    // Meshless line and point items.
    Core::SmartPtr<Effect> CreateLineEffect();
    Core::SmartPtr<Effect> CreatePointEffect();
}
