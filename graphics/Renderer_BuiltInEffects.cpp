/*
 * Builds the ready-made effects for text, sprites, particles, lines and plain geometry. Small
 * helpers each make one render state, and Build puts a list of them into a single pass of a single
 * technique. Every call creates fresh states and a fresh effect, so a caller may change its own
 * without touching another's. Anything an effect does not list is not set by its pass.
 */
#include "Renderer_BuiltInEffects.h"

#include "Renderer_States.h"
#include "Renderer_CurrentColorState.h"

#include <initializer_list>

namespace Renderer
{
    namespace
    {
        using StateList = std::initializer_list<Core::SmartPtr<State>>;

        // One effect, one technique, one pass holding the states in order.
        void Build(Effect& effect, StateList states, bool transparent)
        {
            // The transparent flag is passed in, not derived from the states: the text effects
            // blend yet are marked as not transparent.
            Core::SmartPtr<Pass> pass(MARROW_NEW Pass());
            for (const auto& state : states)
                pass->AddState(state);
            Core::SmartPtr<Technique> technique(MARROW_NEW Technique());
            technique->AddPass(pass);
            // Runs once the technique holds its filled pass; keep it after AddPass.
            technique->BuildRestoreStates();
            effect.AddTechnique(technique);
            effect.SetTransparent(transparent);
        }

        Core::SmartPtr<Effect> MakeEffect(StateList states, bool transparent)
        {
            Core::SmartPtr<Effect> effect(MARROW_NEW Effect());
            Build(*effect, states, transparent);
            return effect;
        }

        Core::SmartPtr<State> DepthWritesOff()
        {
            // Only writing is switched off; the depth test keeps the state's defaults. Blended
            // surfaces then do not hide what is drawn behind them later.
            auto* state = MARROW_NEW DepthBufferState();
            state->writeEnabled = false;
            return state;
        }

        Core::SmartPtr<State> BlendingOn()
        {
            // The default factors are source alpha and one minus source alpha: at alpha 0.25 a
            // pixel is a quarter new colour and three quarters what was there.
            auto* state = MARROW_NEW AlphaBlendingState();
            state->enabled = true;
            return state;
        }

        Core::SmartPtr<State> CullingOff()
        {
            auto* state = MARROW_NEW CullingState();
            state->enabled = false;
            return state;
        }

        Core::SmartPtr<State> AlphaTestNotZero()
        {
            auto* state = MARROW_NEW AlphaTestingState();
            state->function = 6;
            state->reference = 0.0f;
            state->enabled = true;
            return state;
        }

        Core::SmartPtr<State> LightingOff()
        {
            auto* state = MARROW_NEW LightingState();
            state->enabled = false;
            return state;
        }

        // The colour is whatever a new CurrentColorState holds, so changing that default changes
        // sprites, particles, lines and points.
        Core::SmartPtr<State> WhiteColour() { return MARROW_NEW CurrentColorState(); }

        Core::SmartPtr<State> TextureUnit(int mode, int filter, int wrap)
        {
            auto* state = MARROW_NEW TextureUnit0State();
            state->enabled = true;
            state->mode = mode;
            state->filter = filter;
            state->wrapS = wrap;
            state->wrapT = wrap;
            return state;
        }

        // The codes overlap (0 is Replace, Nearest and Repeat) and all are plain ints, so
        // arguments in the wrong order still compile.
        constexpr int Replace = 0;
        constexpr int Modulate = 2;
        constexpr int Nearest = 0;
        constexpr int Linear = 1;
        constexpr int Repeat = 0;
        constexpr int ClampToEdge = 2;
    }

    Core::SmartPtr<Effect> CreateDefaultEffect()
    {
        return MakeEffect({DepthWritesOff(), BlendingOn(), CullingOff()}, true);
    }

    Core::SmartPtr<Effect> CreateTextEffect()
    {
        // No colour state is listed, so Modulate tints the glyphs with the current colour the
        // caller has set.
        return MakeEffect({TextureUnit(Modulate, Linear, Repeat), DepthWritesOff(), BlendingOn(), AlphaTestNotZero(),
                           LightingOff(), CullingOff()},
                          false);
    }

    Core::SmartPtr<Effect> CreateTextEffectNoCulling()
    {
        // The pass holds no culling state and leaves culling as it finds it. Nearest takes single
        // texels without smoothing.
        return MakeEffect({TextureUnit(Modulate, Nearest, ClampToEdge), DepthWritesOff(), BlendingOn(),
                           AlphaTestNotZero(), LightingOff()},
                          false);
    }

    Core::SmartPtr<Effect> CreateTextContextEffect()
    {
        // Replace ignores the current colour, so the texture shows in its own colours.
        return MakeEffect({TextureUnit(Replace, Linear, Repeat), DepthWritesOff()}, false);
    }

    Core::SmartPtr<Effect> CreateSpriteEffect()
    {
        // Modulate multiplies by the current colour, so it is set first to keep out one left by
        // earlier drawing. Clamping stops linear filtering from mixing in the opposite edge.
        return MakeEffect({WhiteColour(), TextureUnit(Modulate, Linear, ClampToEdge), DepthWritesOff(), BlendingOn(),
                           AlphaTestNotZero(), LightingOff(), CullingOff()},
                          true);
    }

    Core::SmartPtr<Effect> CreateOverrideEffect()
    {
        // Built by hand because MakeEffect can only create a plain Effect.
        Core::SmartPtr<ParticleEffect> effect(MARROW_NEW ParticleEffect());
        // The linked blending state is the one in the pass, so per-item
        // factors written through UpdateStates reach what is applied.
        Core::SmartPtr<AlphaBlendingState> blending(MARROW_NEW AlphaBlendingState());
        effect->blendState = blending;
        blending->enabled = true;
        Build(*effect,
              {WhiteColour(), TextureUnit(Modulate, Linear, Repeat), DepthWritesOff(), blending, AlphaTestNotZero(),
               LightingOff(), CullingOff()},
              true);
        return Core::SmartPtr<Effect>(effect);
    }

    Core::SmartPtr<Effect> CreateLineEffect()
    {
        // Culling is not listed because OpenGL culls polygons only, never lines or points.
        return MakeEffect({WhiteColour(), LightingOff(), DepthWritesOff(), BlendingOn(), AlphaTestNotZero()}, false);
    }

    Core::SmartPtr<Effect> CreatePointEffect() { return CreateLineEffect(); }
}
