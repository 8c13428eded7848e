#include "Brevonia_Platform2Class.h"

// Its run: from its start Travel units to the left and back, at Speed.
namespace Platform2Run
{
    constexpr int Speed = 5;
    constexpr int Travel = 200;
}

Platform2Class::Machine* Platform2Class::Build_movementSM(Platform2Class& owner)
{
    using P = Platform2Class;
    namespace Run = Platform2Run;
    enum State : int32_t { Left, Right }; // in row order
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", Left,
        {
            {"Left", 2.0f, &P::SetSpeed<-Run::Speed, 0>, &P::SetSpeed<-Run::Speed, 0>, nullptr,
             {{Right, &P::XAtMost<-Run::Travel>, 0.0f}}},
            {"Right", 2.0f, &P::SetSpeed<Run::Speed, 0>, &P::SetSpeed<Run::Speed, 0>, nullptr,
             {{Left, &P::XAtLeast<0>, 0.0f}}},
        });
}
