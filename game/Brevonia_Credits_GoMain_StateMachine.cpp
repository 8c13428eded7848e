#include "Brevonia_Credits.h"

#include "Brevonia_MyGame.h"

Credits::Machine* Credits::Build_GoMain(Credits& owner)
{
    return Brevonia::BuildMachine<Credits>(owner, "GoMain", 1,
                                           {
                                               {"gomainmenu", 0.0f, &Credits::RequestLevel<MyGame::Level_menu>,
                                                nullptr, nullptr, {}},
                                               {"start", 0.0f, nullptr, nullptr, nullptr,
                                                {{0, &Credits::AlwaysTrue, 10.0f}}},
                                           });
}
