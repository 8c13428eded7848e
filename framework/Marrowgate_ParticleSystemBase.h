#pragma once

// The drawing half of a particle system: the engine system under the object's
// node with its texture, blend factors, HUD flag and coordinate choice, and the
// stored form of the engine's particle records. It simulates nothing.

#include "Core_RecordFields.h"
#include "Engine_ParticleSystem.h"
#include "Marrowgate_GameObject.h"

namespace Marrowgate
{
    class Viewport;

    class ParticleSystemBase : public GameObject
    {
        friend struct Core::RecordFields;

    public:
        // The registry's creator: no engine system until Load.
        ParticleSystemBase() = default;
        ParticleSystemBase(const Core::String& imagePath, uint32_t count, float boundingSize);
        ParticleSystemBase(const ParticleSystemBase& other);

        static Core::Object* Create();

        ~ParticleSystemBase() override;
        ParticleSystemBase* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;

        void SetSrcBlendFactor(int factor);
        int GetSrcBlendFactor() const;
        void SetDstBlendFactor(int factor);
        int GetDstBlendFactor() const;
        void SetHUDObject(bool on);
        bool IsHUDObject() const;
        void SetUseLocalCoordinates(bool on);
        bool GetUseLocalCoordinates() const { return useLocalCoordinates != 0; }
        bool IsInViewport(Viewport* viewport) const;

        const Core::SmartPtr<Engine::ParticleSystem>& GetEngineSystem() const { return engineSystem; }
        Engine::Particle* GetEngineParticles() const { return engineParticles; }

    protected:
        void AttachEngineSystem(const Core::SmartPtr<Engine::ParticleSystem>& system);

        Engine::Particle* engineParticles = nullptr;
        uint32_t particleCount = 0;
        uint8_t useLocalCoordinates = 1;
        Core::SmartPtr<Engine::ParticleSystem> engineSystem;
        float boundingSize = 0.0f;
    };
}
