#include "Routes.h"

namespace Routes
{
    ::testing::AssertionResult PlayLevel0(PlayTest::Session&)
    {
        return ::testing::AssertionFailure() << "this level's route is not written yet";
    }
}
