// A host's object messages to its members: each member reads the creations,
// removals and full states in the order they were made, whole, those longer
// than a frame in parts, while its connection never holds more than it may;
// a member that stops reading is let go, aloud, once what waits for it
// passes its bound, and the others read on. The host runs in the test's
// process with a stand-in world; its members are plain sockets.

#include "fake_world.h"
#include "host_fixture.h"

#include "Network_MessageParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    // What a member read of the host's objects, each long message put
    // together from its parts: "+name" for a creation, "-id" for a removal,
    // "=name,name,..." for a full state.
    struct ObjectReader
    {
        std::vector<std::string> read;
        bool heardPlayerLeave = false;
        Marrowgate::MessageAssembly assembly{{Marrowgate::WireFullState, Marrowgate::WireCreateObject},
                                             MarrowNet::MaxLongMessageBytes};

        static std::string Shortened(const Core::String& name)
        {
            return std::string(name.data(), std::min<size_t>(name.size(), 12)) + "/" + std::to_string(name.size());
        }

        static std::string EntryName(Marrowgate::NetworkFile& file)
        {
            uint32_t layer = 0;
            Core::String networkName;
            Core::String name;
            if (!Marrowgate::ReadObjectEntryHead(file, layer, networkName))
                return "?";
            Marrowgate::NetworkFile::ReadString(file, name);
            float position[2] = {0.0f, 0.0f};
            uint32_t ids[2] = {0, 0};
            file.ReadValue(position[0]);
            file.ReadValue(position[1]);
            file.ReadValue(ids[0]);
            file.ReadValue(ids[1]);
            return file.HasReadError() ? "?" : Shortened(name);
        }

        void Take(int32_t kind, const uint8_t* payload, size_t size)
        {
            Marrowgate::NetworkFile file(payload, size);
            if (kind == Marrowgate::WireCreateObject)
                read.push_back("+" + EntryName(file));
            if (kind == Marrowgate::WireRemoveObject)
            {
                uint32_t ids[2] = {0, 0};
                file.ReadValue(ids[0]);
                file.ReadValue(ids[1]);
                read.push_back("-" + std::to_string(ids[1]));
            }
            if (kind == Marrowgate::WireFullState)
            {
                uint32_t count = 0;
                file.ReadValue(count);
                std::string names = "=";
                for (uint32_t i = 0; i < count; ++i)
                    names += EntryName(file) + ",";
                read.push_back(names);
            }
        }

        void Read(const std::vector<Network::Frame>& frames)
        {
            for (const Network::Frame& frame : frames)
            {
                const uint8_t* payload = frame.data() + Network::FrameHeaderSize;
                const size_t size = frame.size() - Network::FrameHeaderSize;
                heardPlayerLeave = heardPlayerLeave || KindOf(frame) == Marrowgate::WirePlayerLeft;
                if (KindOf(frame) != Marrowgate::WireMessagePart)
                {
                    Take(KindOf(frame), payload, size);
                    continue;
                }
                ASSERT_LE(size, Marrowgate::MessagePartHeadSize + MarrowNet::MessagePartBytes);
                const Marrowgate::MessageAssembly::Step step = assembly.Take(payload, size);
                ASSERT_NE(step, Marrowgate::MessageAssembly::Step::Dropped) << "a part out of order";
                if (step != Marrowgate::MessageAssembly::Step::Whole)
                    continue;
                int32_t kind = 0;
                const std::vector<uint8_t> message = assembly.TakeMessage(kind);
                ASSERT_GT(message.size(), MarrowNet::MaxFramePayload) << "a message a frame holds goes whole";
                Take(kind, message.data(), message.size());
            }
        }
    };

    // The stand-in world, counting the records the host writes of its
    // objects (each creation's, each entry of a full state).
    class CountingWorld : public FakeWorld
    {
    public:
        void WriteRecord(Marrowgate::GameObject* object, Marrowgate::NetworkFile& file) override
        {
            ++recordsWritten;
            FakeWorld::WriteRecord(object, file);
        }
        size_t recordsWritten = 0;
    };

    class ObjectOutboxTest : public HostFixture
    {
    protected:
        void SetUp() override
        {
            HostFixture::SetUp();
            net.SetWorld(&world);
            FakeObject* prototype = world.Make("box");
            net.AddBaseNetObject(FakeWorld::As(prototype), "box");
        }

        void TearDown() override
        {
            net.Shutdown();
            net.SetWorld(nullptr);
        }

        // A networked object whose name is that long.
        FakeObject* Announce(const std::string& start, size_t length)
        {
            std::string name = start;
            name.resize(length, '.');
            FakeObject* object = world.Make(name.c_str());
            object->networkName = "box";
            object->inLayer = true;
            EXPECT_TRUE(net.SendCreateObject(FakeWorld::As(object), 1, nullptr));
            return object;
        }

        uint32_t IdOf(FakeObject* object) const { return object->owner->objectId; }

        bool AskFullState(const Member& member)
        {
            Network::PayloadWriter request;
            request.Write(member.id);
            return member.peer->SendFrame(Marrowgate::WireFullStateRequest, request);
        }

        // A member whose connection holds 64 KiB, so that what the host
        // sends soon waits for it.
        Member JoinNarrow(const char* name)
        {
            Member member{std::make_unique<RawPeer>(host, 64 * 1024)};
            member.id = Join(*member.peer, name);
            return member;
        }

        Network::SocketAddress AddressOf(const Member& member) { return net.FindPlayer(member.id)->address; }

        // The member asks for the full state and reads it, the first object
        // message it reads.
        bool ReadFirstState(const Member& member, ObjectReader& reader)
        {
            return AskFullState(member) && ReadUntil(member, reader, 1);
        }

        // Host frames until the member has read that many object messages.
        bool ReadUntil(const Member& member, ObjectReader& reader, size_t count)
        {
            return PumpUntil(
                [&] {
                    Frame();
                    std::vector<Network::Frame> frames;
                    member.peer->Poll(frames);
                    reader.Read(frames);
                },
                [&] { return reader.read.size() >= count; }, 60000);
        }

        CountingWorld world;
    };

    TEST_F(ObjectOutboxTest, AMemberReadsEveryObjectMessageWholeAndInTheOrderMadeTheLongOnesInParts)
    {
        const Member first = JoinNarrow("first");
        ASSERT_GT(first.id, 0u);
        const Network::SocketAddress firstAddress = AddressOf(first);
        ObjectReader firstReads;
        ASSERT_TRUE(ReadFirstState(first, firstReads));
        EXPECT_EQ(firstReads.read, (std::vector<std::string>{"="}));
        firstReads.read.clear();

        // What follows a long creation waits behind it, even once the
        // member has read all its connection held of it.
        const size_t frame = MarrowNet::MaxFramePayload;
        FakeObject* a = Announce("a", 10);
        Announce("b-long", 12 * frame);
        ASSERT_GT(Session().GetPendingBytes(MarrowNet::ServerListenerKey, firstAddress), 0u);
        ASSERT_TRUE(PumpUntil(
            [&] {
                std::vector<Network::Frame> frames;
                first.peer->Poll(frames);
                firstReads.Read(frames);
            },
            [&] { return Session().GetPendingBytes(MarrowNet::ServerListenerKey, firstAddress) == 0; }, 60000));
        Announce("c", 10);
        ASSERT_TRUE(net.SendRemoveObject(FakeWorld::As(a)));
        a->destroyed = true;
        FakeObject* d = Announce("d-just-over", frame - 20);
        Announce("e", 10);
        ASSERT_TRUE(net.SendRemoveObject(FakeWorld::As(d)));
        d->destroyed = true;
        const std::vector<std::string> made = {"+a........./10",
                                               "+b-long....../" + std::to_string(12 * frame),
                                               "+c........./10",
                                               "-" + std::to_string(IdOf(a)),
                                               "+d-just-over./" + std::to_string(frame - 20),
                                               "+e........./10",
                                               "-" + std::to_string(IdOf(d))};
        ASSERT_TRUE(ReadUntil(first, firstReads, made.size()));
        EXPECT_EQ(firstReads.read, made);


        // A member that joins now asks for the full state, far longer than
        // its connection holds: what is made while the state is on its way
        // (the connection full, the state not all handed to it) follows it.
        const Member second = JoinNarrow("second");
        ASSERT_GT(second.id, 0u);
        const Network::SocketAddress secondAddress = AddressOf(second);
        ObjectReader secondReads;
        ASSERT_TRUE(AskFullState(second));
        ASSERT_TRUE(PumpUntil([&] { Frame(); },
                              [&] { return Session().GetPendingBytes(MarrowNet::ServerListenerKey, secondAddress) > 0; },
                              60000));
        Announce("f", 10);
        ASSERT_TRUE(ReadUntil(second, secondReads, 2));
        EXPECT_EQ(secondReads.read,
                  (std::vector<std::string>{"=b-long....../" + std::to_string(12 * frame) +
                                                ",c........./10,e........./10,",
                                            "+f........./10"}));
        ASSERT_TRUE(ReadUntil(first, firstReads, made.size() + 1));
        EXPECT_EQ(firstReads.read.back(), "+f........./10");
    }

    // A member that asks for the full state while messages wait for it in
    // its outbox reads the full state next: it holds what they made, and
    // they do not follow it (each would make again what the state made).
    TEST_F(ObjectOutboxTest, AFullStateTakesThePlaceOfTheMessagesWaitingForTheMember)
    {
        const Member member = JoinNarrow("member");
        ASSERT_GT(member.id, 0u);
        const Network::SocketAddress address = AddressOf(member);
        ObjectReader reads;
        ASSERT_TRUE(ReadFirstState(member, reads));

        // A creation far longer than the connection holds, and one behind it.
        const size_t longest = 12 * MarrowNet::MaxFramePayload;
        Announce("long", longest);
        Announce("short", 10);
        ASSERT_GT(Session().GetPendingBytes(MarrowNet::ServerListenerKey, address), 0u);
        const size_t written = world.recordsWritten;
        ASSERT_TRUE(AskFullState(member));
        // The request taken while the member reads nothing.
        ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return world.recordsWritten >= written + 2; }));
        ASSERT_TRUE(ReadUntil(member, reads, 2));
        EXPECT_EQ(reads.read,
                  (std::vector<std::string>{"=", "=long......../" + std::to_string(longest) + ",short...../10,"}));
    }

    // A member holds no entry longer than its copies' bytes: the host
    // announces none, and says so.
    TEST_F(ObjectOutboxTest, AnObjectIsAnnouncedOnlyWithAnEntryAMemberHolds)
    {
        const Member member = JoinNew("member");
        ASSERT_GT(member.id, 0u);
        ObjectReader reads;
        ASSERT_TRUE(ReadFirstState(member, reads));

        FakeObject sample;
        sample.owner = std::make_unique<Marrowgate::NetObjectID>(1, 1);
        Marrowgate::NetworkFile entry;
        entry.WriteValue(uint32_t{1});
        Marrowgate::NetworkFile::WriteString(entry, "box");
        world.WriteRecord(FakeWorld::As(&sample), entry);
        const size_t longest = MarrowNet::MaxCopyRecordBytes - entry.GetSize();

        FakeObject* fits = Announce("fits", longest);
        testing::internal::CaptureStderr();
        std::string name = "past";
        name.resize(longest + 1, '.');
        FakeObject* past = world.Make(name.c_str());
        past->networkName = "box";
        EXPECT_FALSE(net.SendCreateObject(FakeWorld::As(past), 1, nullptr));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(past->owner, nullptr) << "the object keeps no identity";
        EXPECT_FALSE(net.HoldsNetworkObject(FakeWorld::As(past)));
        EXPECT_NE(errors.find("is refused"), std::string::npos) << errors;
        Announce("after", 10);

        ASSERT_TRUE(ReadUntil(member, reads, 3));
        EXPECT_EQ(reads.read, (std::vector<std::string>{"=", "+fits......../" + std::to_string(longest),
                                                        "+after...../10"}));
        EXPECT_TRUE(net.HoldsNetworkObject(FakeWorld::As(fits)));
    }

    TEST_F(ObjectOutboxTest, AMemberThatStopsReadingIsLetGoAloudOnceWhatWaitsForItPassesItsBound)
    {
        const Member slow = JoinNarrow("slow");
        const Member quick = JoinNew("quick");
        ASSERT_TRUE(slow.id > 0 && quick.id > 0);
        const Network::SocketAddress slowAddress = AddressOf(slow);
        const auto pending = [&] { return Session().GetPendingBytes(MarrowNet::ServerListenerKey, slowAddress); };
        size_t mostPending = 0;
        afterFrame = [&] { mostPending = std::max(mostPending, pending()); };

        // Objects of a megabyte each, one after the other as the quick
        // member reads them; the slow one reads nothing.
        testing::internal::CaptureStderr();
        ObjectReader quickReads;
        size_t announced = 0;
        constexpr size_t Most = 80;
        while (net.FindPlayer(slow.id) != nullptr && announced < Most)
        {
            Announce("o" + std::to_string(announced), MarrowNet::MaxFramePayload);
            ++announced;
            ASSERT_TRUE(ReadUntil(quick, quickReads, announced)) << "object " << announced;
            mostPending = std::max(mostPending, pending());
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(net.FindPlayer(slow.id), nullptr);
        EXPECT_NE(errors.find("player " + std::to_string(slow.id) + " has not read"), std::string::npos) << errors;
        // Let go for its outbox, not for bytes its connection held.
        EXPECT_GE(announced * MarrowNet::MaxFramePayload, MarrowNet::MaxOutboxBytes);
        EXPECT_LE(mostPending, MarrowNet::SendWatermark + Network::MaxFrameSize);

        // The quick member heard it leave and reads on.
        Announce("after", 10);
        ASSERT_TRUE(ReadUntil(quick, quickReads, announced + 1));
        EXPECT_EQ(quickReads.read.back(), "+after...../10");
        EXPECT_TRUE(quickReads.heardPlayerLeave);
        EXPECT_NE(net.FindPlayer(quick.id), nullptr);
    }
}
