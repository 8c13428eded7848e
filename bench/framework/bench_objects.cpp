// One update of a layer holding 5,000 animated sprites, without drawing:
// the layer's commit passes, every sprite's frame step, and the scene graph's
// advance of the animations.

#include "Engine_Application.h"
#include "Engine_SpriteAnimation.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Sprite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    // A sprite over engine animations that need no texture, so that the
    // benchmark runs without a rendering context.
    class BenchSprite : public Marrowgate::Sprite
    {
    public:
        explicit BenchSprite(const Engine::Sprite::Animations& animations)
        {
            AttachEngineSprite(animations);
        }
    };

    Engine::Sprite::Animations MakeAnimations()
    {
        std::vector<Engine::SpriteFrame> frames;
        for (uint32_t i = 0; i < 8; ++i)
            frames.push_back({i, 0, 0.05f});
        Core::SmartPtr<Engine::SpriteAnimation> walk = MARROW_NEW Engine::SpriteAnimation(nullptr, 64, 64, frames);
        walk->SetName("walk");
        return {walk};
    }

    // range(1): 1 also advances the animations through the layer's scene node.
    void LayerUpdateOfAnimatedSprites(benchmark::State& state)
    {
        const int count = static_cast<int>(state.range(0));
        const bool withSceneGraph = state.range(1) != 0;
        Core::SmartPtr<Marrowgate::Layer> layer = MARROW_NEW Marrowgate::Layer(0.0f);
        Engine::Sprite::Animations animations = MakeAnimations();
        for (int i = 0; i < count; ++i)
        {
            auto* sprite = MARROW_NEW BenchSprite(animations);
            sprite->SetPosition(static_cast<float>(i % 100) * 10.0f, static_cast<float>(i / 100) * 10.0f);
            sprite->Play(true);
            layer->AddGameObject(sprite);
        }
        layer->Update(1.0f / 60.0f);   // commits the additions

        for (auto _ : state)
        {
            layer->Update(1.0f / 60.0f);
            if (withSceneGraph)
                layer->GetNode()->Update(1.0f / 60.0f);
        }
        state.SetItemsProcessed(state.iterations() * count);
        layer->ReleaseFromEngines();
    }

    BENCHMARK(LayerUpdateOfAnimatedSprites)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMicrosecond);
}

// The engine's program entry asks for an application; the benchmark never
// runs it.
Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    (void)commandLine;
    return nullptr;
}
