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

// Box2D's contacts that its solver takes (touching and enabled), and their
// manifold points: each point is a normal and a friction constraint in
// every velocity iteration.
struct Box2DWork
{
    int contacts = 0;
    int points = 0;
};

Box2DWork CountWork(b2World& world)
{
    Box2DWork work;
    for (b2Contact* contact = world.GetContactList(); contact != nullptr; contact = contact->GetNext())
    {
        if (!contact->IsTouching() || !contact->IsEnabled())
            continue;
        ++work.contacts;
        work.points += contact->GetManifold()->pointCount;
    }
    return work;
}

// Sums of per-step figures over the timed steps.
struct Totals
{
    double ours = 0.0;
    double theirs = 0.0;
    double oursVelocityPass = 0.0;
    double oursFinding = 0.0;
    double theirsVelocity = 0.0;
    double theirsPosition = 0.0;
    double contacts = 0.0;
    double newContacts = 0.0;
    double rows = 0.0;
    double levels = 0.0;
    double reusedIslands = 0.0;
    double theirsContacts = 0.0;
    double theirsPoints = 0.0;
};

void AddWork(Totals& totals, BenchScenes::Scene& ours, b2World& theirs)
{
    const Physics2D::ConstraintSolver& solver = ours.GetEngine().GetSolver();
    totals.oursVelocityPass += ours.GetVelocityPassSeconds();
    totals.oursFinding += ours.GetContactFindingSeconds();
    totals.contacts += static_cast<double>(ours.GetContactCount());
    totals.newContacts += ours.GetNewContactCount();
    totals.rows += ours.GetVelocityRowCount() + ours.GetCorrectionRowCount();
    totals.levels += ours.GetSweepLevelCount();
    totals.reusedIslands += solver.GetReusedIslandCount(Physics2D::ConstraintSolver::DynamicsMode) +
                            solver.GetReusedIslandCount(Physics2D::ConstraintSolver::CorrectionMode);
    const b2Profile& profile = theirs.GetProfile();
    totals.theirsVelocity += profile.solveVelocity / 1000.0;
    totals.theirsPosition += profile.solvePosition / 1000.0;
    const Box2DWork work = CountWork(theirs);
    totals.theirsContacts += work.contacts;
    totals.theirsPoints += work.points;
}

// The counters, per step: the times of both sides and their ratio; the
// work each side did (our contacts, those of them kept from the last step,
// the rows of both passes, the dependent levels of a sweep, the islands
// taken whole from the last pass; Box2D's contacts and their points); and
// the time per row solved in a sweep against Box2D's per velocity
// constraint in an iteration (a point's normal or friction constraint),
// each over the whole step.
void ReportCounters(benchmark::State& state, const Totals& totals)
{
    const double steps = static_cast<double>(state.iterations());
    auto perStep = [steps](double sum) { return sum / steps; };
    state.counters["ours_ms"] = 1000.0 * perStep(totals.ours);
    state.counters["box2d_ms"] = 1000.0 * perStep(totals.theirs);
    state.counters["ratio"] = totals.theirs > 0.0 ? totals.ours / totals.theirs : 0.0;
    state.counters["ours_velocity_pass_ms"] = 1000.0 * perStep(totals.oursVelocityPass);
    state.counters["ours_finding_ms"] = 1000.0 * perStep(totals.oursFinding);
    state.counters["box2d_velocity_ms"] = 1000.0 * perStep(totals.theirsVelocity);
    state.counters["box2d_position_ms"] = 1000.0 * perStep(totals.theirsPosition);
    state.counters["ours_contacts"] = perStep(totals.contacts);
    state.counters["ours_kept"] = perStep(totals.contacts - totals.newContacts);
    state.counters["ours_rows"] = perStep(totals.rows);
    state.counters["ours_sweep_levels"] = perStep(totals.levels);
    state.counters["ours_reused_islands"] = perStep(totals.reusedIslands);
    state.counters["box2d_contacts"] = perStep(totals.theirsContacts);
    state.counters["box2d_points"] = perStep(totals.theirsPoints);
    const double ourSolves = totals.rows * Accuracy;
    const double theirSolves = totals.theirsPoints * 2.0 * VelocityIterations;
    const double oursPerRow = ourSolves > 0.0 ? totals.ours / ourSolves : 0.0;
    const double theirsPerRow = theirSolves > 0.0 ? totals.theirs / theirSolves : 0.0;
    state.counters["ours_ns_per_row"] = 1e9 * oursPerRow;
    state.counters["box2d_ns_per_row"] = 1e9 * theirsPerRow;
    state.counters["ratio_per_row"] = theirsPerRow > 0.0 ? oursPerRow / theirsPerRow : 0.0;
}

void RunSideBySide(benchmark::State& state, Worlds (*make)())
{
    Worlds worlds = make();
    for (int i = 0; i < WarmUpSteps; ++i)
    {
        worlds.ours->Step(Dt);
        worlds.theirs->Step(Dt, VelocityIterations, PositionIterations);
    }
    Totals totals;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        worlds.ours->Step(Dt);
        const auto middle = std::chrono::steady_clock::now();
        worlds.theirs->Step(Dt, VelocityIterations, PositionIterations);
        const auto end = std::chrono::steady_clock::now();
        totals.ours += Seconds(middle - start);
        totals.theirs += Seconds(end - middle);
        AddWork(totals, *worlds.ours, *worlds.theirs);
    }
    ReportCounters(state, totals);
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
