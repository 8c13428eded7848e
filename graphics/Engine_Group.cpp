#include "Engine_Group.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        Core::ClassRegistrar groupRegistrar("Engine::Group", &Group::Create);

        // True when node is root or lies below it. The tree is kept free of
        // cycles, so the walk ends.
        bool IsWithin(const Node* node, const Node* root)
        {
            if (node == root)
                return true;
            const auto* group = dynamic_cast<const Group*>(root);
            if (group == nullptr)
                return false;
            const auto children = group->children.Peek();
            return std::any_of(children.begin(), children.end(),
                               [node](const Core::SmartPtr<Node>& child) { return IsWithin(node, child.Get()); });
        }
    }

    Group::Group(const Group& other) : Node(other)
    {
        children.Reserve(other.children.Size());
        other.children.ForEach([this](Node& child) {
            Core::SmartPtr<Node> copy(child.Clone());
            copy->parent = this;
            children.PushBack(copy);
        });
    }

    Group::~Group()
    {
        // A child that someone else still holds must not point back here.
        for (const auto& child : children.Peek())
        {
            if (child->parent == this)
                child->parent = nullptr;
        }
    }

    Core::Object* Group::Create() { return MARROW_NEW Group(); }

    Group* Group::Clone() const { return MARROW_NEW Group(*this); }

    const char* Group::GetClassName() const { return "Engine::Group"; }

    void Group::Save(Core::File& file)
    {
        Node::Save(file);
        // A child's Save is a virtual a game may override: the record is
        // written from a held copy, so that its count stays true.
        const Children::Items held = children.Copy();
        file.WriteValue(static_cast<uint32_t>(held.size()));
        for (const auto& child : held)
            file.WriteObject(child.Get());
    }

    void Group::Load(Core::File& file)
    {
        Node::Load(file);
        uint32_t count = 0;
        // Every child takes at least its one-byte presence flag.
        if (!Core::ReadCount(file, count))
            return;
        Children::Items loaded;
        for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
        {
            Node* child = nullptr;
            Core::ReadObjectPointer(file, child);
            // A stream can name this group, or a group holding it, as its
            // child: the loop would hold itself for ever and walk for ever.
            if (child != nullptr && IsWithin(this, child))
            {
                file.SetReadError();
                break;
            }
            if (child != nullptr)
            {
                child->parent = this;
                loaded.emplace_back(child);
            }
        }
        children.Swap(loaded);
    }

    void Group::SetSceneGraph(SceneGraph* graph)
    {
        children.ForEach([graph](Node& child) { child.SetSceneGraph(graph); });
    }

    Core::SmartPtr<Node> Group::FindByName(const Core::String& wanted)
    {
        if (name == wanted)
            return Core::SmartPtr<Node>(this);
        Core::SmartPtr<Node> found;
        children.ForEachUntil([&](Node& child) {
            found = child.FindByName(wanted);
            return found.Get() != nullptr;
        });
        return found;
    }

    void Group::Refresh()
    {
        children.ForEach([](Node& child) { child.Refresh(); });
    }

    void Group::Update(float dt)
    {
        UpdateControllers(dt);
        worldMatrix = GetParentWorldMatrix();
        bounds.Transform(worldMatrix);
        if (UpdateChildren(dt))
            MergeIntoParent();
    }

    bool Group::UpdateChildren(float dt)
    {
        // A child's Update (or its controllers') may change the tree, or let
        // go of this group's last holder.
        if (!children.ForEach([dt](Node& child) { child.Update(dt); }))
            return false;
        bounds.FinishMerges();
        return true;
    }

    void Group::Render(const Math::Frustum& frustum)
    {
        (void)frustum;
        DrawRecursive();
    }

    void Group::DrawRecursive()
    {
        Draw();
        children.ForEach([](Node& child) { child.DrawRecursive(); });
    }

    void Group::SetVisibleRecursive(bool on)
    {
        visible = on;
        children.ForEach([on](Node& child) { child.SetVisibleRecursive(on); });
    }

    void Group::ShowBoundingVolumeRecursive(bool show)
    {
        showBoundingVolume = show;
        children.ForEach([show](Node& child) { child.ShowBoundingVolumeRecursive(show); });
    }

    void Group::AddChild(const Core::SmartPtr<Node>& child)
    {
        if (child.Get() == nullptr)
            return;
        child->parent = this;
        children.PushBack(child);
        child->OnAttached();
    }

    void Group::RemoveChild(const Core::SmartPtr<Node>& child)
    {
        children.RemoveFirst(child.Get());
    }

    void Group::RemoveAllChildren()
    {
        // The leaving children are held until each has been told; no one
        // else reaches this copy.
        Children::Items leaving;
        children.Swap(leaving);
        for (const Core::SmartPtr<Node>& child : leaving)
            child->OnDetached();
    }
}
