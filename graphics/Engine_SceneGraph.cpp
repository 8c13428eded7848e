/*
 * Drives a node tree through update and drawing. Update refreshes boxes and children; Render then
 * makes one pass per viewport, in which the walk fills the queue and the flush draws and empties
 * it. Constructing, updating or rendering a graph makes it the current one, a single pointer
 * shared by all graphs.
 */
#include "Engine_SceneGraph.h"

#include "Renderer_BuiltInEffects.h"
#include "Renderer_IRenderer.h"

namespace Engine
{
    namespace
    {
        SceneGraph* currentGraph = nullptr;
    }

    SceneGraph* SceneGraph::GetCurrentSceneGraph() { return currentGraph; }

    SceneGraph::SceneGraph(Renderer::IRenderer* graphRenderer) : renderer(graphRenderer)
    {
        renderQueue.SetRenderer(renderer);
        currentGraph = this;
    }

    SceneGraph::SceneGraph(const SceneGraph& other)
        : Group(other),
          renderer(other.renderer),
          viewportCount(other.viewportCount),
          viewportIndex(other.viewportIndex),
          effect(Renderer::CreateDefaultEffect())
    {
        // The copy starts with a queue of its own, so it needs the renderer set, and the copied
        // children must be pointed at this graph.
        renderQueue.SetRenderer(renderer);
        children.ForEach([this](Node& child) { child.SetSceneGraph(this); });
        currentGraph = this;
    }

    SceneGraph::~SceneGraph()
    {
        // Destroying an older graph must not unset a newer one.
        if (currentGraph == this)
            currentGraph = nullptr;
    }

    SceneGraph* SceneGraph::Clone() const { return MARROW_NEW SceneGraph(*this); }

    void SceneGraph::Update(float dt)
    {
        currentGraph = this;
        UpdateControllers(dt);
        // Resets the world box before the children update, so that their merges do not grow last
        // frame's extent.
        bounds.Transform(worldMatrix);
        UpdateChildren(dt);
    }

    void SceneGraph::Draw()
    {
        if (showBoundingVolume)
            QueueBoundingBox(effect);
    }

    void SceneGraph::FlushRenderQueue()
    {
        renderQueue.Flush();
        // Items left in the queue would be drawn again in the next viewport.
        renderQueue.Clear();
    }

    void SceneGraph::Render(const Core::SmartPtr<Camera>& camera, const Core::SmartPtr<Viewport>& viewport)
    {
        if (renderer == nullptr || camera.Get() == nullptr || viewport.Get() == nullptr)
            return;
        currentGraph = this;
        renderQueue.SetCamera(camera);
        viewport->Begin(*renderer);
        camera->Begin(*renderer, viewport->width, viewport->height);
        // The frustum must be stored before the walk, since nodes cull against the current
        // graph's.
        frustum = camera->GetFrustum();
        Render(frustum);
        // Clear and background come before the flush, or they would cover the scene.
        viewport->Clear(*renderer);
        viewport->DrawBackground();
        FlushRenderQueue();
        camera->End(*renderer);
        viewport->End(*renderer);
    }

    void SceneGraph::ClearScreen(const Math::Color& colour)
    {
        if (renderer == nullptr)
            return;
        const Renderer::DisplaySettings display = renderer->GetDisplaySettings();
        Viewport screen(0, 0, display.width, display.height);
        screen.Begin(*renderer);
        screen.SetClearColor(colour);
        renderer->ClearColor(colour);
        screen.End(*renderer);
    }
}
