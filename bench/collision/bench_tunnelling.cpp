// A small circle fired at a thin static segment at speeds up to and beyond
// the sub-step cap: reports the fraction of shots that pass through without
// an entry (aim: none) and the time of one swept test.

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr float kRadius = 0.25f;
constexpr int kShots = 256;

// One shot: a circle object moved from above the floor to below it.
struct Shot
{
    Collision2D::CollisionActor actor;
    Collision2D::CollisionAnimation animation;
    Collision2D::CollisionFrame frame;
    Collision2D::DynamicObject object;

    Shot(const Math::Point2D& from, const Math::Point2D& to)
    {
        frame.SetBoundingRectangle(Collision2D::MarrowRect(kRadius, -kRadius, kRadius, -kRadius), false);
        frame.AddCollisionData(Math::Point2D(0.0f, 0.0f), kRadius, 1, false);
        animation.AddCollisionFrame(&frame);
        actor.AddCollisionAnimation(&animation);
        object.AddCollisionData(&actor, 0, 0);
        object.SetCollisionType(1);
        object.SetCollisionThickness(0.1f);
        object.SetOldPosition(from);
        object.SetPosition(to);
        object.UpdateMotion();
    }
};

// Every shot's path crosses the floor well inside its ends, so every shot
// must be caught.
std::vector<std::unique_ptr<Shot>> MakeShots(float speed)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> start(0.0f, 1.0f);
    std::uniform_real_distribution<float> angle(-0.5f, 0.5f);  // radians from straight down
    std::vector<std::unique_ptr<Shot>> shots;
    for (int k = 0; k < kShots; ++k)
    {
        const float a = angle(random);
        const Math::Vector2D direction(std::sin(a), -std::cos(a));
        // Start above the floor by part of the path, end below it.
        const float above = kRadius + 0.01f + start(random) * speed * 0.9f;
        const Math::Point2D from(start(random) * 4.0f - 2.0f, above);
        const Math::Point2D to = from + direction * speed;
        if (to.y > -kRadius - 0.01f)
            continue;  // too slow to get through at this start: not a tunnelling case
        shots.push_back(std::make_unique<Shot>(from, to));
    }
    return shots;
}

void BM_CircleAgainstThinSegment(benchmark::State& state)
{
    const float speed = static_cast<float>(state.range(0)) / 10.0f;
    std::vector<std::unique_ptr<Shot>> shots = MakeShots(speed);
    Collision2D::StaticCollisionLineSegment floor;
    floor.SetLineSegment(new Math::LineSegment2D(Math::Point2D(-100.0f, 0.0f), Math::Point2D(100.0f, 0.0f)));
    const std::uint8_t layer = 0;

    long long tests = 0;
    long long passed = 0;
    std::size_t next = 0;
    for (auto _ : state)
    {
        Shot& shot = *shots[next];
        next = next + 1 == shots.size() ? 0 : next + 1;
        shot.object.results.currentLineSegmentsNumber = 0;
        shot.object.SweepStaticLineSegment(&floor, &layer);
        passed += shot.object.results.currentLineSegmentsNumber == 0 ? 1 : 0;
        ++tests;
    }
    state.counters["shots"] = static_cast<double>(shots.size());
    state.counters["sub_steps_last"] = shots.empty() ? 0.0 : shots.back()->object.subStepCount;
    state.counters["passed_through"] = tests > 0 ? static_cast<double>(passed) / static_cast<double>(tests) : 0.0;
}

} // namespace

// Speeds in tenths of a unit per step: up to the cap of 20 sub-steps
// (19.4 units) and beyond it.
BENCHMARK(BM_CircleAgainstThinSegment)->Arg(10)->Arg(50)->Arg(100)->Arg(150)->Arg(194)->Arg(400)->Arg(1000);
