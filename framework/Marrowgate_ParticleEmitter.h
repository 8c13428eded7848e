#pragma once

// Where a particle is born and which way it leaves: a particle system asks its
// emitter once per birth. The base class has no shape of its own and asks its
// script, when it has one; the shapes are in Marrowgate_ParticleEmitterShapes.h.

#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Marrowgate_ManagedShape.h"
#include "Math_Vector2D.h"

#include <vector>

class LuaScript;

namespace Marrowgate
{
    class ParticleEmitter : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        ParticleEmitter();
        // Copies the script fields; the copy's script is made by Clone.
        ParticleEmitter(const ParticleEmitter& other);
        ParticleEmitter& operator=(const ParticleEmitter&) = delete;

        static Core::Object* Create();

        LuaScript* GetScript() const override { return script; }
        void PushToScript(lua_State* state) override;     // "ParticleEmitter"
        ~ParticleEmitter() override;
        ParticleEmitter* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;

        // The start point and direction of one new particle, in the system's
        // local coordinates. Without a script the base leaves both unchanged.
        virtual void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction);
        // Called by the particle system once per step before any birth.
        virtual void Update(float dt);

        // A reference that keeps the emitter for the length of a call into
        // its script, which may drop every other one (its system's
        // SetEmitter). Null for an emitter nobody counts: whoever made it
        // keeps it.
        Core::SmartPtr<ParticleEmitter> KeepDuringScriptCall() const;

        void SetScriptName(const Core::String& value) { scriptName = value; }
        void RunScript();
        // Does nothing with an object that holds this emitter (or is it): the
        // two would hold each other for ever (Marrowgate_Holding.h).
        void AddManagedObject(Core::Object* object, const Core::String& objectName);
        const std::vector<Core::SmartPtr<Core::Object>>& GetManagedObjects() const { return managedObjects; }

        // Its place among the game objects and emitters made in this
        // process (GameObject::MadeSince).
        uint64_t GetCreationSerial() const { return creationSerial; }
        // What the starts of its script made of its managed objects.
        const ManagedShape& GetManagedShape() const { return managedShape; }

    protected:
        // The script half of Clone, run on a fresh copy.
        void FinishClone(ParticleEmitter& copy) const;

        std::vector<Core::SmartPtr<Core::Object>> managedObjects;
        std::vector<Core::String> managedObjectNames;
        ManagedShape managedShape;   // not saved: a load's script start takes it again
        uint8_t scriptCloned = 0;
        uint8_t scriptStarted = 0;
        LuaScript* cachedScript = nullptr;
        LuaScript* script = nullptr;
        Core::String scriptName;
        uint8_t hasScript = 0;
        uint64_t creationSerial = 0;
    };
}
