#include "Routes.h"

namespace Routes
{
    ::testing::AssertionResult PlayLastLevel(PlayTest::Session&)
    {
        return ::testing::AssertionFailure() << "this level's route is not written yet";
    }
}
