/*
 * Runs the script side of a particle emitter: starting, cloning, updating, saving and loading it
 * together with the objects the script manages. RunScript starts the script from its name and
 * marks the emitter as started; Save writes those marks, and Load uses them to start the script
 * again before it reads the managed objects' records. Clone copies the fields first and then lets
 * FinishClone build a script of the copy's own. Calls that enter the script hold a reference from
 * KeepDuringScriptCall.
 */
#include "Marrowgate_ParticleEmitter.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_Holding.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_RecordIO.h"
#include "Marrowgate_ScriptSeam.h"
#include "PAL_FileSystem.h"

namespace Marrowgate
{
    namespace
    {
        // Ties the class name to its factory while static objects are set up. The text is the same
        // as GetClassName returns.
        const Core::ClassRegistrar particleEmitterRegistrar("Marrowgate::ParticleEmitter", &ParticleEmitter::Create);
    }

    // The serial comes from the GameObject counter, so emitters and game objects share one order
    // of creation.
    ParticleEmitter::ParticleEmitter() : creationSerial(GameObject::TakeCreationSerial()) {}

    // The source's live script becomes the copy's cachedScript, a borrowed pointer, while the
    // copy's own script stays null. The managed objects are not copied either: FinishClone fills
    // them in. The copy takes a new serial because it is a new object.
    ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
        : Core::Object(other), scriptStarted(other.scriptStarted), cachedScript(other.script),
          scriptName(other.scriptName), hasScript(other.hasScript),
          creationSerial(GameObject::TakeCreationSerial())
    {
    }

    ParticleEmitter::~ParticleEmitter()
    {
        // The managed objects are let go while the script still exists. Only script is deleted;
        // cachedScript belongs to another emitter.
        managedObjects.clear();
        managedObjectNames.clear();
        if (script != nullptr)
            ScriptSeam::DeleteScript(script);
    }

    Core::Object* ParticleEmitter::Create()
    {
        return MARROW_NEW ParticleEmitter();
    }

