/*
 * Pins the byte layout that WriteString and ReadString share, and the edge cases of the string
 * helpers around them. A stored string is a four-byte length, low byte first, followed by that
 * many bytes of text with no terminator. The stream tests compare against literal bytes, or read
 * from them, so a change of format shows even if writer and reader change together. The helper
 * tests set inputs beside their expected results.
 */
#include "Core_File.h"
#include "Core_String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace
{
    using StreamBytes = std::vector<uint8_t>;

    StreamBytes BytesWritten(const Core::MemoryFile& file)
    {
        return StreamBytes(file.GetData(), file.GetData() + file.GetSize());
    }

    Core::MemoryFile FileHolding(const StreamBytes& bytes)
    {
        return Core::MemoryFile(bytes.data(), bytes.size());
    }
}

TEST(String, BinaryFormByteByByte)
{
    struct Case
    {
        const char* text;
        StreamBytes bytes;
    };
    const Case cases[] = {
        {"", {0x00, 0x00, 0x00, 0x00}},
        {"abc", {0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63}},
    };
    for (const Case& c : cases)
    {
        Core::MemoryFile file;
        Core::WriteString(file, c.text);
        EXPECT_EQ(BytesWritten(file), c.bytes) << c.text;
        // The starting value shows whether ReadString stored anything: a length of zero leaves it
        // alone, so the empty row expects "unchanged" back.
        Core::String back = "unchanged";
        // No rewind stands between the write and this read, so reading has to start at the first
        // byte whatever was written before.
        Core::ReadString(file, back);
        EXPECT_EQ(back, *c.text ? c.text : "unchanged");
    }

    // 300 bytes: the length takes more than its low byte.
    Core::MemoryFile file;
    Core::WriteString(file, Core::String(300, 'z'));
    // 300 is 0x012C, so the length bytes begin 2C 01, and four length bytes plus 300 of text make
    // 304.
    ASSERT_EQ(file.GetSize(), 304u);
    EXPECT_EQ(BytesWritten(file)[0], 0x2C);
    EXPECT_EQ(BytesWritten(file)[1], 0x01);
}

TEST(String, ReadingTheEmptyStringLeavesTheTarget)
{
    Core::MemoryFile file = FileHolding({0, 0, 0, 0});
    Core::String target = "xyz";
    Core::ReadString(file, target);
    EXPECT_EQ(target, "xyz");
    EXPECT_FALSE(file.HasReadError());
}

TEST(String, AnEmbeddedZeroEndsTheText)
{
    // The length says 5 and the text is 61 62 00 63 64. The string stops at the zero, but the read
    // must still move past 63 64, or the next value would come back as 0x63 instead of 0x7A.
    Core::MemoryFile file = FileHolding({5, 0, 0, 0, 0x61, 0x62, 0x00, 0x63, 0x64, 0x7A});
    Core::String target;
    Core::ReadString(file, target);
    EXPECT_EQ(target, "ab");
    uint8_t next = 0;
    ASSERT_TRUE(file.ReadValue(next));  // all five bytes were consumed
    EXPECT_EQ(next, 0x7A);
}

TEST(String, LengthsLongerThanTheDataFailCleanly)
{
    const StreamBytes streams[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0x61},        // about 4 GB announced
        {0x06, 0x00, 0x00, 0x00, 0x61, 0x62},  // one short by four
        {0x02, 0x00},                          // the length itself cut
    };
    for (const StreamBytes& bytes : streams)
    {
        Core::MemoryFile file = FileHolding(bytes);
        Core::String target = "kept";
        // The read error is what tells a failed read from a stored empty string, since both leave
        // the target as it was.
        Core::ReadString(file, target);
        EXPECT_EQ(target, "kept");
        EXPECT_TRUE(file.HasReadError());
    }
}

TEST(String, ToStringIsPlainDecimal)
{
    // INT_MIN is the row a negate-then-print conversion gets wrong, as 2147483648 does not fit an
    // int32_t.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {-15, "-15"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Core::ToString(value), text);
}

TEST(String, EraseRange)
{
    struct Case
    {
        const char* text;
        int pos;
        int count;
        const char* expected;
    };
    // A range that does not lie wholly inside the text erases nothing; it is not clipped. From 4,
    // a count of 5 would end at 9, past the 6 characters, so "abcdef" stays, while a count of 2
    // ends at exactly 6 and is allowed. With INT_MAX, 1 + count does not fit an int, so the check
    // cannot rest on a plain int sum.
    const Case cases[] = {
        {"abcdef", 2, 2, "abef"},   {"abcdef", 4, 5, "abcdef"}, {"abcdef", 0, 6, ""},
        {"abcdef", 4, 2, "abcd"},   {"abcdef", 6, 1, "abcdef"}, {"abcdef", 1, 0, "abcdef"},
        {"abcdef", 1, -3, "abcdef"}, {"abcdef", -1, 2, "abcdef"}, {"", 0, 1, ""},
        {"abcdef", 1, INT_MAX, "abcdef"},
    };
    for (const Case& c : cases)
    {
        Core::String s = c.text;
        EXPECT_EQ(Core::EraseRange(s, c.pos, c.count), c.expected) << c.text << " " << c.pos << " " << c.count;
    }
}

TEST(String, SubstringFileNameAndFindLast)
{
    EXPECT_EQ(Core::SubstringFrom("abc", 3), "");
    EXPECT_EQ(Core::SubstringFrom("abc", 0), "abc");
    EXPECT_EQ(Core::SubstringFrom("abc", 1), "bc");
    EXPECT_EQ(Core::SubstringFrom("abc", 99), "");

    EXPECT_EQ(Core::GetFileName("a\\b\\c.png"), "c.png");
    EXPECT_EQ(Core::GetFileName("c.png"), "c.png");
    EXPECT_EQ(Core::GetFileName("a\\b\\"), "");

    EXPECT_EQ(Core::FindLast("a.b.c", "."), 3u);
    EXPECT_EQ(Core::FindLast("abc", "x"), Core::String::npos);
}

TEST(String, CaseWideningAndJoining)
{
    Core::String s = "Gold1-\xE9";
    EXPECT_EQ(Core::ToUpper(s), "GOLD1-\xE9");  // bytes above 127 pass as they are

    // Widening extends the sign of each byte: 0xE9 becomes 0xFFE9, not 0x00E9. Code that compares
    // or looks up wide characters has to expect that form.
    const Core::WideString wide = Core::ToWideString("A\xE9\x80");
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0], 0x0041);
    EXPECT_EQ(wide[1], 0xFFE9);
    EXPECT_EQ(wide[2], 0xFF80);

    const Core::String directory = "dir";
    EXPECT_EQ(directory + "\\file", "dir\\file");
    EXPECT_EQ("x" + directory, "xdir");
    EXPECT_EQ(directory + Core::String("s"), "dirs");
}

TEST(String, EqualityIsExactAndNullGivesEmpty)
{
    EXPECT_NE(Core::String("gold"), Core::String("gold1"));
    EXPECT_NE(Core::String("Gold"), Core::String("gold"));
    EXPECT_EQ(Core::String(), Core::String(""));
    const char* nothing = nullptr;
    // Unlike std::string, where a null pointer is undefined, Core::String takes it as empty, and
    // assigning it drops the old text.
    EXPECT_EQ(Core::String(nothing), "");
    Core::String assigned = "x";
    assigned = nothing;
    EXPECT_EQ(assigned, "");
}
