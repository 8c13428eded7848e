#include "Routes.h"

namespace Routes
{
    ::testing::AssertionResult PlayFirstlevel(PlayTest::Session&)
    {
        return ::testing::AssertionFailure() << "this level's route is not written yet";
    }
}
