// A game that joined a host survives whatever the host sends: a record
// naming a script the member cannot load refuses that record's object alone
// (one line on the error output, no box, no quit), the players and copies a
// host announces stay within their bounds, a full state replaces what the
// last one made, a level message that comes late is not followed, and no
// message of any kind, at any length, stops the game. The host is plain
// sockets on the loopback address (fake_host.h).

#include "fake_host.h"
#include "net_member_support.h"

#include "Lua_ScriptEngine.h"
#include "Network_MessageParts.h"
#include "PAL_Events.h"
#include "PAL_FileSystem.h"

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <tuple>

namespace
{
    using namespace GameTest;
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    // A test game that keeps the last text its host sent.
    class MemberGame : public TestGame
    {
    public:
        using TestGame::TestGame;
        void OnTextMessage(Marrowgate::MarrowPlayer*, const Core::String& text) override { lastText = Str(text); }
        std::string lastText;
    };

    // A game of its own with a script host, joined to the fake host, which
    // has sent it an (empty) full state: it takes creations and syncs.
    struct Member
    {
        Member()
        {
            LuaScript::SetMasterState(state);
            game.Start();
            net = game.GetNetworkEngine();
            net->SetHostAddress(Loopback);
        }

        ~Member()
        {
            game.Shutdown();
            LuaScript::SetMasterState(nullptr);
            lua_close(state);
        }

        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

        void Join()
        {
            ASSERT_TRUE(game.NetworkStart("hostile"));
            ASSERT_TRUE(net->Join("member", host.address, ""));
            host.Queue(FullStateFrame({}));
            ASSERT_TRUE(StepUntil([&] { return net->GetLocalPlayer()->hasFullState; }));
        }

        bool StepUntil(const std::function<bool()>& done) { return PumpUntil([&] { game.Step(); }, done); }

        void Steps(int count)
        {
            for (int i = 0; i < count; ++i)
                game.Step();
        }

        // What changes while the member reads: the host's frames still to
        // send, the bytes the member's session holds, what it has made.
        auto ReadSoFar()
        {
            Network::Marrow_Session& session = *net->GetSession();
            return std::tuple(host.CountWaiting(), session.GetBufferedBytes(), session.GetQueuedBytes(),
                              net->GetNetworkObjectCount(), net->GetAllPlayers()->GetMembers().size());
        }

        // Frames until the member has read everything queued before: the
        // host's text follows it on the same connection. Thousands of
        // records take many frames, the more the busier the machine: the
        // wait lasts while the member reads on.
        bool StepPast(const std::string& marker)
        {
            host.Queue(FrameOf(Marrowgate::WireText, Text(1, Marrowgate::AllPlayersGroupId, marker.c_str())));
            return PumpWhileProgressing([&] { game.Step(); }, [&] { return game.lastText == marker; },
                                        [&] { return ReadSoFar(); });
        }

        Marrowgate::GameObject* Copy(uint32_t objectId) const { return net->FindNetworkObject(1, objectId); }

        FakeHost host;
        lua_State* state = LuaScript::CreateMasterState();
        NetLevels factory;
        MemberGame game{&factory};
        MarrowNet* net = nullptr;
    };

    class HostileHostTest : public GameFixture
    {
    protected:
        void TearDown() override
        {
            for (const std::filesystem::path& path : written)
                std::filesystem::remove(path);
            // A quit a test's game asked for (a script of the game's own
            // that cannot be loaded asks one) would end the frame loop of
            // whichever test the process runs next.
            while (PAL::IsQuitPending())
                PAL::PumpMessages();
        }

        // A script of the test's own in the game's scripts folder; its name.
        std::string WriteScript(const char* stem, const std::string& text)
        {
            const std::string name = UniqueName(stem) + ".lua";
            const std::filesystem::path folder =
                std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" /
                "Scripts";
            std::filesystem::create_directories(folder);
            std::ofstream(folder / name) << text;
            written.push_back(folder / name);
            return name;
        }

