/*
 * Checks the geometry behind view culling: planes that sort points into front, behind or on, a
 * frustum derived from a projection matrix, and boxes classified against it. The two solids face
 * opposite ways: frustum planes point inwards and box planes point outwards, so an interior point
 * is in front of the former and behind the latter. Merging boxes relies on scratch storage shared
 * by the class, which the merge test creates first and destroys last.
 */
#include "Engine_BoundingVolume.h"
#include "Math_Frustum.h"
#include "Math_Matrix4x4.h"
#include "Math_Plane.h"

#include <gtest/gtest.h>

using namespace Math;
using Engine::BoundingVolume;

namespace
{
    BoundingVolume Box(Vector3D minimum, Vector3D maximum)
    {
        BoundingVolume box;
        box.SetFromMinMax(minimum, maximum);
        return box;
    }

    // The view is 60 degrees high with a 4:3 aspect, near 1 and far 100. The eye sits at the
    // origin looking down -z, so visible points have negative z.
    Frustum MakeFrustum()
    {
        Frustum frustum;
        frustum.SetProjection(Matrix4x4::MakePerspective(60, 4.0f / 3.0f, 1, 100));
        return frustum;
    }

    // Comparison is exact, normal lengths included, so the boxes passed in should use values that
    // floats hold exactly, such as -2.5.
    void ExpectSameBox(const BoundingVolume& a, const BoundingVolume& b)
    {
        EXPECT_EQ(a.centre, b.centre);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(a.corners[i], b.corners[i]) << "corner " << i;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(a.planes[i].normal, b.planes[i].normal) << "plane " << i;
    }
}

