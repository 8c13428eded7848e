// A game's networked objects when the network game they were made in has
// ended or moved on: an object of an ended session keeps no identity and is
// a local object again (removed as any other, announcing nothing), while
// the running game's own copies stay the server's to remove; a level switch
// forgets the networked objects of the level that ended; and a network game
// is neither saved nor loaded over, nor played back, whenever the request
// was made. The members are plain sockets; a client joins a fake host made of
// a plain listener that answers its join and sends what the test gives it.

#include "fake_host.h"
#include "host_fixture.h"
#include "saved_game_support.h"

#include "Marrowgate_NetworkSeam.h"
#include "Network_MarrowNet.h"
#include "Network_NetworkFile.h"

#include <cstring>
#include <functional>

namespace
{
    using namespace GameTest;
    using namespace NetTest;

    // A full-state message of one object of the network name "box", owned by
    // the host, with that object id.
    Network::Frame FullStateOfOneBox(uint32_t objectId)
    {
        Marrowgate::NetworkFile file;
        file.WriteValue(uint32_t{1});
        file.WriteValue(uint32_t{1});   // layer index
        Marrowgate::NetworkFile::WriteString(file, "box");
        Marrowgate::GameObject record;
        record.SetName("box");
        record.SetNetworkOwner(Marrowgate::NetworkSeam::MakeOwner(1, objectId));
        record.NetworkSave(file);
        return Network::BuildFrame(Marrowgate::WireFullState, file.GetData(), static_cast<uint32_t>(file.GetSize()));
    }

    // A started game of its own, hosting or joined, with what the test
    // needs of its network layer.
    struct NetGame
    {
        NetGame()
        {
            game.Start();
            net = game.GetNetworkEngine();
            net->SetHostAddress(Loopback);
        }

        ~NetGame() { game.Shutdown(); }

        // Hosts a network game that one member (a plain socket) joins.
        void HostWithMember()
        {
            ASSERT_TRUE(game.NetworkStart("objects"));
            ASSERT_TRUE(game.HostNetworkGame("objects", "session", "", 4));
            member = std::make_unique<RawPeer>(net->GetServerAddress());
            ASSERT_TRUE(member->SendFrame(Marrowgate::WireJoinRequest, JoinRequest("member")));
            heard.clear();
            ASSERT_TRUE(StepUntil([&] { return JoinAnswerOf(heard) != 0; }));
            memberId = static_cast<uint32_t>(JoinAnswerOf(heard));
        }

        // Joins the server as a client; "box" is the network name of its
        // copies.
        void Join(const FakeHost& server)
        {
            ASSERT_TRUE(game.NetworkStart("objects"));
            ASSERT_TRUE(net->Join("client", server.address, ""));
            ASSERT_TRUE(net->AddBaseNetObject(prototype.Get(), "box"));
        }

        // Frames, the member reading what it is sent, until done.
        bool StepUntil(const std::function<bool()>& done)
        {
            return PumpUntil(
                [&] {
                    game.Step();
                    if (member)
                        member->Poll(heard);
                },
                done);
        }

        void Steps(int count)
        {
            int steps = 0;
            StepUntil([&] { return ++steps > count; });
        }

        Core::SmartPtr<Marrowgate::GameObject> AddObject(const char* name, bool networked)
        {
            Core::SmartPtr<Marrowgate::GameObject> object = new Marrowgate::GameObject();
            object->SetName(name);
            EXPECT_TRUE(game.GetCurrentLevel()->GetLayer(1)->AddGameObject(object.Get(), networked));
            game.Step();
            return object;
        }

        TestFactory factory;
        TestGame game{&factory};
        Marrowgate::MarrowNet* net = nullptr;
        Core::SmartPtr<Marrowgate::GameObject> prototype = new Marrowgate::GameObject();
        std::unique_ptr<RawPeer> member;
        uint32_t memberId = 0;
        std::vector<Network::Frame> heard;
    };

    class NetworkObjectsTest : public GameFixture
    {
    };

