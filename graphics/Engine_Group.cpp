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
            return std::any_of(group->children.begin(), group->children.end(),
                               [node](const Core::SmartPtr<Node>& child) { return IsWithin(node, child.Get()); });
        }
    }

    Group::Group(const Group& other) : Node(other)
    {
        children.reserve(other.children.size());
        for (const auto& child : other.children)
        {
            if (child.Get() == nullptr)
                continue;
            Core::SmartPtr<Node> copy(child->Clone());
            copy->parent = this;
            children.push_back(copy);
        }
    }

    Group::~Group()
    {
        // A child that someone else still holds must not point back here.
        for (auto& child : children)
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
        file.WriteValue(static_cast<uint32_t>(children.size()));
        for (const auto& child : children)
            file.WriteObject(child.Get());
    }

    void Group::Load(Core::File& file)
    {
        Node::Load(file);
        uint32_t count = 0;
        // Every child takes at least its one-byte presence flag.
        if (!Core::ReadCount(file, count))
            return;
        children.clear();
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
                children.emplace_back(child);
            }
        }
    }

    void Group::SetSceneGraph(SceneGraph* graph)
    {
        for (auto& child : children)
            child->SetSceneGraph(graph);
    }

    Core::SmartPtr<Node> Group::FindByName(const Core::String& wanted)
    {
        if (name == wanted)
            return Core::SmartPtr<Node>(this);
        for (auto& child : children)
        {
            Core::SmartPtr<Node> found = child->FindByName(wanted);
            if (found.Get() != nullptr)
                return found;
        }
        return {};
    }

    void Group::Refresh()
    {
        for (auto& child : children)
            child->Refresh();
    }

    void Group::Update(float dt)
    {
        UpdateControllers(dt);
        worldMatrix = GetParentWorldMatrix();
        bounds.Transform(worldMatrix);
        UpdateChildren(dt);
        MergeIntoParent();
    }

    void Group::UpdateChildren(float dt)
    {
        // A child's update may not change the list, but index access keeps
        // the walk safe should it grow.
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            Core::SmartPtr<Node> child = children[i];
            child->Update(dt);
        }
        bounds.FinishMerges();
    }

    void Group::Render(const Math::Frustum& frustum)
    {
        (void)frustum;
        DrawRecursive();
    }

    void Group::DrawRecursive()
    {
        Draw();
        for (auto& child : children)
            child->DrawRecursive();
    }

    void Group::SetVisibleRecursive(bool on)
    {
        visible = on;
        for (auto& child : children)
            child->SetVisibleRecursive(on);
    }

    void Group::ShowBoundingVolumeRecursive(bool show)
    {
        showBoundingVolume = show;
        for (auto& child : children)
            child->ShowBoundingVolumeRecursive(show);
    }

    void Group::AddChild(const Core::SmartPtr<Node>& child)
    {
        if (child.Get() == nullptr)
            return;
        child->parent = this;
        children.push_back(child);
        child->OnAttached();
    }

    void Group::RemoveChild(const Core::SmartPtr<Node>& child)
    {
        auto found = std::find_if(children.begin(), children.end(),
                                  [&child](const Core::SmartPtr<Node>& entry) { return entry.Get() == child.Get(); });
        if (found != children.end())
            children.erase(found);
    }

    void Group::RemoveAllChildren()
    {
        for (auto& child : children)
            child->OnDetached();
        children.clear();
    }
}