TEST(Plane, ReferencePointAndClassification)
{
    Plane plane;
    plane.SetFromPointNormal(Vector3D(0, 2, 0), Vector3D(0, 1, 0));
    // d is minus the dot product of normal and point: -(1 * 2) = -2.
    EXPECT_EQ(plane.d, -2.0f);
    EXPECT_EQ(plane.ClassifyPoint(Vector3D(0, 3, 0)), PlaneFront);
    EXPECT_EQ(plane.ClassifyPoint(Vector3D(5, 1, 5)), PlaneBehind);
    EXPECT_EQ(plane.ClassifyPoint(Vector3D(7, 2, 0)), PlaneOn);      // on the plane
    EXPECT_EQ(plane.ClassifyPoint(Vector3D(0, 1.96f, 0)), PlaneOn);  // within 0.05 of its point

    // The reference point lies on the first usable axis in the order z, y, x.
    struct Case
    {
        float a, b, c, d;
        Vector3D point;
    };
    // The point solves the plane equation on one axis with the others at 0. In the first row z = 4
    // / 2 = 2. In the second, 0.0004 is too small to divide by, so y = 8 / 4 = 2 is used. The
    // third has just x left: 6 / 2 = 3.
    const Case cases[] = {
        {1, 1, 2, -4, {0, 0, 2}},
        {1, 4, 0.0004f, -8, {0, 2, 0}},
        {2, 0, 0, -6, {3, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Plane p;
        p.SetFromCoefficients(c.a, c.b, c.c, c.d);
        EXPECT_EQ(p.point, c.point);
        // The coefficients are kept as given, so (1,1,2) is not scaled to unit length.
        EXPECT_EQ(p.normal, Vector3D(c.a, c.b, c.c));
    }
    // With no coefficient large enough to divide by, the previous reference point stays.
    Plane kept;
    kept.point = {1, 2, 3};
    kept.SetFromCoefficients(0.0001f, 0, 0, 5);
    EXPECT_EQ(kept.point, Vector3D(1, 2, 3));
}

TEST(Frustum, PerspectiveGivesBackNearAndFar)
{
    Frustum frustum = MakeFrustum();
    EXPECT_NEAR(frustum.corners[0].z, -1.0f, 1e-4f);
    EXPECT_NEAR(frustum.corners[2].z, -100.0f, 1e-2f);
    EXPECT_GT(frustum.corners[0].x, 0.0f);
    EXPECT_GT(frustum.corners[0].y, 0.0f);
    // Corners 0 and 3 lie on the same edge from the eye, so x grows with depth: far over near is
    // 100 / 1.
    EXPECT_NEAR(frustum.corners[3].x / frustum.corners[0].x, 100.0f, 1e-2f);
    EXPECT_NEAR(frustum.planes[FrustumNear].normal.GetLength(), 1.0f, 1e-5f);
    // Every plane faces inwards: the centre of the view is in front of all of them.
    for (const Plane& plane : frustum.planes)
        EXPECT_EQ(plane.ClassifyPoint(Vector3D(0, 0, -50)), PlaneFront);
}

TEST(Frustum, ClassifyInsideOutsideAndIntersecting)
{
    Frustum frustum = MakeFrustum();
    // At z = -9, the box's nearest side, the view reaches about 9 * tan 30 = 5.2 up and 6.9
    // sideways, so a box of half-width 1 fits.
    EXPECT_EQ(frustum.Classify(Box({-1, -1, -11}, {1, 1, -9})), FrustumInside);
    EXPECT_EQ(frustum.Classify(Box({-1, -1, -300}, {1, 1, -200})), FrustumOutside);  // beyond far
    EXPECT_EQ(frustum.Classify(Box({-1, -1, 5}, {1, 1, 9})), FrustumOutside);        // behind the eye
    // Straddles the left and right planes but lies wholly beyond far: outside.
    EXPECT_EQ(frustum.Classify(Box({-1000, -1, -300}, {1000, 1, -200})), FrustumOutside);
    // One corner sticks out through the top: intersecting, not inside.
    EXPECT_EQ(frustum.Classify(Box({-1, -1, -11}, {1, 20, -9})), FrustumIntersecting);
}

TEST(Frustum, TransformMovesPlanesAndCorners)
{
    Frustum frustum = MakeFrustum();
    Matrix4x4 camera = Matrix4x4::MakeTranslation(1000, 0, 0);
    frustum.Transform(camera);
    // The reference comes from a fresh frustum because Transform changed this one in place. The
    // tolerance is wider since floats near 1000 are coarser.
    EXPECT_NEAR(frustum.corners[0].x, MakeFrustum().corners[0].x + 1000.0f, 1e-3f);
    // The old box position must now be outside and the shifted one inside, which proves that the
    // planes moved along with the corners.
    EXPECT_EQ(frustum.Classify(Box({999, -1, -11}, {1001, 1, -9})), FrustumInside);
    EXPECT_EQ(frustum.Classify(Box({-1, -1, -11}, {1, 1, -9})), FrustumOutside);
}

TEST(BoundingVolume, MergeBuildsTheBoxAroundBoth)
{
    // Merge needs the scratch storage, so this comes before the first merge.
    BoundingVolume::CreateScratch();
    BoundingVolume a = Box({0, 0, 0}, {1, 1, 1});
    BoundingVolume b = Box({-2, 3, -1}, {-1, 4, 0});
    BoundingVolume merged;
    BoundingVolume::Merge(merged, a, b, 0);
    ExpectSameBox(merged, Box({-2, 0, -1}, {1, 4, 1}));
    EXPECT_EQ(merged.centre, Vector3D(-0.5f, 2, 0));
    EXPECT_EQ(merged.corners[0], Vector3D(1, 4, 1));  // (X, Y, Z)
    EXPECT_EQ(merged.corners[6], Vector3D(-2, 0, -1));  // (x, y, z)

    BoundingVolume grown;
    // The margin is added on both sides of each axis: x from -2..1 becomes -2.5..1.5.
    BoundingVolume::Merge(grown, a, b, 0.5f);
    ExpectSameBox(grown, [] {
        BoundingVolume box = Box({-2.5f, -0.5f, -1.5f}, {1.5f, 4.5f, 1.5f});
        return box;
    }());
    EXPECT_EQ(grown.centre, merged.centre);  // the margin does not move it

    BoundingVolume negative;
    // A negative margin counts as zero; it does not shrink the box.
    BoundingVolume::Merge(negative, a, b, -1);
    ExpectSameBox(negative, merged);

    // This overwrites a, so it has to follow the merges that read the original box.
    BoundingVolume::Merge(a, a, b, 0);  // out may be an operand
    ExpectSameBox(a, merged);
    BoundingVolume::DestroyScratch();
    EXPECT_FALSE(BoundingVolume::HasScratch());
}

TEST(BoundingVolume, FacePlanesPointOutwards)
{
    BoundingVolume box = Box({-1, -2, -3}, {1, 2, 3});
    // The plane order is fixed: top, bottom, +z, -z, +x, -x.
    const Vector3D outward[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (int i = 0; i < 6; ++i)
    {
        Vector3D n = box.planes[i].normal;
        // Box normals need not have unit length, so a copy is normalized and the plane itself
        // stays as built for the checks below.
        n.Normalize();
        EXPECT_EQ(n, outward[i]) << "plane " << i;
        EXPECT_EQ(box.planes[i].ClassifyPoint(box.centre), PlaneBehind) << "plane " << i;
        // Four corners lie on each face and four behind it, so the rule is "not in front" rather
        // than "behind".
        for (const Vector3D& corner : box.corners)
            EXPECT_NE(box.planes[i].ClassifyPoint(corner), PlaneFront);
    }
}
