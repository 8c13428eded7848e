/*
 * Implements the life of a game object from creation or cloning to release, its per-frame update,
 * its pose and its mount links. The pose setters share one path: store the value, push it to the
 * collision and physics engines, carry the mounted objects along through MoveWithSupport, then
 * rebuild the node's matrix in UpdateTransform. UpdateFrame drives each frame and either follows
 * the network target or ages and updates the object locally. Destroy only asks the layer for
 * removal; Release does the teardown once, and the destructor repeats the parts that may still be
 * needed after an earlier release.
 */
#include "Marrowgate_GameObject.h"

#include "Core_ClassRegistrar.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_Holding.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_ScriptSeam.h"
#include "Math_Constants.h"
#include "Math_Matrix4x4.h"

#include <algorithm>
#include <cmath>

namespace Marrowgate
{
    namespace
    {
        // The string equals what GetClassName returns; both have to change together for the
        // registry to find the class by its reported name.
        const Core::ClassRegistrar gameObjectRegistrar("Marrowgate::GameObject", &GameObject::Create);

        // 180 divided by pi: turns the radians of atan2 into the degrees that rotationAngle holds.
        constexpr float kDegreesPerRadian = 57.29578f;
    }

    Core::ProcessValue<uint32_t> GameObject::idCounter("Marrowgate::GameObject id counter", 0);
    uint64_t GameObject::creationCounter = 0;

    // Game objects and particle emitters draw from one counter but share no serial field, hence
    // the two casts. If the counter stood at 5, the next object made carries 5 and counts as made
    // since, while one carrying 4 does not. A null object fails both casts and gives false.
    bool GameObject::MadeSince(const Core::Object* object, uint64_t serial)
    {
        if (const auto* made = dynamic_cast<const GameObject*>(object))
            return made->creationSerial >= serial;
        const auto* emitter = dynamic_cast<const ParticleEmitter*>(object);
        return emitter != nullptr && emitter->GetCreationSerial() >= serial;
    }

    GameObject::GameObject() : node(MARROW_NEW Engine::TransformationGroup())
    {
        // The object takes the counter's present value and leaves the next one behind, so after
        // ResetIdCounter the next object has id 0.
        id = idCounter.Variable()++;
    }

    // Members not assigned here keep their defaults: the copy starts in no layer, with no mounts,
    // no support and no network owner, and it is not transient. It also draws its own creation
    // serial.
    GameObject::GameObject(const GameObject& other)
        : Core::Object(other), node(MARROW_NEW Engine::TransformationGroup())
    {
        node->SetVisible(other.GetVisible(), true);
        id = idCounter.Variable()++;

        name = other.name;
        position = other.position;
        center = other.center;
        rotationAngle = other.rotationAngle;
        scaleX = other.scaleX;
        scaleY = other.scaleY;
        lifeTime = other.lifeTime;
        age = other.age;
        zOrder = other.zOrder;
        modulationColor = other.modulationColor;
        opacity = other.opacity;
        // A copy is a live object whatever became of its source: only the
        // transform switch is carried over, never the lifecycle flags.
        transformEnabled = other.transformEnabled;

        // Comes after the pose has been copied, so the position and angle are already in place
        // when the engine objects are cloned.
        CloneEngineAttachments(other);

        hasScript = other.hasScript;
        scriptName = other.scriptName;
        scriptStarted = other.scriptStarted;
        // Only refers to the source's script. The script this copy owns is the one created below,
        // and that is the one Release deletes.
        cachedScript = other.script;
        if (other.hasScript != 0 && other.script != nullptr)
        {
            scriptCloned = 1;
            managedShape = other.managedShape.ForCopy();
            script = ScriptSeam::CreateScript();
            // Over a held copy of both lists: a clone runs code of its
            // class, which may change the source's managed objects.
            const std::vector<Core::SmartPtr<GameObject>> sources = other.managedObjects;
            const std::vector<Core::String> names = other.managedObjectNames;
            for (std::size_t i = 0; i < sources.size() && i < names.size(); ++i)
            {
                // The two lists are parallel, so a name is added even when its object is null; the
                // null entry keeps later indices paired. The list holds the clone before the
                // script gets it as a global.
                managedObjectNames.push_back(names[i]);
                GameObject* copy = sources[i] ? sources[i]->Clone() : nullptr;
                managedObjects.emplace_back(copy);
                if (copy != nullptr)
                    ScriptSeam::SetGlobalObject(script, names[i], copy);
            }
        }
    }

