// Frames cut from a TCP byte stream and taken from datagrams, and the flat
// payload parsers, on well-formed and malformed input.

#include "Network_Frame.h"
#include "Network_Messages.h"
#include "Network_Session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    using Network::Frame;

    // Each int is narrowed to its low eight bits, so the values given should lie in 0 to 255.
    // Taking ints lets the tables below list plain literals without a cast.
    Frame Bytes(std::initializer_list<int> values)
    {
        Frame bytes;
        for (int value : values)
            bytes.push_back(static_cast<uint8_t>(value));
        return bytes;
    }

    Frame Concat(const Frame& a, const Frame& b)
    {
        Frame joined = a;
        joined.insert(joined.end(), b.begin(), b.end());
        return joined;
    }

    // The stream is 33 bytes: frames of 14, 8 and 11, each an eight-byte header plus its payload.
    // The cuts from 0 to 33 thus fall inside headers, inside payloads and on the borders. A cut at
    // 14 separates two frames cleanly, while one at 18 splits the header of the empty frame.
    TEST(StreamReaderTest, FramesSplitOverReadsAndMergedInOneReadComeOutWhole)
    {
        const Frame first = Network::BuildFrame(7, "abcdef", 6);
        // A null payload of size 0 gives a frame that is a header alone. It sits in the middle so
        // that the reader must hand it out at once and still find the frame behind it.
        const Frame empty = Network::BuildFrame(9, nullptr, 0);
        const Frame second = Network::BuildFrame(3, "xyz", 3);
        const Frame stream = Concat(Concat(first, empty), second);
        // Every way of cutting the stream in two, and byte by byte.
        for (size_t cut = 0; cut <= stream.size(); ++cut)
        {
            // The reader keeps an unfinished frame from one Feed to the next, so each cut needs a
            // fresh one.
            Network::StreamReader reader;
            std::vector<Frame> frames;
            ASSERT_TRUE(reader.Feed(stream.data(), cut, frames));
            // Feed adds to the vector and keeps what is there, so the frames of both calls are
            // counted together below. At the last cut this call feeds zero bytes, as the first
            // call does at cut 0, and that must succeed too.
            ASSERT_TRUE(reader.Feed(stream.data() + cut, stream.size() - cut, frames));
            // This has to stop the test on a mismatch, because the lines below index three frames.
            ASSERT_EQ(frames.size(), 3u) << "cut at " << cut;
            EXPECT_EQ(frames[0], first);
            EXPECT_EQ(frames[1], empty);
            EXPECT_EQ(frames[2], second);
            EXPECT_EQ(reader.GetBufferedSize(), 0u);
        }
        Network::StreamReader reader;
        std::vector<Frame> frames;
        // Here a Feed that completes nothing is the usual case: it must return true and hold the
        // byte, even while the header's length field is still partial.
        for (uint8_t byte : stream)
            ASSERT_TRUE(reader.Feed(&byte, 1, frames));
        EXPECT_EQ(frames.size(), 3u);
    }

    TEST(StreamReaderTest, AHeaderWithAnImpossibleLengthFailsTheStream)
    {
        struct Case
        {
            const char* what;
            int32_t total;
        };
        // The length counts the header itself, so 8 is the smallest valid value and 7 falls just
        // short of it. The last case is 1048577, one more than 1 << 20.
        const Case cases[] = {{"below the header", 7}, {"zero", 0}, {"negative", -8}, {"past the maximum", (1 << 20) + 1}};
        for (const Case& c : cases)
        {
            // The length is the second four-byte field, at offset 4. Nothing follows the header,
            // so the reader must refuse on the length alone and not wait for a body that could
            // never be valid.
            Frame header(8, 0);
            std::memcpy(header.data() + 4, &c.total, 4);
            Network::StreamReader reader;
            std::vector<Frame> frames;
            EXPECT_FALSE(reader.Feed(header.data(), header.size(), frames)) << c.what;
            EXPECT_TRUE(frames.empty()) << c.what;
        }
    }

    TEST(DatagramTest, OnlyADatagramHoldingItsWholeFrameIsTaken)
    {
        const Frame good = Network::BuildFrame(12, "level", 6);
        // This datagram still holds 14 bytes but claims 40. In a stream that would mean waiting
        // for more, but a datagram has no later part, so it must be refused.
        Frame lying = good;
        const int32_t claimed = 40;
        std::memcpy(lying.data() + 4, &claimed, 4);
        struct Case
        {
            const char* what;
            Frame datagram;
            bool taken;
        };
        // Trailing bytes are allowed but not passed on: the second case holds 17 bytes, and the
        // frame taken from it must be the 14 that its header claims.
        const Case cases[] = {
            {"whole frame", good, true},
            {"frame with trailing bytes", Concat(good, Bytes({1, 2, 3})), true},
            {"empty", Frame(), false},
            {"shorter than a header", Bytes({1, 0, 0, 0, 8}), false},
            {"claims more than it holds", lying, false},
            {"claims less than a header", Bytes({1, 0, 0, 0, 4, 0, 0, 0}), false},
        };
        for (const Case& c : cases)
        {
            // The 42 is a marker: a refused datagram must leave the caller's frame as it was,
            // neither cleared nor partly filled.
            Frame frame = Bytes({42});
            EXPECT_EQ(Network::TakeDatagramFrame(c.datagram.data(), c.datagram.size(), frame), c.taken) << c.what;
            if (c.taken)
                EXPECT_EQ(frame, good) << c.what;
            else
                EXPECT_EQ(frame, Bytes({42})) << c.what;
        }
    }

    TEST(MessagePayloadTest, AnAdvertHasItsFieldsAtTheirOffsets)
    {
        Marrowgate::AdvertMessage advert;
        Network::MakeSocketAddress("127.0.0.1", 4567, advert.address);
        advert.maxPlayers = 8;
        advert.players = 2;
        advert.hostName = "host";
        advert.networkId = "game";
        Network::PayloadWriter writer;
        Marrowgate::WriteAdvert(writer, advert);
        // The 39 bytes are 25 of fixed fields, 4 for the length of the host name, then "host" and
        // "game" with a terminating zero each, 5 and 5.
        ASSERT_EQ(writer.GetSize(), 39u);
        uint32_t nameLength = 0;
        std::memcpy(&nameLength, writer.GetData() + 25, 4);
        // The length includes the terminator, hence 5 for "host". The network id starts at 29 + 5
        // = 34 and has no length of its own in front.
        EXPECT_EQ(nameLength, 5u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.GetData()) + 29), "host");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.GetData()) + 34), "game");

        Marrowgate::AdvertMessage read;
        ASSERT_TRUE(Marrowgate::ReadAdvert(writer.GetData(), writer.GetSize(), read));
        EXPECT_EQ(read.hostName, "host");
        EXPECT_EQ(read.networkId, "game");
        EXPECT_EQ(read.address.GetPort(), 4567);
        EXPECT_EQ(read.address.text, "127.0.0.1");
        EXPECT_EQ(read.players, 2u);
    }

    TEST(MessagePayloadTest, AJoinRequestWithNoPasswordStartsWithOneZeroByte)
    {
        Marrowgate::MarrowPlayer player("archer", 0);
        Network::MakeSocketAddress("127.0.0.1", 5000, player.address);
        Network::PayloadWriter writer;
        Marrowgate::WriteJoinRequest(writer, "", player);
        // The empty password takes one byte, its terminator. The name adds its six letters to the
        // 22 other bytes of the player, which makes 29.
        ASSERT_EQ(writer.GetSize(), 1u + 22u + 6u);
        EXPECT_EQ(writer.GetData()[0], 0);
        Marrowgate::JoinRequestMessage request;
        ASSERT_TRUE(Marrowgate::ReadJoinRequest(writer.GetData(), writer.GetSize(), request));
        EXPECT_EQ(request.player.name, "archer");
        EXPECT_EQ(request.player.address.GetPort(), 5000);
    }

    // Each parser, given every prefix of a valid payload shorter than the
    // whole, fails without reading past the prefix.
    TEST(MessagePayloadTest, EveryShortPrefixOfAValidPayloadIsRefused)
    {
        using Parser = bool (*)(const std::vector<uint8_t>&);
        struct Case
        {
            const char* what;
            std::vector<uint8_t> payload;
            // A plain function pointer is enough because the lambdas below capture nothing, so a
            // parser sees just the bytes it is given.
            Parser parse;
        };
        Network::PayloadWriter advert;
        // Built whole: assigning the names afterwards draws a false
        // -Wmaybe-uninitialized from GCC 12 at -O3.
        const Marrowgate::AdvertMessage advertMessage{{}, 0, 0, 0, "h", "id"};
        Marrowgate::WriteAdvert(advert, advertMessage);
        Network::PayloadWriter join;
        Marrowgate::MarrowPlayer player("p", 3);
        Marrowgate::WriteJoinRequest(join, "pw", player);
        Network::PayloadWriter group;
        Marrowgate::WriteCreateGroup(group, {1, 2, "g", {1, 2}});
        Network::PayloadWriter text;
        Marrowgate::WriteText(text, {1, 1, "hi"});
        Network::PayloadWriter data;
        Marrowgate::WriteData(data, 1, 1, 5, "abc", 3);
        const Case cases[] = {
            {"advert", advert.GetBytes(),
             [](const std::vector<uint8_t>& p) {
                 Marrowgate::AdvertMessage m;
                 return Marrowgate::ReadAdvert(p.data(), p.size(), m);
             }},
            {"join request", join.GetBytes(),
             [](const std::vector<uint8_t>& p) {
                 Marrowgate::JoinRequestMessage m;
                 return Marrowgate::ReadJoinRequest(p.data(), p.size(), m);
             }},
            {"create group", group.GetBytes(),
             [](const std::vector<uint8_t>& p) {
                 Marrowgate::GroupMessage m;
                 // The member count is part of the check: a prefix that ends between two members
                 // counts as refused here even if it were read as a smaller group.
                 return Marrowgate::ReadCreateGroup(p.data(), p.size(), m) && m.members.size() == 2;
             }},
            {"text", text.GetBytes(),
             [](const std::vector<uint8_t>& p) {
                 Marrowgate::TextMessage m;
                 return Marrowgate::ReadText(p.data(), p.size(), m);
             }},
            {"data", data.GetBytes(),
             [](const std::vector<uint8_t>& p) {
                 Marrowgate::DataMessage m;
                 return Marrowgate::ReadData(p.data(), p.size(), m);
             }},
        };
        for (const Case& c : cases)
        {
            // The whole payload must parse first, or the refusals below would prove nothing about
            // the cut.
            EXPECT_TRUE(c.parse(c.payload)) << c.what;
            // Length 0 is included, where the vector is empty and its data pointer may be null.
            for (size_t length = 0; length < c.payload.size(); ++length)
            {
                // A copy of exactly the prefix, so that the sanitizer sees any over-read.
                const std::vector<uint8_t> prefix(c.payload.begin(), c.payload.begin() + static_cast<std::ptrdiff_t>(length));
                EXPECT_FALSE(c.parse(prefix)) << c.what << " cut to " << length;
            }
        }
    }

    TEST(MessagePayloadTest, AnAdvertWhoseNameLengthRunsPastThePayloadIsRefused)
    {
        Network::PayloadWriter writer;
        Marrowgate::AdvertMessage advert;
        advert.hostName = "host";
        advert.networkId = "game";
        Marrowgate::WriteAdvert(writer, advert);
        std::vector<uint8_t> bytes = writer.GetBytes();
        const uint32_t tooLong = 1000;
        // Offset 25 is the name length. It now claims 1000 bytes where ten are left, the two names
        // with their terminators.
        std::memcpy(bytes.data() + 25, &tooLong, 4);
        Marrowgate::AdvertMessage read;
        EXPECT_FALSE(Marrowgate::ReadAdvert(bytes.data(), bytes.size(), read));
        const int32_t negativeSize = -1;
        Network::PayloadWriter data;
        Marrowgate::WriteData(data, 1, 1, 0, nullptr, 0);
        std::vector<uint8_t> dataBytes = data.GetBytes();
        // The data size is at offset 12, after three four-byte fields. A signed test for "no more
        // than the bytes left" would let -1 through, and as an unsigned number it would be
        // 4294967295, so the parser has to refuse the negative value itself.
        std::memcpy(dataBytes.data() + 12, &negativeSize, 4);
        Marrowgate::DataMessage message;
        EXPECT_FALSE(Marrowgate::ReadData(dataBytes.data(), dataBytes.size(), message));
    }

    TEST(SocketAddressTest, PortsOutsideTheRangeAreRefusedAndBroadcastAddressesFollowTheMode)
    {
        Network::SocketAddress address;
        EXPECT_TRUE(Network::MakeSocketAddress("127.0.0.1", 40000, address));
        EXPECT_EQ(address.GetPort(), 40000);
        EXPECT_FALSE(Network::MakeSocketAddress("127.0.0.1", 70000, address));
        // The refused call must reset the port. It may keep neither the 40000 of the call before
        // nor 4464, which is 70000 cut to sixteen bits.
        EXPECT_EQ(address.GetPort(), 0);
        EXPECT_FALSE(Network::MakeSocketAddress("127.0.0.1", -1, address));

        uint32_t host = 0;
        ASSERT_TRUE(PAL::ParseIPv4("192.168.1.23", host));
        const std::pair<int, const char*> modes[] = {
            {1, "192.168.1.255"}, {2, "192.168.255.255"}, {3, "192.255.255.255"}, {0, "255.255.255.255"}};
        for (const auto& [mode, expected] : modes)
        {
            Network::SocketAddress broadcast;
            broadcast.address.address = Network::Marrow_Session::BroadcastAddressOf(host, mode);
            // The text is stored apart from the binary address, so after writing the address
            // directly it must be rebuilt before it is compared.
            broadcast.UpdateText();
            EXPECT_EQ(broadcast.text, expected) << "mode " << mode;
        }
    }
}
