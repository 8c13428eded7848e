// Writes the seed inputs of the fuzz targets with the engine's own writers:
//   make_fuzz_seeds FOLDER     (needs Xvfb: it runs a small game on a display
//                               of its own)
// Each target's seeds go to FOLDER/<Name>/, and nothing is written outside
// FOLDER (the game records its replay without the snapshot a recording
// saves beside the program). The file seeds (fonts, pictures,
// sounds, the icon) are copied from the generated resources instead. The GUI
// record seeds are GUI roots of the GUI record target's display
// (GuiRecordSeeds.cpp).
// The seeds are the same bytes whatever folder the tree is built in and
// however often it runs: the game steps on a fixed time step from its first
// frame, records keep resource paths relative to the resources folder, and
// the replay seed records the pointer of a display that nothing else uses
// (on a shared display, other programs move it).
//
// Exit status: 0 when every seed was written; 1 when FOLDER or a seed in it
// cannot be written (one line names the first), or when no display or
// window can be had; 2 for a command line that names no FOLDER, or names an
// option (--help alone prints the usage and exits 0, having written nothing).

#include "FuzzScene.h"
#include "FuzzSupport.h"
#include "GuiRecordSeeds.h"
#include "LevelsFileFixture.h"

#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Line.h"
#include "Marrowgate_Text.h"
#include "Physics_DragForce.h"
#include "Physics_GravityForce.h"
#include "Physics_JointNail.h"
#include "Physics_JointSlider.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"
#include "Renderer_LevelsFile.h"
#include "OggEncoder.h"
#include "PrivateDisplay.h"
#include "Renderer_Surface.h"

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
    std::filesystem::path folder;
    // The first write that failed; the writes after it are not tried.
    std::string writeFailure;

    void NoteFailure(const std::filesystem::path& path, const std::string& reason)
    {
        if (writeFailure.empty())
            writeFailure = "cannot write " + path.string() + ": " + reason;
    }

    bool MakeFolder(const std::filesystem::path& directory)
    {
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        if (error)
            NoteFailure(directory, error.message());
        return !error;
    }

    // FOLDER/<target>, made when missing; empty after a failed write.
    std::filesystem::path TargetFolder(const char* target)
    {
        const std::filesystem::path directory = folder / target;
        return writeFailure.empty() && MakeFolder(directory) ? directory : std::filesystem::path();
    }

    // Runs one of the writers, which say only whether they wrote the file:
    // the reason is the last system error.
    template <typename Writer>
    void WriteSeed(const char* target, const char* name, const Writer& write)
    {
        const std::filesystem::path directory = TargetFolder(target);
        if (directory.empty())
            return;
        errno = 0;
        if (!write((directory / name).string()))
            NoteFailure(directory / name, errno != 0 ? std::strerror(errno) : "the writer failed");
    }

    void PutBytes(const char* target, const char* name, const uint8_t* data, size_t size)
    {
        WriteSeed(target, name, [&](const std::string& path) { return FuzzSupport::WriteFile(path, data, size); });
    }

    void Put(const char* target, const char* name, Core::MemoryFile& file)
    {
        PutBytes(target, name, file.GetData(), file.GetSize());
    }

    void PutText(const char* target, const char* name, const std::string& text)
    {
        PutBytes(target, name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }

    // "support" carries "rider", a ring, a line and a text; the two first
    // have bodies with forces, tied by a nail joint and a slider.
    void Populate(FuzzSupport::FuzzGame& game)
    {
        Marrowgate::Level* level = game.GetCurrentLevel();
        Marrowgate::Layer* layer = level->GetLayer(1);
        auto* support = new Marrowgate::GameObject();
        support->SetName("support");
        support->SetPosition(10.0f, 20.0f);
        layer->AddGameObject(support);
        auto* rider = new Marrowgate::GameObject();
        rider->SetName("rider");
        layer->AddGameObject(rider);
        support->Mount(rider);
        auto* ring = new Marrowgate::Circle(7.0f);
        ring->SetName("ring");
        layer->AddGameObject(ring);
        auto* line = new Marrowgate::Line(Math::Point2D(0.0f, 0.0f), Math::Point2D(5.0f, 5.0f));
        line->SetName("line");
        level->GetLayer(0)->AddGameObject(line);
        auto* text = new Marrowgate::Text("seed", "");
        text->SetName("text");
        level->GetLayer(2)->AddGameObject(text);
        game.Step();

        support->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0.0f, 0.0f)), 0);
        rider->AddPhysicalProperties(Physics2D::MassProperties(2.0f, 1.0f, Math::Point2D(0.0f, 0.0f)), 0);
        support->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f));
        rider->AddForce(new Physics2D::DragForce(0.1f, 0.2f));
        Physics2D::PhysicsEngine* physics = game.GetPhysicsEngine();
        physics->AddJoint(support->GetPhysicsId() - 1, rider->GetPhysicsId() - 1,
                          new Physics2D::JointNail(Math::Point2D(1.0f, 1.0f), Math::Vector2D(1.0f, 0.0f), 0.5f,
                                                   0.1f, 2.0f, 0.2f));
        physics->AddJoint(support->GetPhysicsId() - 1, rider->GetPhysicsId() - 1,
                          new Physics2D::JointSlider(Math::Vector2D(0.0f, 1.0f), 0.3f));
        support->AddCollision(new Collision2D::DynamicObject(), 0);
        game.Step();
        // One object still waiting to join its layer.
        auto* waiting = new Marrowgate::GameObject();
        waiting->SetName("waiting");
        layer->AddGameObject(waiting);
    }

    void WriteRecords(FuzzSupport::FuzzGame& game)
    {
        Marrowgate::Level* level = game.GetCurrentLevel();
        for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
        {
            Core::MemoryFile file;
            level->GetLayer(i)->Save(file);
            Put("LayerRecord", ("layer" + std::to_string(i)).c_str(), file);
        }
        {
            Core::MemoryFile file;
            level->Save(file);
            Put("LevelRecord", "level", file);
        }
        {
            Core::MemoryFile file;
            level->GetViewport(0)->Save(file);
            Put("ViewportRecord", "viewport", file);
        }
        {
            Core::MemoryFile file;
            game.GetPhysicsEngine()->Save(file);
            Put("PhysicsEngineRecord", "engine", file);
        }
        {
            Core::MemoryFile empty;
            Core::SmartPtr<Physics2D::PhysicsEngine> engine = new Physics2D::PhysicsEngine();
            engine->Save(empty);
            Put("PhysicsEngineRecord", "empty", empty);
        }
        {
            Core::MemoryFile file;
            game.GetCollisionEngine()->Save(file);
            Put("CollisionEngineRecord", "engine", file);
        }
        {
            Core::MemoryFile file;
            game.Save(file);
            Put("SavedGame", "game", file);
        }
        {
            Core::MemoryFile file;
            file.WriteObject(level);
            Put("ObjectStream", "level", file);
        }
        {
            Core::MemoryFile file;
            file.WriteObject(game.GetPhysicsEngine());
            Put("ObjectStream", "physics", file);
        }
        {
            Marrowgate::Level::ObjectList list;
            level->GetGameObjectsByName("support", list);
            Core::MemoryFile file;
            file.WriteObject(list.front());
            Put("ObjectStream", "mounted", file);
        }
    }

    // A saved game of a livelier level (FuzzSupport::BuildScene), written
    // last.
    void WriteScene(FuzzSupport::FuzzGame& game)
    {
        FuzzSupport::BuildScene(game);
        Core::MemoryFile file;
        game.Save(file);
        Put("SavedGame", "scene", file);
    }

    void WriteReplay(FuzzSupport::FuzzGame& game)
    {
        Core::MemoryFile file;
        game.WriteReplayData(file);
        Put("Replay", "frames", file);
    }

    // A RIFF WAVE file of a short tone: a "fmt " chunk (the extensible form
    // when a sub-format is given) and a "data" chunk.
    std::string Wave(uint16_t channels, uint16_t bits, uint32_t frames, bool extensible)
    {
        std::string bytes;
        auto put = [&bytes](uint32_t value, int size) {
            for (int i = 0; i < size; ++i)
                bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
        const uint32_t rate = 8000;
        const uint32_t formatSize = extensible ? 40 : 16;
        const uint32_t dataSize = frames * align;
        bytes += "RIFF";
        put(4 + 8 + formatSize + 8 + dataSize, 4);
        bytes += "WAVEfmt ";
        put(formatSize, 4);
        put(extensible ? 0xFFFE : 1, 2);
        put(channels, 2);
        put(rate, 4);
        put(rate * align, 4);
        put(align, 2);
        put(bits, 2);
        if (extensible)
        {
            put(22, 2);
            put(bits, 2);
            put(channels == 1 ? 4 : 3, 4);
            put(1, 4);  // PCM sub-format: 00000001-0000-0010-8000-00AA00389B71
            put(0x00100000, 4);
            put(0xAA000080, 4);
            put(0x719B3800, 4);
        }
        bytes += "data";
        put(dataSize, 4);
        for (uint32_t frame = 0; frame < frames; ++frame)
        {
            const double value = std::sin(frame * 0.3);
            for (uint16_t c = 0; c < channels; ++c)
            {
                const int64_t scaled = static_cast<int64_t>(value * ((1LL << (bits - 2)) - 1));
                put(bits == 8 ? static_cast<uint32_t>(scaled + 128) : static_cast<uint32_t>(scaled), bits / 8);
            }
        }
        return bytes;
    }

    void WriteSoundSeeds()
    {
        PutText("Wav", "mono8", Wave(1, 8, 64, false));
        PutText("Wav", "stereo16", Wave(2, 16, 48, false));
        PutText("Wav", "mono24ext", Wave(1, 24, 32, true));
        WriteSeed("Ogg", "mono", [](const std::string& path) {
            return OggEncoder::Encode(path, 1, 8000, 400, [](int, int frame) { return 0.5f * std::sin(frame * 0.2f); });
        });
        WriteSeed("Ogg", "stereo", [](const std::string& path) {
            return OggEncoder::Encode(path, 2, 11025, 300, [](int channel, int frame) {
                return 0.3f * std::sin(frame * (0.1f + channel * 0.05f));
            });
        });
    }

    // The seeds a game writes, from a game that ends before the display.
    void WriteGameSeeds()
    {
        Core::SmartPtr<FuzzSupport::FuzzGame> game = FuzzSupport::StartGame(new FuzzSupport::Factory());
        game->RecordReplayInMemory("seed");
        Populate(*game);
        for (int i = 0; i < 3; ++i)
            game->Step();
        WriteRecords(*game);
        WriteReplay(*game);
        WriteScene(*game);
        game->EndRecordingInMemory();
    }

    void WriteFileSeeds()
    {
        WriteSoundSeeds();
        PutText("StaticCollision", "shapes", "Segments\n2\n0;0;100;0;1;7\n100;0;100;50;2;9\nCircles\n1\n50;50;10;1;8\n");
        const std::string map = "co=2\nro=3\ndime=32\ntile count: 2\n\ntile zero\nfram=2\ndurations: 0.1 0.2\n"
                                "images:      4 5\nids 7 8\n\ntile one\nfram=1\ndurations: 0.5\nimages:      9\n"
                                "ids 300\n\nused cells: 3\n(0,0,0)\n(1,2,1)\n(1,2,0)\n";
        PutText("TileMap", "text", map);
        Collision2D::TileMap tiles;
        tiles.ReadInformationFromText(map);
        Core::MemoryFile saved;
        tiles.Save(saved);
        Put("TileMap", "record", saved);

        Core::SmartPtr<Renderer::Surface> surface = new Renderer::Surface(3, 2, 0);
        for (std::size_t i = 0; i < surface->bytes.size(); ++i)
            surface->bytes[i] = static_cast<uint8_t>(i * 17);
        WriteSeed("RawSurface", "small", [&surface](const std::string& path) { return surface->SaveRawFile(path.c_str()); });
        WriteSeed("LevelsFile", "entry", [](const std::string& path) {
            return Renderer::WriteLevelsFile(path.c_str(), FuzzSupport::LevelsFixturePictureFile(),
                                             FuzzSupport::LevelsFixturePicture());
        });
    }
}

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::printf("usage: %s FOLDER\n", argv[0]);
        return 0;
    }
    // An option it does not know is no folder's name (a folder whose name
    // starts with a dash is written "./-name").
    if (argc == 2 && argv[1][0] == '-')
        std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[1]);
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0')
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    folder = argv[1];
    // Before the display starts: a FOLDER that cannot be made fails at once.
    if (!MakeFolder(folder))
    {
        std::fprintf(stderr, "%s\n", writeFailure.c_str());
        return 1;
    }
    // Kept to the end of the process, whose end takes the server along:
    // ending it before would stop SDL's video after the game has drawn,
    // which unloads the GL driver, and the leak checker could then no
    // longer tell the driver's own leftovers by their library.
    static const TestSupport::PrivateDisplay* display = new TestSupport::PrivateDisplay();
    if (!display->IsRunning())
    {
        std::fprintf(stderr, "the game seeds need a display of their own: %s\n", display->Failure().c_str());
        return 1;
    }
    WriteFileSeeds();
    WriteGameSeeds();
    // Last, from GUI roots on a window of their own (the GUI record target's
    // display, not the game's), so that nothing of theirs reaches the game's
    // seeds.
    const auto putGuiSeed = [](const char* name, Core::MemoryFile& record) { Put("GuiRecord", name, record); };
    if (!FuzzSeeds::WriteGuiRecordSeeds(putGuiSeed))
    {
        std::fprintf(stderr, "the GUI record seeds need a window, and none could be made\n");
        return 1;
    }
    if (!writeFailure.empty())
    {
        std::fprintf(stderr, "%s\n", writeFailure.c_str());
        return 1;
    }
    return 0;
}
