/*
 * Runs a pool of particles and copies it, index for index, into the engine records the base class
 * points at. UpdateFrame works out how many births are due, asks the emitter where they start,
 * moves the living entries and writes the pool out, all in one pass. Entries are reused, not
 * added: death sets an entry's age to 0, and a later birth takes it over. The emission carry and
 * the emitted and dead counts link one step to the next. Save and Load handle the base part first,
 * then the pool and the settings in one fixed order.
 */
#include "Marrowgate_ParticleSystem.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Holding.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_Random.h"
#include "Marrowgate_RecordIO.h"
#include "Math_Constants.h"
#include "Math_Truncate.h"

#include <algorithm>
#include <cmath>

namespace Marrowgate
{
    namespace
    {
        // Built during static initialisation, so the name that GetClassName also returns is tied
        // to Create before the game runs.
        const Core::ClassRegistrar particleSystemRegistrar("Marrowgate::ParticleSystem", &ParticleSystem::Create);

        // Turns the radians of atan2 into the degrees that ParticleState::rotation holds.
        constexpr float kParticleDegreesPerRadian = 57.29578f;
        // Bytes of one pool entry in the record.
        constexpr uint32_t kEntryBytes = 89;

        // v turned by degrees about the origin.
        Math::Vector2D Rotate(const Math::Vector2D& v, float degrees)
        {
            // Goes through length and angle: (1, 0) turned by 90 has r = 1 and theta = pi/2 and
            // comes out as about (0, 1). A zero vector has r = 0, so it stays zero whatever the
            // angle.
            float r = std::sqrt(v.x * v.x + v.y * v.y);
            float theta = std::atan2(v.y, v.x) + degrees * Math::kDegreesToRadians;
            return Math::Vector2D(r * std::cos(theta), r * std::sin(theta));
        }

        // Straight-line mix of all four channels, alpha included: t = 0 gives a, t = 1 gives b,
        // and 0.2 towards 1.0 at t = 0.25 gives 0.4. t is not clamped, so the caller must keep it
        // between 0 and 1.
        Math::Color Blend(const Math::Color& a, const Math::Color& b, float t)
        {
            return Math::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                               a.a + (b.a - a.a) * t);
        }

        // Two colours (32 bytes), five vectors (40), four floats (16) and the alive byte make the
        // 89 of kEntryBytes. A field added here needs the same place in ReadEntry and a new total
        // there.
        void WriteEntry(Core::File& file, const ParticleState& p)
        {
            Math::WriteColor(file, p.startingColor);
            Math::WriteColor(file, p.endingColor);
            Math::WriteVector2D(file, p.position);
            Math::WriteVector2D(file, p.origin);
            Math::WriteVector2D(file, p.velocity);
            Math::WriteVector2D(file, p.startingScale);
            Math::WriteVector2D(file, p.endingScale);
            file.WriteValue(p.rotation);
            file.WriteValue(p.rotationSpeed);
            file.WriteValue(p.lifeTime);
            file.WriteValue(p.age);
            file.WriteValue(p.alive);
        }