    GameObject::~GameObject()
    {
        GameObject::Release();
        // Also for an object released before (or loaded as released) that
        // still owns a body: the body must not call back into a freed object.
        ReleaseBody();
        // A loaded object may come marked as released, or be mounted again
        // after its release: no link may outlive it.
        UnlinkMounts();
        // Release leaves the network identity alone, so the owner and the component end here.
        SetNetworkOwner(nullptr);
        DeleteNetworkComponent();
    }

    Core::Object* GameObject::Create()
    {
        return MARROW_NEW GameObject();
    }

    LuaScript* GameObject::GetScript() const
    {
        return script;
    }

    void GameObject::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "GameObject");
    }

    GameObject* GameObject::Clone() const
    {
        return MARROW_NEW GameObject(*this);
    }

    const char* GameObject::GetClassName() const
    {
        return "Marrowgate::GameObject";
    }

    int GameObject::GetSize() const
    {
        return static_cast<int>(sizeof(GameObject));
    }

    // Ids can repeat after a reset; the creation serials are not set back, so MadeSince keeps
    // working across it.
    void GameObject::ResetIdCounter()
    {
        idCounter = 0;
    }

    uint32_t GameObject::GetIdCounter()
    {
        return idCounter;
    }

    void GameObject::SetIdCounter(uint32_t value)
    {
        idCounter = value;
    }

    void GameObject::SetName(const Core::String& newName)
    {
        if (newName == name)
            return;
        // The layer is told while the object still carries the old name, and the member changes
        // afterwards. An object without a layer is in no name index and just takes the name.
        if (layer != nullptr)
            GameAccess::RenameInLayer(layer, this, name, newName);
        name = newName;
    }

    void GameObject::Destroy()
    {
        if (destroyed != 0 || destroyRequested != 0)
            return;
        // The hook runs before the layer is asked, so the script still finds the object in place.
        if (script != nullptr && ScriptSeam::IsRunning(script))
            ScriptSeam::CallHook(script, "Destroy");
        // The request counts only once a layer has queued the removal: an
        // object that is not (yet) in a layer, or whose layer refused, can be
        // destroyed again later.
        if (layer != nullptr && GameAccess::RemoveFromLayer(layer, this))
            destroyRequested = 1;
    }

    void GameObject::Release()
    {
        if (released != 0)
            return;
        layer = nullptr;
        // Set before the teardown so that a Destroy call arriving during it returns at once.
        destroyed = 1;
        UnlinkMounts();
        ReleaseEngineAttachments();
        if (script != nullptr)
        {
            // The script goes before the managed objects because its globals may refer to them.
            ScriptSeam::DeleteScript(script);
            script = nullptr;
        }
        DeleteManagedObjects();
        released = 1;
    }

    void GameObject::DeleteManagedObjects()
    {
        // Let go once the lists are empty: a release may end an object whose
        // own release looks back at this one.
        std::vector<Core::SmartPtr<GameObject>> released;
        // The local vector hides the member flag of the same name. The objects are let go when it
        // leaves scope, after both lists are empty.
        released.swap(managedObjects);
        managedObjectNames.clear();
    }

    void GameObject::AddManagedObject(GameObject* object, const Core::String& objectName)
    {
        // An object that kept itself, or one that holds it, would write its
        // own record into itself, and the two would never end.
        if (object == nullptr || Holding::Reaches(object, this))
            return;
        // The class makes its own before any layer takes the object.
        if (layer != nullptr)
            managedShape.NoteHandedOver();
        managedObjects.emplace_back(object);
        managedObjectNames.push_back(objectName);
    }

    void GameObject::AddManagedObjectFromScript(GameObject* object, const Core::String& objectName)
    {
        if (object == nullptr || Holding::Reaches(object, this))
            return;
        // The refusals are tested before this note, so a rejected object leaves the managed shape
        // unmarked. The note is needed here because AddManagedObject makes it only for an object
        // already in a layer.
        managedShape.NoteHandedOver();
        AddManagedObject(object, objectName);
    }

    void GameObject::OnStart()
    {
        if (hasScript != 0)
            CallScriptHook("OnStart");
    }

    void GameObject::OnEnd()
    {
        if (hasScript != 0)
            CallScriptHook("OnEnd");
    }

    void GameObject::Update(float dt)
    {
        if (hasScript != 0)
            CallScriptHook("Update", dt);
    }

    void GameObject::UpdateFrame(float dt)
    {
        if (IsRemote())
        {
            // Each frame covers half of the remaining gap whatever dt is: from x = 0 towards 8 the
            // object goes to 4, 6, 7. The setters below then push the new pose to the engines and
            // rebuild the node.
            Math::Vector2D d = networkTargetPosition - position;
            if (d.GetLength() > 0.0f)
                position += d * 0.5f;
            float e = networkTargetAngle - rotationAngle;
            if (std::fabs(e) > 0.0f)
                rotationAngle += e * 0.5f;
            SetRotationAngle(rotationAngle);
            SetPosition(position);
        }
        else
        {
            if (lifeTime > 0.0f)
            {
                age += dt;
                // The limit itself is still alive: with a life time of 1 and steps of 0.5, ages
                // 0.5 and 1.0 pass and 1.5 destroys. That frame skips Update and
                // UpdateRenderState. If no layer takes the request, the next frame asks again.
                if (age > lifeTime)
                {
                    Destroy();
                    return;
                }
            }
            Update(dt);
        }
        UpdateRenderState(dt);
    }

    // True only for a networked object on a client. On the server, or outside a network game, the
    // same object is simulated locally.
    bool GameObject::IsRemote() const
    {
        return networkOwner != nullptr && GameAccess::IsNetworkClient();
    }

    void GameObject::SetVisible(bool on)
    {
        node->SetVisible(on, true);
    }

    bool GameObject::GetVisible() const
    {
        return node->IsVisible();
    }

    // Pose ------------------------------------------------------------------

    void GameObject::SetPosition(const Math::Point2D& point)
    {
        // Taken before the position is overwritten, since the mounts move by the difference: going
        // from (2, 3) to (5, 3) takes a child at (4, 4) to (7, 4).
        Math::Vector2D delta = point - position;
        position = point;
        PushPositionToEngines(false);
        for (GameObject* child : mounts)
            child->MoveWithSupport(position, delta, 0.0f);
        UpdateTransform();
    }

    void GameObject::SetOldPosition(const Math::Point2D& point)
    {
        Math::Vector2D delta = point - position;
        position = point;
        // Only this object's own push uses the "old" form; the mounts below are pushed as ordinary
        // moves.
        PushPositionToEngines(true);
        for (GameObject* child : mounts)
            child->MoveWithSupport(position, delta, 0.0f);
        UpdateTransform();
    }

    void GameObject::SetRotationAngle(float degrees)
    {
        // The mounts turn by the change, not to the new angle, so each keeps its own angle
        // relative to this object.
        float delta = degrees - rotationAngle;
        rotationAngle = degrees;
        PushAngleToEngines(false);
        for (GameObject* child : mounts)
            child->MoveWithSupport(position, Math::Vector2D(), delta);
        UpdateTransform();
    }

    void GameObject::SetOldRotationAngle(float degrees)
    {
        float delta = degrees - rotationAngle;
        rotationAngle = degrees;
        PushAngleToEngines(true);
        for (GameObject* child : mounts)
            child->MoveWithSupport(position, Math::Vector2D(), delta);
        UpdateTransform();
    }

    void GameObject::MoveWithSupport(const Math::Point2D& pivot, const Math::Vector2D& delta, float angle)
    {
        if (angle != 0.0f)
        {
            // The rightmost factor applies first: shift the pivot to the origin, turn, shift back.
            // With the pivot at (10, 0) and an angle of 180, an object at (12, 0) lands at (8, 0).
            Math::Matrix4x4 turn = Math::Matrix4x4::MakeTranslation(pivot.x, pivot.y, 0.0f) *
                                   Math::Matrix4x4::MakeRotationZ(angle) *
                                   Math::Matrix4x4::MakeTranslation(-pivot.x, -pivot.y, 0.0f);
            Math::Vector3D turned = turn.TransformPoint(Math::Vector3D(position.x, position.y, 0.0f));
            position = Math::Point2D(turned.x, turned.y);
            rotationAngle += angle;
            PushAngleToEngines(false);
        }
        position += delta;
        PushPositionToEngines(false);
        // The pivot is handed down unchanged, so a whole chain turns about the object that was
        // set, not about each link. The recursion ends because Mount refuses cycles.
        for (GameObject* child : mounts)
            child->MoveWithSupport(pivot, delta, angle);
        UpdateTransform();
    }

    void GameObject::SetDirection(float x, float y)
    {
        // Only the direction counts, not the length: (0, 1) and (0, 5) both give 90 degrees.
        SetRotationAngle(std::atan2(y, x) * kDegreesPerRadian);
    }

    void GameObject::SetDirectionX(float x)
    {
        // Keeps the present y component and replaces x without normalising: at 30 degrees y is
        // 0.5, so x = 0.5 gives 45 degrees, and GetDirection then reports about 0.707 for both.
        float y = std::sin(rotationAngle * Math::kDegreesToRadians);
        SetRotationAngle(std::atan2(y, x) * kDegreesPerRadian);
    }

    void GameObject::SetDirectionY(float y)
    {
        float x = std::cos(rotationAngle * Math::kDegreesToRadians);
        SetRotationAngle(std::atan2(y, x) * kDegreesPerRadian);
    }

    Math::Vector2D GameObject::GetDirection() const
    {
        float theta = rotationAngle * Math::kDegreesToRadians;
        return Math::Vector2D(std::cos(theta), std::sin(theta));
    }

    void GameObject::SetScale(float x, float y)
    {
        scaleX = x;
        scaleY = y;
        // Scale reaches the node alone; neither the engines nor the mounts are told.
        UpdateTransform();
    }

    void GameObject::UpdateTransform()
    {
        // While switched off, the pose setters still store and push their values; the node keeps
        // its last matrix until a later call with the switch on.
        if (transformEnabled == 0)
            return;
        using Math::Matrix4x4;
        // Read from the right: scale, turn about the centre, then move so that the centre lands on
        // position. The centre is in scaled units: with centre (8, 8), scale 2 and position (100,
        // 50), local point (4, 4) scales to (8, 8) and lands on (100, 50) at any angle.
        Matrix4x4 m = Matrix4x4::MakeTranslation(position.x - center.x, position.y - center.y, zOrder) *
                      Matrix4x4::MakeTranslation(center.x, center.y, 0.0f) *
                      Matrix4x4::MakeRotationZ(rotationAngle) *
                      Matrix4x4::MakeTranslation(-center.x, -center.y, 0.0f) *
                      Matrix4x4::MakeScale(scaleX, scaleY, 1.0f);
        node->SetTransformation(m);
    }

    // Mounting --------------------------------------------------------------

    bool GameObject::IsMountedBelow(const GameObject* candidate) const
    {
        // Walks up the support chain; the chain is acyclic because Mount
        // refuses cycles.
        for (const GameObject* support = mountSupport; support != nullptr; support = support->mountSupport)
        {
            // If A carries B and B carries C, mounting A on C walks from C to B to A, meets the
            // candidate and is refused.
            if (support == candidate)
                return true;
        }
        return false;
    }

    bool GameObject::Mount(GameObject* child)
    {
        // A transient object is the engine's picture of another one's state,
        // made again whenever it leaves its layer and left out of saved
        // games: nothing rides on it, and it rides on nothing.
        if (child == nullptr || child == this || IsTransient() || child->IsTransient() || IsMountedBelow(child))
            return false;
        // Keeps a child from being listed twice, which would move it twice per step.
        if (child->mountSupport == this)
            return true;
        // A child has one support at a time, so the old link is cut on both sides before the new
        // one is made.
        child->DetachFromSupport();
        mounts.push_back(child);
        child->mountSupport = this;
        return true;
    }

    void GameObject::UnMount(GameObject* child)
    {
        if (child == nullptr || child == this)
            return;
        auto found = std::find(mounts.begin(), mounts.end(), child);
        if (found == mounts.end())
            return;
        child->mountSupport = nullptr;
        mounts.erase(found);
    }

    void GameObject::UnlinkMounts()
    {
        for (GameObject* child : mounts)
        {
            // A child that points at another support keeps that link; only references to this
            // object are cleared.
            if (child->mountSupport == this)
                child->mountSupport = nullptr;
        }
        mounts.clear();
        DetachFromSupport();
    }

    void GameObject::DetachFromSupport()
    {
        if (mountSupport == nullptr)
            return;
        // A reference to the support's own list, so the erase below changes it; the other mounts
        // keep their order.
        std::vector<GameObject*>& siblings = mountSupport->mounts;
        auto found = std::find(siblings.begin(), siblings.end(), this);
        if (found != siblings.end())
            siblings.erase(found);
        mountSupport = nullptr;
    }
}
