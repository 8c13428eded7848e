#include "Brevonia_Platform3Class.h"

// Its run: from its start Travel units up and back, at Speed, resting at
// both ends.
namespace Platform3Run
{
    constexpr int Speed = 5;
    constexpr int Travel = 150;
}

Platform3Class::Machine* Platform3Class::Build_movementSM(Platform3Class& owner)
{
    using P = Platform3Class;
    namespace Run = Platform3Run;
    enum State : int32_t { RestAtBottom, Up, Down, RestAtTop }; // in row order
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", RestAtBottom,
        {
            {"Idle", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Up, &P::AlwaysTrue, 0.0f}}},
            {"Up", 0.0f, &P::SetSpeed<0, Run::Speed>, &P::SetSpeed<0, Run::Speed>, nullptr,
             {{RestAtTop, &P::YAtLeast<Run::Travel>, 0.0f}}},
            {"Down", 2.0f, &P::SetSpeed<0, -Run::Speed>, &P::SetSpeed<0, -Run::Speed>, nullptr,
             {{RestAtBottom, &P::YAtMost<0>, 0.0f}}},
            {"Idl", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Down, &P::AlwaysTrue, 0.0f}}},
        });
}
