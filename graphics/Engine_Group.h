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
        // Every child leaves, then each is told (OnDetached): a child its
        // own OnDetached puts back stays, and one taken out by another's is
        // told all the same.
        void RemoveAllChildren();
        std::size_t GetChildrenCount() const { return children.Size(); }
        const Core::SmartPtr<Node>& GetChild(std::size_t i) const { return children[i]; }

        // The walks over the children call the nodes' virtuals (a game's
        // Update, Draw, OnDetached ...), which may change the tree: a child
        // taken out before the walk reaches it is skipped, one added is
        // reached by the next walk.
        using Children = Core::WalkedList<Node, Core::PoolAllocator<Core::SmartPtr<Node>>>;
        Children children{"a group's children"};

    protected:
        // False when the group itself went during it (a child's code let go
        // of its last holder): the caller then touches nothing of it.
        bool UpdateChildren(float dt);
    };
}
