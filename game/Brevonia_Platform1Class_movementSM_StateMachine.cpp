#include "Brevonia_Platform1Class.h"

// Its run: from its start Travel units to the right and back, at Speed.
namespace Platform1Run
{
    constexpr int Speed = 5;
    constexpr int Travel = 200;
}

Platform1Class::Machine* Platform1Class::Build_movementSM(Platform1Class& owner)
{
    using P = Platform1Class;
    namespace Run = Platform1Run;
    enum State : int32_t { Right, Left }; // in row order
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", Right,
        {
            {"Right", 2.0f, &P::SetSpeed<Run::Speed, 0>, &P::SetSpeed<Run::Speed, 0>, nullptr,
             {{Left, &P::XAtLeast<Run::Travel>, 0.0f}}},
            {"Left", 2.0f, &P::SetSpeed<-Run::Speed, 0>, &P::SetSpeed<-Run::Speed, 0>, nullptr,
             {{Right, &P::XAtMost<0>, 0.0f}}},
        });
}
