// A test process that ends without returning (a child's EndChild, a fault
// that kills it at a file call, its parent's kill) takes the files its
// stream captures write into with it: nothing is left in /tmp.

#include "ChildProcess.h"
#include "FileCallFaults.h"

#include "PAL_FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace
{
    enum class ChildEnding
    {
        EndChild,
        KilledAtAFileCall,
        KilledByItsParent,
    };

    struct CaptureEndingCase
    {
        const char* name;
        ChildEnding ending;
    };

    void PrintTo(const CaptureEndingCase& row, std::ostream* out) { *out << row.name; }

    // In the child: captures its standard error, tells the parent where
    // that goes, and ends as the role says while it still captures.
    [[noreturn]] void EndWhileCapturing(ChildEnding ending)
    {
        ::testing::internal::CaptureStderr();
        TestSupport::TellParent(std::filesystem::read_symlink("/proc/self/fd/2").string());
        if (ending == ChildEnding::KilledAtAFileCall)
        {
            TestSupport::FileCallFaults faults(
                {{PAL::FileCall::Remove, 1, 0, TestSupport::FileCallFault::Action::Kill}});
            PAL::RemoveFile("no-such-file-of-a-capture-test");
        }
        if (ending == ChildEnding::KilledByItsParent)
        {
            TestSupport::TellParent("capturing");
            while (true)
                pause();
        }
        TestSupport::EndChild("ended");
    }

    class ChildCaptureFiles : public ::testing::TestWithParam<CaptureEndingCase>
    {
    };

    TEST_P(ChildCaptureFiles, AChildEndingWhileItCapturesLeavesNoCaptureFile)
    {
        const ChildEnding ending = GetParam().ending;
        if (TestSupport::ChildRole() != nullptr)
            EndWhileCapturing(ending);
        TestSupport::TestChild child("capture");
        ASSERT_TRUE(child.IsStarted());
        std::string captureFile;
        ASSERT_TRUE(child.Receive(captureFile)) << child.GetOutput();
        ASSERT_EQ(captureFile.rfind("/tmp/gtest_captured_stream.", 0), 0u) << captureFile;
        if (ending == ChildEnding::KilledByItsParent)
        {
            std::string capturing;
            ASSERT_TRUE(child.Receive(capturing));
            child.Kill();
        }
        else
            child.Wait();
        EXPECT_FALSE(std::filesystem::exists(captureFile));
    }

    INSTANTIATE_TEST_SUITE_P(Endings, ChildCaptureFiles,
                             ::testing::Values(CaptureEndingCase{"EndChild", ChildEnding::EndChild},
                                               CaptureEndingCase{"KilledAtAFileCall", ChildEnding::KilledAtAFileCall},
                                               CaptureEndingCase{"KilledByItsParent", ChildEnding::KilledByItsParent}),
                             [](const ::testing::TestParamInfo<CaptureEndingCase>& info) { return info.param.name; });
}
