// Queue, sort and flush of 10,000 sprite items through a renderer that
// only counts its calls: the cost of the render queue itself per frame.
// Two sinks: the recording renderer of the tests (with its logs off it still
// copies and counts every state it is given), and a sink that ignores every
// call but the draws, so that the second figure is the queue's own.

#include "Engine_Application.h"
#include "Engine_BoundingVolume.h"
#include "Engine_SceneGraph.h"
#include "RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace
{
    // Ignores the calls a sprite draw makes and counts only the draws;
    // everything else is the recording renderer's.
    class NullSink : public Testing::RecordingRenderer
    {
    public:
#define MARROW_IGNORED_STATE(Kind, Type)                \
    void Set##Kind(const Renderer::Type&) override {} \
    void Get##Kind(Renderer::Type&) override {}
        MARROW_IGNORED_STATE(Material, Material)
        MARROW_IGNORED_STATE(NormalizeNormals, NormalizeNormalsState)
        MARROW_IGNORED_STATE(Lighting, LightingState)
        MARROW_IGNORED_STATE(TextureUnit7, TextureUnit7State)
        MARROW_IGNORED_STATE(TextureUnit6, TextureUnit6State)
        MARROW_IGNORED_STATE(TextureUnit5, TextureUnit5State)
        MARROW_IGNORED_STATE(TextureUnit4, TextureUnit4State)
        MARROW_IGNORED_STATE(TextureUnit3, TextureUnit3State)
        MARROW_IGNORED_STATE(TextureUnit2, TextureUnit2State)
        MARROW_IGNORED_STATE(TextureUnit1, TextureUnit1State)
        MARROW_IGNORED_STATE(TextureUnit0, TextureUnit0State)
        MARROW_IGNORED_STATE(Line, LineState)
        MARROW_IGNORED_STATE(Point, PointState)
        MARROW_IGNORED_STATE(Dithering, DitheringState)
        MARROW_IGNORED_STATE(TriangleOffset, TriangleOffsetState)
        MARROW_IGNORED_STATE(StencilBuffer, StencilBufferState)
        MARROW_IGNORED_STATE(DepthBuffer, DepthBufferState)
        MARROW_IGNORED_STATE(Shading, ShadingState)
        MARROW_IGNORED_STATE(Filling, FillingState)
        MARROW_IGNORED_STATE(Fog, FogState)
        MARROW_IGNORED_STATE(Culling, CullingState)
        MARROW_IGNORED_STATE(AlphaTesting, AlphaTestingState)
        MARROW_IGNORED_STATE(AlphaBlending, AlphaBlendingState)
        MARROW_IGNORED_STATE(Scissor, ScissorState)
        MARROW_IGNORED_STATE(ColorMask, ColorMaskState)
#undef MARROW_IGNORED_STATE
        void SetTexture(int, const Core::SmartPtr<Renderer::ITexture>&) override {}
        void SetCurrentColor(const Math::Color&) override {}
        void SetVertexArray(const float*) override {}
        void SetNormalArray(const float*) override {}
        void SetColorArray(const Math::Color*) override {}
        void SetSecondaryColorArray(const Math::Color*) override {}
        void SetTextureCoordinateArray(int, const float*) override {}
        void SetIndexArray(const uint32_t*) override {}
        void SetIndexArray(const uint16_t*) override {}
        void SetPrimitiveType(Renderer::PrimitiveType) override {}
        void SetModelMatrix(const Math::Matrix4x4&) override {}
        void SetTextureMatrix(int, const Math::Matrix4x4&) override {}
        void DrawRange(int, int) override { ++drawCount; }
    };

    template <class Sink>
    void QueueSortFlushSprites(benchmark::State& state)
    {
        const int count = static_cast<int>(state.range(0));
        Engine::BoundingVolume::CreateScratch();
        Sink renderer;
        renderer.recordCalls = false;
        renderer.recordDraws = false;
        Engine::SceneGraph graph(&renderer);
        graph.viewportCount = 1;
        Engine::RenderQueue& queue = graph.GetRenderQueue();
        Core::SmartPtr<Renderer::ITexture> textures[4];
        for (auto& texture : textures)
            texture = new Testing::FakeTexture(256, 256);

        for (auto _ : state)
        {
            for (int i = 0; i < count; ++i)
            {
                Engine::RenderItem item;
                // Depths in a scrambled order so that the sort has work to do.
                const float z = static_cast<float>((i * 7919) % count) * -0.01f;
                item.worldMatrix = Math::Matrix4x4::MakeTranslation(static_cast<float>(i % 100), 0.0f, z);
                item.texture = textures[i % 4];
                item.useDefaults = true;
                item.part = 0;
                queue.AddItem(std::move(item));
            }
            queue.Flush();
            queue.Clear();
        }
        state.SetItemsProcessed(state.iterations() * count);
        benchmark::DoNotOptimize(renderer.drawCount);
    }

    void BM_QueueSortFlushSprites(benchmark::State& state) { QueueSortFlushSprites<Testing::RecordingRenderer>(state); }
    void BM_QueueSortFlushSpritesNullSink(benchmark::State& state) { QueueSortFlushSprites<NullSink>(state); }
}

BENCHMARK(BM_QueueSortFlushSprites)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueSortFlushSpritesNullSink)->Arg(10000)->Unit(benchmark::kMillisecond);

// The program entry of the engine asks for the game's application; this
// benchmark has none.
Core::SmartPtr<Engine::Application> CreateApplication(const char*) { return nullptr; }
