#include "LeftStateChecks.h"

#include "PAL_Events.h"

#include <gtest/gtest.h>

#include <vector>

namespace TestSupport
{
    namespace
    {
        std::vector<LeftStateCheck>& LeftStateCheckList()
        {
            static std::vector<LeftStateCheck> checks;
            return checks;
        }

        // Runs after the test's fixture is gone and before its result is
        // printed (the end of a test reaches the listeners in the reverse
        // order of their addition), so that what it adds fails that test.
        class LeftStateListener : public ::testing::EmptyTestEventListener
        {
            void OnTestEnd(const ::testing::TestInfo& info) override
            {
                for (LeftStateCheck check : LeftStateCheckList())
                {
                    const std::string left = check();
                    if (!left.empty())
                        ADD_FAILURE() << info.test_suite_name() << "." << info.name() << " left " << left
                                      << " to the next test of its process";
                }
            }
        };

        std::string LeftQuitPending()
        {
            if (!PAL::IsQuitPending())
                return "";
            while (PAL::IsQuitPending())
                PAL::PumpMessages();
            return "a quit pending";
        }

        [[maybe_unused]] const bool quitChecked = AddLeftStateCheck(&LeftQuitPending);
    }

    bool AddLeftStateCheck(LeftStateCheck check)
    {
        if (LeftStateCheckList().empty())
            ::testing::UnitTest::GetInstance()->listeners().Append(new LeftStateListener);
        LeftStateCheckList().push_back(check);
        return true;
    }
}
