#include "Brevonia_Platform4Class.h"

// Its run: from its start Travel units down and back, at Speed, resting at
// both ends.
namespace Platform4Run
{
    constexpr int Speed = 5;
    constexpr int Travel = 150;
}

Platform4Class::Machine* Platform4Class::Build_movementSM(Platform4Class& owner)
{
    using P = Platform4Class;
    namespace Run = Platform4Run;
    enum State : int32_t { RestAtBottom, Up, RestAtTop, Down }; // in row order
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", RestAtTop,
        {
            {"Idl", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Up, &P::AlwaysTrue, 0.0f}}},
            {"Up", 2.0f, &P::SetSpeed<0, Run::Speed>, &P::SetSpeed<0, Run::Speed>, nullptr,
             {{RestAtTop, &P::YAtLeast<0>, 0.0f}}},
            {"Idle", 2.0f, &P::SetSpeed<0, 0>, nullptr, nullptr, {{Down, &P::AlwaysTrue, 0.0f}}},
            {"Down", 2.0f, &P::SetSpeed<0, -Run::Speed>, &P::SetSpeed<0, -Run::Speed>, nullptr,
             {{RestAtBottom, &P::YAtMost<-Run::Travel>, 0.0f}}},
        });
}
