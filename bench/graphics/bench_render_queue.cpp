// Queue, sort and flush of 10,000 sprite items through a renderer that
// only counts its calls: the cost of the render queue itself per frame.

#include "Engine_Application.h"
#include "Engine_BoundingVolume.h"
#include "Engine_SceneGraph.h"
#include "RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace
{
    void BM_QueueSortFlushSprites(benchmark::State& state)
    {
        const int count = static_cast<int>(state.range(0));
        Engine::BoundingVolume::CreateScratch();
        Testing::RecordingRenderer renderer;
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
}

BENCHMARK(BM_QueueSortFlushSprites)->Arg(10000)->Unit(benchmark::kMillisecond);

// The program entry of the engine asks for the game's application; this
// benchmark has none.
Core::SmartPtr<Engine::Application> CreateApplication(const char*) { return nullptr; }
