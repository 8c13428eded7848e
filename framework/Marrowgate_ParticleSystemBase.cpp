/*
 * Keeps an engine particle system under the object's node and a direct pointer to its records,
 * which derived classes write to. AttachEngineSystem is the one place that sets both, and the
 * constructors and Load go through it, so the pointer follows the engine system in use. The blend
 * factors and the HUD flag live in the engine system alone, while the coordinate choice is also
 * held here. Save writes the texture's bare file name, the records and the drawing settings; Load
 * builds a new engine system from them.
 */
#include "Marrowgate_ParticleSystemBase.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_RecordIO.h"
#include "Renderer_Texture.h"

namespace Marrowgate
{
    namespace
    {
        // Lets the registry make an empty object by name, the same name GetClassName returns; Load
        // then fills it.
        const Core::ClassRegistrar particleSystemBaseRegistrar("Marrowgate::ParticleSystemBase", &ParticleSystemBase::Create);

        // Ten four-byte values per engine particle record.
        constexpr uint32_t kRecordBytes = 40;
        // The blend factors of a new engine system.
        constexpr int kDefaultSourceBlend = 6;
        // Load starts from the same 6 and 7 written out as numbers, so a change to either default
        // has to be made there too.
        constexpr int kDefaultDestinationBlend = 7;

        // Ten floats in one write, the 40 bytes of kRecordBytes. ReadParticle takes them back by
        // index, so both must keep the same order.
        void WriteParticle(Core::File& file, const Engine::Particle& p)
        {
            const float values[10] = {p.position.x, p.position.y, p.position.z, p.sizeX,    p.sizeY,
                                      p.rotation,   p.colour.r,   p.colour.g,   p.colour.b, p.colour.a};
            file.Write(values, sizeof(values));
        }

        bool ReadParticle(Core::File& file, Engine::Particle& p)
        {
            // Read into a local array first, so a short read returns false with the record
            // unchanged.
            float v[10];
            if (!file.Read(v, sizeof(v)))
                return false;
            p.position = Math::Vector3D(v[0], v[1], v[2]);
            p.sizeX = v[3];
            p.sizeY = v[4];
            p.rotation = v[5];
            p.colour = Math::Color(v[6], v[7], v[8], v[9]);
            return true;
        }
    }

    ParticleSystemBase::ParticleSystemBase(const Core::String& imagePath, uint32_t count, float size)
        : particleCount(count), boundingSize(size)
    {
        Core::SmartPtr<Renderer::ITexture> texture = Renderer::GetTexture(imagePath, true);
        // Must come before the two settings below, since it is what sets engineSystem. Passing
        // true for local coordinates agrees with the member's starting value of 1.
        AttachEngineSystem(MARROW_NEW Engine::ParticleSystem(texture, static_cast<int>(count)));
        engineSystem->SetBoundingSize(size);
        engineSystem->SetUseLocalCoordinates(true);
    }

    ParticleSystemBase::ParticleSystemBase(const ParticleSystemBase& other)
        : GameObject(other), particleCount(other.particleCount), useLocalCoordinates(other.useLocalCoordinates),
          boundingSize(other.boundingSize)
    {
        // The engine system is cloned and attached afresh, so engineParticles points at the copy's
        // own records and not at those of other. A source without one gives a copy without one,
        // its pointer null.
        if (other.engineSystem)
            AttachEngineSystem(other.engineSystem->Clone());
    }

    ParticleSystemBase::~ParticleSystemBase() = default;

    Core::Object* ParticleSystemBase::Create()
    {
        return MARROW_NEW ParticleSystemBase();
    }

    ParticleSystemBase* ParticleSystemBase::Clone() const
    {
        return MARROW_NEW ParticleSystemBase(*this);
    }

    const char* ParticleSystemBase::GetClassName() const
    {
        return "Marrowgate::ParticleSystemBase";
    }

    int ParticleSystemBase::GetSize() const
    {
        return static_cast<int>(sizeof(ParticleSystemBase));
    }

    // system must not be null: its records are asked for at once. Callers set particleCount
    // themselves, and it has to match the number of records attached here.
    void ParticleSystemBase::AttachEngineSystem(const Core::SmartPtr<Engine::ParticleSystem>& system)
    {
        // The old child goes first; otherwise a second Load would leave two engine systems under
        // the node, one of them no longer updated.
        if (engineSystem)
            node->RemoveChild(engineSystem);
        engineSystem = system;
        node->AddChild(engineSystem);
        // The records never move while the engine system lives: their
        // vector is sized once, at the engine system's construction.
        engineParticles = engineSystem->GetParticles().data();
    }

    // A system made by the registry's creator has no engine system until it
    // is loaded: until then each setter does nothing and each getter gives
    // the engine system's defaults.

    void ParticleSystemBase::SetSrcBlendFactor(int factor)
    {
        // The engine takes both factors in one call, so the other one is handed back as it stands.
        if (engineSystem)
            engineSystem->SetBlendFactors(factor, engineSystem->destinationBlend);
    }

    int ParticleSystemBase::GetSrcBlendFactor() const
    {
        return engineSystem ? engineSystem->sourceBlend : kDefaultSourceBlend;
    }

