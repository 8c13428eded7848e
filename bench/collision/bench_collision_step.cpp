// One collision step of a layer of moving circle objects with two static
// segments for every three movers on a grid of 100-unit cells (a layer holds
// at most 2,999 static segments, as many as its ids name: 2,666 at 4,000
// movers), and the heap allocations a warm step makes (counted through a
// replaced global operator new). The argument is the number of movers; the
// area grows with it, so that the density stays that of 1,000 movers on
// 3,000 x 3,000 units: a step that scales linearly
// keeps its time per mover from 250 to 4,000. The counters of work per mover
// (cells, static list entries, pair candidates), taken once after the
// warm-up, show that the scene keeps its density.
//
// us_per_mover is the step's processor time per mover, in microseconds. The
// last line gives its growth: each size's figure over the figure at 250
// movers (the medians' when the run has repetitions).

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>
#include <random>
#include <string>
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

constexpr float kAreaOf1000 = 3000.0f;

struct Scene
{
    CollisionEngine engine;
    CollisionActor actor;
    std::vector<CollisionId> ids;
    std::vector<Math::Point2D> positions;
    std::vector<Math::Vector2D> velocities;

    float side;  // of the square area

    explicit Scene(int movers) : side(kAreaOf1000 * std::sqrt(static_cast<float>(movers) / 1000.0f))
    {
        engine.Clear();
        const std::uint8_t layer = *engine.AddLayer();
        engine.SetGrid(layer, Math::Point2D(0, 0), static_cast<int>(side), static_cast<int>(side), 100);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(0.0f, side);
        std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
        for (int i = 0; i < 2 * movers / 3; ++i)
        {
            const Math::Point2D a(place(random), place(random));
            const Math::Point2D b(a.x + 30.0f * turn(random), a.y + 30.0f * turn(random));
            auto* segment = new StaticCollisionLineSegment();
            segment->SetLineSegment(new Math::LineSegment2D(a, b));
            if (engine.AddCollision(segment, layer, Math::Point2D(0, 0)) == 0)
                delete segment;
        }

        auto* animation = new CollisionAnimation();
        auto* frame = new CollisionFrame();
        frame->SetBoundingRectangle(MarrowRect(5, -5, 5, -5), true);
        frame->AddCollisionData(Math::Point2D(0, 0), 5.0f, 0, true);
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
        for (int i = 0; i < movers; ++i)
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
            if (p.x < 0.0f || p.x > side)
                v.x = -v.x;
            if (p.y < 0.0f || p.y > side)
                v.y = -v.y;
            engine.SetObjectPosition(ids[i], p);
        }
        engine.Update(1.0f / 60.0f);
    }

    // Per mover of the last step: the cells its swept box covers, the static
    // entries listed in them and its pair candidates.
    struct Work
    {
        double cells = 0.0;
        double staticEntries = 0.0;
        double candidates = 0.0;
    };
    Work CountWork() const
    {
        Work work;
        CollisionLayer& layer = *engine.GetLayer(0);
        CollisionGrid& grid = layer.GetGrid();
        for (CollisionId id : ids)
        {
            const DynamicObject& object = *engine.GetDynamicObject(id);
            work.candidates += object.candidateCount;
            for (std::int32_t c = object.firstColumn; c <= object.lastColumn; ++c)
            {
                for (std::int32_t r = object.firstRow; r <= object.lastRow; ++r)
                {
                    work.cells += 1.0;
                    work.staticEntries += static_cast<double>(grid.StaticLineSegmentEntries(grid.Cell(c, r)).size());
                }
            }
        }
        const double movers = static_cast<double>(ids.size());
        return {work.cells / movers, work.staticEntries / movers, work.candidates / movers};
    }
};

void BM_CollisionStep(benchmark::State& state)
{
    const int movers = static_cast<int>(state.range(0));
    Scene scene(movers);
    for (int i = 0; i < 600; ++i)
        scene.Step();
    const Scene::Work work = scene.CountWork();
    long long allocations = 0;
    long long steps = 0;
    // Timed here rather than through a rate counter, which the console
    // prints in seconds.
    const std::clock_t start = std::clock();
    for (auto _ : state)
    {
        const long long before = allocationCount.load();
        scene.Step();
        allocations += allocationCount.load() - before;
        ++steps;
    }
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["cells_per_mover"] = work.cells;
    state.counters["statics_per_mover"] = work.staticEntries;
    state.counters["candidates_per_mover"] = work.candidates;
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["us_per_mover"] = 1e6 * seconds / (static_cast<double>(steps) * movers);
}
BENCHMARK(BM_CollisionStep)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

constexpr int kReferenceMovers = 250;

// Shows the runs as the command line asks and keeps each size's time per
// mover: its median when there are repetitions, else its one run's.
class GrowthReporter : public benchmark::BenchmarkReporter
{
public:
    explicit GrowthReporter(benchmark::BenchmarkReporter& shown) : shown(shown) {}

    bool ReportContext(const Context& context) override { return shown.ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        shown.ReportRuns(runs);
        for (const Run& run : runs)
        {
            const auto counter = run.counters.find("us_per_mover");
            if (run.error_occurred || counter == run.counters.end())
                continue;
            const int movers = std::atoi(run.run_name.args.c_str());
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[movers] = counter->second.value;
            else if (run.run_type == Run::RT_Iteration)
                singles[movers] = counter->second.value;
        }
    }

    void Finalize() override { shown.Finalize(); }

    // "growth of us_per_mover over 250 movers: 500: 1.04, ...", or why not.
    void PrintGrowth() const
    {
        const std::map<int, double>& figures = medians.empty() ? singles : medians;
        const auto reference = figures.find(kReferenceMovers);
        if (reference == figures.end() || reference->second <= 0.0)
        {
            std::printf("no growth of us_per_mover: the case of %d movers did not run\n", kReferenceMovers);
            return;
        }
        std::printf("growth of us_per_mover over %d movers (%s):", kReferenceMovers,
                    medians.empty() ? "one run each" : "medians");
        const char* separator = " ";
        for (const auto& [movers, figure] : figures)
        {
            if (movers == kReferenceMovers)
                continue;
            std::printf("%s%d: %.2f", separator, movers, figure / reference->second);
            separator = ", ";
        }
        std::printf("\n");
    }

private:
    benchmark::BenchmarkReporter& shown;
    std::map<int, double> medians;
    std::map<int, double> singles;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GrowthReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGrowth();
    benchmark::Shutdown();
    return 0;
}
