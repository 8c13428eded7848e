// A file written whole (Core::WriteWholeDiskFile, PAL::FileReplacement):
// writers of one path never share a temporary, a link planted in their way
// is never followed, every name the file system takes can be written, a new
// file has the mode the umask leaves, and the temporaries of a killed writer
// are removed by the next write into the folder while those of live writers
// stay. (Files written together: test_files_written_together.cpp.)

#include "ChildProcess.h"
#include "NearTemporaryNames.h"
#include "StoppedWriter.h"
#include "Core_File.h"
#include "PAL_FileReplacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    namespace fs = std::filesystem;
    using TestSupport::ReplacementFilesIn;

    std::string ReadWholeFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteWholeFile(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    bool WriteText(const fs::path& path, const std::string& text)
    {
        return Core::WriteWholeDiskFile(path.c_str(), [&text](Core::File& file) { file.Write(text.data(), text.size()); });
    }

    // A folder of the test's own, removed with everything in it.
    class WholeDiskFile : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A child works in its parent's folder, which its role names;
            // a killed one could never remove a folder of its own.
            if (TestSupport::ChildRole() != nullptr)
                return;
            std::string pattern = (fs::temp_directory_path() / "marrow_whole_XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            folder = pattern;
        }

        void TearDown() override
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }

        fs::path folder;
    };

    // One writer's version: its number, the round and the length, then the
    // body, every byte of which tells the writer and the round.
    std::string Version(uint8_t writer, uint32_t round)
    {
        const uint32_t length = 20000 + (round * 7919u) % 50000u;
        std::string bytes(1 + 2 * sizeof(uint32_t), '\0');
        bytes[0] = static_cast<char>(writer);
        std::memcpy(&bytes[1], &round, sizeof(round));
        std::memcpy(&bytes[1 + sizeof(round)], &length, sizeof(length));
        bytes.append(length, static_cast<char>(writer * 31u + round));
        return bytes;
    }

    bool IsWholeVersion(const std::string& bytes)
    {
        if (bytes.size() < 1 + 2 * sizeof(uint32_t))
            return false;
        uint32_t round = 0;
        std::memcpy(&round, &bytes[1], sizeof(round));
        return bytes == Version(static_cast<uint8_t>(bytes[0]), round);
    }

    TEST_F(WholeDiskFile, TwoThreadsWritingOnePathPublishOnlyWholeFilesOfOneWriter)
    {
        constexpr uint32_t Rounds = 200;
        const fs::path path = folder / "shared";
        std::atomic<int> writing{2};
        std::atomic<int> failedWrites{0};
        auto writer = [&](uint8_t id) {
            for (uint32_t round = 0; round < Rounds; ++round)
            {
                if (!WriteText(path, Version(id, round)))
                    ++failedWrites;
            }
            --writing;
        };
        std::thread first(writer, uint8_t{1});
        std::thread second(writer, uint8_t{2});
        // Every file that stood at the path, as a reader found it.
        int reads = 0;
        std::vector<std::string> broken;
        while (writing.load() > 0)
        {
            const std::string bytes = ReadWholeFile(path);
            if (bytes.empty())
                continue;   // not written yet
            ++reads;
            if (!IsWholeVersion(bytes) && broken.size() < 5)
                broken.push_back(std::to_string(bytes.size()) + " bytes, writer " + std::to_string(bytes[0]));
        }
        first.join();
        second.join();
        EXPECT_EQ(failedWrites.load(), 0);
        EXPECT_TRUE(broken.empty()) << "of " << reads << " reads, e.g. " << broken.front();
        EXPECT_TRUE(IsWholeVersion(ReadWholeFile(path)));
        EXPECT_TRUE(ReplacementFilesIn(folder).empty());
    }

    // What a planted name is: a link to a file outside the folder, a link
    // to a path outside that does not exist yet, or a file of someone else.
    enum class Planted
    {
        LinkToOutsideFile,
        DanglingLinkOutside,
        OtherFile
    };

    struct Plant
    {
        Planted kind;
        fs::path at;
    };

    class PlantedNames : public WholeDiskFile
    {
    protected:
        void SetUp() override
        {
            WholeDiskFile::SetUp();
            outside = folder.string() + "-outside";
            fs::create_directory(outside);
            WriteWholeFile(outside / "victim", "victim");
        }

        void TearDown() override
        {
            std::error_code ignored;
            fs::remove_all(outside, ignored);
            WholeDiskFile::TearDown();
        }

        void PlantAt(Planted kind, const fs::path& at)
        {
            plants.push_back({kind, at});
            switch (kind)
            {
            case Planted::LinkToOutsideFile: fs::create_symlink(outside / "victim", at); break;
            case Planted::DanglingLinkOutside: fs::create_symlink(outside / ("new-" + at.filename().string()), at); break;
            case Planted::OtherFile: WriteWholeFile(at, "someone else's"); break;
            }
        }

        // Nothing outside was written or made, and every planted name but
        // the destination is as it was.
        void ExpectPlantsUntouched(const fs::path& destination)
        {
            EXPECT_EQ(ReadWholeFile(outside / "victim"), "victim");
            EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
            for (const Plant& plant : plants)
            {
                if (plant.at == destination)
                    continue;
                if (plant.kind == Planted::OtherFile)
                    EXPECT_EQ(ReadWholeFile(plant.at), "someone else's") << plant.at;
                else
                    EXPECT_TRUE(fs::is_symlink(plant.at)) << plant.at;
            }
        }

        fs::path outside;
        std::vector<Plant> plants;
    };

    TEST_F(PlantedNames, ALinkAtTheDestinationIsReplacedNotFollowed)
    {
        for (Planted kind : {Planted::LinkToOutsideFile, Planted::DanglingLinkOutside})
        {
            const fs::path path = folder / ("save" + std::to_string(static_cast<int>(kind)));
            plants.clear();
            PlantAt(kind, path);
            // The name an earlier writer used, <path>.<pid>.tmp, too.
            PlantAt(kind, path.string() + "." + std::to_string(getpid()) + ".tmp");
            ASSERT_TRUE(WriteText(path, "the save"));
            EXPECT_FALSE(fs::is_symlink(path));
            EXPECT_TRUE(fs::is_regular_file(path));
            EXPECT_EQ(ReadWholeFile(path), "the save");
            ExpectPlantsUntouched(path);
        }
    }

    TEST_F(PlantedNames, TheTemporaryNeverTakesANameThatIsThere)
    {
        const std::vector<std::string> taken = {"taken-link", "taken-dangling-link", "taken-file"};
        PlantAt(Planted::LinkToOutsideFile, folder / taken[0]);
        PlantAt(Planted::DanglingLinkOutside, folder / taken[1]);
        PlantAt(Planted::OtherFile, folder / taken[2]);

        struct Case
        {
            const char* what;
            std::vector<std::string> names;   // what the writer is given to try
            bool made;
        };
        const Case cases[] = {
            {"a free name after the taken ones", {taken[0], taken[1], taken[2], "free"}, true},
            {"nothing but taken names", taken, false},
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            const fs::path path = folder / "save";
            std::size_t next = 0;
            PAL::FileReplacement replacement(path.c_str(), [&] {
                return next < test.names.size() ? test.names[next++] : std::string();
            });
            EXPECT_EQ(replacement.IsReady(), test.made);
            if (test.made)
            {
                EXPECT_EQ(replacement.GetTemporaryName(), test.names.back());
                std::FILE* stream = replacement.OpenStream();
                ASSERT_NE(stream, nullptr);
                std::fputs("new", stream);
                std::fclose(stream);
                EXPECT_TRUE(replacement.Commit());
                EXPECT_EQ(ReadWholeFile(path), "new");
            }
            ExpectPlantsUntouched(path);
        }
    }

    TEST_F(WholeDiskFile, EveryNameTheFileSystemTakesCanBeWritten)
    {
        struct Case
        {
            std::size_t length;
            bool written;
        };
        for (const Case& test : {Case{250, true}, Case{255, true}, Case{256, false}})
        {
            SCOPED_TRACE(test.length);
            const fs::path path = folder / std::string(test.length, 'n');
            EXPECT_EQ(WriteText(path, "long"), test.written);
            if (test.written)
            {
                EXPECT_EQ(ReadWholeFile(path), "long");
            }
            EXPECT_TRUE(ReplacementFilesIn(folder).empty());
        }
        // A destination named as a replacement's own file (a temporary, a
        // kept old file, a set's record) is refused: it would be hidden and
        // taken for a leftover.
        for (const char* name : {".marrow.AAAAAAAAAAAA.tmp", ".marrow.AAAAAAAAAAAA.old", ".marrow.AAAAAAAAAAAA.put"})
        {
            EXPECT_FALSE(WriteText(folder / name, "x")) << name;
            EXPECT_FALSE(fs::exists(folder / name)) << name;
        }
    }

    // A write removes the abandoned temporaries of its folder: a user's file
    // that only looks like one is not taken for one.
    TEST_F(WholeDiskFile, AFileNamedAlmostLikeATemporaryIsAFileLikeAnyOther)
    {
        EXPECT_TRUE(PAL::IsTemporaryFileName(TestSupport::TemporaryFormName));
        for (const TestSupport::NearTemporaryName& near : TestSupport::NearTemporaryNames)
        {
            EXPECT_FALSE(PAL::IsTemporaryFileName(near.name)) << near.what;
            WriteWholeFile(folder / near.name, near.what);
        }
        ASSERT_TRUE(WriteText(folder / "beside", "beside"));
        for (const TestSupport::NearTemporaryName& near : TestSupport::NearTemporaryNames)
        {
            SCOPED_TRACE(near.what);
            EXPECT_EQ(ReadWholeFile(folder / near.name), near.what) << "untouched by a write beside it";
            EXPECT_TRUE(WriteText(folder / near.name, "written"));
            EXPECT_EQ(ReadWholeFile(folder / near.name), "written");
        }
        EXPECT_TRUE(ReplacementFilesIn(folder).empty());
    }

    // A writer that finds, after some bytes or before any, that its file
    // must not be written refuses it: the old file stays, or none is made.
    TEST_F(WholeDiskFile, AWriteItsWriterRefusesLeavesTheOldFileAsItWas)
    {
        for (const bool afterBytes : {false, true})
        {
            SCOPED_TRACE(afterBytes ? "refused after some bytes" : "refused before any");
            const auto refusing = [afterBytes](Core::File& file) {
                if (afterBytes)
                    file.Write("new", 3);
                file.RefuseWrite();
            };
            const fs::path old = folder / "old";
            ASSERT_TRUE(WriteText(old, "old"));
            EXPECT_FALSE(Core::WriteWholeDiskFile(old.c_str(), refusing));
            EXPECT_EQ(ReadWholeFile(old), "old");
            EXPECT_FALSE(Core::WriteWholeDiskFile((folder / "none").c_str(), refusing));
            EXPECT_FALSE(fs::exists(folder / "none"));
            EXPECT_TRUE(ReplacementFilesIn(folder).empty());
        }
    }

    TEST_F(WholeDiskFile, ANewFileHasTheModeTheUmaskLeaves)
    {
        for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{027}, mode_t{0}})
        {
            SCOPED_TRACE(mask);
            const fs::path path = folder / ("mode" + std::to_string(mask));
            const mode_t previous = umask(mask);
            const bool written = WriteText(path, "x") && WriteText(path, "y");   // made, then replaced
            umask(previous);
            ASSERT_TRUE(written);
            struct stat info;
            ASSERT_EQ(stat(path.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
        }
    }

    // The temporary that appeared in the folder while `start` ran; empty
    // unless exactly one did.
    template <class Start>
    std::string TemporaryMadeBy(const fs::path& folder, Start start)
    {
        const std::set<std::string> before = ReplacementFilesIn(folder);
        if (!start())
            return "";
        std::vector<std::string> made;
        const std::set<std::string> after = ReplacementFilesIn(folder);
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(made));
        return made.size() == 1 ? made.front() : "";
    }

    bool ReceiveWriting(TestSupport::TestChild& child)
    {
        std::string message;
        return child.Receive(message) && message == "writing";
    }

    // A writer on a thread of this process, stopped halfway until released.
    class StoppedThreadWriter
    {
    public:
        explicit StoppedThreadWriter(const fs::path& path)
            : thread([this, path] {
                  Core::WriteWholeDiskFile(path.c_str(), [this](Core::File&) {
                      std::unique_lock<std::mutex> held(lock);
                      writing = true;
                      changed.notify_all();
                      changed.wait(held, [this] { return released; });
                  });
              })
        {
        }

        ~StoppedThreadWriter()
        {
            {
                std::lock_guard<std::mutex> held(lock);
                released = true;
            }
            changed.notify_all();
            thread.join();
        }

        bool WaitUntilWriting()
        {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [this] { return writing; });
            return true;
        }

    private:
        std::mutex lock;
        std::condition_variable changed;
        bool writing = false;
        bool released = false;
        std::thread thread;
    };

    TEST_F(WholeDiskFile, AKilledWritersTemporaryGoesWithTheNextWriteAndLiveWritersStay)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::WriteHalfAndStop(role);

        // Writers stopped halfway: one on a thread of this process and two
        // in children, one of which is then killed.
        std::optional<StoppedThreadWriter> threadWriter;
        const std::string threadTemporary = TemporaryMadeBy(folder, [&] {
            threadWriter.emplace(folder / "thread");
            return threadWriter->WaitUntilWriting();
        });
        ASSERT_NE(threadTemporary, "");
        // Each child is started inside the listing's bounds: one that makes
        // its temporary before the first listing would leave none new.
        std::optional<TestSupport::TestChild> killed;
        const std::string killedTemporary = TemporaryMadeBy(folder, [&] {
            killed.emplace((folder / "killed").string());
            return ReceiveWriting(*killed);
        });
        ASSERT_NE(killedTemporary, "") << killed->GetOutput();
        std::optional<TestSupport::TestChild> live;
        const std::string liveTemporary = TemporaryMadeBy(folder, [&] {
            live.emplace((folder / "live").string());
            return ReceiveWriting(*live);
        });
        ASSERT_NE(liveTemporary, "") << live->GetOutput();
        const TestSupport::ChildEnd end = killed->Kill();
        ASSERT_EQ(end.kind, TestSupport::ChildEnd::Kind::Signalled) << end;

        EXPECT_TRUE(WriteText(folder / "next", "next"));
        EXPECT_EQ(ReplacementFilesIn(folder), (std::set<std::string>{threadTemporary, liveTemporary}));

        // Once its writer is done or gone, nothing of it is left.
        threadWriter.reset();
        live->Kill();
        EXPECT_TRUE(WriteText(folder / "last", "last"));
        EXPECT_TRUE(ReplacementFilesIn(folder).empty());
    }
}
