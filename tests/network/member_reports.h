#pragma once

// A member of a network game in a process of its own, which tells the test
// what it holds, and the host's side that reads it: the member reports a
// summary whenever it changes until its session ends; the host's test
// frames until the member's report is its own summary, or until the member
// has ended as its session did.
//
//   TEST_F(Hosting, Something)
//   {
//       if (const char* role = TestSupport::ChildRole())
//           TestSupport::EndChild(RunMember(role));   // joins, then ReportUntilSessionEnds
//       ASSERT_TRUE(reports.Start(std::to_string(port)));
//       EXPECT_TRUE(reports.SettlesOn([&] { Frame(); }, [&] { return HostSummary(); }, 20, WaitLimitMs));
//   }

#include "ChildProcess.h"
#include "net_test_support.h"

#include "Core_Clock.h"
#include "PAL_Thread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace NetTest
{
    // In the member's process: steps, then tells the parent its summary
    // when it differs from the one told last, a frame a millisecond, while
    // running says so and at most limitMs (which only ends a member whose
    // host never lets it go). told is the summary taken as told before the
    // first: one no summary equals makes the member tell even an empty one.
    inline void ReportUntilSessionEnds(const std::function<bool()>& running, const std::function<void()>& step,
                                       const std::function<std::string()>& summary, double limitMs,
                                       std::string told = std::string())
    {
        const double deadline = Core::GetTime() + limitMs;
        while (running() && Core::GetTime() < deadline)
        {
            step();
            std::string now = summary();
            if (now != told)
                TestSupport::TellParent(now);
            told = std::move(now);
            PAL::Sleep(1);
        }
    }

    // Whether a member's empty report can match the host's summary.
    enum class EmptyReport
    {
        Matches,
        NeverMatches,   // the member must hold something
    };

    // The host's side: the member's process (the current test run again in
    // a role) and the last summary it reported.
    class MemberReports
    {
    public:
        // A member started anew in that role, nothing heard of it yet.
        bool Start(const std::string& role)
        {
            member = std::make_unique<TestSupport::TestChild>(role);
            latest.clear();
            return member->IsStarted();
        }

        // A member still running is killed and reaped.
        void Stop() { member.reset(); }

        // Takes the reports that have come (waiting 2 ms for each), the
        // last of them kept; none without a member.
        void Read()
        {
            std::string message;
            while (member && member->Receive(message, 2))
                latest = message;
        }

        const std::string& Latest() const { return latest; }
        std::string Output(size_t most = 4000) const { return member ? member->GetOutput().substr(0, most) : ""; }

        // Runs frame (a host frame that reads the reports) until the
        // member's report has been what expected gives for framesInARow
        // frames in a row, at most limitMs; a failure shows both summaries
        // and the member's output.
        ::testing::AssertionResult SettlesOn(const std::function<void()>& frame,
                                             const std::function<std::string()>& expected, int framesInARow,
                                             double limitMs, EmptyReport empty = EmptyReport::Matches)
        {
            const double deadline = Core::GetTime() + limitMs;
            int settled = 0;
            while (Core::GetTime() < deadline)
            {
                frame();
                const bool matches = latest == expected() && (empty == EmptyReport::Matches || !latest.empty());
                settled = matches ? settled + 1 : 0;
                if (settled >= framesInARow)
                    return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure() << "the host holds " << expected() << ", the member " << latest
                                                 << "\nthe member's output:\n"
                                                 << Output();
        }

        // Whether the member ends within limitMs as its session's end ends
        // it: exit status 0 and the verdict "ended".
        ::testing::AssertionResult EndedWell(double limitMs = WaitLimitMs)
        {
            if (!member)
                return ::testing::AssertionFailure() << "no member was started";
            const TestSupport::ChildEnd end = member->Wait(static_cast<int>(limitMs));
            if (end.ExitedWith(0) && member->GetVerdict() == "ended")
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << end << ", verdict \"" << member->GetVerdict() << "\"\n"
                                                 << Output();
        }

    private:
        std::unique_ptr<TestSupport::TestChild> member;
        std::string latest;
    };
}
