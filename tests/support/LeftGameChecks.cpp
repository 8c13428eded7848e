// The framework's part of the checks after each test (LeftStateChecks.h): a
// game still alive.

#include "LeftStateChecks.h"

#include "Marrowgate_Game.h"

#include <string>

namespace TestSupport
{
    namespace
    {
        std::string LeftGameAlive()
        {
            return Marrowgate::Game::GetInstance() != nullptr ? "a game alive" : "";
        }

        [[maybe_unused]] const bool gameChecked = AddLeftStateCheck(&LeftGameAlive);
    }
}
