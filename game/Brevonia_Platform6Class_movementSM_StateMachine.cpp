/*
 * Builds the lift's endless run, started once by the archer's touch.
 */
#include "Brevonia_Platform6Class.h"

Platform6Class::Machine* Platform6Class::Build_movementSM(Platform6Class& owner)
{
    using P = Platform6Class;
    // Targets are row positions: 3 waits, then 0, 2 and 1 repeat. No row leads back to 3, so the
    // touch is needed only once.
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", 3,
        {
            {"Up", 0.0f, nullptr, &P::SetSpeed<0, 5>, nullptr, {{2, &P::YAtLeast<2033>, 0.0f}}},
            {"Down", 0.0f, nullptr, &P::SetSpeed<0, -5>, nullptr, {{0, &P::YAtMost<0>, 0.0f}}},
            {"Idl", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{1, &P::AlwaysTrue, 0.0f}}},
            {"S4", 0.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{0, &P::TouchesArcher, 1.0f}}},
        });
}
