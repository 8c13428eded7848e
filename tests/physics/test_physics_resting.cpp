// A body falling under gravity at the game's scale onto a static segment:
// the test plays the game's part, finding the contact with a segment test of
// its own and handing it to the engine through the contact callback.

#include "physics_fixture.h"

#include "Physics_GravityForce.h"

#include <algorithm>
#include <vector>

using namespace PhysicsTest;

namespace
{
constexpr float Radius = 10.0f;
// Like a collision object's thickness: touching within it still counts.
constexpr float Thickness = 0.05f;

// The ground: a segment from A to B, facing up (the left side of A -> B).
struct Ground
{
    Math::Point2D a{-200.0f, 0.0f};
    Math::Point2D b{200.0f, 0.0f};
};

struct World
{
    Ground ground;
    std::vector<float> penetrations;

    static void FindContacts(PhysicsEngine* engine, void* word)
    {
        auto* world = static_cast<World*>(word);
        const PhysicsEngine::BodyTable& bodies = engine->GetRigidBodies();
        for (uint32_t index = 1; index <= bodies.size(); ++index)
        {
            RigidBody* body = bodies[index - 1].Get();
            if (body == nullptr)
                continue;
            const Math::Point2D centre = body->GetPosition();
            const Math::Vector2D along = world->ground.b - world->ground.a;
            const Math::Vector2D normal = Math::Normalized(Math::Vector2D(-along.y, along.x));
            const float distance = Math::Dot(centre - world->ground.a, normal);
            const float depth = Radius - distance;
            if (depth < -Thickness)
                continue;
            const float penetration = std::max(depth, 0.0f);
            world->penetrations.push_back(penetration);
            const Math::Point2D point = centre - normal * distance;
            engine->AddContact(index, 0,
                               Core::SmartPtr<Contact>(MARROW_NEW Contact(point, normal, centre, Math::Point2D(),
                                                                          penetration, 0.3f, 0.5f, 1)));
        }
    }
};
// The game object's side of a body: both callbacks move the object to the
// body's pose and write that pose back through the engine, which is how a
// position correction reaches the body's integrator.
struct Owner
{
    PhysicsEngine* engine = nullptr;
    uint32_t index = 0;
    Math::Point2D position;
    int corrections = 0;

    static int32_t Follow(RigidBody* body, void* word)
    {
        auto* owner = static_cast<Owner*>(word);
        owner->position = body->GetPosition();
        if (owner->engine != nullptr && owner->index != 0)
        {
            owner->engine->SetRigidBodyPosition(owner->index, owner->position);
            owner->engine->SetRigidBodyOrientation(owner->index, body->GetOrientation());
        }
        return 0;
    }

    static int32_t Corrected(RigidBody* body, void* word)
    {
        ++static_cast<Owner*>(word)->corrections;
        return Follow(body, word);
    }
};
} // namespace

TEST_F(PhysicsFixture, BodyFallsOntoASegmentAndComesToRest)
{
    engine->SetScale(15.0f);
    engine->SetAccuracy(200);
    World world;
    engine->SetContactListUpdate(&World::FindContacts);
    engine->SetContactListUpdateData(&world);

    Owner owner;
    Core::SmartPtr<RigidBody> body(MARROW_NEW RigidBody(MassProperties(1.0f, 0.0f, Math::Point2D()), 0,
                                                        &Owner::Follow, &Owner::Corrected, &owner));
    body->SetPosition(Math::Point2D(0.0f, 120.0f));
    body->AddForce(Core::SmartPtr<Force>(MARROW_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
    body->SetVelocity(Math::Vector2D(20.0f, 0.0f));
    owner.index = engine->AddRigidBody(body);
    owner.engine = engine.Get();

    const float dt = 1.0f / 60.0f;
    std::vector<float> heights;
    bool landed = false;
    for (int frame = 0; frame < 600; ++frame)
    {
        engine->Update(dt);
        engine->PostCollisionUpdate(dt);
        heights.push_back(body->GetPosition().y);
        landed = landed || !world.penetrations.empty();
        if (frame == 479)
            world.penetrations.clear();
    }
    ASSERT_TRUE(landed);
    EXPECT_GT(owner.corrections, 0);
    EXPECT_EQ(owner.position, body->GetPosition());

    // Over the last two seconds: resting on the segment, barely moving.
    const auto last = heights.end() - 120;
    const auto [low, high] = std::minmax_element(last, heights.end());
    EXPECT_GT(*low, Radius - 0.1f);
    EXPECT_LT(*high, Radius + Thickness);
    EXPECT_LT(*high - *low, 0.01f);
    for (float penetration : world.penetrations)
        EXPECT_LT(penetration, 0.1f);
    // Friction has stopped the sideways slide.
    EXPECT_NEAR(body->GetVelocity().x, 0.0f, 0.01f);
}
