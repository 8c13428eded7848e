#pragma once

// A particle system with its simulation: a fixed pool of particles born by an
// emitter at a random rate, moving under gravity, fading and scaling between
// random start and end values, and written into the engine's records every
// step.

#include "Core_PooledVector.h"
#include "Core_RecordFields.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_ParticleSystemBase.h"
#include "Math_Color.h"

#include <vector>

namespace Marrowgate
{
    struct ParticleState
    {
        Math::Color startingColor;
        Math::Color endingColor;
        Math::Point2D position;
        Math::Point2D origin;
        Math::Vector2D velocity;        // at birth, units per second
        Math::Vector2D startingScale;
        Math::Vector2D endingScale;
        float rotation = 0.0f;          // degrees
        float rotationSpeed = 0.0f;     // degrees per step
        float lifeTime = 0.0f;          // seconds
        float age = 0.0f;               // seconds
        uint8_t alive = 0;
    };

    class ParticleSystem : public ParticleSystemBase
    {
        friend struct Core::RecordFields;

    public:
        // The registry's creator: no pool and no emitter until Load.
        ParticleSystem();
        ParticleSystem(const Core::String& imagePath, uint32_t count, float boundingSize, const Math::Vector2D& gravity);
        ParticleSystem(const ParticleSystem& other);

        static Core::Object* Create();

        void PushToScript(lua_State* state) override;     // "ParticleSystem"
        ~ParticleSystem() override;
        ParticleSystem* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        // The step: births, motion, deaths, then the game-object step.
        void UpdateFrame(float dt) override;
        void Update(float dt) override;

        // Does nothing with an emitter that holds this system through its
        // managed objects: the two would hold each other for ever.
        void SetEmitter(ParticleEmitter* value);
        ParticleEmitter* GetEmitter() const { return emitter.Get(); }
        void SetParticleStartingColor(const Math::Color& minimum, const Math::Color& maximum);
        void SetParticleEndingColor(const Math::Color& minimum, const Math::Color& maximum);
        // The settings the level builders and the burst clones change, under
        // their script names; each pair is (minimum, maximum).
        void SetGravity(const Math::Vector2D& value) { gravity = value; }
        void SetEmissionRate(float minimum, float maximum)
        {
            emissionRateMin = minimum;
            emissionRateMax = maximum;
        }
        void SetRecycleParticles(bool on) { recycleParticles = on ? 1 : 0; }
        void SetDestroyIfNotRecycling(bool on) { destroyIfNotRecycling = on ? 1 : 0; }
        void SetParticleLifeTime(float minimum, float maximum)
        {
            lifeTimeMin = minimum;
            lifeTimeMax = maximum;
        }
        void SetParticleSpeed(float minimum, float maximum)
        {
            speedMin = minimum;
            speedMax = maximum;
        }
        void SetParticleRotationSpeed(float minimum, float maximum)
        {
            rotationSpeedMin = minimum;
            rotationSpeedMax = maximum;
        }
        void SetParticleDirection(int32_t value) { particleDirection = value; }
        void SetParticleStartingScale(const Math::Vector2D& minimum, const Math::Vector2D& maximum)
        {
            startingScaleMin = minimum;
            startingScaleMax = maximum;
        }
        void SetParticleEndingScale(const Math::Vector2D& minimum, const Math::Vector2D& maximum)
        {
            endingScaleMin = minimum;
            endingScaleMax = maximum;
        }
        // Runs seconds x 100 steps of 0.01 s, at most a minute of them: a
        // longer warm-up (a script may ask for any number) would stall the
        // game for as long.
        void WarmUp(float seconds);
        // Back to the unborn state.
        void Reset();

        const Core::PooledVector<ParticleState>& GetParticles() const { return particles; }

        // The parameters, set directly by the level builders.
        Math::Vector2D gravity;
        Math::Color startingColorMin{1.0f, 1.0f, 1.0f, 1.0f};
        Math::Color startingColorMax{1.0f, 1.0f, 1.0f, 1.0f};
        Math::Color endingColorMin{1.0f, 1.0f, 1.0f, 1.0f};
        Math::Color endingColorMax{1.0f, 1.0f, 1.0f, 1.0f};
        Math::Vector2D startingScaleMin{1.0f, 1.0f};
        Math::Vector2D startingScaleMax{1.0f, 1.0f};
        Math::Vector2D endingScaleMin{1.0f, 1.0f};
        Math::Vector2D endingScaleMax{1.0f, 1.0f};
        // 0 along the path, 1 a random spin drawn at birth, else the spin held.
        int32_t particleDirection = 0;
        float lifeTimeMin = 1.0f;
        float lifeTimeMax = 1.0f;
        float rotationSpeedMin = 0.0f;
        float rotationSpeedMax = 0.0f;
        float speedMin = 0.0f;
        float speedMax = 0.0f;
        float emissionRateMin = 0.0f;
        float emissionRateMax = 0.0f;
        uint8_t recycleParticles = 1;
        uint8_t destroyIfNotRecycling = 1;

        uint32_t GetDeadCount() const { return deadCount; }
        uint32_t GetEmittedCount() const { return emittedCount; }
        float GetEmissionCarry() const { return emissionCarry; }

    protected:
        // Draws a fresh, unborn particle for entry i (as at construction).
        // Draws the particle's place and direction from source (none: no
        // place, no direction).
        void PrepareParticle(ParticleState& particle, ParticleEmitter* source);
        void Birth(ParticleState& particle, ParticleEmitter& source, float dt, const Math::Point2D& where,
                   const Math::Vector2D& delta);
        void Advance(ParticleState& particle, float dt);
        void WriteRecord(std::size_t i);

        Core::PooledVector<ParticleState> particles;
        Math::Point2D previousPosition;
        Core::SmartPtr<ParticleEmitter> emitter;
        uint32_t deadCount = 0;
        uint32_t emittedCount = 0;
        float emissionCarry = 0.0f;
        uint8_t firstUpdate = 1;
        // Not copied or saved: set only while WarmUp runs its steps.
        bool warmingUp = false;
    };
}
