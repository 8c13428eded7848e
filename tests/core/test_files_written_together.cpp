// Files written together (Core::WriteWholeDiskFiles): all placed or none.
// A failure at any step of the write, a crash at any step, or a disk that
// turns bad halfway leave the earlier files or the new ones once the folder
// is settled (by the next write into it, or a start); an earlier file that
// cannot be put back stays where the lines say, and nothing the write kept
// aside outlives the settling otherwise.

#include "ChildProcess.h"
#include "FileCallFaults.h"
#include "NearTemporaryNames.h"
#include "Core_File.h"
#include "PAL_FileReplacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
    namespace fs = std::filesystem;
    using PAL::FileCall;
    using TestSupport::FileCallFault;
    using FaultAction = TestSupport::FileCallFault::Action;
    using TestSupport::ReplacementFilesIn;

    std::string TogetherFileText(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string SetRecordIn(const fs::path& folder)
    {
        for (const std::string& name : ReplacementFilesIn(folder))
        {
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".put") == 0)
                return name;
        }
        return "";
    }

    std::function<void(Core::File&)> TextWrite(const char* text)
    {
        return [text](Core::File& file) { file.Write(text, std::strlen(text)); };
    }

    // What a settling says of the pair when it undoes an unfinished write.
    constexpr const char* PairPutBack = "Pair: its last write did not finish; its files are back as they were before it.\n";

    // Two files of a folder of the test's own, written together as "Pair".
    class FilesWrittenTogether : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            std::string pattern = (fs::temp_directory_path() / "marrow_together_XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            folder = pattern;
            first = folder / "first";
            second = folder / "second";
        }

        void TearDown() override
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }

        bool WriteOne(const fs::path& path, const char* text)
        {
            return Core::WriteWholeDiskFile(path.c_str(), TextWrite(text));
        }

        void WriteEarlierPair()
        {
            ASSERT_TRUE(WriteOne(first, "old first"));
            ASSERT_TRUE(WriteOne(second, "old second"));
        }

        void RemovePair()
        {
            fs::remove(first);
            fs::remove(second);
        }

        Core::SetWriteResult WriteNewPair()
        {
            return Core::WriteWholeDiskFiles({{first.c_str(), TextWrite("new first")}, {second.c_str(), TextWrite("new second")}},
                                             "Pair");
        }

        // Another writer's file, placed at the first path as that writer
        // places one.
        void PlaceOtherWritersFirst()
        {
            std::ofstream(folder / "other", std::ios::binary) << "other first";
            fs::rename(folder / "other", first);
        }

        // What stands at the two paths.
        std::string Pair() const
        {
            const auto one = [](const fs::path& path) {
                return fs::exists(path) ? TogetherFileText(path) : std::string("none");
            };
            return one(first) + " / " + one(second);
        }

        // The folder settled as a start does; what it said.
        std::string Settle()
        {
            ::testing::internal::CaptureStderr();
            PAL::SettleUnfinishedWrites(folder.c_str());
            return ::testing::internal::GetCapturedStderr();
        }

        // The next write into the folder; what it said.
        std::string WriteNext()
        {
            ::testing::internal::CaptureStderr();
            EXPECT_TRUE(WriteOne(folder / "next", "next"));
            return ::testing::internal::GetCapturedStderr();
        }

        fs::path folder;
        fs::path first;
        fs::path second;
    };

    constexpr const char* Earlier = "old first / old second";
    constexpr const char* None = "none / none";
    constexpr const char* Written = "new first / new second";

    // All placed, or, when one write is refused, none changed; nor when one
    // cannot take its place (a folder holds its name): what the set had
    // written before stays. Files of two folders are not a set.
    TEST_F(FilesWrittenTogether, ArePlacedAllOrNone)
    {
        const auto both = [&](std::function<void(Core::File&)> secondWrite) {
            return Core::WriteWholeDiskFiles({{first.c_str(), TextWrite("new first")}, {second.c_str(), std::move(secondWrite)}},
                                             "Pair")
                .written;
        };
        WriteEarlierPair();
        EXPECT_FALSE(both([](Core::File& file) {
            file.Write("half", 4);
            file.RefuseWrite();
        }));
        EXPECT_EQ(Pair(), Earlier);

        EXPECT_TRUE(both(TextWrite("new second")));
        EXPECT_EQ(Pair(), Written);

        ASSERT_TRUE(fs::remove(second));
        ASSERT_TRUE(fs::create_directory(second));
        EXPECT_FALSE(both(TextWrite("newer second")));
        EXPECT_EQ(TogetherFileText(first), "new first");
        EXPECT_TRUE(fs::is_directory(second));

        const fs::path elsewhere = folder / "sub";
        fs::create_directory(elsewhere);
        EXPECT_FALSE(Core::WriteWholeDiskFiles({{first.c_str(), TextWrite("x")}, {(elsewhere / "y").c_str(), TextWrite("y")}},
                                               "Spread")
                         .written);
        EXPECT_EQ(TogetherFileText(first), "new first");
        EXPECT_FALSE(fs::exists(elsewhere / "y"));
        EXPECT_EQ(ReplacementFilesIn(folder), std::set<std::string>{});
    }

    // An old file that is not a regular file cannot be kept aside to be put
    // back: the write is refused before any file takes its place.
    TEST_F(FilesWrittenTogether, AnOldFileThatCannotBeKeptRefusesTheWrite)
    {
        WriteEarlierPair();
        ASSERT_TRUE(fs::remove(second));
        fs::create_symlink(first, second);
        EXPECT_FALSE(WriteNewPair().written);
        EXPECT_EQ(TogetherFileText(first), "old first");
        EXPECT_TRUE(fs::is_symlink(second));
        EXPECT_EQ(ReplacementFilesIn(folder), std::set<std::string>{});
    }

    // The write's calls over an earlier pair, in order: the two new files'
    // data flushed, the set's record written and placed, the two old files
    // kept (second names, or copies where none can be made: two more
    // flushes), the two placements, the kept files and the record removed.
    // Without an earlier pair nothing is kept, and a placement is undone by
    // removing the new file.
    //
    // Whatever step fails, once the folder is settled by the next write the
    // paths hold the earlier files (or none) or the new ones, and the answer
    // said which. A write that could not put an earlier file back says
    // where it kept it, and leaves the pair mixed until then.
    TEST_F(FilesWrittenTogether, AFailureAtAnyStepLeavesTheEarlierFilesOrTheNewOnes)
    {
        constexpr int Every = FileCallFault::Every;
        struct Case
        {
            const char* step;
            std::vector<FileCallFault> faults;
            // What stands once settled, with an earlier pair and without.
            const char* withEarlier;
            const char* withoutEarlier;
            // The write left the first new file placed and its record for
            // the settling (and, over an earlier pair, the old first kept),
            // with an earlier pair and without.
            bool mixedWithEarlier = false;
            bool mixedWithout = false;
        };
        const Case cases[] = {
            {"nothing", {}, Written, Written},
            {"the first file's write", {{FileCall::Flush, 1}}, Earlier, None},
            {"the second file's write", {{FileCall::Flush, 2}}, Earlier, None},
            {"the record's write", {{FileCall::Flush, 3}}, Earlier, None},
            {"the record's placement", {{FileCall::Rename, 1}}, Earlier, None},
            {"a second name for the first old file (a copy is kept)", {{FileCall::Link, 1}}, Written, Written},
            {"every second name (copies are kept), then the second placement",
             {{FileCall::Link, 1, Every}, {FileCall::Rename, 3}}, Earlier, None},
            {"every second name and the copy of the first old file",
             {{FileCall::Link, 1, Every}, {FileCall::Flush, 4}}, Earlier, Written},
            {"the first placement", {{FileCall::Rename, 2}}, Earlier, None},
            {"the second placement", {{FileCall::Rename, 3}}, Earlier, None},
            {"the second placement, then putting the first back", {{FileCall::Rename, 3, 4}, {FileCall::Remove, 1}},
             Earlier, None, true, true},
            {"the second placement, then the rename putting the first back", {{FileCall::Rename, 3, 4}}, Earlier,
             None, true, false},
            // Where nothing stood, what stands there now is another writer's:
            // it stays (an old file kept aside goes back all the same).
            {"the second placement, as another writer places its first",
             {{FileCall::Rename, 3, 0, FaultAction::Fail, [this] { PlaceOtherWritersFirst(); }}}, Earlier,
             "other first / none"},
            {"the removal of the kept old files and the record", {{FileCall::Remove, 1, Every}}, Written, Written},
            {"a disk that fails every call after the first placement",
             {{FileCall::Rename, 2, 0, FaultAction::FailEveryCallAfter}}, Earlier, None, true, true},
        };
        for (const Case& test : cases)
        {
            for (const bool withEarlier : {true, false})
            {
                SCOPED_TRACE(std::string(test.step) + (withEarlier ? ", over an earlier pair" : ", without"));
                RemovePair();
                if (withEarlier)
                    WriteEarlierPair();
                Core::SetWriteResult result;
                {
                    TestSupport::FileCallFaults faults(test.faults);
                    result = WriteNewPair();
                }
                const std::string settled = withEarlier ? test.withEarlier : test.withoutEarlier;
                const bool mixed = withEarlier ? test.mixedWithEarlier : test.mixedWithout;
                EXPECT_EQ(result.written, settled == Written);
                if (mixed)
                {
                    EXPECT_EQ(Pair(), withEarlier ? "new first / old second" : "new first / none");
                    ASSERT_EQ(result.keptAside.size(), withEarlier ? 1u : 0u);
                    if (withEarlier)
                    {
                        EXPECT_EQ(result.keptAside[0].path, first.c_str());
                        EXPECT_EQ(TogetherFileText(result.keptAside[0].keptAt.c_str()), "old first");
                    }
                }
                else
                {
                    EXPECT_EQ(Pair(), settled);
                    EXPECT_TRUE(result.keptAside.empty());
                }
                EXPECT_EQ(WriteNext(), mixed ? PairPutBack : "");
                EXPECT_EQ(Pair(), settled);
                EXPECT_EQ(ReplacementFilesIn(folder), std::set<std::string>{});
            }
        }
    }

    // A writer killed at each of its calls over an earlier pair (in a
    // child): the next start finds the earlier pair (put back, with a line,
    // once the record stood) or the new one, and nothing kept aside.
    TEST_F(FilesWrittenTogether, AKillAtAnyStepLeavesTheEarlierFilesOrTheNewOnesAtTheNextStart)
    {
        // The child's role: the call and its number it dies at, then the
        // parent's folder.
        if (const char* role = TestSupport::ChildRole())
        {
            std::istringstream in(role);
            int call = 0;
            int at = 0;
            std::string parent;
            in >> call >> at >> parent;
            fs::remove_all(folder);
            first = fs::path(parent) / "first";
            second = fs::path(parent) / "second";
            TestSupport::FileCallFaults faults({{static_cast<FileCall>(call), at, 0, FaultAction::Kill}});
            WriteNewPair();
            TestSupport::EndChild("not killed");
        }
        struct Kill
        {
            FileCall call;
            int at;
            const char* left;
            const char* said;
        };
        const Kill kills[] = {
            {FileCall::Flush, 1, Earlier, ""},          {FileCall::Flush, 2, Earlier, ""},
            {FileCall::Flush, 3, Earlier, ""},          {FileCall::Rename, 1, Earlier, ""},
            {FileCall::FlushFolder, 1, Earlier, PairPutBack}, {FileCall::Link, 1, Earlier, PairPutBack},
            {FileCall::Link, 2, Earlier, PairPutBack},  {FileCall::Rename, 2, Earlier, PairPutBack},
            {FileCall::FlushFolder, 2, Earlier, PairPutBack}, {FileCall::Rename, 3, Earlier, PairPutBack},
            {FileCall::FlushFolder, 3, Written, ""},    {FileCall::Remove, 1, Written, ""},
            {FileCall::Remove, 2, Written, ""},         {FileCall::Remove, 3, Written, ""},
            {FileCall::FlushFolder, 4, Written, ""},
        };
        // The table holds every call a write over an earlier pair makes.
        WriteEarlierPair();
        {
            TestSupport::FileCallFaults counted({});
            ASSERT_TRUE(WriteNewPair().written);
            for (const FileCall call : {FileCall::Flush, FileCall::FlushFolder, FileCall::Link, FileCall::Rename,
                                        FileCall::Remove})
            {
                int most = 0;
                for (const Kill& kill : kills)
                    most = kill.call == call ? std::max(most, kill.at) : most;
                EXPECT_EQ(counted.Count(call), most) << static_cast<int>(call);
            }
        }
        for (const Kill& kill : kills)
        {
            SCOPED_TRACE("killed at call " + std::to_string(kill.at) + " of kind " +
                         std::to_string(static_cast<int>(kill.call)));
            RemovePair();
            WriteEarlierPair();
            TestSupport::TestChild writer(std::to_string(static_cast<int>(kill.call)) + " " +
                                          std::to_string(kill.at) + " " + folder.string());
            const TestSupport::ChildEnd end = writer.Wait();
            ASSERT_EQ(end.kind, TestSupport::ChildEnd::Kind::Signalled) << end << writer.GetOutput();
            EXPECT_EQ(Settle(), kill.said);
            EXPECT_EQ(Pair(), kill.left);
            EXPECT_EQ(ReplacementFilesIn(folder), std::set<std::string>{});
        }
    }

    // A settling while the writer lives (stopped between its two placements,
    // in a child) leaves its files and record as they are; once it is
    // killed, the next settling puts the earlier pair back.
    TEST_F(FilesWrittenTogether, ALiveWritersPlacementIsLeftToIt)
    {
        if (const char* role = TestSupport::ChildRole())
        {
            fs::remove_all(folder);
            folder = role;
            first = folder / "first";
            second = folder / "second";
            TestSupport::FileCallFaults faults({{FileCall::Rename, 3, 0, FaultAction::Stop}});
            WriteNewPair();
            TestSupport::EndChild("not stopped");
        }
        WriteEarlierPair();
        TestSupport::TestChild writer(folder.string());
        std::string message;
        ASSERT_TRUE(writer.Receive(message)) << writer.GetOutput();
        ASSERT_EQ(message, "stopped");
        const std::string record = SetRecordIn(folder);
        ASSERT_NE(record, "");
        EXPECT_EQ(Settle(), "");
        EXPECT_EQ(WriteNext(), "");
        EXPECT_EQ(Pair(), "new first / old second");
        EXPECT_TRUE(fs::exists(folder / record));

        ASSERT_EQ(writer.Kill().kind, TestSupport::ChildEnd::Kind::Signalled);
        EXPECT_EQ(Settle(), PairPutBack);
        EXPECT_EQ(Pair(), Earlier);
        EXPECT_EQ(WriteNext(), "");
        EXPECT_EQ(ReplacementFilesIn(folder), std::set<std::string>{});
    }

    // Settlings of one folder take turns: one that meets a record another
    // is undoing (in a child, stopped at its put-back) waits for it rather
    // than skipping it, and returns with the pair settled.
    TEST_F(FilesWrittenTogether, ASettlingWaitsForAnotherOneUnderWay)
    {
        if (const char* role = TestSupport::ChildRole())
        {
            fs::remove_all(folder);
            folder = role;
            TestSupport::FileCallFaults faults({{FileCall::Rename, 1, 0, FaultAction::Stop}});
            Settle();
            TestSupport::EndChild("not stopped");
        }
        WriteEarlierPair();
        {
            TestSupport::FileCallFaults putBackFails({{FileCall::Rename, 3, 4}});
            ASSERT_FALSE(WriteNewPair().written);
        }
        TestSupport::TestChild settler(folder.string());
        std::string message;
        ASSERT_TRUE(settler.Receive(message)) << settler.GetOutput();
        ASSERT_EQ(message, "stopped");
        std::string said;
        std::thread waiting([&] { said = Settle(); });
        // Started before the other settler is gone, this settling waits for
        // it; started after, it settles the pair all the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(settler.Kill().kind, TestSupport::ChildEnd::Kind::Signalled);
        waiting.join();
        EXPECT_EQ(said, PairPutBack);
        EXPECT_EQ(Pair(), Earlier);
        EXPECT_EQ(ReplacementFilesIn(folder), std::set<std::string>{});
    }

    // An earlier file that neither the write nor a settling can put back
    // stays where it is kept, and each settling's line says where, until
    // one can.
    TEST_F(FilesWrittenTogether, AnEarlierFileThatCannotBePutBackStaysWhereTheLineSays)
    {
        WriteEarlierPair();
        Core::SetWriteResult result;
        {
            TestSupport::FileCallFaults badDisk({{FileCall::Rename, 2, 0, FaultAction::FailEveryCallAfter}});
            result = WriteNewPair();
        }
        ASSERT_EQ(result.keptAside.size(), 1u);
        const std::string kept = result.keptAside[0].keptAt.c_str();
        EXPECT_EQ(fs::path(kept).parent_path(), folder);
        std::string said;
        {
            TestSupport::FileCallFaults renamesFail({{FileCall::Rename, 1, FileCallFault::Every}});
            said = Settle();
        }
        EXPECT_EQ(said, "Pair: its last write did not finish, and not all its files could be put back as they were: "
                        "the earlier \"" + first.string() + "\" is kept at \"" + kept + "\" (the next start or write "
                        "into \"" + folder.string() + "\" tries again).\n");
        EXPECT_EQ(TogetherFileText(kept), "old first");
        EXPECT_EQ(Pair(), "new first / old second");

        EXPECT_EQ(Settle(), PairPutBack);
        EXPECT_EQ(Pair(), Earlier);
        EXPECT_EQ(ReplacementFilesIn(folder), std::set<std::string>{});
    }

    // A record that cannot be read (cut short, or a byte changed) is left
    // as it is with the files it may keep, and says so; the same record
    // whole settles the pair.
    TEST_F(FilesWrittenTogether, ADamagedRecordIsLeftWithWhatItKeeps)
    {
        WriteEarlierPair();
        {
            TestSupport::FileCallFaults putBackFails({{FileCall::Rename, 3, 4}});
            ASSERT_FALSE(WriteNewPair().written);
        }
        const std::string record = SetRecordIn(folder);
        ASSERT_NE(record, "");
        const fs::path recordPath = folder / record;
        const std::string whole = TogetherFileText(recordPath);
        const std::set<std::string> left = ReplacementFilesIn(folder);
        const std::string unreadable = "The record of files placed together \"" + recordPath.string() +
                                       "\" cannot be read: it is left as it is, and so are the old files kept beside "
                                       "it.\n";
        std::vector<std::string> damaged;
        for (std::size_t length = 0; length < whole.size(); ++length)
            damaged.push_back(whole.substr(0, length));
        for (std::size_t at = 0; at < whole.size(); ++at)
        {
            damaged.push_back(whole);
            damaged.back()[at] = static_cast<char>(damaged.back()[at] ^ 0x20);
        }
        damaged.push_back(whole + "x");
        for (std::size_t i = 0; i < damaged.size(); ++i)
        {
            SCOPED_TRACE("damage " + std::to_string(i) + " of " + std::to_string(damaged.size()));
            std::ofstream(recordPath, std::ios::binary | std::ios::trunc) << damaged[i];
            ASSERT_EQ(Settle(), unreadable);
            ASSERT_EQ(Pair(), "new first / old second");
            ASSERT_EQ(ReplacementFilesIn(folder), left);
        }
        std::ofstream(recordPath, std::ios::binary | std::ios::trunc) << whole;
        EXPECT_EQ(Settle(), PairPutBack);
        EXPECT_EQ(Pair(), Earlier);
        EXPECT_EQ(ReplacementFilesIn(folder), std::set<std::string>{});
    }
}
