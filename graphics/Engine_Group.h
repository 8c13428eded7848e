#pragma once

// A node that holds children, in insertion order, one reference each.

#include "Core_PooledVector.h"
#include "Engine_Node.h"

namespace Engine
{
    class Group : public Node
    {
    public:
        Group() = default;
        // Clones every child; each clone's parent is the new group.
        Group(const Group& other);
        ~Group() override;

        static Core::Object* Create();
        Group* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override { return static_cast<int>(sizeof(Group)); }

        int GetType() const override { return 3; }
        bool IsLeaf() const override { return false; }
        void SetSceneGraph(SceneGraph* graph) override;
        Core::SmartPtr<Node> FindByName(const Core::String& wanted) override;
        void Refresh() override;
        void Update(float dt) override;
        void Render(const Math::Frustum& frustum) override;
        void Draw() override {}
        void DrawRecursive() override;
        void SetVisibleRecursive(bool on) override;
        void ShowBoundingVolumeRecursive(bool show) override;

        // Null is ignored; a child already present is appended again.
        void AddChild(const Core::SmartPtr<Node>& child);
        // Erases the first entry equal to child; its parent pointer stays.
        void RemoveChild(const Core::SmartPtr<Node>& child);
        void RemoveAllChildren();
        std::size_t GetChildrenCount() const { return children.size(); }
        const Core::SmartPtr<Node>& GetChild(std::size_t i) const { return children[i]; }

        Core::PooledVector<Core::SmartPtr<Node>> children;

    protected:
        void UpdateChildren(float dt);
    };
}
