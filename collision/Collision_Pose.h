#pragma once

// Rotation-and-translation poses of the narrow phase, with the last rotation
// matrix of each sign kept for the angles it asks for again and again.

#include "Math_Matrix3x3.h"
#include "Math_Vector2D.h"

#include <bit>
#include <cstdint>

namespace Collision2D::Poses
{

// The narrow phase asks for the same angles many times in a row (always for
// objects that do not turn). The last rotation of each sign is kept, since
// moving back by a time negates the angle; the key is the angle's exact bits,
// so the matrix is always the one MakeRotation gives.
inline const Math::Matrix3x3& RotationFor(float degrees)
{
    struct Cached
    {
        std::uint32_t bits;
        Math::Matrix3x3 rotation;
    };
    thread_local Cached cache[2] = {{0x00000000u, Math::Matrix3x3::MakeRotation(0.0f)},
                                    {0x80000000u, Math::Matrix3x3::MakeRotation(-0.0f)}};
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
    Cached& slot = cache[bits >> 31];
    if (slot.bits != bits)
    {
        slot.rotation = Math::Matrix3x3::MakeRotation(degrees);
        slot.bits = bits;
    }
    return slot.rotation;
}

// A rotation followed by a translation, applied the way the product of a
// translation and a rotation matrix applies it (same floats, fewer operations).
inline Math::Point2D Apply(float degrees, const Math::Vector2D& translation, const Math::Point2D& p)
{
    const Math::Matrix3x3& rotation = RotationFor(degrees);
    return Math::Point2D(rotation.m00 * p.x + rotation.m01 * p.y + translation.x,
                         rotation.m10 * p.x + rotation.m11 * p.y + translation.y);
}

// The same as a value, for a pose applied to many points in turn.
struct Pose
{
    Math::Matrix3x3 rotation;
    Math::Vector2D translation;

    Pose(float degrees, const Math::Vector2D& move) : rotation(RotationFor(degrees)), translation(move) {}

    Math::Point2D Apply(const Math::Point2D& p) const
    {
        return Math::Point2D(rotation.m00 * p.x + rotation.m01 * p.y + translation.x,
                             rotation.m10 * p.x + rotation.m11 * p.y + translation.y);
    }
};

} // namespace Collision2D::Poses
