#pragma once

// The root of the node tree. It owns the render queue, updates the tree once
// a frame and renders it once per viewport of the level through a camera.

#include "Engine_Camera.h"
#include "Engine_Group.h"
#include "Engine_Viewport.h"
#include "Internal_RenderQueue.h"
#include "Math_Frustum.h"
#include "Renderer_Effect.h"

namespace Renderer { class IRenderer; }

namespace Engine
{
    class SceneGraph : public Group
    {
    public:
        // Becomes the current scene graph; its queue becomes the global queue.
        explicit SceneGraph(Renderer::IRenderer* renderer);
        SceneGraph(const SceneGraph& other);
        // The current-graph pointer is cleared when it names this graph.
        ~SceneGraph() override;

        SceneGraph* Clone() const override;
        int GetSize() const override { return static_cast<int>(sizeof(SceneGraph)); }

        int GetType() const override { return 5; }
        // Becomes current, then updates the tree from the identity.
        void Update(float dt) override;
        using Group::Render;
        // One viewport pass: walk, clear, background, flush.
        void Render(const Core::SmartPtr<Camera>& camera, const Core::SmartPtr<Viewport>& viewport);
        // The bounding-box debug draw with the graph's effect.
        void Draw() override;

        void FlushRenderQueue();
        // Clears the colour buffer of the whole display; viewport and
        // scissor are left as they were.
        void ClearScreen(const Math::Color& colour);

        RenderQueue& GetRenderQueue() { return renderQueue; }
        void SetViewportCount(int count) { viewportCount = count; }
        void SetViewportIndex(int index) { viewportIndex = index; }

        // The graph being updated or rendered (null when none exists).
        static SceneGraph* GetCurrentSceneGraph();

        Math::Frustum frustum;
        Renderer::IRenderer* renderer = nullptr;
        int viewportCount = 0;
        int viewportIndex = 0;
        Core::SmartPtr<Renderer::Effect> effect;
        RenderQueue renderQueue;
    };
}
