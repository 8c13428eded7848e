// Files the engine writes over an old one are written whole or not at all.
// Every writer of the table meets a real short write in a fresh child
// process: a file-size limit (EFBIG, from the first block or only at the last
// byte) and, where a small file system can be mounted, a full disk (ENOSPC).
// The old file stays byte for byte as it was, no temporary is left beside
// it, a writer that answers reports the failure, and the game shows no
// message box and plays on. With room enough the file is replaced.

#include "game_test_fixture.h"

#include "ChildProcess.h"
#include "NearTemporaryNames.h"
#include "PrivateDisplay.h"
#include "Core_File.h"
#include "PAL_FileReplacement.h"
#include "Renderer_LevelsFile.h"
#include "Renderer_PictureLevels.h"
#include "Renderer_Surface.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sched.h>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace
{
    using namespace GameTest;
    namespace fs = std::filesystem;

    constexpr std::size_t PageBytes = 4096;
    constexpr const char* PlaybackSnapshot = "gameSaved_OnReplayStart";

    // What a writer works with in the child that writes: the name of its
    // files and, for the game's own files, a game whose blocks stand where
    // the version written puts them.
    struct WriterScene
    {
        std::string stem;
        std::unique_ptr<TestFactory> factory;
        std::unique_ptr<TestGame> game;
    };

    Core::String EnginePath(const std::string& name)
    {
        return Marrowgate::Game::GetSavePath(name.c_str());
    }

    // Enough blocks that a saved game spans more than one stdio buffer.
    void StartGame(WriterScene& scene)
    {
        scene.factory = std::make_unique<TestFactory>();
        scene.game = std::make_unique<TestGame>(scene.factory.get());
        scene.game->Start();
        scene.game->Step();
        for (int i = 0; i < 60; ++i)
        {
            auto* block = new Marrowgate::GameObject();
            block->SetName("block");
            scene.game->GetCurrentLevel()->GetLayer(static_cast<uint32_t>(i % 3))->AddGameObject(block);
        }
        scene.game->Step();
    }

    void PlaceBlocks(WriterScene& scene, int version)
    {
        Marrowgate::Level::ObjectList blocks;
        scene.game->GetCurrentLevel()->GetGameObjectsByName("block", blocks);
        for (std::size_t i = 0; i < blocks.size(); ++i)
            blocks[i]->SetPosition(100.0f * static_cast<float>(version) + static_cast<float>(i), -7.0f * version);
    }

    void RecordShortReplay(WriterScene& scene)
    {
        StartGame(scene);
        scene.game->ReplayRecordingStart(scene.stem.c_str());
        for (int i = 0; i < 4; ++i)
            scene.game->Step();
        scene.game->ReplayRecordingStop();
        scene.game->Step();
    }

    // A picture of one level, its size and bytes told by the version.
    Renderer::DecodedPicture LevelsOf(int version)
    {
        Renderer::DecodedPicture picture;
        picture.width = 40 + 8 * version;
        picture.height = 40;
        picture.sizes = {{picture.width, picture.height}};
        picture.levels.emplace_back(picture.width, picture.height, 0);
        std::fill(picture.levels[0].bytes.begin(), picture.levels[0].bytes.end(), static_cast<uint8_t>(version + 1));
        return picture;
    }

    struct Writer
    {
        const char* name;
        // The file written in "\Saves", named from the stem.
        std::string (*file)(const std::string& stem);
        // True when the engine fixes the file's name: tests running side by
        // side write it too, so it is tested in a "\Saves" of the child's own.
        bool fixedName;
        // Made once, before any version is written.
        void (*setUp)(WriterScene& scene);
        // Brings the writer up to its write of a version, before any fault.
        void (*prepare)(WriterScene& scene, int version);
        // The write: the writer's answer, none for the game's requests.
        std::optional<bool> (*write)(WriterScene& scene, int version);
    };

    std::string SameName(const std::string& stem)
    {
        return stem;
    }

    const Writer Writers[] = {
        {"a whole disk file", SameName, false, nullptr, nullptr,
         [](WriterScene& scene, int version) -> std::optional<bool> {
             return Core::WriteWholeDiskFile(EnginePath(scene.stem), [version](Core::File& file) {
                 const std::vector<char> bytes(6000 + 5000 * static_cast<std::size_t>(version),
                                               static_cast<char>('a' + version));
                 file.Write(bytes.data(), bytes.size());
             });
         }},
        {"the saved game", SameName, false, StartGame, PlaceBlocks,
         [](WriterScene& scene, int) -> std::optional<bool> {
             scene.game->SaveGame(scene.stem.c_str());
             scene.game->Step();
             return std::nullopt;
         }},
        // Taken when the recording starts, written with its input when it
        // stops.
        {"the recording's start snapshot", [](const std::string& stem) { return stem + "_gameSaved"; }, false,
         StartGame, PlaceBlocks,
         [](WriterScene& scene, int) -> std::optional<bool> {
             scene.game->ReplayRecordingStart(scene.stem.c_str());
             for (int i = 0; i < 4; ++i)
                 scene.game->Step();
             scene.game->ReplayRecordingStop();
             scene.game->Step();
             return std::nullopt;
         }},
        {"the replay data", [](const std::string& stem) { return stem + "_replayData"; }, false, StartGame,
         [](WriterScene& scene, int version) {
             scene.game->ReplayRecordingStart(scene.stem.c_str());
             // Fourteen bytes a frame: the longer version spans two buffers.
             for (int i = 0; i < (version == 0 ? 40 : 350); ++i)
                 scene.game->Step();
         },
         [](WriterScene& scene, int) -> std::optional<bool> {
             scene.game->ReplayRecordingStop();
             scene.game->Step();
             return std::nullopt;
         }},
        // The playback starts only when the snapshot its end returns to
        // was written. Its return removes the file: the version before is
        // the one a playback ended by a killed program leaves.
        {"the playback's return snapshot", [](const std::string&) { return std::string(PlaybackSnapshot); }, true,
         RecordShortReplay,
         [](WriterScene& scene, int version) {
             if (scene.game->IsPlaying())
             {
                 const fs::path snapshot = SavesFolder() / PlaybackSnapshot;
                 const std::vector<char> left = ReadBytes(snapshot);
                 scene.game->ReplayStop();
                 scene.game->Step();
                 WriteBytes(snapshot, left);
             }
             PlaceBlocks(scene, version);
         },
         [](WriterScene& scene, int) -> std::optional<bool> {
             scene.game->ReplayStart(scene.stem.c_str());
             scene.game->Step();
             return scene.game->IsPlaying();
         }},
        {"a picture's levels file", SameName, false, nullptr, nullptr,
         [](WriterScene& scene, int version) -> std::optional<bool> {
             const std::vector<uint8_t> pictureFile(100, static_cast<uint8_t>(version));
             return Renderer::WriteLevelsFile(EnginePath(scene.stem).c_str(), pictureFile, LevelsOf(version));
         }},
        {"a raw picture", SameName, false, nullptr, nullptr,
         [](WriterScene& scene, int version) -> std::optional<bool> {
             Renderer::Surface surface = LevelsOf(version).levels[0];
             return surface.SaveRawFile(EnginePath(scene.stem));
         }},
    };

    enum class Fault
    {
        None,
        FileSizeLimitInFirstBlock,
        FileSizeLimitAtLastByte,
        FullDisk,
        FullDiskButTheLastBlock
    };

    const char* FaultName(Fault fault)
    {
        switch (fault)
        {
        case Fault::None: return "room enough";
        case Fault::FileSizeLimitInFirstBlock: return "a file-size limit in the first block";
        case Fault::FileSizeLimitAtLastByte: return "a file-size limit at the last byte";
        case Fault::FullDisk: return "a full disk";
        case Fault::FullDiskButTheLastBlock: return "a disk with room for all but the last block";
        }
        return "";
    }

    bool IsFullDisk(Fault fault)
    {
        return fault == Fault::FullDisk || fault == Fault::FullDiskButTheLastBlock;
    }

    // Gives this process a mount table of its own and mounts over "\Saves";
    // false where that is not allowed.
    bool MountOverSaves(const char* source, const char* type, unsigned long flags, const char* options)
    {
        return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount(source, SavesFolder().c_str(), type, flags, options) == 0;
    }

    // Fills "\Saves" (a small file system) up, then gives back `room` bytes.
    bool FillSaves(const fs::path& filler, std::size_t room)
    {
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const std::vector<char> page(PageBytes, 'f');
        while (write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size()))
        {
        }
        const off_t size = lseek(fd, 0, SEEK_END);
        const bool filled = size > static_cast<off_t>(room) && ftruncate(fd, size - static_cast<off_t>(room)) == 0;
        close(fd);
        return filled;
    }

    // The fault, in place for the life of the object.
    class FaultInPlace
    {
    public:
        FaultInPlace(Fault fault, std::uintmax_t newSize, fs::path filler) : filler(std::move(filler))
        {
            getrlimit(RLIMIT_FSIZE, &previous);
            // Without the signal, a write past the limit fails with EFBIG.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = previous;
            switch (fault)
            {
            case Fault::None: applied = true; break;
            case Fault::FileSizeLimitInFirstBlock: limit.rlim_cur = 100; break;
            case Fault::FileSizeLimitAtLastByte: limit.rlim_cur = newSize - 1; break;
            case Fault::FullDisk: applied = FillSaves(this->filler, 0); break;
            case Fault::FullDiskButTheLastBlock: applied = FillSaves(this->filler, (newSize - 1) / PageBytes * PageBytes); break;
            }
            if (limit.rlim_cur != previous.rlim_cur)
                applied = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        ~FaultInPlace()
        {
            setrlimit(RLIMIT_FSIZE, &previous);
            std::error_code ignored;
            fs::remove(filler, ignored);
        }
        FaultInPlace(const FaultInPlace&) = delete;
        FaultInPlace& operator=(const FaultInPlace&) = delete;

        bool IsApplied() const { return applied; }

    private:
        fs::path filler;
        rlimit previous{};
        bool applied = false;
    };

    void WriteVersion(const Writer& writer, WriterScene& scene, int version)
    {
        if (writer.prepare != nullptr)
            writer.prepare(scene, version);
        writer.write(scene, version);
    }

    // Temporaries that appeared in the target's folder since `before` and
    // that no writer holds (the lock of a live writer, in a test running
    // beside this one, cannot be taken).
    std::string LeftBeside(const fs::path& target, const std::set<std::string>& before)
    {
        std::string left;
        for (const std::string& name : TestSupport::ReplacementFilesIn(target.parent_path()))
        {
            if (before.count(name) != 0)
                continue;
            const int file = open((target.parent_path() / name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (file >= 0 && flock(file, LOCK_EX | LOCK_NB) == 0)
                left.append(1, ' ').append(name);
            if (file >= 0)
                close(file);
        }
        return left;
    }

    // One writer meets one fault in this (child) process: what went wrong,
    // or "skipped: why" when the fault cannot be made here.
    std::string WriteAgainstFault(const Writer& writer, Fault fault, const std::string& stem,
                                  const fs::path& ownSaves)
    {
        const bool ownFolder = IsFullDisk(fault) ? MountOverSaves("tmpfs", "tmpfs", 0, "size=1m")
                                                 : MountOverSaves(ownSaves.c_str(), nullptr, MS_BIND, nullptr);
        if (!ownFolder && (IsFullDisk(fault) || writer.fixedName))
            return "skipped: no file system can be mounted here";
        MessageBoxCapture boxes;
        WriterScene scene{stem, nullptr, nullptr};
        if (writer.setUp != nullptr)
            writer.setUp(scene);
        const fs::path target = SavesFolder() / writer.file(stem);
        WriteVersion(writer, scene, 1);
        std::error_code noFile;
        const std::uintmax_t newSize = fs::file_size(target, noFile);
        WriteVersion(writer, scene, 0);
        const std::vector<char> old = ReadBytes(target);
        if (noFile || old.empty())
            return "nothing was written without a fault";
        if (writer.prepare != nullptr)
            writer.prepare(scene, 1);

        const std::set<std::string> temporariesBefore = TestSupport::ReplacementFilesIn(target.parent_path());
        std::optional<bool> answer;
        {
            FaultInPlace inPlace(fault, newSize, SavesFolder() / ("filler-" + stem));
            if (!inPlace.IsApplied())
                return "the fault could not be put in place";
            answer = writer.write(scene, 1);
        }
        std::string wrong;
        const std::vector<char> now = ReadBytes(target);
        if (fault == Fault::None && (answer == false || now == old))
            wrong += " the file was not replaced;";
        if (fault != Fault::None && answer == true)
            wrong += " the failed write answered success;";
        if (fault != Fault::None && now != old)
            wrong += " the old file of " + std::to_string(old.size()) + " bytes became " +
                     std::to_string(now.size()) + " bytes;";
        if (const std::string left = LeftBeside(target, temporariesBefore); !left.empty())
            wrong += " left beside it:" + left + ";";
        if (!boxes.GetRequests().empty())
            wrong += " a message was shown;";
        if (scene.game)
            scene.game->Step();   // the game plays on
        return wrong;
    }

    // A child's role: the writer's index, the fault and the stem of its files.
    std::string WriterRole(std::size_t writer, Fault fault, const std::string& stem)
    {
        return std::to_string(writer) + " " + std::to_string(static_cast<int>(fault)) + " " + stem;
    }

    fs::path OwnSavesOf(const std::string& stem)
    {
        return SavesFolder().parent_path() / ("Saves-" + stem);
    }

    std::string WriteInRole(const std::string& role)
    {
        std::istringstream in(role);
        std::size_t writer = 0;
        int fault = 0;
        std::string stem;
        if (!(in >> writer >> fault >> stem) || writer >= std::size(Writers))
            return "a role that names no writer: " + role;
        return WriteAgainstFault(Writers[writer], static_cast<Fault>(fault), stem, OwnSavesOf(stem));
    }

    class WholeFileWriteTest : public GameFixture
    {
    protected:
        // The children's games read the real pointer, and a replay records
        // each of its moves: a move made by a test beside this one would
        // change the size of a recording, and a limit set at the last byte
        // of one recording would then miss the next. A playback's load puts
        // the pointer back where it was saved, which would move it for the
        // others in turn. The children, which inherit this process's
        // display, work on one of the test's own.
        void SetUp() override
        {
            GameFixture::SetUp();
            if (IsSkipped() || TestSupport::ChildRole() != nullptr)
                return;
            display = std::make_unique<TestSupport::PrivateDisplay>();
            ASSERT_TRUE(display->IsRunning()) << display->Failure();
        }

        // Every writer against each fault; false when every case was skipped.
        bool CheckEveryWriter(std::initializer_list<Fault> faults)
        {
            // Each case in a fresh process: mounts and faults stay there, and
            // nothing of this process (its GL driver) is started or torn down
            // in it.
            if (const char* role = TestSupport::ChildRole())
                TestSupport::EndChild(WriteInRole(role));
            bool ran = false;
            for (Fault fault : faults)
            {
                for (std::size_t w = 0; w < std::size(Writers); ++w)
                {
                    const Writer& writer = Writers[w];
                    const std::string stem =
                        UniqueName(("write" + std::to_string(w) + "_" + std::to_string(static_cast<int>(fault))).c_str());
                    const fs::path ownSaves = OwnSavesOf(stem);
                    fs::create_directories(ownSaves);
                    const std::string wrong = TestSupport::RunChild(WriterRole(w, fault, stem));
                    fs::remove_all(ownSaves);
                    for (const fs::directory_entry& entry : fs::directory_iterator(SavesFolder()))
                    {
                        if (entry.path().filename().string().rfind(stem, 0) == 0)
                            fs::remove(entry.path());
                    }
                    if (wrong.rfind("skipped:", 0) == 0)
                        continue;
                    ran = true;
                    EXPECT_EQ(wrong, "") << writer.name << ", " << FaultName(fault);
                }
            }
            return ran;
        }

        std::unique_ptr<TestSupport::PrivateDisplay> display;
    };

    TEST_F(WholeFileWriteTest, AFileSizeLimitLeavesEveryOldFileAsItWas)
    {
        CheckEveryWriter({Fault::FileSizeLimitInFirstBlock, Fault::FileSizeLimitAtLastByte});
    }

    TEST_F(WholeFileWriteTest, AFullDiskLeavesEveryOldFileAsItWas)
    {
        if (!CheckEveryWriter({Fault::FullDisk, Fault::FullDiskButTheLastBlock}))
            GTEST_SKIP() << "no small file system can be mounted here";
    }

    TEST_F(WholeFileWriteTest, AWriteWithRoomReplacesTheFile)
    {
        CheckEveryWriter({Fault::None});
    }
}
