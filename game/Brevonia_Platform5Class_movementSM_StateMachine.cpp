#include "Brevonia_Platform5Class.h"

// Its run: from its start Travel units up and back, at Speed, resting at
// both ends.
namespace Platform5Run
{
    constexpr int Speed = 5;
    constexpr int Travel = 380;
}

Platform5Class::Machine* Platform5Class::Build_movementSM(Platform5Class& owner)
{
    using P = Platform5Class;
    namespace Run = Platform5Run;
    enum State : int32_t { Up, RestAtTop, RestAtBottom, Down }; // in row order
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", RestAtBottom,
        {
            {"Up", 5.0f, &P::SetSpeed<0, Run::Speed>, &P::SetSpeed<0, Run::Speed>, nullptr,
             {{RestAtTop, &P::YAtLeast<Run::Travel>, 0.0f}}},
            {"Idl", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Down, &P::AlwaysTrue, 0.0f}}},
            {"Idle", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Up, &P::AlwaysTrue, 0.0f}}},
            {"Down", 5.0f, &P::SetSpeed<0, -Run::Speed>, &P::SetSpeed<0, -Run::Speed>, nullptr,
             {{RestAtBottom, &P::YAtMost<0>, 0.0f}}},
        });
}