        std::vector<std::filesystem::path> written;
    };

    size_t CountLines(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    TEST_F(HostileHostTest, AScriptTheMemberCannotLoadRefusesItsObjectAloneAndTheGamePlaysOn)
    {
        const std::string working = WriteScript("works", "function NetworkLoad() self:SetName('scripted') end\n");
        const std::pair<const char*, std::string> scripts[] = {
            {"a missing file", "nosuch.lua"},
            {"an absolute name", "/etc/hostname"},
            {"a name of 100,000 characters", std::string(100000, 'n')},
            {"the scripts folder itself", "."},
            {"a name that climbs out", "../escape.lua"},
            {"a file that does not compile", WriteScript("broken", "function Update(dt\n  x = \n")},
            {"a top level that fails", WriteScript("throws", "error('not here')\n")},
        };
        enum class Kind
        {
            Create,     // kind 7
            FullState,  // kind 13
            Sync,       // kind 9, by datagram
        };
        Member member;
        ASSERT_NO_FATAL_FAILURE(member.Join());
        uint32_t id = 100;
        size_t refusals = 0;
        // One script in one kind of record; a fatal failure ends that row
        // alone, and the error output is given back whatever happened.
        const auto refuse = [&](const std::string& script, Kind kind) {
            const uint32_t bad = id++;
            const uint32_t good = id++;
            const uint32_t after = id++;
            if (kind == Kind::Create)
            {
                member.host.Queue(CreateFrame("bad", bad, script));
                member.host.Queue(CreateFrame("good", good, working));
            }
            if (kind == Kind::FullState)
                member.host.Queue(FullStateFrame({{"good", good, working}, {"bad", bad, script}, {"after", after}}));
            if (kind == Kind::Sync)
            {
                member.host.Queue(CreateFrame("bad", bad));
                member.host.Queue(CreateFrame("good", good, working));
            }
            ASSERT_TRUE(member.StepUntil([&] { return member.Copy(good) != nullptr; }));
            if (kind == Kind::Sync)
            {
                // A datagram may be lost: it is sent again until taken. A
                // sync too long for one comes by TCP, as a host may send it.
                const Network::Frame sync = SyncFrame("bad", bad, script);
                ASSERT_TRUE(member.StepUntil([&] {
                    if (sync.size() <= 65507)
                        member.host.QueueDatagram(sync);
                    else if (member.Copy(bad) != nullptr && member.host.IsIdle())
                        member.host.Queue(sync);
                    return member.Copy(bad) == nullptr;
                }));
            }
            member.Steps(2);
            ++refusals;

            EXPECT_EQ(member.Copy(bad), nullptr);
            ASSERT_NE(member.Copy(good), nullptr);
            EXPECT_EQ(Str(member.Copy(good)->GetName()), "scripted") << "the script the member has runs";
            if (kind == Kind::FullState)
            {
                EXPECT_NE(member.Copy(after), nullptr) << "the entry after the refused one is read";
                EXPECT_EQ(CopiesInLevel(member.game).size(), 2u);
            }
            EXPECT_TRUE(member.game.IsNetworkGame());
            EXPECT_TRUE(boxes.GetRequests().empty());
            EXPECT_FALSE(PAL::IsQuitPending());
        };
        testing::internal::CaptureStderr();
        for (const auto& [what, script] : scripts)
        {
            for (Kind kind : {Kind::Create, Kind::FullState, Kind::Sync})
            {
                SCOPED_TRACE(std::string(what) + (kind == Kind::Create      ? ", in a creation"
                                                  : kind == Kind::FullState ? ", in a full state"
                                                                            : ", in a sync"));
                refuse(script, kind);
            }
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(errors, "is refused"), refusals) << errors.substr(0, 4000);

        // A script the game's own files name keeps its box and its quit.
        Core::SmartPtr<Marrowgate::GameObject> own = new Marrowgate::GameObject();
        own->SetScriptName("nosuch.lua");
        own->StartScript(false);
        ASSERT_EQ(boxes.GetRequests().size(), 1u);
        EXPECT_EQ(boxes.GetRequests()[0].caption, "Script Error");
        EXPECT_TRUE(PAL::IsQuitPending());
    }

    TEST_F(HostileHostTest, PlayersAndCopiesStayWithinTheirBoundsAndAFullStateReplacesTheLast)
    {
        const std::string longName(MarrowNet::StrangerHoldBytes, 'p');
        const auto playerRecord = [](uint32_t playerId, const std::string& name) {
            Marrowgate::MarrowPlayer player(name.c_str(), playerId);
            Network::PayloadWriter record;
            player.WriteRecord(record);
            return FrameOf(Marrowgate::WirePlayerJoined, record);
        };
        const std::string bigName(512 * 1024, 'o');
        struct Row
        {
            const char* what;
            std::function<void(Member&)> send;
            std::function<void(Member&)> check;
        };
        const Row rows[] = {
            {"endless players, some with names longer than a join request holds",
             [&](Member& member) {
                 for (uint32_t i = 0; i < 10; ++i)
                     member.host.Queue(playerRecord(5000 + i, longName));
                 for (uint32_t i = 0; i < 2000; ++i)
                     member.host.Queue(playerRecord(10 + i, std::string(4096, 'q')));
             },
             [](Member& member) {
                 EXPECT_EQ(member.net->GetAllPlayers()->GetMembers().size(), MarrowNet::MaxSessionPlayers);
                 for (uint32_t i = 0; i < 10; ++i)
                     EXPECT_EQ(member.net->FindPlayer(5000 + i), nullptr);
             }},
            {"endless creations",
             [](Member& member) {
                 for (uint32_t i = 0; i < MarrowNet::MaxNetworkObjects + 100; ++i)
                     member.host.Queue(CreateFrame("many", 1 + i));
             },
             [](Member& member) {
                 EXPECT_EQ(member.net->GetNetworkObjectCount(), MarrowNet::MaxNetworkObjects);
                 EXPECT_EQ(CopiesInLevel(member.game).size(), MarrowNet::MaxNetworkObjects);
             }},
            {"creations and syncs of the longest records",
             [&](Member& member) {
                 for (uint32_t i = 0; i < 40; ++i)
                     member.host.Queue(CreateFrame(bigName, 1 + i));
                 for (uint32_t i = 0; i < 20; ++i)
                     member.host.Queue(CreateFrame("small", 100 + i));
                 // Each sync's name makes its copy's record 60 KB long.
                 for (int round = 0; round < 5; ++round)
                     for (uint32_t i = 0; i < 20; ++i)
                         member.host.QueueDatagram(SyncFrame(std::string(60 * 1024, 's'), 100 + i));
             },
             [](Member& member) {
                 EXPECT_LE(member.net->GetCopyRecordBytes(), MarrowNet::MaxCopyRecordBytes);
                 EXPECT_EQ(CopiesInLevel(member.game).size(), member.net->GetNetworkObjectCount());
                 size_t big = 0;
                 for (uint32_t i = 0; i < 40; ++i)
                     big += member.Copy(1 + i) != nullptr ? 1 : 0;
                 EXPECT_GT(big, 0u);
                 EXPECT_LT(big, 40u) << "a creation past the bound is not taken";
                 size_t kept = 0;
                 for (uint32_t i = 0; i < 20; ++i)
                 {
                     const Marrowgate::GameObject* copy = member.Copy(100 + i);
                     ASSERT_NE(copy, nullptr);
                     kept += Str(copy->GetName()) == "small" ? 1 : 0;
                 }
                 EXPECT_GT(kept, 0u) << "a sync past the bound is not taken";
             }},
            {"repeated full states",
             [](Member& member) {
                 for (uint32_t round = 0; round < 40; ++round)
                     member.host.Queue(FullStateFrame({{"old-a", 1}, {"old-b", 2}, {"old-c", 3 + round}}));
                 member.host.Queue(FullStateFrame({{"last-a", 1}, {"last-b", 500}}));
             },
             [](Member& member) {
                 EXPECT_EQ(member.net->GetNetworkObjectCount(), 2u);
                 EXPECT_EQ(NamesInLevel(member.game, ""), (std::vector<std::string>{"camera", "last-a", "last-b"}));
             }},
        };
        // A fatal failure ends its row alone.
        const auto play = [&](const Row& row) {
            Member member;
            ASSERT_NO_FATAL_FAILURE(member.Join());
            row.send(member);
            ASSERT_TRUE(member.StepPast("read"));
            member.Steps(3);
            row.check(member);
            EXPECT_TRUE(member.game.IsNetworkGame());
            EXPECT_TRUE(boxes.GetRequests().empty());
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            play(row);
        }
    }

    // A host's level message names its level and counts its starts; the
    // datagram of a start can come after the next start's, with an older
    // number, and the member stays where it is. A host that sends the name
    // alone is followed by the name.
    TEST_F(HostileHostTest, AMemberFollowsEachStartOfItsHostsLevelAndNoMessageThatCameLate)
    {
        struct Message
        {
            const char* what;
            const char* level;
            std::optional<uint32_t> number;
            const char* followed;  // the member's level after it
            int starts;            // the levels the member starts for it
        };
        const Message messages[] = {
            {"the host's level on joining, the member's own", "level0", 7, "level0", 1},
            {"the same start again", "level0", 7, "level0", 0},
            {"a switch", "level1", 8, "level1", 1},
            {"a late message of the level before", "level0", 7, "level1", 0},
            {"a restart", "level1", 9, "level1", 1},
            {"a late message of the start before it", "level1", 8, "level1", 0},
            {"a late message of a start long gone", "level2", 2, "level1", 0},
            {"a switch past several starts", "level2", 40, "level2", 1},
            {"the name alone, of another level", "level0", std::nullopt, "level0", 1},
            {"the name alone, of the level it plays", "level0", std::nullopt, "level0", 0},
        };
        Member member;
        ASSERT_NO_FATAL_FAILURE(member.Join());
        int marker = 0;
        for (const Message& message : messages)
        {
            SCOPED_TRACE(message.what);
            const int startsBefore = member.factory.created;
            Network::PayloadWriter payload;
            if (message.number)
                Marrowgate::WriteLevelName(payload, message.level, *message.number);
            else
                payload.WriteText(message.level);
            // By TCP, so that each comes in the order the row gives.
            member.host.Queue(FrameOf(Marrowgate::WireLevelName, payload));
            EXPECT_TRUE(member.StepPast("level message " + std::to_string(++marker)));
            member.Steps(2);
            const Marrowgate::Level* level = member.game.GetCurrentLevel();
            EXPECT_EQ(level != nullptr ? Str(level->GetName()) : std::string(), message.followed);
            EXPECT_EQ(member.factory.created - startsBefore, message.starts);
            EXPECT_TRUE(member.game.IsNetworkGame());
        }
    }

    // The parts of a message, each at most partBytes long.
    std::vector<Network::Frame> PartFrames(int32_t kind, const Marrowgate::NetworkFile& file, size_t partBytes)
    {
        const std::vector<uint8_t> message(file.GetData(), file.GetData() + file.GetSize());
        std::vector<Network::Frame> frames;
        for (size_t offset = 0; offset < message.size(); offset += partBytes)
        {
            Network::PayloadWriter part;
            Marrowgate::WriteMessagePart(part, kind, message, offset, std::min(partBytes, message.size() - offset));
            frames.push_back(FrameOf(Marrowgate::WireMessagePart, part));
        }
        return frames;
    }

    // A long message and the host's refusal come on the host's connection,
    // never by datagram: a full state and a creation in parts make their
    // copies, and a refusal ends the game's session with one line.
    TEST_F(HostileHostTest, PartsAndARefusalAreHeardOnTheHostsConnectionAlone)
    {
        Member member;
        ASSERT_NO_FATAL_FAILURE(member.Join());
        Network::PayloadWriter memberId;
        memberId.Write(uint32_t{2});
        const Network::Frame refusal = FrameOf(Marrowgate::WireFullStateRefused, memberId);
        Marrowgate::NetworkFile small;
        WriteEntry(small, "by-datagram", 50);
        const Network::Frame smallPart = PartFrames(Marrowgate::WireCreateObject, small, small.GetSize()).front();
        testing::internal::CaptureStderr();
        for (int i = 0; i < 20; ++i)
        {
            member.host.QueueDatagram(smallPart);
            member.host.QueueDatagram(refusal);
            member.Steps(2);
        }
        ASSERT_TRUE(member.StepPast("after the datagrams"));
        EXPECT_EQ(member.Copy(50), nullptr);
        EXPECT_TRUE(member.game.IsNetworkGame());

        Marrowgate::NetworkFile state;
        state.WriteValue(uint32_t{3});
        for (uint32_t id : {60u, 61u, 62u})
            WriteEntry(state, std::string(400 * 1024, static_cast<char>('a' + id - 60)), id);
        for (Network::Frame& part : PartFrames(Marrowgate::WireFullState, state, MarrowNet::MessagePartBytes))
            member.host.Queue(std::move(part));
        Marrowgate::NetworkFile creation;
        WriteEntry(creation, std::string(MarrowNet::MaxFramePayload + 10, 'd'), 63);
        for (Network::Frame& part : PartFrames(Marrowgate::WireCreateObject, creation, MarrowNet::MessagePartBytes))
            member.host.Queue(std::move(part));
        ASSERT_TRUE(member.StepUntil([&] { return member.Copy(63) != nullptr; }));
        for (uint32_t id : {60u, 61u, 62u})
        {
            ASSERT_NE(member.Copy(id), nullptr) << id;
            EXPECT_EQ(member.Copy(id)->GetName().size(), 400u * 1024);
        }
        EXPECT_EQ(member.net->GetNetworkObjectCount(), 4u);

        member.host.Queue(refusal);
        ASSERT_TRUE(member.StepUntil([&] { return !member.game.IsNetworkGame(); }));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(errors, "the game leaves the session"), 1u) << errors.substr(0, 4000);
        EXPECT_TRUE(boxes.GetRequests().empty());
    }

