#include "Brevonia_Platform7Class.h"

// Its run: from its start Travel units up and back, at Speed, resting at
// the top.
namespace Platform7Run
{
    constexpr int Speed = 5;
    constexpr int Travel = 770;
}

Platform7Class::Machine* Platform7Class::Build_movementSM(Platform7Class& owner)
{
    using P = Platform7Class;
    namespace Run = Platform7Run;
    enum State : int32_t { Up, Down, RestAtTop, WaitForArcher }; // in row order
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", WaitForArcher,
        {
            {"Up", 0.0f, nullptr, &P::SetSpeed<0, Run::Speed>, nullptr, {{RestAtTop, &P::YAtLeast<Run::Travel>, 0.0f}}},
            {"Down", 0.0f, nullptr, &P::SetSpeed<0, -Run::Speed>, nullptr, {{Up, &P::YAtMost<0>, 0.0f}}},
            {"Idl", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Down, &P::AlwaysTrue, 0.0f}}},
            {"S4", 0.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Up, &P::TouchesArcher, 0.0f}}},
        });
}
