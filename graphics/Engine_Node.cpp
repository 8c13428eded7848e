/*
 * Gives every scene node its common behaviour: a place taken from the parent, controllers, bounds
 * that grow the parent's, and a saved record. In a frame the controllers run first, then the world
 * matrix is fetched, then the bounds are merged upwards. This relies on the parent having set its
 * own matrix before its children update, and on it finishing the merges after them, as Group does.
 * Drawing helpers reach the queue and the culling frustum through the current scene state and do
 * nothing, or cull nothing, without it.
 */
#include "Engine_Node.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Engine_SceneGraph.h"
#include "Internal_RenderQueue.h"

#include <utility>

namespace Engine
{
    namespace
    {
        Core::ClassRegistrar nodeRegistrar("Engine::Node", &Node::Create);
    }

    // The parent pointer is copied although the parent does not list the clone as a child; Group's
    // copy constructor and AddChild point it at the real holder. Controllers are cloned, since
    // each has room for one owner only.
    Node::Node(const Node& other)
        : Core::Object(other),
          worldMatrix(other.worldMatrix),
          parent(other.parent),
          bounds(other.bounds),
          spareFlag(other.spareFlag),
          mergeBoundsIntoParent(other.mergeBoundsIntoParent),
          showBoundingVolume(other.showBoundingVolume),
          visible(other.visible),
          hudObject(other.hudObject),
          name(other.name)
    {
        other.controllers.ForEach([this](Controller& controller) {
            AddController(Core::SmartPtr<Controller>(static_cast<Controller*>(controller.Clone())));
        });
    }

    Node::~Node()
    {
        // A controller may be held elsewhere and outlive the node, and its owner pointer is not
        // counted, so it is cleared here.
        for (const auto& controller : controllers.Peek())
        {
            if (controller.Get() != nullptr)
                controller->SetOwner(nullptr);
        }
    }

    Core::Object* Node::Create() { return MARROW_NEW Node(); }

    Node* Node::Clone() const { return MARROW_NEW Node(*this); }

    const char* Node::GetClassName() const { return "Engine::Node"; }

    // Load must read these fields in exactly this order, and Group appends its children after
    // them. Controllers and bounds are not part of the record.
    void Node::Save(Core::File& file)
    {
        Math::WriteMatrix4x4(file, worldMatrix);
        file.WriteObject(parent);
        file.WriteValue(static_cast<uint8_t>(spareFlag));
        file.WriteValue(static_cast<uint8_t>(mergeBoundsIntoParent));
        file.WriteValue(static_cast<uint8_t>(showBoundingVolume));
        file.WriteValue(static_cast<uint8_t>(visible));
        file.WriteValue(static_cast<uint8_t>(hudObject));
        Core::WriteString(file, name);
    }

    void Node::Load(Core::File& file)
    {
        Math::ReadMatrix4x4(file, worldMatrix);
        // The parent link comes from the group that holds this node when it
        // is read (a parent read here may not outlive the read).
        Node* recordedParent = nullptr;
        // The value is dropped, but it has to be read to bring the stream to the flags.
        Core::ReadObjectPointer(file, recordedParent);
        // The flags pass through bytes because a stream may hold values other than 0 and 1, which
        // a bool must not; a byte of 2 becomes true. Starting from the current values means a flag
        // that a read leaves untouched keeps its state.
        uint8_t flags[5] = {spareFlag, mergeBoundsIntoParent, showBoundingVolume, visible, hudObject};
        for (uint8_t& flag : flags)
            file.ReadValue(flag);
        spareFlag = flags[0] != 0;
        mergeBoundsIntoParent = flags[1] != 0;
        showBoundingVolume = flags[2] != 0;
        visible = flags[3] != 0;
        hudObject = flags[4] != 0;
        Core::ReadString(file, name);
    }

    Core::SmartPtr<Node> Node::FindByName(const Core::String& wanted)
    {
        return name == wanted ? Core::SmartPtr<Node>(this) : Core::SmartPtr<Node>();
    }

    void Node::Update(float dt)
    {
        UpdateControllers(dt);
        worldMatrix = GetParentWorldMatrix();
        MergeIntoParent();
    }

    void Node::Draw()
    {
        if (showBoundingVolume)
            bounds.RefreshDebugMesh();
    }

    void Node::UpdateControllers(float dt)
    {
        // A controller added by another is updated from the next frame on.
        controllers.ForEach([dt](Controller& controller) { controller.Update(dt); });
    }

    // Without recursive only this node's flag changes. Group's DrawRecursive does not test the
    // flag, so hiding a group alone leaves the lines below it drawn.
    void Node::SetVisible(bool on, bool recursive)
    {
        if (recursive)
            SetVisibleRecursive(on);
        else
            visible = on;
    }

    void Node::ShowBoundingVolume(bool show, bool recursive)
    {
        if (recursive)
            ShowBoundingVolumeRecursive(show);
        else
            showBoundingVolume = show;
    }

    void Node::AddController(const Core::SmartPtr<Controller>& controller)
    {
        if (controller.Get() == nullptr)
            return;
        controller->SetOwner(this);
        controllers.PushBack(controller);
    }

    // Reads the parent's stored matrix without recomputing it, so the result is as fresh as the
    // parent's last Update.
    Math::Matrix4x4 Node::GetParentWorldMatrix() const
    {
        return parent != nullptr ? parent->worldMatrix : Math::Matrix4x4();
    }

    void Node::MergeIntoParent()
    {
        if (mergeBoundsIntoParent && parent != nullptr)
            bounds.MergeInto(parent->bounds);
    }

    // Works from the local corners and an arbitrary matrix, leaving the node's own bounds as they
    // are.
    BoundingVolume Node::TransformedBox(const Math::Matrix4x4& matrix) const
    {
        BoundingVolume box = bounds.local;
        for (int i = 0; i < 8; ++i)
            box.corners[i] = matrix.TransformPoint(bounds.local.corners[i]);
        return box;
    }

    bool Node::IsCulled(const BoundingVolume& box)
    {
        const SceneGraph* graph = SceneGraph::GetCurrentSceneGraph();
        if (graph == nullptr)
            return false;
        // Only a box classed as outside is culled; every other result counts as visible.
        return graph->frustum.Classify(box) == Math::FrustumOutside;
    }

    void Node::QueueBoundingBox(const Core::SmartPtr<Renderer::Effect>& effect)
    {
        RenderQueue* queue = GetRenderQueue();
        if (queue == nullptr)
            return;
        // The debug mesh is refreshed before the item takes it, and only once a queue is known to
        // exist.
        bounds.RefreshDebugMesh();
        RenderItem item;
        item.effect = effect;
        item.mesh = bounds.GetDebugMesh();
        item.part = 0;
        item.primitive = Renderer::PRIMITIVE_TRIANGLES;
        queue->AddItem(std::move(item));
    }
}