    // A long message the member has begun to put together is dropped when
    // its session ends (the host lets it go, or refuses its state) and when
    // its level switches: it holds none of it, and the rest, come after the
    // switch, makes nothing.
    TEST_F(HostileHostTest, AMemberHoldsNothingOfAMessageCutByItsSessionsEndOrItsLevelSwitch)
    {
        Marrowgate::NetworkFile state;
        state.WriteValue(uint32_t{3});
        for (uint32_t id : {70u, 71u, 72u})
            WriteEntry(state, std::string(400 * 1024, static_cast<char>('a' + id - 70)), id);
        const std::vector<Network::Frame> parts = PartFrames(Marrowgate::WireFullState, state, MarrowNet::MessagePartBytes);
        ASSERT_GE(parts.size(), 4u);
        Network::PayloadWriter letGo;
        Marrowgate::WriteLetGo(letGo, {2, Marrowgate::LetGoReason::HostFull, 123456});
        Network::PayloadWriter refused;
        refused.Write(uint32_t{2});
        Network::PayloadWriter level;
        Marrowgate::WriteLevelName(level, "level1", 5);
        struct Row
        {
            const char* what;
            Network::Frame cut;
            bool ends;
            const char* line;
        };
        const Row rows[] = {
            {"let go", FrameOf(Marrowgate::WireLetGo, letGo), true, "the host let this game go"},
            {"refused its state", FrameOf(Marrowgate::WireFullStateRefused, refused), true, "the game leaves the session"},
            {"a level switch", FrameOf(Marrowgate::WireLevelName, level), false, nullptr},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            Member member;
            ASSERT_NO_FATAL_FAILURE(member.Join());
            for (size_t i = 0; i < 2; ++i)
                member.host.Queue(parts[i]);
            ASSERT_TRUE(member.StepPast("begun"));
            ASSERT_GT(member.net->GetLongMessageBytesHeld(), 0u);
            // Nothing but the cut ends what the member holds: no full state
            // answers its request after the switch.
            member.host.answerFullStateRequests = false;
            testing::internal::CaptureStderr();
            member.host.Queue(row.cut);
            bool cut = row.ends ? member.StepUntil([&] { return !member.game.IsNetworkGame(); })
                                : member.StepPast("switched");
            member.Steps(5);
            if (!row.ends)
            {
                // The rest of the message comes after the member's switch.
                for (size_t i = 2; i < parts.size(); ++i)
                    member.host.Queue(parts[i]);
                cut = cut && member.StepPast("the rest");
            }
            const std::string errors = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(cut);
            EXPECT_EQ(member.net->GetLongMessageBytesHeld(), 0u);
            for (uint32_t id : {70u, 71u, 72u})
                EXPECT_EQ(member.Copy(id), nullptr) << id;
            EXPECT_TRUE(NamesInLevel(member.game, "aaaa").empty());
            if (row.line != nullptr)
            {
                EXPECT_EQ(CountLines(errors, row.line), 1u) << errors.substr(0, 4000);
            }
            if (!row.ends)
            {
                EXPECT_TRUE(member.game.IsNetworkGame());
                EXPECT_EQ(Str(member.game.GetCurrentLevel()->GetName()), "level1");
            }
        }
    }

