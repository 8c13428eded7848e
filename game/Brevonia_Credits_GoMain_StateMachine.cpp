/*
 * Builds the timer that leaves the credits: it starts in Waiting, whose condition always holds but
 * is delayed by 10 seconds, and entering ToMenu requests the menu level once.
 */
#include "Brevonia_Credits.h"

#include "Brevonia_MyGame.h"

Credits::Machine* Credits::Build_GoMain(Credits& owner)
{
    // Transitions use these values as row indexes.
    enum State : int32_t { ToMenu, Waiting }; // in row order
    return Brevonia::BuildMachine<Credits>(owner, "GoMain", Waiting,
                                           {
                                               {"gomainmenu", 0.0f, &Credits::RequestLevel<MyGame::Level_menu>,
                                                nullptr, nullptr, {}},
                                               {"start", 0.0f, nullptr, nullptr, nullptr,
                                                {{ToMenu, &Credits::AlwaysTrue, 10.0f}}},
                                           });
}
