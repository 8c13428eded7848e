#pragma once

// Result codes of the 2D shape classifications. The numbers are part of the
// interface: callers compare against them.

namespace Math
{
    constexpr int ResultOnePoint = 0;            // one crossing point; also "on the circle"
    constexpr int ResultNone = 1;                // no contact
    constexpr int ResultOutside = 2;             // point outside a circle; circles apart
    constexpr int ResultInside = 3;              // point inside; this circle inside the other
    constexpr int ResultTangent = 13;            // touches a circle in one point
    constexpr int ResultOneCirclePoint = 14;     // meets a circle once
    constexpr int ResultTwoPoints = 15;          // meets a circle twice; circles cross
    constexpr int ResultCoincident = 19;         // collinear overlap; identical circles
    constexpr int ResultParallel = 20;           // parallel and apart
    constexpr int ResultCollinearDisjoint = 21;  // collinear without a common point
    constexpr int ResultOppositeOverlap = 22;    // collinear rays of opposite directions sharing a segment
    constexpr int ResultSameOverlap = 23;        // collinear rays of one direction sharing a ray
    constexpr int ResultContainsOther = 26;      // the other circle lies inside this one
    constexpr int ResultTouchInside = 27;        // circles touch from inside
    constexpr int ResultTouchOutside = 28;       // circles touch from outside
}
