/*
 * Collects what is to be drawn, sorts it and plays it through an IRenderer. Route puts an item on
 * the opaque, blended or screen-space list, or drops it. Flush draws text, then opaque items
 * grouped by effect and mesh, then blended items by ascending depth and, in the last viewport, the
 * screen-space items; emptying the lists is left to Clear. Screen objects have a queue and a pass
 * of their own, which can be nested and which outlives the queue if an object destroys it. The
 * drawing methods save the renderer states they borrow and put them back afterwards.
 */
#include "Internal_RenderQueue.h"

#include "Engine_Camera.h"
#include "Engine_SceneGraph.h"
#include "Renderer_BuiltInEffects.h"
#include "Renderer_ScissorState.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace Engine
{
    namespace
    {
        // The queue constructed last. The destructor clears the pointer only if it still refers to
        // the dying queue, so an older queue cannot wipe out a newer one.
        RenderQueue* globalQueue = nullptr;
        const Core::SmartPtr<Renderer::ITexture> NoTexture;

        // A 1 x 1 square centred on the origin, texture v growing upward.
        Core::SmartPtr<Mesh> MakeUnitQuad()
        {
            Core::SmartPtr<Mesh> quad(MARROW_NEW Mesh());
            quad->SetPrimitive(Renderer::PRIMITIVE_TRIANGLES);
            quad->AddPart({0, 5, -1, true});
            // Two counter-clockwise triangles as seen from positive z. The corners on the shared
            // diagonal are stored twice, so the indices simply run from 0 to 5.
            const Math::Vector3D corners[6] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0},
                                               {0.5f, 0.5f, 0},   {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}};
            const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
            for (uint32_t i = 0; i < 6; ++i)
            {
                quad->AddVertex(corners[i]);
                quad->AddIndex(i);
                quad->AddTexCoord(uv[i][0], uv[i][1]);
            }
            return quad;
        }

        // Views the vectors as the plain float array the renderer takes. Null has to stay null,
        // since that is what switches the vertex array off.
        const float* AsFloats(const Math::Vector3D* v) { return v != nullptr ? &v->x : nullptr; }

        // Leaves no pointer into an object's memory behind. The index pointer goes as well;
        // otherwise a following draw without indices would be taken for an indexed one.
        void ClearClientArrays(Renderer::IRenderer& renderer)
        {
            renderer.SetColorArray(nullptr);
            renderer.SetSecondaryColorArray(nullptr);
            renderer.SetNormalArray(nullptr);
            renderer.SetVertexArray(nullptr);
            // The cast picks one of the two SetIndexArray overloads; a bare nullptr would be
            // ambiguous.
            renderer.SetIndexArray(static_cast<const uint16_t*>(nullptr));
            renderer.SetTextureCoordinateArray(0, nullptr);
        }

        // World z of the item's origin, computed exactly as TransformPoint
        // does (the zero terms matter for infinite entries). A NaN becomes 0
        // so that the ordering stays strict.
        float OriginDepth(const Math::Matrix4x4& m)
        {
            const float z = m.m[2] * 0.0f + m.m[6] * 0.0f + m.m[10] * 0.0f + m.m[14];
            return std::isnan(z) ? 0.0f : z;
        }

        // An unsigned key whose order is that of the (non-NaN) float; -0 and
        // +0 share a key, as they compare equal.
        uint32_t SortableKey(float depth)
        {
            // Positive floats already sort by their bits, negative ones in reverse. Setting the
            // top bit lifts the positives above the negatives, and inverting turns the negatives
            // round. So -2 becomes 0x3FFFFFFF, -1 becomes 0x407FFFFF, 0 becomes 0x80000000 and 1
            // becomes 0xBF800000, which ascend as the numbers do.
            const uint32_t bits = depth == 0.0f ? 0u : std::bit_cast<uint32_t>(depth);
            return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        }

        // Stable least-significant-digit radix sort of the keys, 11 bits at a
        // time. Entries come in by ascending index, so equal keys keep the
        // order in which their items were queued.
        template <class Entry>
        void RadixSortByKey(std::vector<Entry>& entries, std::vector<Entry>& scratch)
        {
            constexpr int Bits = 11;
            constexpr uint32_t Buckets = 1u << Bits;
            scratch.resize(entries.size());
            Entry* from = entries.data();
            Entry* to = scratch.data();
            // The shifts are 0, 11 and 22. The last pass sees the 10 bits that remain, so the
            // three passes cover the whole key.
            for (int shift = 0; shift < 32; shift += Bits)
            {
                // First counts how many entries fall into each bucket.
                std::array<uint32_t, Buckets> offsets{};
                for (std::size_t i = 0; i < entries.size(); ++i)
                    ++offsets[(from[i].key >> shift) & (Buckets - 1)];
                uint32_t total = 0;
                // Turns the counts into start positions. Counts of 3, 0 and 2 become 0, 3 and 3,
                // and total ends at 5.
                for (uint32_t& offset : offsets)
                    total += std::exchange(offset, total);
                // Reading from front to back and moving each bucket's position forward keeps
                // entries with equal digits in order. The later passes rely on that to preserve
                // the work of the earlier ones.
                for (std::size_t i = 0; i < entries.size(); ++i)
                    to[offsets[(from[i].key >> shift) & (Buckets - 1)]++] = from[i];
                std::swap(from, to);
            }
            // Three passes: the sorted entries are in the scratch vector.
            entries.swap(scratch);
        }

        Renderer::ViewportRect FullWindow(int width, int height)
        {
            Renderer::ViewportRect rect;
            rect.width = width;
            rect.height = height;
            return rect;
        }

        // The scissor and viewport in force while a screen layer draws over
        // the whole window.
        struct WindowState
        {
            Renderer::ScissorState scissor;
            Renderer::ViewportRect viewport;
        };

        // Saves the scissor and viewport, then opens the whole window for drawing. The result has
        // to go to RestoreWindow, or the next camera would draw with the window's settings instead
        // of its own.
        WindowState CoverWholeWindow(Renderer::IRenderer& r, const Renderer::DisplaySettings& display)
        {
            WindowState saved;
            r.GetScissor(saved.scissor);
            Renderer::ScissorState fullScissor;
            fullScissor.width = display.width;
            fullScissor.height = display.height;
            // With the test off, the rectangle left by a camera's viewport cannot clip the layer.
            fullScissor.enabled = false;
            r.SetScissor(fullScissor);
            saved.viewport = r.GetViewport();
            r.SetViewport(FullWindow(display.width, display.height));
            return saved;
        }

        void RestoreWindow(Renderer::IRenderer& r, const WindowState& saved)
        {
            r.SetViewport(saved.viewport);
            r.SetScissor(saved.scissor);
        }
    }

    RenderQueue* GetRenderQueue() { return globalQueue; }

    RenderQueue::RenderQueue()
        : lineEffect(Renderer::CreateLineEffect()),
          pointEffect(Renderer::CreatePointEffect()),
          spriteEffect(Renderer::CreateSpriteEffect()),
          textContextEffect(Renderer::CreateTextContextEffect()),
          particleEffect(Renderer::CreateOverrideEffect()),
          unitQuad(MakeUnitQuad())
    {
        globalQueue = this;
    }

    // The open passes form a chain from the innermost outwards, linked through objects on the
    // callers' stacks. The queue points to the innermost one.
    RenderQueue::OpenPass::OpenPass(RenderQueue& drawing) : queue(&drawing), outer(drawing.openPasses)
    {
        drawing.openPasses = this;
    }

    RenderQueue::OpenPass::~OpenPass()
    {
        // Takes this pass off the chain. Passes end in the reverse order of their start, so the
        // outer one is again the innermost left.
        if (queue != nullptr)
            queue->openPasses = outer;
    }

    RenderQueue::~RenderQueue()
    {
        // Tells the passes still running that their queue is gone. Their destructors and
        // DrawScreenObjects test the pointer before they touch a member.
        for (OpenPass* pass = openPasses; pass != nullptr; pass = pass->outer)
            pass->queue = nullptr;
        // No drawable may reach a queue that is gone.
        if (globalQueue == this)
            globalQueue = nullptr;
    }

    void RenderQueue::SetCamera(const Core::SmartPtr<Camera>& newCamera) { camera = newCamera; }

    bool RenderQueue::IsLastViewport()
    {
        const SceneGraph* graph = SceneGraph::GetCurrentSceneGraph();
        // Indices start at 0, so with two viewports the one with index 1 is the last. Without a
        // scene graph or viewports the answer is false, and screen-space items are then refused.
        return graph != nullptr && graph->viewportCount > 0 && graph->viewportIndex == graph->viewportCount - 1;
    }

    // Chooses the list for an item and fills in the effect and mesh it is to be drawn with. It
    // works on the caller's object, so these fields can change even if the item is refused. Null
    // means that the item is dropped.
    std::vector<RenderItem>* RenderQueue::Route(RenderItem& item)
    {
        // Tested first, because default items get their effect and mesh here and need none of the
        // checks below.
        if (item.useDefaults)
        {
            item.effect = spriteEffect;
            item.mesh = unitQuad;
            if (!item.screenSpace)
                return &blendedItems;
            // Screen-space items cover the whole window, not one camera's part. Taking them in the
            // last viewport alone keeps them from being queued once per camera.
            return IsLastViewport() ? &screenSpaceItems : nullptr;
        }
        if (item.screenSpace)
        {
            if (!IsLastViewport())
                return nullptr;
            if (item.particle)
                item.effect = particleEffect;
            return &screenSpaceItems;
        }
        // Read before the particle effect (itself transparent) may replace it.
        const bool transparent = item.effect.Get() != nullptr && item.effect->IsTransparent();
        if (item.mesh.Get() != nullptr)
        {
            if (item.particle)
                item.effect = particleEffect;
            // The sign is tested before the cast, as a negative part would turn into a huge
            // unsigned number.
            const bool validPart = item.part >= 0 && static_cast<std::size_t>(item.part) < item.mesh->GetPartsCount();
            if (!validPart)
                return nullptr;  // nothing of the mesh could be drawn
            const bool translucent = item.mesh->GetPart(static_cast<std::size_t>(item.part)).translucent;
            // One transparent side is enough: an opaque part with a transparent effect is blended,
            // and so is a translucent part with an opaque effect.
            return !translucent && !transparent ? &opaqueItems : &blendedItems;
        }
        // Without a mesh, lines and points are accepted, as DrawItem has effects of its own for
        // them. Other primitives are dropped.
        if (item.primitive == Renderer::PRIMITIVE_LINES || item.primitive == Renderer::PRIMITIVE_POINTS)
            return &blendedItems;
        return nullptr;
    }

    void RenderQueue::AddItem(RenderItem& item)
    {
        if (std::vector<RenderItem>* list = Route(item))
            list->push_back(item);
    }

    void RenderQueue::AddItem(RenderItem&& item)
    {
        // Route has to finish before the move, since it reads and completes the item in place.
        if (std::vector<RenderItem>* list = Route(item))
            list->push_back(std::move(item));
    }

    void RenderQueue::AddText(TextRenderContext& context)
    {
        // Text without a texture has nothing to show and is left out.
        if (context.texture.Get() == nullptr)
            return;
        // Sharing one effect lets DrawTextContexts save and restore the states once for a whole
        // run of texts.
        context.effect = textContextEffect;
        textContexts.push_back(context);
    }

    void RenderQueue::AddScreenObject(const Core::SmartPtr<ScreenObject>& object)
    {
        // Null objects are kept out here, so the sort in DrawScreenObjects can compare depths
        // without testing.
        if (object.Get() != nullptr && object->HasEffect())
            screenObjects.PushBack(object);
    }

    void RenderQueue::Clear()
    {
        opaqueItems.clear();
        blendedItems.clear();
        blendedOrder.clear();
        textContexts.clear();
        // Screen-space items belong to the whole window and stay queued until the last viewport
        // has had its turn.
        if (IsLastViewport())
            screenSpaceItems.clear();
    }

    void RenderQueue::Flush()
    {
        if (renderer == nullptr)
            return;
        // The order matters: text lies beneath the later layers unless the depth states decide
        // otherwise, and blended items come after the opaque ones because they mix with the
        // colours already drawn.
        DrawTextContexts();
        SortOpaque();
        DrawItems(opaqueItems, drawOrder);
        SortByDepth(blendedItems, blendedOrder);
        DrawItems(blendedItems, blendedOrder);
        if (IsLastViewport())
            DrawScreenSpaceItems();
    }

    // Items sharing an effect, and within it a mesh, end up adjacent.
    void RenderQueue::SortOpaque()
    {
        // Sorts indices rather than the large items. The same vector serves DrawScreenSpaceItems
        // later, which is fine because the opaque items have been drawn by then.
        drawOrder.resize(opaqueItems.size());
        for (uint32_t i = 0; i < drawOrder.size(); ++i)
            drawOrder[i] = i;
        std::sort(drawOrder.begin(), drawOrder.end(), [this](uint32_t a, uint32_t b) {
            const RenderItem& x = opaqueItems[a];
            const RenderItem& y = opaqueItems[b];
            // std::less gives a total order for pointers to unrelated objects, which the plain <
            // operator does not promise. Which effect comes first is arbitrary; what counts is
            // that equal ones are neighbours.
            if (x.effect.Get() != y.effect.Get())
                return std::less<const void*>()(x.effect.Get(), y.effect.Get());
            if (x.mesh.Get() != y.mesh.Get())
                return std::less<const void*>()(x.mesh.Get(), y.mesh.Get());
            return x.part < y.part;
        });
    }

    // Ascending world z of each item's origin: the farthest first. Only small
    // keys are sorted, away from the large items.
    void RenderQueue::SortByDepth(std::vector<RenderItem>& list, std::vector<uint32_t>& order)
    {
        depthOrder.resize(list.size());
        for (uint32_t i = 0; i < list.size(); ++i)
        {
            // The depth is also stored in the item itself, beside the key made from it.
            RenderItem& item = list[i];
            item.depthKey = OriginDepth(item.worldMatrix);
            depthOrder[i] = {SortableKey(item.depthKey), i};
        }
        // Equal depths keep the order in which they were queued.
        constexpr std::size_t RadixThreshold = 256;
        // Few entries go to std::sort, since the radix sort clears and sums 2048 counters in each
        // of three passes however short the list is. Both ways give the same order.
        if (depthOrder.size() < RadixThreshold)
            std::sort(depthOrder.begin(), depthOrder.end(), [](const DepthEntry& a, const DepthEntry& b) {
                return a.key < b.key || (a.key == b.key && a.index < b.index);
            });
        else
            RadixSortByKey(depthOrder, depthScratch);
        order.resize(list.size());
        // With depths -5, 2 and -5 the order becomes 0, 2, 1: the two equal items first, as
        // queued, then the nearer one.
        for (std::size_t i = 0; i < depthOrder.size(); ++i)
            order[i] = depthOrder[i].index;
    }

    void RenderQueue::DrawItems(std::vector<RenderItem>& list, const std::vector<uint32_t>& order)
    {
        // Sorted items are visited out of memory order: ask for the lines of
        // an item a few draws ahead so that they arrive before it is drawn.
        constexpr std::size_t Ahead = 8;
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            // Near the end of the list there is no item that far ahead, so nothing is asked for.
            if (i + Ahead < order.size())
            {
                const char* next = reinterpret_cast<const char*>(&list[order[i + Ahead]]);
                // Steps through the item in 64-byte strides, one request per cache line of that
                // size.
                for (std::size_t line = 0; line < sizeof(RenderItem); line += 64)
                    __builtin_prefetch(next + line);
            }
            DrawItem(list[order[i]]);
        }
        // The pending texture is a pointer into this list. It has to be handed over before the
        // list can be cleared or changed.
        CommitPendingTexture();
    }

    void RenderQueue::CommitPendingTexture()
    {
        // Both pointers are set together and cleared together; null means that nothing is waiting.
        if (pendingEffect != nullptr)
            pendingEffect->SetTexture(1, *pendingTexture);
        pendingEffect = nullptr;
        pendingTexture = nullptr;
    }

    void RenderQueue::DrawItem(RenderItem& item)
    {
        Renderer::IRenderer& r = *renderer;
        // The texture of a sprite or particle is not written to the shared effect at once but
        // remembered. In a run of sprites with textures A, B and C each is drawn with its own,
        // while the effect itself receives just C at the end.
        if ((item.useDefaults || item.particle) && item.effect.Get() != nullptr)
        {
            // A change of effect ends the run, so the effect before gets its last texture now.
            if (pendingEffect != item.effect.Get())
                CommitPendingTexture();
            pendingEffect = item.effect.Get();
            pendingTexture = &item.texture;
        }

        Renderer::Effect* effect = item.effect.Get();
        // The primitive overrides the item's own effect, so lines and points are drawn with the
        // queue's effects whatever Route or the caller set.
        if (item.primitive == Renderer::PRIMITIVE_LINES)
            effect = lineEffect.Get();
        else if (item.primitive == Renderer::PRIMITIVE_POINTS)
            effect = pointEffect.Get();
        // An item that reaches the draw without an effect (or with an empty
        // one) has no states to draw with: it is skipped.
        if (effect == nullptr)
            return;
        Renderer::Technique* technique = effect->GetFirstTechnique();
        Renderer::Pass* pass = effect->GetFirstPass();
        if (technique == nullptr || pass == nullptr)
            return;
        // While an effect is pending, its own texture slot is out of date and the remembered
        // texture is the right one.
        const Core::SmartPtr<Renderer::ITexture>& texture = effect == pendingEffect ? *pendingTexture : effect->textures[1];

        r.SetPrimitiveType(item.primitive);
        r.SetTexture(0, texture);
        if (item.particle)
        {
            if (auto* particles = dynamic_cast<Renderer::ParticleEffect*>(effect))
            {
                // The effect is shared between particles, so the blend factors of this item have
                // to be written before UpdateStates, and that has to run before the pass is
                // applied.
                particles->sourceBlend = item.sourceBlend;
                particles->destinationBlend = item.destinationBlend;
            }
            // The effect's own parameters must be complete when it updates.
            CommitPendingTexture();
            effect->UpdateStates();
        }
        // Saving has to come before Apply, or RestoreStates would bring back the states of this
        // pass instead of those from before it.
        technique->SaveStates(r);
        pass->Apply(r);

        if (Mesh* mesh = item.mesh.Get())
        {
            // Asked once and kept, so that the mesh is drawn and unbound in the same way as it was
            // bound.
            const bool buffers = mesh->HasVertexBuffer();
            if (buffers)
                mesh->BindBuffers(r);
            else
                mesh->BindArrays(r);
            r.SetCurrentColor(item.colour);
            r.SetModelMatrix(item.worldMatrix);
            r.SetTextureMatrix(0, item.textureMatrix);
            if (buffers)
            {
                mesh->DrawPartElements(r, item.part);
                mesh->UnbindBuffers(r);
            }
            else
            {
                mesh->DrawPart(r, item.part);
                mesh->UnbindArrays(r);
            }
        }
        else
        {
            r.SetModelMatrix(item.worldMatrix);
            r.SetVertexArray(AsFloats(item.vertices));
            r.SetCurrentColor(item.colour);
            // Items with no vertices still run through the state changes, but nothing is drawn for
            // them.
            if (item.vertices != nullptr && item.vertexCount > 0)
                r.Draw(item.vertexCount);
            r.SetVertexArray(nullptr);
            r.SetColorArray(nullptr);
        }

        // Undoes SaveStates before the texture is taken away, so the next item starts from the
        // same states as this one.
        technique->RestoreStates(r);
        r.SetTexture(0, NoTexture);
    }

    // Draws one text or screen object from its own arrays. The caller has bound the texture and
    // applied the states; this method sets matrices, arrays and colour and clears the arrays at
    // the end.
    void RenderQueue::DrawScreenQuad(const ScreenObject& object, int primitive)
    {
        Renderer::IRenderer& r = *renderer;
        const Math::Matrix4x4* world = object.GetWorldMatrix();
        const Math::Matrix4x4* textureMatrix = object.GetTextureMatrix();
        // An object without a matrix gets a default one, so it does not inherit the matrix of the
        // object drawn before it.
        r.SetModelMatrix(world != nullptr ? *world : Math::Matrix4x4());
        r.SetTextureMatrix(0, textureMatrix != nullptr ? *textureMatrix : Math::Matrix4x4());
        r.SetColorArray(nullptr);
        r.SetSecondaryColorArray(nullptr);
        r.SetNormalArray(nullptr);
        r.SetVertexArray(AsFloats(object.GetVertices()));
        r.SetIndexArray(object.GetIndices());
        r.SetTextureCoordinateArray(0, object.GetTexCoords());
        r.SetCurrentColor(object.GetColor());
        r.SetPrimitiveType(static_cast<Renderer::PrimitiveType>(primitive));
        const int count = object.GetIndexCount();
        // DrawRange includes its last element, so 6 indices are drawn as 0 to 5. The test on count
        // keeps an empty object from asking for the range 0 to -1.
        if (count > 0 && object.GetVertices() != nullptr && object.GetIndices() != nullptr)
            r.DrawRange(0, count - 1);
        // The arrays belong to the object, which may be gone by the next draw.
        ClearClientArrays(r);
    }

    void RenderQueue::DrawTextContexts()
    {
        if (textContexts.empty())
            return;
        Renderer::IRenderer& r = *renderer;
        const Renderer::ViewportRect vp = r.GetViewport();
        const Math::Matrix4x4 savedView = r.GetViewMatrix();
        r.SetViewMatrix(Math::Matrix4x4());
        const Math::Matrix4x4 savedProjection = r.GetProjectionMatrix();
        // In floats: a viewport may stand at the ends of the int range.
        const float left = static_cast<float>(vp.x);
        const float bottom = static_cast<float>(vp.y);
        // Makes text coordinates window pixels: a viewport at x = 100 with a width of 400 spans
        // 100 to 500.
        r.SetProjectionMatrix(Math::Matrix4x4::MakeOrthographic(left, left + static_cast<float>(vp.width), bottom,
                                                                 bottom + static_cast<float>(vp.height)));

        // The raw pointers of one text's effect and texture, compared with its neighbours below.
        // The contexts in the list hold the references that keep them valid.
        struct Binding
        {
            Renderer::Technique* technique = nullptr;
            Renderer::Pass* pass = nullptr;
            Renderer::ITexture* texture = nullptr;
        };
        auto bindingOf = [](const TextRenderContext& context) {
            Binding b;
            if (Renderer::Effect* effect = context.effect.Get())
            {
                b.technique = effect->GetFirstTechnique();
                b.pass = effect->GetFirstPass();
            }
            b.texture = context.texture.Get();
            return b;
        };

        // Neighbours that share a binding are drawn without rebinding. What differs from the
        // previous text is set, and what differs from the next one is released. For textures A, A,
        // B with one technique, the states are saved once and restored once, while A and B are
        // each bound once. The empty bindings at both ends make the first text set everything and
        // the last release it.
        Binding previous;
        for (std::size_t i = 0; i < textContexts.size(); ++i)
        {
            const Binding current = bindingOf(textContexts[i]);
            const Binding next = i + 1 < textContexts.size() ? bindingOf(textContexts[i + 1]) : Binding();
            if (current.texture != nullptr && current.texture != previous.texture)
                r.SetTexture(0, current.texture);
            if (current.technique != nullptr && current.technique != previous.technique)
                current.technique->SaveStates(r);
            if (current.pass != nullptr && current.pass != previous.pass)
                current.pass->Apply(r);
            DrawScreenQuad(textContexts[i], Renderer::PRIMITIVE_TRIANGLES);
            if (current.technique != nullptr && current.technique != next.technique)
                current.technique->RestoreStates(r);
            if (current.texture != nullptr && current.texture != next.texture)
                r.SetTexture(0, nullptr);
            previous = current;
        }

        // Each text loaded its own texture matrix, so unit 0 is given a default one again; the
        // earlier matrix was not saved.
        r.SetTextureMatrix(0, Math::Matrix4x4());
        r.SetProjectionMatrix(savedProjection);
        r.SetViewMatrix(savedView);
    }

    void RenderQueue::DrawScreenSpaceItems()
    {
        Renderer::IRenderer& r = *renderer;
        const Renderer::DisplaySettings display = r.GetDisplaySettings();
        // A window without height would make the aspect ratio below divide by zero.
        if (display.width <= 0 || display.height <= 0)
            return;

        const WindowState savedWindow = CoverWholeWindow(r, display);

        // Sorting needs the items' world matrices alone, so it does not depend on the view set
        // below.
        SortByDepth(screenSpaceItems, drawOrder);

        const Math::Matrix4x4 savedView = r.GetViewMatrix();
        const Math::Matrix4x4 savedProjection = r.GetProjectionMatrix();
        const float aspect = static_cast<float>(display.width) / static_cast<float>(display.height);
        r.SetProjectionMatrix(Math::Matrix4x4::MakePerspective(45.0f, aspect, 1.0f, 10000.0f));
        // At z = 0 one unit is one pixel, the origin in the window's centre.
        const double distance = display.height / (2.0 * std::tan(0.39269908169872414));
        r.SetViewMatrix(Math::Matrix4x4::MakeTranslation(0.0f, 0.0f, static_cast<float>(-distance)));

        DrawItems(screenSpaceItems, drawOrder);

        r.SetViewMatrix(savedView);
        r.SetProjectionMatrix(savedProjection);
        RestoreWindow(r, savedWindow);
    }

    // Also empties the list that a pass is drawing or has drawn, so no reference to a screen
    // object remains in either.
    void RenderQueue::ClearScreenObjects()
    {
        screenObjects.Clear();
        drawnScreenObjects.Clear();
    }

    void RenderQueue::DrawScreenObjects()
    {
        if (renderer == nullptr)
        {
            // Emptied even without a renderer, so that objects do not pile up and stay alive.
            screenObjects.Clear();
            return;
        }
        Renderer::IRenderer& r = *renderer;
        // Equal depths keep the order in which they were queued.
        screenObjects.StableSort([](const Core::SmartPtr<ScreenObject>& a, const Core::SmartPtr<ScreenObject>& b) {
            // Ascending depth, so objects with a greater value are drawn later and end up on top.
            return a->GetDepth() < b->GetDepth();
        });
        // The pass draws what was queued until now; the queue starts anew.
        // The lists trade storage, so a warm pass allocates nothing.
        screenObjects.Swap(spareScreenObjects);
        drawnScreenObjects.Swap(spareScreenObjects);
        // What a pass under way (this one's caller) had left to draw goes
        // once this pass is done.
        ScreenObjects::Items outerLeftOver;
        // The former drawn list is empty unless an outer pass is still going through it. Its
        // objects are then kept alive in this local until the nested pass returns, and the spare
        // list is empty again.
        if (!spareScreenObjects.empty())
            outerLeftOver.swap(spareScreenObjects);

        const Renderer::DisplaySettings display = r.GetDisplaySettings();
        const WindowState savedWindow = CoverWholeWindow(r, display);
        const Math::Matrix4x4 savedView = r.GetViewMatrix();
        r.SetViewMatrix(Math::Matrix4x4());
        const Math::Matrix4x4 savedProjection = r.GetProjectionMatrix();
        // One unit is one pixel with the origin at the lower left: a window of 800 by 600 spans 0
        // to 800 and 0 to 600.
        r.SetProjectionMatrix(Math::Matrix4x4::MakeOrthographic(0.0f, static_cast<float>(display.width), 0.0f,
                                                                 static_cast<float>(display.height)));

        // A Prepare may destroy the queue: the pass then ends, and the
        // renderer is restored all the same.
        const OpenPass open(*this);
        drawnScreenObjects.ForEach([this, &r, &open](ScreenObject& object) { DrawScreenObject(r, object, open); });
        // From here on no member may be used unless the queue still exists. The restoring calls
        // below go through the local reference r and locals, not through the queue.
        const bool queueStayed = open.queue != nullptr;

        r.SetTextureMatrix(0, Math::Matrix4x4());
        r.SetProjectionMatrix(savedProjection);
        r.SetViewMatrix(savedView);
        RestoreWindow(r, savedWindow);
        // Drops the references to the drawn objects but leaves the list in place for the next
        // pass.
        if (queueStayed)
            drawnScreenObjects.Clear();
    }

    void RenderQueue::DrawScreenObject(Renderer::IRenderer& r, ScreenObject& object, const OpenPass& open)
    {
        // Effect and texture are held by smart pointer during the draw. Prepare runs the object's
        // own code, and if that replaced the effect, the raw technique and pass pointers below
        // would otherwise dangle.
        Core::SmartPtr<Renderer::Effect> effect = object.GetEffect();
        Renderer::Technique* technique = effect.Get() != nullptr ? effect->GetFirstTechnique() : nullptr;
        Renderer::Pass* pass = effect.Get() != nullptr ? effect->GetFirstPass() : nullptr;
        Core::SmartPtr<Renderer::ITexture> texture = object.GetTexture();
        object.Prepare();
        // DrawScreenQuad reads the queue's renderer, so a destroyed queue ends the draw here.
        // Nothing has been bound or saved yet, so there is nothing to undo.
        if (open.queue == nullptr)
            return;
        if (texture.Get() != nullptr)
            r.SetTexture(0, texture);
        if (technique != nullptr)
            technique->SaveStates(r);
        if (pass != nullptr)
            pass->Apply(r);
        // Kind 2 is a line object: drawn stippled, with the renderer's
        // pattern and factor. Setting the factor sends both to the
        // context, which starts out with a solid pattern.
        const bool stippled = object.GetType() == 2;
        // Remembers whether stippling was already on, so that a line object does not switch it off
        // for the drawing that follows.
        const bool wasStippled = stippled && r.IsLineStipple();
        if (stippled)
        {
            r.SetLineStippleFactor(r.GetLineStippleFactor());
            r.SetLineStipple(true);
        }
        DrawScreenQuad(object, object.GetPrimitive());
        if (stippled)
            r.SetLineStipple(wasStippled);
        // Undone in the reverse order of the setup: stipple, states, then texture.
        if (technique != nullptr)
            technique->RestoreStates(r);
        if (texture.Get() != nullptr)
            r.SetTexture(0, nullptr);
    }
}
