/*
 * Copies effects, guards access to their texture slots and hands a particle effect's blending
 * factors to its blending state. The factors are kept in the effect itself, so after changing them
 * UpdateStates must run before the state is applied, or the draw uses the old ones.
 */
#include "Renderer_Effect.h"

#include "Renderer_AlphaBlendingState.h"
#include "Renderer_Texture.h"

namespace Renderer
{
    Effect::Effect(const Effect& other) : Core::Object(other), textures(other.textures), transparent(other.transparent)
    {
        techniques.reserve(other.techniques.size());
        // Copying the pointers instead would leave both effects sharing techniques, so a change to
        // one would show in the other. Each entry is dereferenced, which is why AddTechnique drops
        // null.
        for (const auto& technique : other.techniques)
            techniques.emplace_back(technique->Clone());
    }

    Effect::~Effect() = default;

    Effect* Effect::Clone() const { return MARROW_NEW Effect(*this); }

    void Effect::UpdateStates() {}

    void Effect::SetTexture(int slot, const Core::SmartPtr<ITexture>& texture)
    {
        if (slot < 0 || slot >= TextureSlots)
            return;
        textures[static_cast<std::size_t>(slot)] = texture;
    }

    Core::SmartPtr<ITexture> Effect::GetTexture(int slot) const { return GetTexturePointer(slot); }

    ITexture* Effect::GetTexturePointer(int slot) const
    {
        if (slot < 0 || slot >= TextureSlots)
            return nullptr;
        return textures[static_cast<std::size_t>(slot)].Get();
    }

    void Effect::AddTechnique(const Core::SmartPtr<Technique>& technique)
    {
        if (technique.Get() != nullptr)
            techniques.push_back(technique);
    }

    ParticleEffect::ParticleEffect(const ParticleEffect& other)
        : Effect(other), sourceBlend(other.sourceBlend), destinationBlend(other.destinationBlend)
    {
        // Link the clone to the blending state of its own first pass, so that
        // its factors still reach what it draws with.
        if (Pass* pass = GetFirstPass())
        {
            for (const auto& state : pass->states)
            {
                if (auto* blending = dynamic_cast<AlphaBlendingState*>(state.Get()))
                {
                    // The base constructor has already cloned the techniques, so this state comes
                    // from the clone's own pass. The first blending state found wins; without one
                    // the link stays null.
                    blendState = blending;
                    break;
                }
            }
        }
    }

    ParticleEffect::~ParticleEffect() = default;

    ParticleEffect* ParticleEffect::Clone() const { return MARROW_NEW ParticleEffect(*this); }

    void ParticleEffect::UpdateStates()
    {
        // With no linked state the factors have nowhere to go, and the call does nothing.
        if (blendState.Get() == nullptr)
            return;
        blendState->source = sourceBlend;
        blendState->destination = destinationBlend;
    }
}
