// One collision step of a layer with 1,000 moving circle objects and 2,000
// static segments on a grid of 100-unit cells, and the heap allocations a warm
// step makes (counted through a replaced global operator new).

#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace
{
std::atomic<long long> allocationCount{0};
}

// The replaced operators below are a matched malloc/free pair; the compiler
// cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace
{

using namespace Collision2D;

constexpr float kArea = 3000.0f;

struct Scene
{
    CollisionEngine engine;
    CollisionActor actor;
    std::vector<CollisionId> ids;
    std::vector<Math::Point2D> positions;
    std::vector<Math::Vector2D> velocities;

    Scene()
    {
        engine.Clear();
        const std::uint8_t layer = engine.AddLayer();
        engine.SetGrid(layer, Math::Point2D(0, 0), static_cast<int>(kArea), static_cast<int>(kArea), 100);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(0.0f, kArea);
        std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
        for (int i = 0; i < 2000; ++i)
        {
            const Math::Point2D a(place(random), place(random));
            const Math::Point2D b(a.x + 30.0f * turn(random), a.y + 30.0f * turn(random));
            auto* segment = new StaticCollisionLineSegment();
            segment->SetLineSegment(new Math::LineSegment2D(a, b));
            engine.AddCollision(segment, layer, Math::Point2D(0, 0));
        }

        auto* animation = new CollisionAnimation();
        auto* frame = new CollisionFrame();
        frame->SetBoundingRectangle(MarrowRect(5, -5, 5, -5), true);
        frame->AddCollisionData(Math::Point2D(0, 0), 5.0f, 0, true);
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
        for (int i = 0; i < 1000; ++i)
        {
            auto* object = new DynamicObject();
            object->AddCollisionData(&actor, 0, 0);
            object->SetCollisionType(1);
            for (int z = 0; z < 255; ++z)
                object->SetCanCollid(z, 1);
            const Math::Point2D p(place(random), place(random));
            ids.push_back(engine.AddCollision(object, layer, p));
            object->ResetMotion();
            positions.push_back(p);
            velocities.push_back(Math::Vector2D(3.0f * turn(random), 3.0f * turn(random)));
        }
    }
    ~Scene()
    {
        engine.Clear();
        actor.DestroyContents();
    }

    void Step()
    {
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            Math::Point2D& p = positions[i];
            Math::Vector2D& v = velocities[i];
            p = p + v;
            if (p.x < 0.0f || p.x > kArea)
                v.x = -v.x;
            if (p.y < 0.0f || p.y > kArea)
                v.y = -v.y;
            engine.SetObjectPosition(ids[i], p);
        }
        engine.Update(1.0f / 60.0f);
    }
};

void BM_CollisionStep(benchmark::State& state)
{
    Scene scene;
    for (int i = 0; i < 600; ++i)
        scene.Step();
    long long allocations = 0;
    long long steps = 0;
    for (auto _ : state)
    {
        const long long before = allocationCount.load();
        scene.Step();
        allocations += allocationCount.load() - before;
        ++steps;
    }
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_CollisionStep)->Unit(benchmark::kMillisecond);

} // namespace
