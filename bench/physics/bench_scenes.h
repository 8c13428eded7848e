#pragma once

// The two benchmark scenes for our engine, with the contact finding the game
// would do in its collision step: circles and boxes against each other, a
// floor and two walls. Contacts go to the engine through its callback.

#include "Physics_Contact.h"
#include "Physics_GravityForce.h"
#include "Physics_PhysicsEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace BenchScenes
{

using namespace Physics2D;

constexpr float Restitution = 0.3f;
constexpr float Friction = 0.5f;
constexpr float Thickness = 0.01f;  // touching within this still counts

// A one-sided line: points with Dot(p - origin, normal) < 0 are behind it.
struct Wall
{
    Math::Point2D origin;
    Math::Vector2D normal;
};

struct Shape
{
    bool box = false;
    float radius = 0.5f;               // circles
    float halfWidth = 0.5f, halfHeight = 0.5f;  // boxes
};

// Game-object stand-in: the correction reaches the integrator by writing
// the pose back, as the game's objects do.
inline int32_t Keep(RigidBody*, void*)
{
    return 0;
}

inline int32_t WriteBack(RigidBody* body, void*)
{
    const float degrees = body->GetOrientation();
    body->SetPosition(body->GetPosition());
    body->SetOrientation(degrees);
    return 0;
}

class Scene
{
public:
    explicit Scene(uint32_t accuracy)
    {
        engine = MARROW_NEW PhysicsEngine();
        engine->SetScale(1.0f);
        engine->SetAccuracy(accuracy);
        engine->SetContactListUpdate(&Scene::FindContacts);
        engine->SetContactListUpdateData(this);
    }

    ~Scene() { engine->Reset(); }

    void AddWall(const Math::Point2D& origin, const Math::Vector2D& normal) { walls.push_back({origin, normal}); }

    void AddCircle(float x, float y, float radius)
    {
        Shape shape;
        shape.radius = radius;
        Add(x, y, shape, 0.5f * radius * radius);
    }

    void AddBox(float x, float y, float halfWidth, float halfHeight)
    {
        Shape shape;
        shape.box = true;
        shape.halfWidth = halfWidth;
        shape.halfHeight = halfHeight;
        const float w = 2.0f * halfWidth;
        const float h = 2.0f * halfHeight;
        Add(x, y, shape, (w * w + h * h) / 12.0f);
    }

    void Step(float dt)
    {
        const auto started = std::chrono::steady_clock::now();
        engine->Update(dt);
        velocitySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        velocityRows = engine->GetSolver().GetRowCount();
        engine->PostCollisionUpdate(dt);
        correctionRows = engine->GetSolver().GetRowCount();
    }

    PhysicsEngine& GetEngine() { return *engine; }
    std::size_t GetContactCount() const { return engine->GetContacts().size(); }
    // Of the last step: the contacts the collision step found (the rest of
    // the engine's list are older ones it kept), and the rows each pass
    // solved.
    uint32_t GetNewContactCount() const { return newContacts; }
    uint32_t GetVelocityRowCount() const { return velocityRows; }
    uint32_t GetCorrectionRowCount() const { return correctionRows; }
    // Of the last step: the time of the first pass (forces, velocity rows,
    // integration), and of the contact finding inside the second.
    double GetVelocityPassSeconds() const { return velocitySeconds; }
    double GetContactFindingSeconds() const { return findingSeconds; }

    // The longest chain of rows in a sweep that each wait for an earlier
    // one: a row comes after the last earlier row on either of its moving
    // bodies, a friction row after its normal row. The sweeps visit the
    // rows level by level (Physics_SweepOrder.h), so a sweep takes at least
    // this many dependent row solves one after another.
    uint32_t GetSweepLevelCount() const
    {
        std::unordered_map<const RigidBody*, uint32_t> levels;
        uint32_t deepest = 0;
        for (const auto& contact : engine->GetContacts())
        {
            if (!contact->IsActive())
                continue;
            const RigidBody* sides[2] = {contact->GetBody1(), contact->GetBody2()};
            uint32_t level = 0;
            for (const RigidBody* side : sides)
            {
                if (Moves(side))
                    level = std::max(level, levels[side]);
            }
            level += Contact::RowCount;  // the normal row, then the friction row after it
            for (const RigidBody* side : sides)
            {
                if (Moves(side))
                    levels[side] = level;
            }
            deepest = std::max(deepest, level);
        }
        return deepest;
    }

private:
    void Add(float x, float y, const Shape& shape, float inertia)
    {
        Core::SmartPtr<RigidBody> body(
            MARROW_NEW RigidBody(MassProperties(1.0f, inertia, Math::Point2D()), 0, &Keep, &WriteBack, nullptr));
        body->SetPosition(Math::Point2D(x, y));
        body->AddForce(Core::SmartPtr<Force>(MARROW_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
        engine->AddRigidBody(body);
        shapes.push_back(shape);
        reach = std::max(reach, shape.box ? std::hypot(shape.halfWidth, shape.halfHeight) : shape.radius);
    }

    static bool Moves(const RigidBody* body)
    {
        return body != nullptr && (body->GetMassProperties().GetInverseMass() != 0.0f ||
                                   body->GetMassProperties().GetInverseInertia() != 0.0f);
    }

    void AddContact(uint32_t a, uint32_t b, const Math::Point2D& point, const Math::Vector2D& normal, float depth)
    {
        ++newContacts;
        const RigidBody* first = engine->GetRigidBodies()[a - 1].Get();
        const Math::Point2D positionB = b != 0 ? engine->GetRigidBodies()[b - 1]->GetPosition() : Math::Point2D();
        engine->AddContact(a, b,
                           Core::SmartPtr<Contact>(MARROW_NEW Contact(point, normal, first->GetPosition(), positionB,
                                                                      std::max(depth, 0.0f), Restitution, Friction, 1)));
    }

    // Corners of a body's box, counter-clockwise.
    void Corners(const RigidBody& body, const Shape& shape, Math::Point2D (&out)[4]) const
    {
        const Math::Matrix3x3& m = body.GetMatrix();
        const float hx = shape.halfWidth, hy = shape.halfHeight;
        const Math::Point2D local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        for (int i = 0; i < 4; ++i)
            out[i] = Math::TransformPoint(m, local[i]);
    }

    void AgainstWalls(uint32_t index)
    {
        const RigidBody& body = *engine->GetRigidBodies()[index - 1];
        const Shape& shape = shapes[index - 1];
        for (const Wall& wall : walls)
        {
            if (!shape.box)
            {
                const float distance = Math::Dot(body.GetPosition() - wall.origin, wall.normal) - shape.radius;
                if (distance <= Thickness)
                    AddContact(index, 0, body.GetPosition() - wall.normal * (distance + shape.radius), wall.normal,
                               -distance);
                continue;
            }
            Math::Point2D corners[4];
            Corners(body, shape, corners);
            for (const Math::Point2D& corner : corners)
            {
                const float distance = Math::Dot(corner - wall.origin, wall.normal);
                if (distance <= Thickness)
                    AddContact(index, 0, corner, wall.normal, -distance);
            }
        }
    }

    void CirclePair(uint32_t a, uint32_t b)
    {
        const Math::Point2D pa = engine->GetRigidBodies()[a - 1]->GetPosition();
        const Math::Point2D pb = engine->GetRigidBodies()[b - 1]->GetPosition();
        const float ra = shapes[a - 1].radius, rb = shapes[b - 1].radius;
        const Math::Vector2D d = pa - pb;
        const float distanceSquared = Math::Dot(d, d);
        const float reachAB = ra + rb + Thickness;
        if (distanceSquared > reachAB * reachAB || distanceSquared == 0.0f)
            return;
        const float distance = std::sqrt(distanceSquared);
        const Math::Vector2D normal = d * (1.0f / distance);
        AddContact(a, b, pb + normal * rb, normal, ra + rb - distance);
    }

    // Separating axes of two boxes, then the incident edge clipped against
    // the reference face (the usual two-point box manifold).
    void BoxPair(uint32_t a, uint32_t b)
    {
        const RigidBody& bodyA = *engine->GetRigidBodies()[a - 1];
        const RigidBody& bodyB = *engine->GetRigidBodies()[b - 1];
        const Shape& shapeA = shapes[a - 1];
        const Shape& shapeB = shapes[b - 1];
        const Math::Matrix3x3& rotA = bodyA.GetRotationMatrix();
        const Math::Matrix3x3& rotB = bodyB.GetRotationMatrix();
        const Math::Vector2D axesA[2] = {{rotA.m00, rotA.m10}, {rotA.m01, rotA.m11}};
        const Math::Vector2D axesB[2] = {{rotB.m00, rotB.m10}, {rotB.m01, rotB.m11}};
        const float extentA[2] = {shapeA.halfWidth, shapeA.halfHeight};
        const float extentB[2] = {shapeB.halfWidth, shapeB.halfHeight};
        const Math::Vector2D d = bodyB.GetPosition() - bodyA.GetPosition();

        float bestSeparation = -1e30f;
        int bestBox = 0, bestAxis = 0;
        for (int box = 0; box < 2; ++box)
        {
            const Math::Vector2D* axes = box == 0 ? axesA : axesB;
            const float* own = box == 0 ? extentA : extentB;
            const Math::Vector2D* otherAxes = box == 0 ? axesB : axesA;
            const float* other = box == 0 ? extentB : extentA;
            for (int axis = 0; axis < 2; ++axis)
            {
                const Math::Vector2D& u = axes[axis];
                const float projected = other[0] * std::fabs(Math::Dot(otherAxes[0], u)) +
                                        other[1] * std::fabs(Math::Dot(otherAxes[1], u));
                const float separation = std::fabs(Math::Dot(d, u)) - own[axis] - projected;
                if (separation > Thickness)
                    return;
                // Prefer A's faces unless B's are clearly better, for stable manifolds.
                const float bias = box == 0 ? 0.0f : 0.005f;
                if (separation > bestSeparation + bias)
                {
                    bestSeparation = separation;
                    bestBox = box;
                    bestAxis = axis;
                }
            }
        }

        const bool referenceIsA = bestBox == 0;
        const RigidBody& ref = referenceIsA ? bodyA : bodyB;
        const RigidBody& inc = referenceIsA ? bodyB : bodyA;
        const Math::Vector2D* refAxes = referenceIsA ? axesA : axesB;
        const Math::Vector2D* incAxes = referenceIsA ? axesB : axesA;
        const float* refExtent = referenceIsA ? extentA : extentB;
        const float* incExtent = referenceIsA ? extentB : extentA;
        const Math::Vector2D toIncident = inc.GetPosition() - ref.GetPosition();
        Math::Vector2D n = refAxes[bestAxis];
        if (Math::Dot(toIncident, n) < 0.0f)
            n = -n;
        const Math::Vector2D t = refAxes[1 - bestAxis];
        const float refFace = refExtent[bestAxis];
        const float refSide = refExtent[1 - bestAxis];

        // The incident face: the one whose normal is most against n.
        int incAxis = std::fabs(Math::Dot(incAxes[0], n)) > std::fabs(Math::Dot(incAxes[1], n)) ? 0 : 1;
        Math::Vector2D incNormal = incAxes[incAxis];
        if (Math::Dot(incNormal, n) > 0.0f)
            incNormal = -incNormal;
        const Math::Vector2D incTangent = incAxes[1 - incAxis];
        const Math::Point2D faceCentre = inc.GetPosition() + incNormal * incExtent[incAxis];
        Math::Point2D edge[2] = {faceCentre + incTangent * incExtent[1 - incAxis],
                                 faceCentre - incTangent * incExtent[1 - incAxis]};

        // Clip to the reference face's side planes.
        const float centre = Math::Dot(t, ref.GetPosition());
        for (float side : {-1.0f, 1.0f})
        {
            const float limit = side * (centre + side * refSide);  // side * x <= limit
            const float d0 = side * Math::Dot(t, edge[0]) - limit;
            const float d1 = side * Math::Dot(t, edge[1]) - limit;
            if (d0 > 0.0f && d1 > 0.0f)
                return;
            if (d0 > 0.0f)
                edge[0] = edge[0] + (edge[1] - edge[0]) * (d0 / (d0 - d1));
            else if (d1 > 0.0f)
                edge[1] = edge[1] + (edge[0] - edge[1]) * (d1 / (d1 - d0));
        }

        // Body 1 (a) is pushed along the contact normal.
        const Math::Vector2D normal = referenceIsA ? -n : n;
        for (const Math::Point2D& p : edge)
        {
            const float separation = Math::Dot(n, p - ref.GetPosition()) - refFace;
            if (separation <= Thickness)
                AddContact(a, b, p, normal, -separation);
        }
    }

    void Pair(uint32_t a, uint32_t b)
    {
        if (shapes[a - 1].box && shapes[b - 1].box)
            BoxPair(a, b);
        else if (!shapes[a - 1].box && !shapes[b - 1].box)
            CirclePair(a, b);
    }

    // A uniform grid over the bodies' centres; each pair is tested once.
    static void FindContacts(PhysicsEngine* engine, void* word)
    {
        auto* scene = static_cast<Scene*>(word);
        const auto started = std::chrono::steady_clock::now();
        scene->newContacts = 0;
        const auto& bodies = engine->GetRigidBodies();
        const float cell = 2.0f * scene->reach + Thickness;
        auto key = [cell](const Math::Point2D& p) {
            const int64_t x = static_cast<int64_t>(std::floor(p.x / cell));
            const int64_t y = static_cast<int64_t>(std::floor(p.y / cell));
            return (x << 32) ^ (y & 0xffffffff);
        };
        auto& grid = scene->grid;
        for (auto& entry : grid)
            entry.second.clear();
        for (uint32_t i = 1; i <= bodies.size(); ++i)
            grid[key(bodies[i - 1]->GetPosition())].push_back(i);

        for (uint32_t i = 1; i <= bodies.size(); ++i)
        {
            scene->AgainstWalls(i);
            const Math::Point2D p = bodies[i - 1]->GetPosition();
            for (int dx = -1; dx <= 1; ++dx)
            {
                for (int dy = -1; dy <= 1; ++dy)
                {
                    auto found = grid.find(key(Math::Point2D(p.x + dx * cell, p.y + dy * cell)));
                    if (found == grid.end())
                        continue;
                    for (uint32_t j : found->second)
                    {
                        if (j > i)
                            scene->Pair(i, j);
                    }
                }
            }
        }
        scene->findingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    Core::SmartPtr<PhysicsEngine> engine;
    std::vector<Shape> shapes;
    std::vector<Wall> walls;
    float reach = 0.0f;
    std::unordered_map<int64_t, std::vector<uint32_t>> grid;
    uint32_t newContacts = 0;
    uint32_t velocityRows = 0;
    uint32_t correctionRows = 0;
    double velocitySeconds = 0.0;
    double findingSeconds = 0.0;
};

} // namespace BenchScenes