    TEST_F(NetworkObjectsTest, AnObjectOfAnEndedNetworkGameIsALocalObjectAgainAndAnnouncesNothing)
    {
        enum class Then
        {
            HostingEnded,  // the layer runs on, its session gone (its own player removed)
            Alone,         // the network game was shut down; none runs any more
            HostAgain,     // a new session gives the same identity to another object
            Join,          // the game joins a server as a client
        };
        const std::pair<const char*, Then> cases[] = {
            {"hosting ended under the running layer", Then::HostingEnded},
            {"the network game shut down", Then::Alone},
            {"hosting again, its identity now another object's", Then::HostAgain},
            {"joined to a server, whose copy stays the server's to remove", Then::Join},
        };
        for (const auto& [what, then] : cases)
        {
            SCOPED_TRACE(what);
            NetGame running;
            ASSERT_NO_FATAL_FAILURE(running.HostWithMember());
            const Core::SmartPtr<Marrowgate::GameObject> old = running.AddObject("old", true);
            ASSERT_NE(old->GetNetworkOwner(), nullptr);
            const uint32_t oldId = old->GetNetworkOwner()->objectId;
            if (then == Then::HostingEnded)
            {
                ASSERT_TRUE(running.net->RemovePlayer(running.net->GetLocalPlayer()));
                ASSERT_FALSE(running.game.IsNetworkGame());
            }
            else
            {
                // An identity is its session's: the object keeps none.
                running.game.NetworkShutdown();
                EXPECT_EQ(old->GetNetworkOwner(), nullptr);
            }
            running.member.reset();

            Core::SmartPtr<Marrowgate::GameObject> held;   // the running game's own networked object
            std::unique_ptr<FakeHost> server;
            if (then == Then::HostAgain)
            {
                ASSERT_NO_FATAL_FAILURE(running.HostWithMember());
                held = running.AddObject("fresh", true);
                ASSERT_EQ(held->GetNetworkOwner()->objectId, oldId);
            }
            if (then == Then::Join)
            {
                server = std::make_unique<FakeHost>();
                server->answerFullStateRequests = false;
                ASSERT_NO_FATAL_FAILURE(running.Join(*server));
                server->Queue(FullStateOfOneBox(oldId));
                ASSERT_TRUE(running.StepUntil([&] { return running.net->GetNetworkObjectCount() == 1; }));
                running.Steps(1);
                held = Find(running.game, "box");
                ASSERT_NE(held, nullptr);
            }
            // It goes on as a local object: it is no copy of the server's.
            EXPECT_FALSE(old->IsRemote());
            running.heard.clear();
            old->Destroy();
            if (then == Then::Join)
                held->Destroy();
            running.Steps(3);

            EXPECT_TRUE(old->IsDestroyed());
            EXPECT_EQ(old->GetLayer(), nullptr);
            EXPECT_FALSE(Has(running.heard, Marrowgate::WireRemoveObject));
            if (held)
            {
                EXPECT_FALSE(held->IsDestroyed());
                EXPECT_EQ(running.net->GetNetworkObjectCount(), 1u);
            }
        }
    }

    TEST_F(NetworkObjectsTest, ALevelSwitchForgetsTheNetworkedObjectsOfTheLevelThatEnded)
    {
        NetGame running;
        ASSERT_NO_FATAL_FAILURE(running.HostWithMember());
        running.AddObject("a", true);
        running.AddObject("b", true);
        running.game.GoToLevel(1);
        running.Steps(2);
        running.AddObject("next", true);
        EXPECT_EQ(running.net->GetNetworkObjectCount(), 1u);

        // The member that follows the switch asks for the whole state: it
        // holds the new level's object alone.
        running.heard.clear();
        ASSERT_TRUE(running.member->SendFrame(Marrowgate::WireFullStateRequest, &running.memberId,
                                              sizeof(running.memberId)));
        ASSERT_TRUE(running.StepUntil([&] { return Has(running.heard, Marrowgate::WireFullState); }));
        for (const Network::Frame& frame : running.heard)
        {
            uint32_t count = 0;
            if (KindOf(frame) == Marrowgate::WireFullState)
                std::memcpy(&count, frame.data() + Network::FrameHeaderSize, sizeof(count));
            EXPECT_EQ(count, KindOf(frame) == Marrowgate::WireFullState ? 1u : 0u);
        }
    }

    TEST_F(NetworkObjectsTest, ANetworkGameIsNeitherSavedNorLoadedOverNorPlayedBackWhenEverItWasAsked)
    {
        enum class Ask
        {
            Save,
            Load,
            Playback,
            ReadRecord,  // a saved game's record read while the game hosts
        };
        const std::pair<const char*, Ask> cases[] = {
            {"a save asked for before hosting", Ask::Save},
            {"a load asked for before hosting", Ask::Load},
            {"a playback asked for before hosting", Ask::Playback},
            {"a saved game read while hosting", Ask::ReadRecord},
        };
        const std::string name = UniqueName("net");
        for (const auto& [what, ask] : cases)
        {
            SCOPED_TRACE(what);
            NetGame running;
            const std::vector<uint8_t> record = SavedBytes(running.game);
            running.game.SaveGame(name.c_str());
            running.game.Step();
            running.game.SaveGame((name + "_gameSaved").c_str());
            running.game.Step();
            // One frame of playback.
            std::vector<char> frames(4 + 1 + 1 + 8 + 4, 0);
            frames[0] = 1;
            const float step = 1.0f / 60.0f;
            std::memcpy(frames.data() + frames.size() - 4, &step, 4);
            WriteBytes(SavesFolder() / (name + "_replayData"), frames);
            if (ask == Ask::Save)
                std::filesystem::remove(SavesFolder() / name);

            if (ask == Ask::Save)
                running.game.SaveGame(name.c_str());
            if (ask == Ask::Load)
                running.game.LoadGame(name.c_str());
            if (ask == Ask::Playback)
                running.game.ReplayStart(name.c_str());
            const Marrowgate::Level* level = running.game.GetCurrentLevel();
            ASSERT_TRUE(running.game.NetworkStart("objects"));
            ASSERT_TRUE(running.game.HostNetworkGame("objects", "session", "", 4));
            if (ask == Ask::ReadRecord)
            {
                EXPECT_FALSE(LoadSavedBytes(running.game, record));
            }
            running.Steps(2);

            EXPECT_TRUE(running.game.IsNetworkGame());
            EXPECT_EQ(running.game.GetCurrentLevel(), level);
            EXPECT_FALSE(running.game.IsPlaying());
            EXPECT_EQ(std::filesystem::exists(SavesFolder() / name), ask != Ask::Save);
        }
        for (const char* suffix : {"", "_gameSaved", "_replayData"})
            std::filesystem::remove(SavesFolder() / (name + suffix));
    }
}