        // Must take the fields in the order WriteEntry puts them, since nothing in the record
        // names them.
        void ReadEntry(Core::File& file, ParticleState& p)
        {
            Math::ReadColor(file, p.startingColor);
            Math::ReadColor(file, p.endingColor);
            Math::ReadVector2D(file, p.position);
            Math::ReadVector2D(file, p.origin);
            Math::ReadVector2D(file, p.velocity);
            Math::ReadVector2D(file, p.startingScale);
            Math::ReadVector2D(file, p.endingScale);
            file.ReadValue(p.rotation);
            file.ReadValue(p.rotationSpeed);
            file.ReadValue(p.lifeTime);
            file.ReadValue(p.age);
            file.ReadValue(p.alive);
        }
    }

    // These values replace the header's white colours and scales of 1: a system from the registry
    // starts opaque black with zero scale. The remaining members keep their header defaults.
    ParticleSystem::ParticleSystem()
        : startingColorMin(0.0f, 0.0f, 0.0f, 1.0f), startingColorMax(0.0f, 0.0f, 0.0f, 1.0f),
          endingColorMin(0.0f, 0.0f, 0.0f, 1.0f), endingColorMax(0.0f, 0.0f, 0.0f, 1.0f),
          startingScaleMin(0.0f, 0.0f), startingScaleMax(0.0f, 0.0f), endingScaleMin(0.0f, 0.0f),
          endingScaleMax(0.0f, 0.0f)
    {
    }

    // The rate equals the pool size, and the default life is one second: with count 50, about 50
    // births a second replace the 50 particles that die in it. Colours and scales keep the
    // header's white and 1 here.
    ParticleSystem::ParticleSystem(const Core::String& imagePath, uint32_t count, float size,
                                   const Math::Vector2D& gravityValue)
        : ParticleSystemBase(imagePath, count, size), gravity(gravityValue),
          emissionRateMin(static_cast<float>(count)), emissionRateMax(static_cast<float>(count)),
          emitter(MARROW_NEW PointEmitter())
    {
        particles.resize(count);
        for (std::size_t i = 0; i < particles.size(); ++i)
        {
            // The base constructor has already attached the engine system, so the records exist.
            // PrepareParticle leaves the entry unborn, and WriteRecord then gives its record zero
            // size, so nothing shows before the first step.
            PrepareParticle(particles[i], emitter.Get());
            WriteRecord(i);
        }
    }

    // The copy goes on from the same moment: pool, counts, carry and previous position come along.
    // The emitter is cloned, not shared, so that stepping one system does not advance the other's
    // emitter.
    ParticleSystem::ParticleSystem(const ParticleSystem& other)
        : ParticleSystemBase(other), gravity(other.gravity), startingColorMin(other.startingColorMin),
          startingColorMax(other.startingColorMax), endingColorMin(other.endingColorMin),
          endingColorMax(other.endingColorMax), startingScaleMin(other.startingScaleMin),
          startingScaleMax(other.startingScaleMax), endingScaleMin(other.endingScaleMin),
          endingScaleMax(other.endingScaleMax), particleDirection(other.particleDirection),
          lifeTimeMin(other.lifeTimeMin), lifeTimeMax(other.lifeTimeMax), rotationSpeedMin(other.rotationSpeedMin),
          rotationSpeedMax(other.rotationSpeedMax), speedMin(other.speedMin), speedMax(other.speedMax),
          emissionRateMin(other.emissionRateMin), emissionRateMax(other.emissionRateMax),
          recycleParticles(other.recycleParticles), destroyIfNotRecycling(other.destroyIfNotRecycling),
          particles(other.particles), previousPosition(other.previousPosition),
          emitter(other.emitter ? other.emitter->Clone() : nullptr), deadCount(other.deadCount),
          emittedCount(other.emittedCount), emissionCarry(other.emissionCarry), firstUpdate(other.firstUpdate)
    {
        // Comes last, when the members above are all in place, so code it runs meets a complete
        // copy.
        CallOnClone(other);
    }

    ParticleSystem::~ParticleSystem() = default;

    Core::Object* ParticleSystem::Create()
    {
        return MARROW_NEW ParticleSystem();
    }

    void ParticleSystem::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "ParticleSystem");
    }

    ParticleSystem* ParticleSystem::Clone() const
    {
        return MARROW_NEW ParticleSystem(*this);
    }

    const char* ParticleSystem::GetClassName() const
    {
        return "Marrowgate::ParticleSystem";
    }

    int ParticleSystem::GetSize() const
    {
        return static_cast<int>(sizeof(ParticleSystem));
    }

    void ParticleSystem::SetEmitter(ParticleEmitter* value)
    {
        // A refused emitter leaves the current one in place, and the caller is not told.
        if (!Holding::Reaches(value, this))
            emitter = value;
    }

    void ParticleSystem::SetParticleStartingColor(const Math::Color& minimum, const Math::Color& maximum)
    {
        // Read when a particle is drawn, so a change shows from the next birth on; particles in
        // flight keep the colours they were born with.
        startingColorMin = minimum;
        startingColorMax = maximum;
    }

    void ParticleSystem::SetParticleEndingColor(const Math::Color& minimum, const Math::Color& maximum)
    {
        endingColorMin = minimum;
        endingColorMax = maximum;
    }

    void ParticleSystem::Update(float dt)
    {
        // Moves no particles: the simulation hangs on UpdateFrame alone.
        GameObject::Update(dt);
    }

    // The step ------------------------------------------------------------------

    void ParticleSystem::UpdateFrame(float dt)
    {
        // A system read from a stream without an emitter cannot give births.
        if (!emitter)
            return;

        // Births per second, drawn afresh each step, so the flow wavers between the two limits.
        float rate = RandomFloat(emissionRateMin, emissionRateMax);
        // The fraction left over is kept for the next step, or a low rate would never give a
        // birth. At 25 a second and dt 0.01 each step adds 0.25: three steps give none, the fourth
        // reaches 1.0 and gives one.
        float births = rate * dt + emissionCarry;
        float whole = std::floor(births);
        // A rate that is no finite number leaves no fraction to carry.
        emissionCarry = std::isfinite(births) ? births - whole : 0.0f;
        std::size_t poolSize = particles.size();
        // Compared as a float first: a rate or a time step read from a file
        // can ask for more births than any integer holds (an infinite rate
        // among them), and that fills the whole pool.
        std::size_t toBirth = 0;
        // When whole is not a number both comparisons fail and toBirth stays 0. The cast below is
        // reached only with a positive value under the pool size, so it cannot overflow.
        if (whole >= static_cast<float>(poolSize))
            toBirth = poolSize;
        else if (whole > 0.0f)
            toBirth = static_cast<std::size_t>(whole);

        // Recycling clears both counts every step, so the limit below is never met and emission
        // goes on without end.
        if (recycleParticles != 0)
        {
            emittedCount = 0;
            deadCount = 0;
        }
        else if (emittedCount >= poolSize)
        {
            // Without recycling, births stop once the total has reached the pool size, while
            // particles still alive play out. The test uses >= because the births of one step are
            // not trimmed to what is left, so the total can pass the pool size.
            toBirth = 0;
            // The system goes only when the deaths have reached the pool size too. With a pool of
            // 50, the step after the 50th death destroys it and touches no entry. An empty pool
            // meets both tests on its first step.
            if (destroyIfNotRecycling != 0 && deadCount >= poolSize)
            {
                Destroy();
                return;
            }
        }

        // The emitter's hooks may set another emitter, or none: the step
        // ends with the one it began with.
        const Core::SmartPtr<ParticleEmitter> source = emitter;
        // Once per step and before the births, so all particles born in this step find the emitter
        // in the same state of time.
        source->Update(dt);

        Math::Point2D here = position;
        // On the first step after construction or Reset there is no earlier place to measure from.
        // Taking the current one makes delta zero; otherwise the jump from the old position would
        // be thrown into the newborn particles' velocity.
        if (firstUpdate != 0)
        {
            previousPosition = here;
            firstUpdate = 0;
        }
        Math::Vector2D delta = here - previousPosition;
        previousPosition = here;

        for (std::size_t i = 0; i < poolSize; ++i)
        {
            ParticleState& particle = particles[i];
            // Births fill the dead entries from the lowest index up. An entry that dies further
            // down in this pass is not reborn before the next step, and births that find no dead
            // entry are dropped, not carried over.
            if (particle.alive == 0 && toBirth > 0)
            {
                Birth(particle, *source, dt, here, delta);
                --toBirth;
            }
            // Tested again, not joined with an else, because a newborn must advance at once: Birth
            // sets no position, and Advance works it out.
            if (particle.alive != 0)
                Advance(particle, dt);
            // Runs for dead entries too, since that is what takes a particle that has just died
            // off the screen.
            WriteRecord(i);
        }

        GameObject::UpdateFrame(dt);
    }

    // Fills a dead entry for a new life. It leaves age alone and relies on PrepareParticle or the
    // death branch of Advance having set it to 0.
    void ParticleSystem::Birth(ParticleState& particle, ParticleEmitter& source, float dt,
                               const Math::Point2D& where, const Math::Vector2D& delta)
    {
        Math::Point2D origin = particle.origin;
        Math::Vector2D direction;
        source.GetPositionAndDirection(dt, origin, direction);
        // With local coordinates the emitter's place and direction are stored as given. Otherwise
        // they are turned and moved into the world here, once, so later movement of the object
        // does not drag the particle along.
        if (useLocalCoordinates != 0)
        {
            particle.velocity = direction * RandomFloat(speedMin, speedMax);
            particle.origin = origin;
        }
        else
        {
            // Turn first, then shift; the other way round, the object's own position would be
            // turned too. With an angle of 90, origin (10, 0) and the object at (100, 50), the
            // particle starts at (100, 60).
            particle.origin = Rotate(origin, rotationAngle) + where;
            direction = Rotate(direction, rotationAngle);
            // delta is the object's movement since the last step, which lets the particle inherit
            // some of its motion.
            particle.velocity = direction * RandomFloat(speedMin, speedMax) + delta;
        }
        // Drawn again at every birth: death has cleared the scales, and the limits may have
        // changed since the entry was prepared.
        particle.lifeTime = RandomFloat(lifeTimeMin, lifeTimeMax);
        particle.startingScale = RandomPoint(startingScaleMin, startingScaleMax);
        particle.endingScale = RandomPoint(endingScaleMin, endingScaleMax);
        particle.startingColor = RandomColor(startingColorMin, startingColorMax);
        particle.endingColor = RandomColor(endingColorMin, endingColorMax);
        particle.alive = 1;
        // In the other modes the entry keeps the spin it has, which is 0 after PrepareParticle.
        if (particleDirection == 1)
            particle.rotationSpeed = RandomFloat(rotationSpeedMin, rotationSpeedMax);
        ++emittedCount;
    }

    void ParticleSystem::Advance(ParticleState& particle, float dt)
    {
        // Ageing comes first, so a newborn is already dt old when it is first drawn, and one whose
        // life is shorter than dt dies in the step of its birth. An age equal to the life still
        // counts as alive.
        particle.age += dt;
        if (particle.age > particle.lifeTime)
        {
            particle.alive = 0;
            // Birth depends on this: without it, a reused entry would start at its old age and die
            // at once.
            particle.age = 0.0f;
            particle.startingScale = Math::Vector2D();
            particle.endingScale = Math::Vector2D();
            ++deadCount;
            return;
        }
        float age = particle.age;
        // Worked out from the birth values each time, not added up, so step errors do not build
        // up. From origin (0, 0), velocity (100, 0) and gravity (0, 200), age 0.5 gives (50, 25).
        // Changing gravity therefore shifts the whole path of particles already in flight.
        particle.position = particle.origin + particle.velocity * age + (gravity * 0.5f) * age * age;
        if (particleDirection == 0)
        {
            // velocity stays as it was at birth, so the present speed needs gravity added. In the
            // same example v is (100, 100), and the particle is turned to 45 degrees.
            Math::Vector2D v = particle.velocity + gravity * age;
            particle.rotation = std::atan2(v.y, v.x) * kParticleDegreesPerRadian;
        }
        else
        {
            // Added once per step and not scaled by dt: ten steps at a spin of 3 turn it by 30
            // degrees, however long they last.
            particle.rotation += particle.rotationSpeed;
        }
    }

    void ParticleSystem::WriteRecord(std::size_t i)
    {
        // The pool and the engine's records are counted separately in a stored system, so the pool
        // may be longer; entries past particleCount are simulated but not drawn. The pointer is
        // null until an engine system is attached.
        if (engineParticles == nullptr || i >= particleCount)
            return;
        Engine::Particle& record = engineParticles[i];
        const ParticleState& particle = particles[i];
        if (particle.alive == 0)
        {
            // Zero size is what hides a dead particle; its old position and colour stay in the
            // record until the next birth.
            record.sizeX = 0.0f;
            record.sizeY = 0.0f;
            return;
        }
        record.position = Math::Vector3D(particle.position.x, particle.position.y, 0.0f);
        // Advance has ended particles older than their life, so with a positive life t does not
        // pass 1. A size going from 2 to 6, at age 0.5 of 2 seconds, has t = 0.25 and is drawn at
        // 3.
        float t = particle.age / particle.lifeTime;
        record.sizeX = particle.startingScale.x + (particle.endingScale.x - particle.startingScale.x) * t;
        record.sizeY = particle.startingScale.y + (particle.endingScale.y - particle.startingScale.y) * t;
        record.rotation = particle.rotation;
        record.colour = Blend(particle.startingColor, particle.endingColor, t);
    }

    void ParticleSystem::PrepareParticle(ParticleState& particle, ParticleEmitter* source)
    {
        particle.age = 0.0f;
        particle.alive = 0;
        particle.rotation = 0.0f;
        Math::Vector2D direction;
        // With no source, direction stays zero, and so does the velocity below; the origin keeps
        // its old value.
        if (source != nullptr)
            source->GetPositionAndDirection(0.0f, particle.origin, direction);
        particle.velocity = direction * RandomFloat(speedMin, speedMax);
        particle.lifeTime = RandomFloat(lifeTimeMin, lifeTimeMax);
        particle.startingScale = RandomPoint(startingScaleMin, startingScaleMax);
        particle.endingScale = RandomPoint(endingScaleMin, endingScaleMax);
        particle.startingColor = RandomColor(startingColorMin, startingColorMax);
        particle.endingColor = RandomColor(endingColorMin, endingColorMax);
        // Not drawn here: only Birth in mode 1 gives a spin, so in the other modes a prepared
        // particle does not turn.
        particle.rotationSpeed = 0.0f;
    }

    void ParticleSystem::Reset()
    {
        // Dropping the carry and the counts gives a system that had used up its births a full pool
        // to emit again.
        emissionCarry = 0.0f;
        emittedCount = 0;
        deadCount = 0;
        previousPosition = position;
        // Needed besides the line above: the object may still be moved before the next step, and
        // that move must not count as motion.
        firstUpdate = 1;
        // The emitter's hook may let go of the system or set another
        // emitter, or none: the system and the emitter it began with are
        // held to the end of the walk.
        const Core::SmartPtr<ParticleSystem> keep = GetReferenceCount() > 0 ? this : nullptr;
        const Core::SmartPtr<ParticleEmitter> source = emitter;
        for (std::size_t i = 0; i < particles.size(); ++i)
        {
            // The records are rewritten straight away, so particles on screen vanish now and not
            // at the next step.
            PrepareParticle(particles[i], source.Get());
            WriteRecord(i);
        }
    }

    // The step count is truncated as every count is (Math::TruncateToInt32):
    // a time of 0 or less, or one that is no number, runs no step. A script
    // the steps run (the emitter's, the system's own) may ask for a warm-up
    // again: that one does nothing, or each step would start a hundred more.
    void ParticleSystem::WarmUp(float seconds)
    {
        if (warmingUp)
            return;
        // The steps call the emitter's code, which may let go of the system.
        const Core::SmartPtr<ParticleSystem> keep = GetReferenceCount() > 0 ? this : nullptr;
        // keep is null for a system that nobody counts yet; only a counted one is held through the
        // steps.
        warmingUp = true;
        constexpr int32_t MostWarmUpSteps = 60 * 100;
        // 2.5 seconds give 250 steps; 90 would give 9000 and are cut to 6000. A negative count
        // simply fails the loop test.
        const int32_t steps = std::min(Math::TruncateToInt32(seconds * 100.0f), MostWarmUpSteps);
        for (int32_t i = 0; i < steps; ++i)
            UpdateFrame(0.01f);
        // Written while keep is still in scope, so a counted system that was let go during the
        // steps still exists here.
        warmingUp = false;
    }

    // Records -------------------------------------------------------------------

    void ParticleSystem::Save(Core::File& file)
    {
        // The base part comes first because Load needs it first: it builds the engine system that
        // the pool is drawn through.
        ParticleSystemBase::Save(file);
        file.WriteValue(static_cast<uint32_t>(particles.size()));
        for (const ParticleState& particle : particles)
            WriteEntry(file, particle);
        Math::WriteVector2D(file, gravity);
        Math::WriteVector2D(file, previousPosition);
        Math::WriteColor(file, startingColorMin);
        Math::WriteColor(file, startingColorMax);
        Math::WriteColor(file, endingColorMin);
        Math::WriteColor(file, endingColorMax);
        Math::WriteVector2D(file, startingScaleMin);
        Math::WriteVector2D(file, startingScaleMax);
        Math::WriteVector2D(file, endingScaleMin);
        Math::WriteVector2D(file, endingScaleMax);
        file.WriteObject(emitter.Get());
        file.WriteValue(particleDirection);
        file.WriteValue(deadCount);
        file.WriteValue(emittedCount);
        // Load picks these nine out by index, so a change of order here must be made there as
        // well.
        const float values[9] = {lifeTimeMin,      lifeTimeMax, rotationSpeedMin, rotationSpeedMax, speedMin,
                                 speedMax,         emissionRateMin, emissionRateMax, emissionCarry};
        file.Write(values, sizeof(values));
        file.WriteValue(recycleParticles);
        file.WriteValue(destroyIfNotRecycling);
        file.WriteValue(firstUpdate);
    }

    void ParticleSystem::Load(Core::File& file)
    {
        ParticleSystemBase::Load(file);
        uint32_t poolSize = 0;
        // A refused count ends the load with the pool, emitter and settings below as they were.
        if (!RecordIO::ReadCount(file, poolSize, kEntryBytes))
            return;
        // A record may be read into a running system (a copy a holder's
        // script start made again): its particles are the record's alone.
        particles.assign(poolSize, ParticleState());
        for (ParticleState& particle : particles)
            ReadEntry(file, particle);
        Math::ReadVector2D(file, gravity);
        Math::ReadVector2D(file, previousPosition);
        Math::ReadColor(file, startingColorMin);
        Math::ReadColor(file, startingColorMax);
        Math::ReadColor(file, endingColorMin);
        Math::ReadColor(file, endingColorMax);
        Math::ReadVector2D(file, startingScaleMin);
        Math::ReadVector2D(file, startingScaleMax);
        Math::ReadVector2D(file, endingScaleMin);
        Math::ReadVector2D(file, endingScaleMax);
        Core::ReadSmartPointer(file, emitter);
        file.ReadValue(particleDirection);
        file.ReadValue(deadCount);
        file.ReadValue(emittedCount);
        float values[9];
        // The nine are taken together or not at all: after a short read the old limits and carry
        // remain, not a mixture.
        if (file.Read(values, sizeof(values)))
        {
            lifeTimeMin = values[0];
            lifeTimeMax = values[1];
            rotationSpeedMin = values[2];
            rotationSpeedMax = values[3];
            speedMin = values[4];
            speedMax = values[5];
            emissionRateMin = values[6];
            emissionRateMax = values[7];
            emissionCarry = values[8];
        }
        file.ReadValue(recycleParticles);
        file.ReadValue(destroyIfNotRecycling);
        file.ReadValue(firstUpdate);
    }
}
