// A message longer than a frame, cut into parts and put together again: the
// parts of a message in order make it whole; a part that does not follow,
// names a kind not taken or a length past the bound, or carries nothing or
// more than the message holds, loses the message, and a first part starts
// anew whatever came before.

#include "Network_MessageParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using Marrowgate::MessageAssembly;
    using Step = MessageAssembly::Step;

    // The second test spells this value out by hand as the first byte of its short head, so the
    // two must change together.
    constexpr int32_t Taken = 13;
    constexpr int32_t NotTaken = 9;
    // Being a constant lets the table below put it in a part's 32-bit total inside braces, where a
    // size_t variable would be a narrowing error.
    constexpr size_t Bound = 100;

    // Byte i is seed + 7 * i, cut to eight bits: with seed 3 the bytes run 3, 10, 17, and byte 37
    // wraps from 262 to 6. No value comes twice within 256 bytes, so a part put in the wrong place
    // shows when the messages are compared.
    std::vector<uint8_t> MessageOf(size_t length, uint8_t seed)
    {
        std::vector<uint8_t> message(length);
        for (size_t i = 0; i < length; ++i)
            message[i] = static_cast<uint8_t>(seed + i * 7);
        return message;
    }

    // A part as a writer makes it, or one whose head says otherwise.
    struct Part
    {
        int32_t kind = Taken;
        uint32_t total = 0;
        uint32_t offset = 0;
        size_t count = 0;
        // A case that leaves this out expects the part to be accepted with more still to come.
        Step expected = Step::Waiting;
    };

    // The head is written field by field, not through WriteMessagePart, so that it can disagree
    // with the bytes behind it. Bytes past the message's end become 0xEE instead of being read out
    // of bounds: offset 20 with count 41 of a 60-byte message ends in one such byte.
    std::vector<uint8_t> PartBytes(const Part& part, const std::vector<uint8_t>& message)
    {
        Network::PayloadWriter writer;
        writer.Write(part.kind);
        writer.Write(part.total);
        writer.Write(part.offset);
        for (size_t i = 0; i < part.count; ++i)
            writer.Write(static_cast<uint8_t>(part.offset + i < message.size() ? message[part.offset + i] : 0xEE));
        return writer.GetBytes();
    }

    TEST(MessagePartsTest, PartsInOrderMakeTheMessageAndAnyOtherPartLosesIt)
    {
        const std::vector<uint8_t> message = MessageOf(60, 3);
        struct Case
        {
            const char* what;
            std::vector<Part> parts;
            bool whole;  // the last part made the message whole
        };
        // After the skipped bytes, the part at 20 would have followed the first one; that it is
        // dropped too shows the earlier bytes are gone, not kept for a second try.
        const Case cases[] = {
            {"three parts in order", {{Taken, 60, 0, 25}, {Taken, 60, 25, 25}, {Taken, 60, 50, 10, Step::Whole}}, true},
            {"one part that holds it all", {{Taken, 60, 0, 60, Step::Whole}}, true},
            {"a message as long as the bound",
             {{Taken, Bound, 0, 50}, {Taken, Bound, 50, 50, Step::Whole}},
             true},
            {"a message one byte past the bound", {{Taken, Bound + 1, 0, 10, Step::Dropped}}, false},
            {"a kind not taken", {{NotTaken, 60, 0, 10, Step::Dropped}}, false},
            {"a part that skips bytes",
             {{Taken, 60, 0, 20}, {Taken, 60, 30, 30, Step::Dropped}, {Taken, 60, 20, 10, Step::Dropped}},
             false},
            {"a part that repeats bytes", {{Taken, 60, 0, 20}, {Taken, 60, 10, 50, Step::Dropped}}, false},
            {"a part of another length", {{Taken, 60, 0, 20}, {Taken, 61, 20, 40, Step::Dropped}}, false},
            {"a part of another kind", {{Taken, 60, 0, 20}, {NotTaken, 60, 20, 40, Step::Dropped}}, false},
            {"a part past the message's end", {{Taken, 60, 0, 20}, {Taken, 60, 20, 41, Step::Dropped}}, false},
            {"a first part longer than its message", {{Taken, 10, 0, 11, Step::Dropped}}, false},
            {"a part of nothing", {{Taken, 60, 0, 20}, {Taken, 60, 20, 0, Step::Dropped}}, false},
            {"a next part with nothing under way", {{Taken, 60, 20, 40, Step::Dropped}}, false},
            {"a first part mid-way starts anew",
             {{Taken, 60, 0, 20}, {Taken, 60, 0, 30}, {Taken, 60, 30, 30, Step::Whole}},
             true},
            {"a first part of another message mid-way starts that one",
             {{Taken, 80, 0, 20}, {Taken, 60, 0, 30}, {Taken, 60, 30, 30, Step::Whole}},
             true},
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            // A fresh assembly for each case, so no case inherits a half-read message. It takes
            // kinds 10 and 13, which puts the kind in use second in the list.
            MessageAssembly assembly({NotTaken + 1, Taken}, Bound);
            // The case that fills the bound needs 100 real bytes; the others draw on the 60-byte
            // message, whatever total their heads claim.
            const std::vector<uint8_t> source = test.parts.front().total == Bound ? MessageOf(Bound, 3) : message;
            for (const Part& part : test.parts)
            {
                const std::vector<uint8_t> bytes = PartBytes(part, source);
                EXPECT_EQ(assembly.Take(bytes.data(), bytes.size()), part.expected)
                    << "the part at " << part.offset << " of " << part.count;
            }
            if (!test.whole)
            {
                EXPECT_EQ(assembly.GetHeldBytes(), 0u) << "a lost message holds nothing";
                continue;
            }
            // Zero is not a kind taken here, so the check below passes only if TakeMessage sets
            // it.
            int32_t kind = 0;
            EXPECT_EQ(assembly.TakeMessage(kind), source);
            EXPECT_EQ(kind, Taken);
            EXPECT_EQ(assembly.GetHeldBytes(), 0u);
        }
    }

    TEST(MessagePartsTest, AShortHeadIsRefusedAndAWrittenPartIsTaken)
    {
        MessageAssembly assembly({Taken}, Bound);
        // Eleven bytes, one short of the three four-byte fields that PartBytes writes.
        const uint8_t shortHead[11] = {13, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(assembly.Take(shortHead, sizeof(shortHead)), Step::Dropped);
        // With a null pointer, the size has to be judged before anything is read.
        EXPECT_EQ(assembly.Take(nullptr, 0), Step::Dropped);

        const std::vector<uint8_t> message = MessageOf(90, 11);
        Network::PayloadWriter writer;
        // Ninety bytes in steps of 40 give parts of 40, 40 and 10 at offsets 0, 40 and 80; only at
        // 80 does offset + 40 reach the end, so only that part expects Whole. The same assembly
        // refused two parts just before, and must still start a message.
        for (size_t offset = 0; offset < message.size(); offset += 40)
        {
            // The writer is reused, so without this each part would carry the ones before it and
            // fail the size check.
            writer.Clear();
            Marrowgate::WriteMessagePart(writer, Taken, message, offset, std::min<size_t>(40, message.size() - offset));
            EXPECT_EQ(writer.GetSize(), Marrowgate::MessagePartHeadSize + std::min<size_t>(40, message.size() - offset));
            EXPECT_EQ(assembly.Take(writer.GetData(), writer.GetSize()),
                      offset + 40 >= message.size() ? Step::Whole : Step::Waiting);
        }
        int32_t kind = 0;
        EXPECT_EQ(assembly.TakeMessage(kind), message);
    }
}
