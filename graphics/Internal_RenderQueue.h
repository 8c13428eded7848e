#pragma once

// The per-frame draw lists. During a viewport pass every drawable queues its
// render items here; the scene graph then flushes the queue, which draws in a
// fixed order: viewport backgrounds, opaque items grouped by effect, mesh and
// part, blended items back to front, and (in the last viewport only) the
// screen-space items with one unit per pixel. The GUI's screen objects are
// drawn in a pass of their own after the level.

#include "Core_SmartPtr.h"
#include "Core_WalkedList.h"
#include "Engine_Mesh.h"
#include "Engine_RenderItem.h"
#include "Engine_ScreenObject.h"
#include "Engine_TextRenderContext.h"
#include "Renderer_Effect.h"
#include "Renderer_IRenderer.h"

#include <cstdint>
#include <vector>

namespace Engine
{
    class Camera;

    class RenderQueue
    {
    public:
        // Becomes the global queue; builds its five effects and the unit quad.
        RenderQueue();
        // The global queue pointer is cleared when it names this queue.
        ~RenderQueue();
        RenderQueue(const RenderQueue&) = delete;
        RenderQueue& operator=(const RenderQueue&) = delete;

        // Not owned; the renderer every draw of the queue goes to.
        void SetRenderer(Renderer::IRenderer* renderer) { this->renderer = renderer; }
        Renderer::IRenderer* GetRenderer() const { return renderer; }
        void SetCamera(const Core::SmartPtr<Camera>& camera);

        // Routes the item into a list (or drops it); may replace its effect and mesh.
        void AddItem(RenderItem& item);
        // The same for an item the caller no longer needs: it is moved, not copied.
        void AddItem(RenderItem&& item);
        // Viewport backgrounds; a context without a texture is ignored.
        void AddText(TextRenderContext& context);
        // GUI objects; one without an effect is ignored.
        void AddScreenObject(const Core::SmartPtr<ScreenObject>& object);

        // Draws the lists of the current viewport pass.
        void Flush();
        // Empties the pass's lists (screen-space items only in the last viewport).
        void Clear();
        using ScreenObjects = Core::WalkedList<ScreenObject>;

        // The GUI pass: takes the queued screen objects and draws them by
        // depth. Each object's Prepare is the program's: an object it queues
        // is drawn by the next pass, and one it clears away is not drawn.
        void DrawScreenObjects();
        // Empties the queue, and what is left of a pass under way.
        void ClearScreenObjects();

        // The lists hold their items in the order they were queued: a flush
        // sorts indices, not the items.
        const std::vector<RenderItem>& GetOpaqueItems() const { return opaqueItems; }
        const std::vector<RenderItem>& GetBlendedItems() const { return blendedItems; }
        // Indices into the blended list in the order the last flush drew
        // them (back to front); empty before a flush and after Clear.
        const std::vector<uint32_t>& GetBlendedDrawOrder() const { return blendedOrder; }
        const std::vector<RenderItem>& GetScreenSpaceItems() const { return screenSpaceItems; }
        const std::vector<TextRenderContext>& GetTextContexts() const { return textContexts; }
        const ScreenObjects& GetScreenObjects() const { return screenObjects; }

        const Core::SmartPtr<Renderer::Effect>& GetSpriteEffect() const { return spriteEffect; }
        const Core::SmartPtr<Renderer::Effect>& GetParticleEffect() const { return particleEffect; }
        const Core::SmartPtr<Mesh>& GetUnitQuad() const { return unitQuad; }

        // Whether the current scene graph's pass is that of its last viewport.
        static bool IsLastViewport();

    private:
        // The list the item belongs in (after its effect and mesh are set), or null.
        std::vector<RenderItem>* Route(RenderItem& item);
        void DrawTextContexts();
        void DrawScreenSpaceItems();
        void DrawItems(std::vector<RenderItem>& list, const std::vector<uint32_t>& order);
        void DrawItem(RenderItem& item);
        void CommitPendingTexture();
        void SortOpaque();
        // Fills order with the list's indices, farthest first.
        void SortByDepth(std::vector<RenderItem>& list, std::vector<uint32_t>& order);
        void DrawScreenQuad(const ScreenObject& object, int primitive);
        // A GUI pass under way, told when the queue goes before it ends: a
        // Prepare may destroy the queue.
        struct OpenPass
        {
            explicit OpenPass(RenderQueue& drawing);
            ~OpenPass();
            OpenPass(const OpenPass&) = delete;
            OpenPass& operator=(const OpenPass&) = delete;

            RenderQueue* queue;
            OpenPass* outer;
        };
        void DrawScreenObject(Renderer::IRenderer& r, ScreenObject& object, const OpenPass& open);

        Renderer::IRenderer* renderer = nullptr;
        Core::SmartPtr<Camera> camera;
        std::vector<RenderItem> opaqueItems;
        std::vector<RenderItem> screenSpaceItems;
        std::vector<RenderItem> blendedItems;
        std::vector<TextRenderContext> textContexts;
        ScreenObjects screenObjects{"the queued screen objects"};
        ScreenObjects drawnScreenObjects{"the screen objects being drawn"};
        // The storage the two lists trade at each pass, kept empty.
        ScreenObjects::Items spareScreenObjects;
        OpenPass* openPasses = nullptr;
        // A depth as an unsigned key that sorts like the float, beside the
        // item it belongs to.
        struct DepthEntry
        {
            uint32_t key;
            uint32_t index;
        };
        // Reused between passes, so that a warm queue allocates nothing.
        std::vector<uint32_t> drawOrder;
        std::vector<uint32_t> blendedOrder;
        std::vector<DepthEntry> depthOrder;
        std::vector<DepthEntry> depthScratch;
        // Slot 1 of the sprite or particle effect as the items being drawn
        // set it, written to the effect only when another effect takes over
        // or the list is done: a texture change per item would otherwise cost
        // two reference-count updates. Points into the list being drawn.
        Renderer::Effect* pendingEffect = nullptr;
        const Core::SmartPtr<Renderer::ITexture>* pendingTexture = nullptr;
        Core::SmartPtr<Renderer::Effect> lineEffect;
        Core::SmartPtr<Renderer::Effect> pointEffect;
        Core::SmartPtr<Renderer::Effect> spriteEffect;
        Core::SmartPtr<Renderer::Effect> textContextEffect;
        Core::SmartPtr<Renderer::Effect> particleEffect;
        Core::SmartPtr<Mesh> unitQuad;
    };

    // The global queue: that of the most recently constructed scene graph, or
    // null before any exists.
    RenderQueue* GetRenderQueue();
}
