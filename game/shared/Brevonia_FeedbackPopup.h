#pragma once

// The feedback pop-ups of the pickups ("HP +1 !!" and the like). A pickup
// shows one by moving it next to the archer, to a place with x above 0; the
// pop-up's machine "visibleSM" sends it back to its parking spot once it has
// stood at a positive x for a second (counted from when it has been in
// "VISIBLE" for a second), and then waits there again:
//
//   0 "VISIBLE"     min 1 s;  to 1 when x > 0 has held for 1 s
//   1 "STANDINGBY"  enter: to the parking spot (no sweep kept); to 0 at once
//
// The machine starts in "STANDINGBY", so the first update parks the pop-up.
// A class gives its Parking spot and the two member functions the machine
// names, StandsInView (x > 0) and Park.

#include "Brevonia_GameClass.h"

namespace Brevonia
{
    template <class T>
    Marrowgate::StateMachine<T>* BuildVisibleSM(T& owner)
    {
        enum State : int32_t { Visible, StandingBy }; // in row order
        return BuildMachine<T>(owner, "visibleSM", StandingBy,
                               {
                                   {"VISIBLE", 1.0f, nullptr, nullptr, nullptr, {{StandingBy, &T::StandsInView, 1.0f}}},
                                   {"STANDINGBY", 0.0f, &T::Park, nullptr, nullptr, {{Visible, &T::AlwaysTrue, 0.0f}}},
                               });
    }
}

// The members of pop-up class X with parking spot (x, y).
#define BREVONIA_POPUP_CLASS(X, x, y)                                                                            \
    BREVONIA_GAME_CLASS(X)                                                                                       \
    static Machine* Build_visibleSM(X& owner) { return Brevonia::BuildVisibleSM(owner); }                       \
    static constexpr Builder Machines[] = {&Build_visibleSM};                                                    \
    Machine& visibleSM() { return GetMachine(0); }                                                               \
    bool StandsInView(float dt)                                                                                  \
    {                                                                                                            \
        (void)dt;                                                                                                \
        return GetPositionX() > 0.0f;                                                                            \
    }                                                                                                            \
    void Park(float dt)                                                                                          \
    {                                                                                                            \
        (void)dt;                                                                                                \
        SetPosition(x, y);                                                                                       \
    }