    void ParticleEmitter::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "ParticleEmitter");
    }

    ParticleEmitter* ParticleEmitter::Clone() const
    {
        auto* copy = MARROW_NEW ParticleEmitter(*this);
        FinishClone(*copy);
        return copy;
    }

    Core::SmartPtr<ParticleEmitter> ParticleEmitter::KeepDuringScriptCall() const
    {
        // With a count of 0, a SmartPtr here would raise it to 1 and drop it to 0 again at the end
        // of the call, ending an emitter its maker still holds.
        auto* self = const_cast<ParticleEmitter*>(this);
        if (self->GetReferenceCount() > 0 || self->IsHeldUncounted())
            return Core::SmartPtr<ParticleEmitter>(self);
        return Core::SmartPtr<ParticleEmitter>();
    }

    void ParticleEmitter::FinishClone(ParticleEmitter& copy) const
    {
        // Without a live script the copy is complete as the copy constructor left it.
        if (hasScript == 0 || script == nullptr)
            return;
        const Core::SmartPtr<ParticleEmitter> keep = KeepDuringScriptCall();
        copy.scriptCloned = 1;
        copy.managedShape = managedShape.ForCopy();
        copy.script = ScriptSeam::CreateScript();
        if (copy.script == nullptr)
            return;
        // "self" is set before the script's code runs, so that the code already finds the copy
        // under that name.
        ScriptSeam::SetGlobalObject(copy.script, "self", &copy);
        ScriptSeam::RunCached(copy.script, script);
        // Over a held copy of both lists: a clone runs code of its class,
        // which may change this emitter's managed objects.
        const std::vector<Core::SmartPtr<Core::Object>> sources = managedObjects;
        const std::vector<Core::String> names = managedObjectNames;
        // An index pairs an object with its name. A null object is kept as a null entry in the
        // copy, so later indices still match.
        for (std::size_t i = 0; i < sources.size() && i < names.size(); ++i)
        {
            Core::Object* clone = sources[i] ? sources[i]->Clone() : nullptr;
            copy.managedObjectNames.push_back(names[i]);
            copy.managedObjects.emplace_back(clone);
            if (clone != nullptr)
                ScriptSeam::SetGlobalObject(copy.script, names[i], clone);
        }
        // Last, when the clones are in place as globals. The hook gets the original emitter, while
        // "self" is the copy.
        ScriptSeam::CallHook(copy.script, "OnClone", const_cast<ParticleEmitter*>(this));
    }

    const char* ParticleEmitter::GetClassName() const
    {
        return "Marrowgate::ParticleEmitter";
    }

    int ParticleEmitter::GetSize() const
    {
        return static_cast<int>(sizeof(ParticleEmitter));
    }

    void ParticleEmitter::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction)
    {
        if (hasScript != 0 && script != nullptr)
        {
            const Core::SmartPtr<ParticleEmitter> keep = KeepDuringScriptCall();
            ScriptSeam::CallForPointAndVector(script, "GetPositionAndDirection", dt, position, direction);
        }
    }

    void ParticleEmitter::Update(float dt)
    {
        // Asks for a running script as well, which GetPositionAndDirection does not.
        if (hasScript != 0 && script != nullptr && ScriptSeam::IsRunning(script))
        {
            const Core::SmartPtr<ParticleEmitter> keep = KeepDuringScriptCall();
            ScriptSeam::CallHook(script, "Update", dt);
        }
    }

    void ParticleEmitter::RunScript()
    {
        // A script in the middle of a call is not started over.
        if (ScriptSeam::IsInCall(script))
            return;
        const Core::SmartPtr<ParticleEmitter> keep = KeepDuringScriptCall();
        // Read before any script code runs, so that what the start makes can be told from older
        // objects.
        const uint64_t firstMade = GameObject::GetCreationCounter();
        managedShape.BeginStart(managedObjects, {}, scriptName, GetClassName());
        if (!ScriptSeam::StartObjectScript(script, cachedScript, this, Core::String(PAL::GetExecutableDirectory()),
                                           scriptName))
        {
            // Every BeginStart is closed by AbandonStart or EndStart. After a failed start
            // hasScript and scriptStarted keep their former values.
            managedShape.AbandonStart();
            return;
        }
        // Runs before EndStart, so objects the constructor adds are in managedObjects when the
        // shape is taken.
        ScriptSeam::CallHook(script, "Constructor");
        managedShape.EndStart(managedObjects,
                              [firstMade](const Core::Object* object) { return GameObject::MadeSince(object, firstMade); });
        hasScript = 1;
        scriptStarted = 1;
    }

    void ParticleEmitter::AddManagedObject(Core::Object* object, const Core::String& objectName)
    {
        // Null is ignored too. Duplicates are not: the same object added twice takes two entries.
        if (object == nullptr || Holding::Reaches(object, this))
            return;
        // Both lists grow together; FinishClone relies on equal indices.
        managedObjects.emplace_back(object);
        managedObjectNames.push_back(objectName);
    }

    void ParticleEmitter::Save(Core::File& file)
    {
        // The values carry no names or tags, so this order must stay the one in Load.
        file.WriteValue(hasScript);
        Core::WriteString(file, scriptName);
        file.WriteValue(scriptCloned);
        file.WriteValue(scriptStarted);
        if (hasScript != 0 && script != nullptr && ScriptSeam::IsRunning(script))
        {
            RecordIO::WriteManagedRecords(file, managedObjects, managedShape, scriptName, GetClassName());
            // The file keeps the emitter until the hook has run.
            file.AtWriteEnd(this, [this] { ScriptSeam::CallHook(script, "Save"); });
        }
        else if (hasScript != 0 && scriptStarted != 0 && !scriptName.empty())
        {
            // The script is marked as started but is not running. Load will see the same marks and
            // try to start it, so this case is written differently from an emitter without a
            // script.
            RecordIO::WriteNoManagedRecords(file, managedObjects, managedShape);
        }
    }

    void ParticleEmitter::Load(Core::File& file)
    {
        file.ReadValue(hasScript);
        Core::ReadString(file, scriptName);
        file.ReadValue(scriptCloned);
        file.ReadValue(scriptStarted);
        // Makes RunScript start from the name just read, not from the script of an emitter this
        // one was copied from.
        cachedScript = nullptr;
        // After a read error the name may be incomplete, so no script is started from it.
        if (hasScript != 0 && !scriptName.empty() && scriptStarted != 0 && !file.HasReadError())
        {
            const Core::SmartPtr<ParticleEmitter> keep = KeepDuringScriptCall();
            // The start makes the managed objects afresh; the loop below then loads their records
            // into them in list order.
            RunScript();
            if (script != nullptr && ScriptSeam::IsRunning(script))
            {
                // Over a copy: a managed object's load runs its script.
                const std::vector<Core::SmartPtr<Core::Object>> managed = managedObjects;
                for (const Core::SmartPtr<Core::Object>& object : managed)
                {
                    if (object)
                        object->Load(file);
                }
                // Runs after the managed objects have been loaded, so the hook sees their restored
                // state.
                ScriptSeam::CallHook(script, "Load");
            }
        }
    }
}
