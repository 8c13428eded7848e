// A fifo that a writer holds open, at the name of a file read to its end
// (a tile map, a layer's static collision, a bitmap font's metrics): the
// read is refused at once, as for a missing file. Opened as a file, its read
// would wait for the writer's end for ever: the reads run in a fresh
// process, whose run has a time limit, so that a read that waits fails the
// test instead of holding it.

#include "game_test_fixture.h"

#include "ChildProcess.h"
#include "ProcessFolders.h"

#include "Collision_TileMap.h"
#include "Engine_BitmapFont.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace
{
    using namespace GameTest;

    struct FifoReader
    {
        const char* what;
        const char* suffix;   // the file name's ending the reader asks for
        std::function<bool(const std::string& path)> read;
    };

    class FifoWithAWriter : public StartedGameFixture
    {
    protected:
        void TearDown() override
        {
            for (Core::SmartPtr<Marrowgate::Layer>& layer : layers)
                layer->ReleaseFromEngines();
            layers.clear();
            StartedGameFixture::TearDown();
        }

        std::vector<FifoReader> Readers()
        {
            return {
                {"a tile map", ".txt",
                 [](const std::string& path) {
                     Collision2D::TileMap map;
                     return map.ReadInformation(path);
                 }},
                {"a layer's static collision", ".txt",
                 [this](const std::string& path) {
                     layers.push_back(new Marrowgate::Layer(0.0f));
                     return layers.back()->ReadInformation_StaticCollision(path.c_str());
                 }},
                {"a bitmap font's metrics", ".fbf",
                 [](const std::string& path) {
                     Engine::BitmapFont font(Core::String((path + ".none").c_str()));
                     return font.ReadMetrics(path.c_str());
                 }},
            };
        }

        // In the child: for each reader, a fifo at its name with a writer
        // (this process, through a descriptor open for writing that is never
        // closed) that has written a few bytes; a line each, how the read
        // ended.
        std::string EachReadOfAFifo()
        {
            const std::filesystem::path folder = TestSupport::ProcessFolder("marrow_fifos");
            std::error_code ignored;
            std::string verdicts;
            for (const FifoReader& reader : Readers())
            {
                const std::filesystem::path path = folder / (std::string("fifo") + reader.suffix);
                std::filesystem::remove(path, ignored);
                if (mkfifo(path.c_str(), 0600) != 0)
                    return "no fifo made";
                const int writer = open(path.c_str(), O_RDWR | O_CLOEXEC);
                if (writer < 0 || write(writer, "1 2 3\n", 6) != 6)
                    return "no writer";
                verdicts += std::string(reader.what) + ": " + (reader.read(path.string()) ? "read" : "refused") + "\n";
            }
            std::filesystem::remove_all(folder, ignored);
            return verdicts;
        }

        std::vector<Core::SmartPtr<Marrowgate::Layer>> layers;
    };

    TEST_F(FifoWithAWriter, EachReaderOfAWholeFileRefusesItAtOnce)
    {
        if (TestSupport::ChildRole() != nullptr)
            TestSupport::EndChild(EachReadOfAFifo());
        std::string expected;
        for (const FifoReader& reader : Readers())
            expected += std::string(reader.what) + ": refused\n";
        EXPECT_EQ(TestSupport::RunChild("fifo reads"), expected);
    }
}
