// Our engine against Box2D 2.4 on the same two scenes at dt 1/60: 500
// circles settled in a box of static segments, and a pyramid of 20 rows of
// boxes on a floor. Our engine runs at accuracy 200 (200 sweeps in each of
// its two passes) and Box2D at 200 velocity and 200 position iterations,
// with sleeping off so that both do the full work every step. Each benchmark
// iteration steps both worlds once; the counters give the time per step of
// each and their ratio (ours over Box2D). Our side includes the contact
// finding the game does in its collision step; Box2D's includes its own.

#include "bench_scenes.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

namespace
{
constexpr float Dt = 1.0f / 60.0f;
constexpr uint32_t Accuracy = 200;
constexpr int32 VelocityIterations = 200;
constexpr int32 PositionIterations = 200;
constexpr int WarmUpSteps = 240;

struct Worlds
{
    std::unique_ptr<BenchScenes::Scene> ours;
    std::unique_ptr<b2World> theirs;
};

b2Body* AddStatic(b2World& world)
{
    b2BodyDef def;
    return world.CreateBody(&def);
}

void AddEdge(b2Body* ground, float x1, float y1, float x2, float y2)
{
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(x1, y1), b2Vec2(x2, y2));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.friction = BenchScenes::Friction;
    ground->CreateFixture(&fixture);
}

void AddDynamic(b2World& world, float x, float y, const b2Shape& shape, float area)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, y);
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f / area;  // mass 1, as on our side
    fixture.friction = BenchScenes::Friction;
    fixture.restitution = BenchScenes::Restitution;
    body->CreateFixture(&fixture);
}

std::unique_ptr<b2World> MakeBox2DWorld()
{
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
    world->SetAllowSleeping(false);
    return world;
}

// 500 circles of radius 0.5 dropped in a 30-wide box.
Worlds MakeCircles()
{
    Worlds worlds;
    worlds.ours = std::make_unique<BenchScenes::Scene>(Accuracy);
    worlds.theirs = MakeBox2DWorld();
    worlds.ours->AddWall(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 1.0f));
    worlds.ours->AddWall(Math::Point2D(-15.0f, 0.0f), Math::Vector2D(1.0f, 0.0f));
    worlds.ours->AddWall(Math::Point2D(15.0f, 0.0f), Math::Vector2D(-1.0f, 0.0f));
    b2Body* ground = AddStatic(*worlds.theirs);
    AddEdge(ground, -15.0f, 0.0f, 15.0f, 0.0f);
    AddEdge(ground, -15.0f, 0.0f, -15.0f, 60.0f);
    AddEdge(ground, 15.0f, 0.0f, 15.0f, 60.0f);

    b2CircleShape circle;
    circle.m_radius = 0.5f;
    const float area = 3.14159265f * 0.25f;
    for (int i = 0; i < 500; ++i)
    {
        const int column = i % 25;
        const int row = i / 25;
        const float x = -13.2f + 1.1f * static_cast<float>(column) + 0.05f * static_cast<float>(row % 3);
        const float y = 0.6f + 1.1f * static_cast<float>(row);
        worlds.ours->AddCircle(x, y, 0.5f);
        AddDynamic(*worlds.theirs, x, y, circle, area);
    }
    return worlds;
}

// A pyramid of 20 rows of unit boxes, 210 in all.
Worlds MakePyramid()
{
    Worlds worlds;
    worlds.ours = std::make_unique<BenchScenes::Scene>(Accuracy);
    worlds.theirs = MakeBox2DWorld();
    worlds.ours->AddWall(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 1.0f));
    AddEdge(AddStatic(*worlds.theirs), -40.0f, 0.0f, 40.0f, 0.0f);

    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    const int rows = 20;
    for (int row = 0; row < rows; ++row)
    {
        const int count = rows - row;
        for (int i = 0; i < count; ++i)
        {
            const float x = -0.5f * static_cast<float>(count - 1) + static_cast<float>(i) * 1.0f;
            const float y = 0.5f + static_cast<float>(row) * 1.0f;
            worlds.ours->AddBox(x, y, 0.5f, 0.5f);
            AddDynamic(*worlds.theirs, x, y, box, 1.0f);
        }
    }
    return worlds;
}

// Mean height of the moving bodies: the two worlds should settle alike.
double MeanHeight(BenchScenes::Scene& scene)
{
    double sum = 0.0;
    const auto& bodies = scene.GetEngine().GetRigidBodies();
    for (const auto& body : bodies)
        sum += body->GetPosition().y;
    return bodies.empty() ? 0.0 : sum / static_cast<double>(bodies.size());
}

double MeanHeight(b2World& world)
{
    double sum = 0.0;
    int count = 0;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() != b2_dynamicBody)
            continue;
        sum += body->GetPosition().y;
        ++count;
    }
    return count == 0 ? 0.0 : sum / count;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void RunSideBySide(benchmark::State& state, Worlds (*make)())
{
    Worlds worlds = make();
    for (int i = 0; i < WarmUpSteps; ++i)
    {
        worlds.ours->Step(Dt);
        worlds.theirs->Step(Dt, VelocityIterations, PositionIterations);
    }
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        worlds.ours->Step(Dt);
        const auto middle = std::chrono::steady_clock::now();
        worlds.theirs->Step(Dt, VelocityIterations, PositionIterations);
        const auto end = std::chrono::steady_clock::now();
        ours += Seconds(middle - start);
        theirs += Seconds(end - middle);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * ours / steps;
    state.counters["box2d_ms"] = 1000.0 * theirs / steps;
    state.counters["ratio"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["ours_mean_y"] = MeanHeight(*worlds.ours);
    state.counters["box2d_mean_y"] = MeanHeight(*worlds.theirs);
}

void BM_CirclesInABox(benchmark::State& state)
{
    RunSideBySide(state, &MakeCircles);
}

void BM_PyramidOf20Rows(benchmark::State& state)
{
    RunSideBySide(state, &MakePyramid);
}
} // namespace

BENCHMARK(BM_CirclesInABox)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PyramidOf20Rows)->Unit(benchmark::kMillisecond)->Iterations(300);
