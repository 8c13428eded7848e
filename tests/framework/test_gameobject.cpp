// The game-object base: transform, mounting, life time, ids, copies.

#include "Engine_Application.h"
#include "Marrowgate_GameObject.h"
#include "Math_Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using Marrowgate::GameObject;

    // Counts the hooks the frame step runs.
    class CountingObject : public GameObject
    {
    public:
        // The base Update is not called from here, so the counters show only whether the frame
        // step reached this hook, and lastDt shows the step it was handed.
        void Update(float dt) override
        {
            ++updates;
            lastDt = dt;
        }
        void UpdateRenderState(float dt) override
        {
            (void)dt;
            ++renderUpdates;
        }
        int updates = 0;
        int renderUpdates = 0;
        float lastDt = 0.0f;
    };

    // Sends a vertex of the z = 0 plane through the matrix held by the object's node, so the tests
    // see where the node would put it and not what the object's getters report.
    Math::Vector3D Place(const GameObject& object, float x, float y)
    {
        return object.GetNode()->GetTransformation().TransformPoint(Math::Vector3D(x, y, 0.0f));
    }

    // The tolerance is needed because turned coordinates come from float sines and cosines and may
    // miss the whole number by a little.
    void ExpectNear(const Math::Point2D& actual, float x, float y)
    {
        EXPECT_NEAR(actual.x, x, 1e-4f);
        EXPECT_NEAR(actual.y, y, 1e-4f);
    }

    // The rule checked is p + R(S v - c): the centre is subtracted after scaling, so it is
    // measured in scaled units. The two scale factors differ, so a swap of the axes would show.
    // The node is read without a call to UpdateTransform, so the setters themselves must have
    // brought it up to date.
    TEST(GameObjectTransform, LocalVertexLandsAtPositionPlusTurnedScaledOffsetFromCentre)
    {
        GameObject object;
        object.SetScale(2.0f, 3.0f);
        object.SetCenter(Math::Point2D(4.0f, 6.0f));
        object.SetZOrder(-5.0f);
        object.SetRotationAngle(90.0f);
        object.SetPosition(Math::Point2D(100.0f, 50.0f));

        // v = (2, 2): S v = (4, 6) = c, so it lands exactly at p.
        Math::Vector3D pivot = Place(object, 2.0f, 2.0f);
        EXPECT_NEAR(pivot.x, 100.0f, 1e-4f);
        EXPECT_NEAR(pivot.y, 50.0f, 1e-4f);
        EXPECT_NEAR(pivot.z, -5.0f, 1e-4f);

        // v = (3, 2): S v - c = (2, 0), turned by 90 degrees gives (0, 2).
        Math::Vector3D right = Place(object, 3.0f, 2.0f);
        // One local unit to the right is doubled by the x scale of 2 and ends up along +y, so a
        // positive angle turns the x axis towards the y axis.
        EXPECT_NEAR(right.x, 100.0f, 1e-4f);
        EXPECT_NEAR(right.y, 52.0f, 1e-4f);
    }

    TEST(GameObjectTransform, DisabledTransformLeavesTheNodeAlone)
    {
        GameObject object;
        object.SetTransformEnabled(false);
        object.SetPosition(Math::Point2D(10.0f, 20.0f));
        // The node must still equal a default matrix. An exact comparison works because no
        // arithmetic has touched it.
        EXPECT_EQ(object.GetNode()->GetTransformation(), Math::Matrix4x4());
        object.SetTransformEnabled(true);
        // The position given while the transform was off was stored all the same, and this call
        // carries it to the node: local (0, 0) now lands at x = 10.
        object.UpdateTransform();
        EXPECT_NEAR(Place(object, 0.0f, 0.0f).x, 10.0f, 1e-5f);
    }

    TEST(GameObjectTransform, DirectionsFollowTheAngle)
    {
        GameObject object;
        // The angle is the atan2 of the two components, here atan2(1, 0) = 90 degrees.
        object.SetDirection(0.0f, 1.0f);
        EXPECT_NEAR(object.GetRotationAngle(), 90.0f, 1e-3f);
        object.SetDirectionX(-1.0f);   // keeps sin = 1: atan2(1, -1)
        EXPECT_NEAR(object.GetRotationAngle(), 135.0f, 1e-3f);
        // The direction is rebuilt from the angle and has length 1: 135 degrees gives (-0.7071,
        // 0.7071), not the pair (-1, 1) that produced the angle.
        Math::Vector2D direction = object.GetDirection();
        EXPECT_NEAR(direction.x, -std::sqrt(0.5f), 1e-4f);
        EXPECT_NEAR(direction.y, std::sqrt(0.5f), 1e-4f);
    }

    TEST(GameObjectMounting, MovingASupportCarriesItsMountsRecursively)
    {
        GameObject support, child, grandchild;
        child.SetPosition(Math::Point2D(1.0f, 0.0f));
        grandchild.SetPosition(Math::Point2D(2.0f, 0.0f));
        ASSERT_TRUE(support.Mount(&child));
        ASSERT_TRUE(child.Mount(&grandchild));

        // Mounted objects keep world positions, and a move is passed down as a difference. The
        // step (10, 5) takes the child from (1, 0) to (11, 5), and the grandchild from (2, 0) to
        // (12, 5).
        support.SetPosition(Math::Point2D(10.0f, 5.0f));
        ExpectNear(child.GetPosition(), 11.0f, 5.0f);
        ExpectNear(grandchild.GetPosition(), 12.0f, 5.0f);

        // Moving a mount does not move its support.
        child.SetPosition(Math::Point2D(0.0f, 0.0f));
        ExpectNear(support.GetPosition(), 10.0f, 5.0f);
    }

    TEST(GameObjectMounting, TurningASupportTurnsTheWholeChainAboutItsPosition)
    {
        GameObject support, child, grandchild;
        support.SetPosition(Math::Point2D(5.0f, 5.0f));
        child.SetPosition(Math::Point2D(6.0f, 5.0f));
        grandchild.SetPosition(Math::Point2D(7.0f, 5.0f));
        support.Mount(&child);
        child.Mount(&grandchild);

        // Every offset is turned about the support at (5, 5). The child's (1, 0) becomes (0, 1),
        // which puts it at (5, 6); the grandchild's (2, 0) becomes (0, 2), which puts it at (5,
        // 7).
        support.SetRotationAngle(90.0f);
        ExpectNear(child.GetPosition(), 5.0f, 6.0f);
        ExpectNear(grandchild.GetPosition(), 5.0f, 7.0f);
        // The riders' own angles grow by the same 90 degrees, so they keep their orientation
        // relative to the support.
        EXPECT_NEAR(child.GetRotationAngle(), 90.0f, 1e-4f);
        EXPECT_NEAR(grandchild.GetRotationAngle(), 90.0f, 1e-4f);
    }

    TEST(GameObjectMounting, RefusesSelfAndCyclesAndNeverListsAChildTwice)
    {
        GameObject a, b, c;
        EXPECT_FALSE(a.Mount(&a));
        ASSERT_TRUE(a.Mount(&b));
        ASSERT_TRUE(b.Mount(&c));
        EXPECT_FALSE(b.Mount(&a));   // a carries b
        EXPECT_FALSE(c.Mount(&a));   // a carries c through b
        // The refused calls must leave no half-made link behind, so a still has no support.
        EXPECT_TRUE(a.GetMountSupport() == nullptr);

        // Mounting the same child again keeps one entry: one move per move.
        EXPECT_TRUE(a.Mount(&b));
        ASSERT_EQ(a.GetMounts().size(), 1u);
        // With one entry the move of 3 reaches b once. A second entry for b would push it to x =
        // 6.
        a.SetPosition(Math::Point2D(3.0f, 0.0f));
        ExpectNear(b.GetPosition(), 3.0f, 0.0f);

        // Mounting elsewhere moves the child over.
        EXPECT_FALSE(c.Mount(&b));   // c rides on b: a cycle
        // Declared last, so it is destroyed first, while b is still mounted on it: here a support
        // goes before its rider.
        GameObject other;
        // An object has one support at a time, so this call must also take b out of a's list. Both
        // ends of the link are checked for that reason.
        ASSERT_TRUE(other.Mount(&b));
        EXPECT_TRUE(a.GetMounts().empty());
        EXPECT_EQ(b.GetMountSupport(), &other);
    }

    TEST(GameObjectMounting, UnMountAndReleaseClearBothLinks)
    {
        GameObject support, first, second;
        support.Mount(&first);
        support.Mount(&second);
        support.UnMount(&first);
        // One link is stored twice, as the child's pointer to its support and as an entry in the
        // support's list, so both are read after the change.
        EXPECT_EQ(first.GetMountSupport(), nullptr);
        ASSERT_EQ(support.GetMounts().size(), 1u);

        second.Release();   // a released child leaves its support
        EXPECT_TRUE(support.GetMounts().empty());

        GameObject top, rider;
        top.Mount(&rider);
        top.Release();      // a released support lets its riders go
        EXPECT_EQ(rider.GetMountSupport(), nullptr);
    }

    TEST(GameObjectLife, AgesOnlyWithALifeTimeAndExpiresWithoutUpdating)
    {
        CountingObject object;
        object.SetLifeTime(2.0f);
        // Steps of 0.5 add up exactly in binary, so the age meets the life time of 2.0 without
        // rounding. The object still updates at that age: it expires only once the age is greater
        // than the life time.
        const float ages[] = {0.5f, 1.0f, 1.5f, 2.0f};
        for (float expected : ages)
        {
            object.UpdateFrame(0.5f);
            EXPECT_FLOAT_EQ(object.GetAge(), expected);
        }
        EXPECT_EQ(object.updates, 4);
        EXPECT_EQ(object.renderUpdates, 4);

        object.UpdateFrame(0.5f);   // 2.5 > 2: destroyed, no Update this frame
        EXPECT_EQ(object.updates, 4);
        EXPECT_EQ(object.renderUpdates, 4);

        // Without SetLifeTime no age is gathered: it is still exactly 0 after two frames, and both
        // frames run Update with the step unchanged.
        CountingObject unlimited;
        unlimited.UpdateFrame(0.5f);
        unlimited.UpdateFrame(0.5f);
        EXPECT_EQ(unlimited.GetAge(), 0.0f);
        EXPECT_EQ(unlimited.updates, 2);
        EXPECT_FLOAT_EQ(unlimited.lastDt, 0.5f);
    }

    TEST(GameObjectIds, TakenInOrderFromTheCounterAndFreshForCopies)
    {
        // The counter is shared by the whole class, and objects of earlier tests in the same
        // process have advanced it. Only after a reset are the ids 0, 1 and 2 predictable.
        GameObject::ResetIdCounter();
        GameObject first;
        GameObject second;
        EXPECT_EQ(first.GetID(), 0u);
        EXPECT_EQ(second.GetID(), 1u);
        Core::SmartPtr<GameObject> copy = first.Clone();
        EXPECT_EQ(copy->GetID(), 2u);
        // The reset does not look at ids in use: first is still alive with id 0 when afterReset
        // receives the same number.
        GameObject::ResetIdCounter();
        GameObject afterReset;
        EXPECT_EQ(afterReset.GetID(), 0u);
    }

    TEST(GameObjectClone, CopiesTheLooksButNotTheLinksOrTheLifecycle)
    {
        GameObject source, rider;
        source.SetName("crate");
        source.SetPosition(Math::Point2D(3.0f, 4.0f));
        source.SetCenter(Math::Point2D(1.0f, 1.0f));
        source.SetRotationAngle(30.0f);
        source.SetScale(2.0f, 0.5f);
        source.SetOpacity(0.25f);
        source.SetModulationColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        source.SetLifeTime(9.0f);
        source.SetZOrder(3.0f);
        source.SetVisible(false);
        source.Mount(&rider);
        // The source now carries its end-of-life flags, so the checks on the copy show that Clone
        // clears them and not that they were false all along.
        source.Release();   // destroyed and released

        Core::SmartPtr<GameObject> copy = source.Clone();
        EXPECT_EQ(copy->GetName(), "crate");
        ExpectNear(copy->GetPosition(), 3.0f, 4.0f);
        ExpectNear(copy->GetCenter(), 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(copy->GetRotationAngle(), 30.0f);
        EXPECT_FLOAT_EQ(copy->GetScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(copy->GetOpacity(), 0.25f);
        EXPECT_EQ(copy->GetModulationColor(), Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(copy->GetLifeTime(), 9.0f);
        EXPECT_FALSE(copy->GetVisible());
        EXPECT_TRUE(copy->GetMounts().empty());
        EXPECT_EQ(copy->GetLayer(), nullptr);
        EXPECT_FALSE(copy->IsDestroyed());
        EXPECT_FALSE(copy->IsDestroyRequested());
        EXPECT_FALSE(copy->IsReleased());
        // The network name is text, and a fresh copy reads the character 0 and not an empty
        // string.
        EXPECT_EQ(copy->GetNetworkName(), "0");
    }

    TEST(GameObjectDestroy, WithoutALayerNothingIsRecordedSoTheObjectStaysDestroyable)
    {
        GameObject object;
        // If a request were remembered here, a Destroy made after joining a layer would count as a
        // repeat and do nothing, and the object could not be removed that way.
        object.Destroy();
        EXPECT_FALSE(object.IsDestroyRequested());
        EXPECT_FALSE(object.IsDestroyed());
    }
}

// The program entry of the engine asks for an application; these tests never
// run it. Weak, so that another test file of this executable may supply one.
__attribute__((weak)) Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    (void)commandLine;
    return nullptr;
}