    TEST_F(HostileHostTest, NoMessageOfAnyKindAtAnyLengthStopsTheGame)
    {
        Member member;
        ASSERT_NO_FATAL_FAILURE(member.Join());
        const auto fill = [](size_t size, int shape) {
            std::vector<uint8_t> bytes(size);
            for (size_t i = 0; i < size; ++i)
                bytes[i] = shape == 0 ? 0 : shape == 1 ? 0xFF : static_cast<uint8_t>(1 + (i * 37) % 254);
            return bytes;
        };
        const size_t longestFrame = Network::MaxFrameSize - Network::FrameHeaderSize;
        const size_t longestDatagram = 65507 - Network::FrameHeaderSize;
        const size_t lengths[] = {0, 1, 3, 4, 7, 8, 21, 22, 29, 4096, longestDatagram, longestFrame};
        // None of these fills makes a record of the host leaving (which
        // would end the session, as a host may).
        const int32_t kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 4096, -1};
        for (int shape = 0; shape < 3; ++shape)
        {
            for (int32_t kind : kinds)
            {
                for (size_t length : lengths)
                {
                    const std::vector<uint8_t> payload = fill(length, shape);
                    const Network::Frame frame =
                        Network::BuildFrame(kind, payload.data(), static_cast<uint32_t>(payload.size()));
                    member.host.Queue(frame);
                    if (length <= longestDatagram)
                        member.host.QueueDatagram(frame);
                }
            }
            ASSERT_TRUE(member.StepPast("shape " + std::to_string(shape)));
        }
        member.Steps(5);
        EXPECT_TRUE(boxes.GetRequests().empty());
        EXPECT_FALSE(PAL::IsQuitPending());
        EXPECT_LE(member.net->GetAllPlayers()->GetMembers().size(), MarrowNet::MaxSessionPlayers);
        EXPECT_LE(member.net->GetNetworkObjectCount(), MarrowNet::MaxNetworkObjects);
        ASSERT_TRUE(member.game.IsNetworkGame());

        // The game plays on: the host's next object is copied.
        member.host.Queue(FullStateFrame({}));
        member.host.Queue(CreateFrame("alive", 90000));
        EXPECT_TRUE(member.StepUntil([&] { return member.Copy(90000) != nullptr; }));
    }
}
