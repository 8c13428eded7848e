#pragma once

// The base of the scene graph: a reference-counted node with a world matrix,
// bounding boxes and a few flags. Groups hold children; leaves draw. Each
// frame the tree is updated top down (world matrices and boxes), then walked
// to queue draw requests in the render queue.

#include "Core_Object.h"
#include "Core_PooledVector.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Core_WalkedList.h"
#include "Engine_Controller.h"
#include "Engine_NodeBounds.h"
#include "Math_Frustum.h"
#include "Math_Matrix4x4.h"

#include <vector>

namespace Engine
{
    class SceneGraph;

    class Node : public Core::Object
    {
    public:
        Node() = default;
        // Copies matrix, bounds, flags, name and parent; clones each controller.
        Node(const Node& other);
        ~Node() override;

        static Core::Object* Create();
        Node* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override { return static_cast<int>(sizeof(Node)); }

        // 0 leaf drawable, 1 camera, 3 group, 4 transformation group, 5 scene graph.
        virtual int GetType() const { return 0; }
        virtual bool IsLeaf() const { return true; }
        virtual void SetSceneGraph(SceneGraph* graph) { (void)graph; }
        virtual Math::Matrix4x4 GetWorldMatrix() const { return worldMatrix; }
        // This node when its name matches, else (groups) the first match below.
        virtual Core::SmartPtr<Node> FindByName(const Core::String& wanted);
        virtual void Refresh() {}
        virtual void Update(float dt);
        virtual void Render(const Math::Frustum& frustum) { (void)frustum; }
        virtual void Draw();
        virtual void DrawRecursive() { Draw(); }
        virtual void OnAttached() {}
        virtual void OnDetached() {}
        virtual void SetVisibleRecursive(bool on) { visible = on; }
        virtual void ShowBoundingVolumeRecursive(bool show) { showBoundingVolume = show; }
        virtual void UpdateControllers(float dt);

        Core::String GetName() const { return name; }
        void SetName(const Core::String& newName) { name = newName; }
        void SetVisible(bool on, bool recursive);
        bool IsVisible() const { return visible; }
        void ShowBoundingVolume(bool show, bool recursive);
        void SetHudObject(bool on) { hudObject = on; }
        bool IsHudObject() const { return hudObject; }
        Node* GetParent() const { return parent; }
        void AddController(const Core::SmartPtr<Controller>& controller);

        Math::Matrix4x4 worldMatrix;
        Node* parent = nullptr;  // the owning group; not counted
        NodeBounds bounds;
        bool spareFlag = true;
        bool mergeBoundsIntoParent = true;
        bool showBoundingVolume = false;
        bool visible = true;
        bool hudObject = false;
        Core::String name;
        // A controller's Update is the program's: it may add controllers,
        // remove them or take the node out of its group.
        using Controllers = Core::WalkedList<Controller, Core::PoolAllocator<Core::SmartPtr<Controller>>>;
        Controllers controllers{"a node's controllers"};

    protected:
        // The parent's world matrix, or the identity for a node without one.
        Math::Matrix4x4 GetParentWorldMatrix() const;
        // Merges the world box into the parent's when the flag asks for it.
        void MergeIntoParent();
        // The world box of this node's local box placed by matrix, without
        // touching the node (for culling tests).
        BoundingVolume TransformedBox(const Math::Matrix4x4& matrix) const;
        // Whether the current scene graph's frustum sees none of the box.
        static bool IsCulled(const BoundingVolume& box);
        // Queues the debug box of the world bounds with the given effect.
        void QueueBoundingBox(const Core::SmartPtr<Renderer::Effect>& effect);
    };
}
