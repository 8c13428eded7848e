#pragma once

// The render-state recipe of a draw: techniques of passes of states, and 32
// texture slots. The render queue draws with technique 0, pass 0 and binds
// texture slot 1 to texture unit 0.

#include "Core_Object.h"
#include "Core_PooledVector.h"
#include "Core_SmartPtr.h"
#include "Renderer_Technique.h"
#include "Renderer_AlphaBlendingState.h"
#include "Renderer_Texture.h"

#include <array>
#include <vector>

namespace Renderer
{
    class Effect : public Core::Object
    {
    public:
        static constexpr int TextureSlots = 32;

        Effect() = default;
        Effect(const Effect& other);
        ~Effect() override;

        // Same transparent flag and textures (shared); every technique cloned.
        Effect* Clone() const override;

        // Pushes parameters kept in the effect into its own states.
        virtual void UpdateStates();

        // Slots outside 0..31 are ignored (and read as empty).
        void SetTexture(int slot, const Core::SmartPtr<ITexture>& texture);
        Core::SmartPtr<ITexture> GetTexture(int slot) const;
        ITexture* GetTexturePointer(int slot) const;

        void AddTechnique(const Core::SmartPtr<Technique>& technique);
        const Core::SmartPtr<Technique>& GetTechnique(int index) const
        {
            return techniques[static_cast<std::size_t>(index)];
        }
        std::size_t GetTechniquesCount() const { return techniques.size(); }

        // Technique 0 and its pass 0, or null when the effect has none.
        Technique* GetFirstTechnique() const { return techniques.empty() ? nullptr : techniques.front().Get(); }
        Pass* GetFirstPass() const
        {
            Technique* technique = GetFirstTechnique();
            return technique == nullptr || technique->passes.empty() ? nullptr : technique->passes.front().Get();
        }

        void SetTransparent(bool on) { transparent = on; }
        bool IsTransparent() const { return transparent; }

        Core::PooledVector<Core::SmartPtr<Technique>> techniques;
        std::array<Core::SmartPtr<ITexture>, TextureSlots> textures;
        bool transparent = false;
    };

    // The effect of particle items: its blending factors are set item by item.
    class ParticleEffect : public Effect
    {
    public:
        ParticleEffect() = default;
        ParticleEffect(const ParticleEffect& other);
        ~ParticleEffect() override;

        // Copies the factors; the clone is linked to the blending state of
        // its own cloned first pass, when it has one.
        ParticleEffect* Clone() const override;

        // blendState.source and .destination := the effect's factors.
        void UpdateStates() override;

        Core::SmartPtr<AlphaBlendingState> blendState;
        int sourceBlend = 6;
        int destinationBlend = 7;
    };
}