    void ParticleSystemBase::SetDstBlendFactor(int factor)
    {
        if (engineSystem)
            engineSystem->SetBlendFactors(engineSystem->sourceBlend, factor);
    }

    int ParticleSystemBase::GetDstBlendFactor() const
    {
        return engineSystem ? engineSystem->destinationBlend : kDefaultDestinationBlend;
    }

    void ParticleSystemBase::SetHUDObject(bool on)
    {
        // The flag has no copy in this class, so a call made before there is an engine system
        // leaves no trace.
        if (engineSystem)
            engineSystem->SetHudObject(on);
    }

    bool ParticleSystemBase::IsHUDObject() const
    {
        return engineSystem && engineSystem->IsHudObject();
    }

    void ParticleSystemBase::SetUseLocalCoordinates(bool on)
    {
        // Stored even without an engine system, unlike the other settings: derived code reads this
        // byte to decide in which space a particle is born, and it must agree with what the engine
        // is told.
        useLocalCoordinates = on ? 1 : 0;
        if (engineSystem)
            engineSystem->SetUseLocalCoordinates(on);
    }

    bool ParticleSystemBase::IsInViewport(Viewport* viewport) const
    {
        // The cast gives null both for a viewport without a camera and for a camera object of
        // another type; either way nothing is in view.
        auto* camera = dynamic_cast<Camera*>(GameAccess::GetViewportCamera(viewport));
        if (camera == nullptr || !engineSystem)
            return false;
        Engine::BoundingVolume box;
        engineSystem->GetWorldBoundingVolume(box);
        Math::Frustum frustum;
        camera->GetViewFrustum(frustum, GameAccess::GetViewportWidth(viewport), GameAccess::GetViewportHeight(viewport));
        // Only the result 2 counts as out of view, so a box that is partly inside is still
        // reported as visible.
        return frustum.Classify(box) != 2;
    }

    void ParticleSystemBase::Save(Core::File& file)
    {
        GameObject::Save(file);
        Core::SmartPtr<Renderer::ITexture> texture = engineSystem ? engineSystem->GetTexture() : nullptr;
        // Only the bare name is stored. Load puts its own folder in front, so the record does not
        // depend on where the game is installed.
        Core::WriteString(file, texture ? Core::GetFileName(texture->GetFileName()) : Core::String());
        // Without an engine system engineParticles is null; a count of 0 keeps the loop below away
        // from it.
        uint32_t count = engineSystem ? particleCount : 0;
        file.WriteValue(count);
        for (uint32_t i = 0; i < count; ++i)
            WriteParticle(file, engineParticles[i]);
        file.WriteValue(boundingSize);
        // Going through the getters lets a system without an engine system store the defaults, so
        // the layout stays the same.
        file.WriteValue(static_cast<uint32_t>(GetSrcBlendFactor()));
        file.WriteValue(static_cast<uint32_t>(GetDstBlendFactor()));
        RecordIO::WriteFlag(file, IsHUDObject());
        file.WriteValue(useLocalCoordinates);
    }

    void ParticleSystemBase::Load(Core::File& file)
    {
        GameObject::Load(file);
        Core::String textureName;
        Core::ReadString(file, textureName);
        uint32_t count = 0;
        // Leaves before anything is replaced: an engine system attached earlier stays, with its
        // count.
        if (!RecordIO::ReadCount(file, count, kRecordBytes))
            return;
        // The name comes from the file: it may not lead out of the folder.
        Core::SmartPtr<Renderer::ITexture> texture;
        // A name that is refused does not stop the load: the engine system is built with a null
        // texture, and the rest of the record is still read.
        if (RecordIO::IsPlainFileName(textureName))
        {
            const Core::String folder = GameAccess::GetDirectory() + "\\Resources\\ParticleSystems\\";
            texture = Renderer::GetTexture(folder + textureName, true);
        }
        // Set together with the new engine system, because code that writes records uses this
        // count as its upper limit.
        particleCount = count;
        AttachEngineSystem(MARROW_NEW Engine::ParticleSystem(texture, static_cast<int>(count)));
        // GameObject::Load ran before this engine system was attached, so the visibility has to be
        // applied again for the new child.
        ReapplyVisibility();
        for (uint32_t i = 0; i < count; ++i)
        {
            // A short record ends the load here: the entries read so far stay, and the settings
            // below are not applied.
            if (!ReadParticle(file, engineParticles[i]))
                return;
        }
        uint32_t source = 6;
        uint32_t destination = 7;
        uint8_t hud = 0;
        file.ReadValue(boundingSize);
        file.ReadValue(source);
        file.ReadValue(destination);
        file.ReadValue(hud);
        file.ReadValue(useLocalCoordinates);
        // The engine system was newly made above and knows none of the stored settings, so each is
        // passed on once it has been read.
        engineSystem->SetBoundingSize(boundingSize);
        engineSystem->SetBlendFactors(static_cast<int>(source), static_cast<int>(destination));
        engineSystem->SetHudObject(hud != 0);
        engineSystem->SetUseLocalCoordinates(useLocalCoordinates != 0);
    }
}
