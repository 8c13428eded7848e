// The WAV and Ogg Vorbis readers on files written here byte by byte or
// encoded here.

#include "Audio_TestSupport.h"
#include "Sound_Data.h"
#include "Sound_OggDecoder.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace AudioTest;

namespace
{

    // Builds small sound files in memory, writes them to the scratch folder and checks what
    // Audio::SoundData makes of them. A WAV case is assembled as chunks, wrapped by Riff and
    // written to disk, while the Ogg cases are encoded from a formula. The file is then either
    // opened and read a buffer at a time, or taken in one go with LoadAll, and the two ways must
    // agree. Across the tests 0 means success, -1 a file that is not there, -2 content or a name
    // that is refused, and -13 a call made with nothing open.
    class SoundDataTest : public ::testing::Test
    {
    protected:
        // The engine fills the decoder table; these tests use the reader alone.
        void SetUp() override { Audio::InitDecoderTable(); }
    };

    std::string WriteWav(const std::string& name, const Bytes& chunks)
    {
        const std::string path = ScratchPath(name);
        WriteFile(path, Riff(chunks));
        return path;
    }

    // Byte i is i * 7 + 3 modulo 256, so the pattern runs 3, 10, 17 and repeats only after 256
    // bytes. Data read from a slightly wrong offset therefore cannot compare equal.
    Bytes Counting(std::size_t size)
    {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        return bytes;
    }
}

TEST_F(SoundDataTest, KindComesFromTheLastThreeLettersOfTheName)
{
    struct Case
    {
        const char* name;
        // 0 is WAV, 1 is Ogg, -2 an ending that is neither, and -1 a name with fewer than three
        // letters. Case is ignored and no dot is needed, which is why "mywav" counts as WAV.
        int32_t kind;
    } cases[] = {{"a.wav", 0}, {"B.WAV", 0}, {"c.Ogg", 1}, {"mywav", 0}, {"song.mp3", -2}, {"ab", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Audio::SoundData::DetectKind(c.name), c.kind) << c.name;
}

TEST_F(SoundDataTest, FormatsAreChosenFromTheHeader)
{
    struct Case
    {
        const char* label;
        Bytes format;
        // Size in the file, against dataSize after narrowing to 16 bits: 900 bytes of 24-bit mono
        // are 300 samples and come out as 600 bytes, and 800 bytes of 32-bit samples are 200
        // samples and come out as 400.
        uint32_t dataBytes;
        int32_t result;
        // The quad format is looked up by name at run time because it belongs to an OpenAL
        // extension and al.h has no constant for it.
        ALenum alFormat;
        uint16_t bits;       // as delivered
        uint32_t dataSize;   // as delivered
    } cases[] = {
        {"8-bit mono", PlainFormat(1, 8000, 8), 800, 0, AL_FORMAT_MONO8, 8, 800},
        {"8-bit stereo", PlainFormat(2, 8000, 8), 800, 0, AL_FORMAT_STEREO8, 8, 800},
        {"16-bit mono", PlainFormat(1, 8000, 16), 800, 0, AL_FORMAT_MONO16, 16, 800},
        {"16-bit stereo", PlainFormat(2, 8000, 16), 800, 0, AL_FORMAT_STEREO16, 16, 800},
        {"24-bit mono, narrowed", PlainFormat(1, 8000, 24), 900, 0, AL_FORMAT_MONO16, 16, 600},
        {"32-bit stereo, narrowed", PlainFormat(2, 8000, 32), 800, 0, AL_FORMAT_STEREO16, 16, 400},
        {"extensible 24-bit stereo", ExtensibleFormat(2, 8000, 24, 3), 600, 0, AL_FORMAT_STEREO16, 16, 400},
        {"extensible 16-bit quad", ExtensibleFormat(4, 8000, 16, 51), 800, 0, alGetEnumValue("AL_FORMAT_QUAD16"), 16,
         800},
        {"extensible 8-bit mono", ExtensibleFormat(1, 8000, 8, 4), 800, 0, AL_FORMAT_MONO8, 8, 800},
        {"3 channels", PlainFormat(3, 8000, 16), 600, -2, 0, 0, 0},
        {"extensible mono with a stereo mask", ExtensibleFormat(1, 8000, 16, 3), 800, -2, 0, 0, 0},
        {"extensible float samples", ExtensibleFormat(1, 8000, 32, 4, 3), 800, -2, 0, 0, 0},
        {"12-bit samples", PlainFormat(1, 8000, 12), 800, -2, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        Bytes chunks;
        PutChunk(chunks, "fmt ", c.format);
        PutChunk(chunks, "data", Counting(c.dataBytes));
        Audio::SoundData data;
        EXPECT_EQ(data.Open(Str(WriteWav("format.wav", chunks))), c.result) << c.label;
        EXPECT_EQ(data.IsOpen(), c.result == 0) << c.label;
        // A refused file has no format to compare, so the zeros in its row are only fillers.
        if (c.result != 0)
            continue;
        EXPECT_EQ(data.GetOpenALFormat(), c.alFormat) << c.label;
        EXPECT_EQ(data.GetBitsPerSample(), c.bits) << c.label;
        EXPECT_EQ(data.GetDataSize(), c.dataSize) << c.label;
        EXPECT_EQ(data.GetBytesPerSecond(), 8000u * data.GetBlockAlign()) << c.label;
        // The duration must follow from the delivered size, not from the size of the chunk in the
        // file. For 8-bit mono that is 800 / 8000 = 0.1 s.
        EXPECT_DOUBLE_EQ(data.GetDuration(), static_cast<double>(c.dataSize) / data.GetBytesPerSecond()) << c.label;
    }
}

TEST_F(SoundDataTest, WideSamplesAreDeliveredAsTheirTopSixteenBits)
{
    // WAV samples are little-endian, so the lowest byte comes first and is the one dropped:
    // 0x123456 becomes 0x1234, stored as 34 12. The value -2 becomes 0xFFFF, which is -1, so the
    // low bits are cut off and not rounded towards zero.
    Bytes pcm;
    // Two 24-bit samples: 0x123456 and -2 (0xFFFFFE).
    for (uint8_t b : {0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF})
        pcm.push_back(b);
    Bytes chunks;
    PutChunk(chunks, "fmt ", PlainFormat(1, 8000, 24));
    PutChunk(chunks, "data", pcm);
    Audio::SoundData data;
    ASSERT_EQ(data.LoadAll(Str(WriteWav("wide.wav", chunks))), 0);
    ASSERT_EQ(data.GetDataSize(), 4u);
    const uint8_t* out = data.GetDecodeBuffer();
    EXPECT_EQ(out[0], 0x34);
    EXPECT_EQ(out[1], 0x12);
    EXPECT_EQ(out[2], 0xFF);
    EXPECT_EQ(out[3], 0xFF);
    // LoadAll closes the file once everything is decoded, yet the decode buffer stays readable.
    EXPECT_FALSE(data.IsOpen());
}

TEST_F(SoundDataTest, MalformedFilesAreRefusedAndLeaveNothingOpen)
{
    Bytes shortFormat = PlainFormat(1, 8000, 16);
    shortFormat.resize(12);
    Bytes shortExtensible = ExtensibleFormat(2, 8000, 16, 3);
    shortExtensible.resize(24);
    // One byte short of the smallest bodies that are read (16 plain, 40
    // extensible: FormatsAreChosenFromTheHeader).
    Bytes plainOneShort = PlainFormat(1, 8000, 16);
    plainOneShort.resize(15);
    Bytes extensibleOneShort = ExtensibleFormat(2, 8000, 16, 3);
    extensibleOneShort.resize(39);
    Bytes noBlockAlign = PlainFormat(1, 8000, 16);
    // Byte 12 is the low byte of the block align field. Its value here is 2, so clearing this one
    // byte makes the whole field 0 and leaves the rest of the header valid.
    noBlockAlign[12] = 0;
    Bytes noRate = PlainFormat(1, 0, 16);
    Bytes bigFormat = PlainFormat(1, 8000, 16);
    // resize fills the added bytes with zeros, so the first 16 bytes are still a valid plain
    // format and only the length can be the cause of the refusal.
    bigFormat.resize(50);

    struct Case
    {
        const char* label;
        Bytes file;
    };
    std::vector<Case> cases;
    // Chunks are written in the order given, so a case can leave one out or damage one while the
    // RIFF wrapper stays correct.
    auto wav = [](std::initializer_list<std::pair<const char*, Bytes>> chunks) {
        Bytes bytes;
        for (const auto& chunk : chunks)
            PutChunk(bytes, chunk.first, chunk.second);
        return Riff(bytes);
    };
    cases.push_back({"no data chunk", wav({{"fmt ", PlainFormat(1, 8000, 16)}})});
    cases.push_back({"no fmt chunk", wav({{"data", Counting(100)}})});
    cases.push_back({"fmt of 50 bytes is skipped", wav({{"fmt ", bigFormat}, {"data", Counting(100)}})});
    cases.push_back({"fmt shorter than plain PCM", wav({{"fmt ", shortFormat}, {"data", Counting(100)}})});
    cases.push_back({"fmt shorter than extensible", wav({{"fmt ", shortExtensible}, {"data", Counting(100)}})});
    cases.push_back({"plain fmt of 15 bytes", wav({{"fmt ", plainOneShort}, {"data", Counting(100)}})});
    cases.push_back({"extensible fmt of 39 bytes", wav({{"fmt ", extensibleOneShort}, {"data", Counting(100)}})});
    cases.push_back({"block align 0", wav({{"fmt ", noBlockAlign}, {"data", Counting(100)}})});
    cases.push_back({"sample rate 0", wav({{"fmt ", noRate}, {"data", Counting(100)}})});
    Bytes notRiff = wav({{"fmt ", PlainFormat(1, 8000, 16)}, {"data", Counting(100)}});
    // Only the four-letter tag changes. The chunks behind it are valid, so the tag alone must
    // cause the refusal.
    std::memcpy(notRiff.data(), "RIFX", 4);
    cases.push_back({"not RIFF", notRiff});
    cases.push_back({"truncated header", Bytes{'R', 'I', 'F', 'F', 0, 0}});
    // Put together by hand because the size and the body must disagree: the chunk announces 16
    // bytes and the file ends after 2.
    Bytes cutInFormat = Riff({});
    PutText(cutInFormat, "fmt ");
    Put32(cutInFormat, 16);
    Put16(cutInFormat, 1);
    cases.push_back({"file ends inside fmt", cutInFormat});

    for (const Case& c : cases)
    {
        const std::string path = ScratchPath("bad.wav");
        WriteFile(path, c.file);
        Audio::SoundData data;
        EXPECT_EQ(data.Open(Str(path)), -2) << c.label;
        EXPECT_FALSE(data.IsOpen()) << c.label;
        // The same object is used again after the failed Open, so a refusal must not change the
        // answer of the next attempt.
        EXPECT_EQ(data.LoadAll(Str(path)), -2) << c.label;
        // Starts at a value other than 0 to show that a failing Read still sets the count to 0. A
        // caller that looks only at the count then sees no data.
        uint32_t count = 99;
        EXPECT_EQ(data.Read(count), -13) << c.label;
        EXPECT_EQ(count, 0u) << c.label;
    }

    Audio::SoundData data;
    EXPECT_EQ(data.Open(Str(ScratchFolder() + "missing.wav")), -1);
    // This test writes no such file, yet the answer is -2 and not -1: the name is judged before
    // the file is looked for.
    EXPECT_EQ(data.Open("x.mp3"), -2);
    EXPECT_EQ(data.Rewind(), -13);
    EXPECT_EQ(data.GetFormat(), -13);
}

TEST_F(SoundDataTest, ChunksAreWalkedInAnyOrderWithPadBytes)
{
    // data before fmt, an odd-sized chunk with its pad byte, a LIST chunk,
    // and a chunk after data: the PCM read is exactly the data chunk's.
    const Bytes pcm = Counting(800);
    Bytes chunks;
    PutChunk(chunks, "junk", Counting(5));
    PutChunk(chunks, "data", pcm);
    PutChunk(chunks, "LIST", Counting(9));
    PutChunk(chunks, "fmt ", PlainFormat(2, 8000, 16));
    PutChunk(chunks, "cue ", Counting(24));
    const Core::String path = Str(WriteWav("order.wav", chunks));

    Audio::SoundData whole;
    ASSERT_EQ(whole.LoadAll(path), 0);
    ASSERT_EQ(whole.GetDataSize(), pcm.size());
    EXPECT_EQ(0, std::memcmp(whole.GetDecodeBuffer(), pcm.data(), pcm.size()));
    // The duration is known even though "data" came first.
    EXPECT_DOUBLE_EQ(whole.GetDuration(), 800.0 / 32000.0);

    Audio::SoundData streamed;
    ASSERT_EQ(streamed.Open(path), 0);
    // 800 bytes no longer fit one buffer: they arrive as 300, 300 and 200, and then a Read that
    // succeeds with a count of 0 marks the end.
    streamed.SetBufferSize(300);
    EXPECT_EQ(streamed.GetBufferSize(), 300u);
    Bytes delivered;
    uint32_t count = 0;
    do
    {
        ASSERT_EQ(streamed.Read(count), 0);
        delivered.insert(delivered.end(), streamed.GetDecodeBuffer(), streamed.GetDecodeBuffer() + count);
    } while (count > 0);
    EXPECT_EQ(delivered, pcm);

    // The offset counts bytes from the start of the PCM data, not of the file. Seek has to work
    // after the end was reached, and with 400 bytes left the next Read fills its whole buffer.
    ASSERT_EQ(streamed.Seek(400), 0);
    ASSERT_EQ(streamed.Read(count), 0);
    ASSERT_EQ(count, 300u);
    EXPECT_EQ(0, std::memcmp(streamed.GetDecodeBuffer(), pcm.data() + 400, 300));
    ASSERT_EQ(streamed.Rewind(), 0);
    ASSERT_EQ(streamed.Read(count), 0);
    EXPECT_EQ(0, std::memcmp(streamed.GetDecodeBuffer(), pcm.data(), 300));
}

TEST_F(SoundDataTest, OversizedDataChunkIsCutToTheWholeFramesInTheFile)
{
    Bytes chunks;
    PutChunk(chunks, "fmt ", PlainFormat(2, 8000, 16));
    PutText(chunks, "data");
    // The size is written by hand since it must be far larger than what follows. Of the 103 bytes
    // present, 25 whole frames of 4 bytes are kept, and the last 3 bytes are dropped.
    Put32(chunks, 0xFFFFFF00u);
    const Bytes pcm = Counting(103);
    chunks.insert(chunks.end(), pcm.begin(), pcm.end());
    Audio::SoundData data;
    ASSERT_EQ(data.LoadAll(Str(WriteWav("oversized.wav", chunks))), 0);
    EXPECT_EQ(data.GetDataSize(), 100u);
    EXPECT_EQ(0, std::memcmp(data.GetDecodeBuffer(), pcm.data(), 100));
}

TEST_F(SoundDataTest, OggStreamOpensReadsAndRewinds)
{
    const int rate = 16000;
    const int frames = rate / 2;
    const std::string path = ScratchPath("tone.ogg");
    ASSERT_TRUE(EncodeOgg(path, 1, rate, frames,
                          [](int, int i) { return 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / 16000.0f); }));

    Audio::SoundData data;
    ASSERT_EQ(data.Open(Str(path)), 0);
    EXPECT_EQ(data.GetKind(), 1);
    EXPECT_EQ(data.GetChannels(), 1);
    EXPECT_EQ(data.GetSampleRate(), 16000u);
    EXPECT_EQ(data.GetBitsPerSample(), 16);
    EXPECT_EQ(data.GetBytesPerSecond(), 32000u);
    EXPECT_EQ(data.GetOpenALFormat(), AL_FORMAT_MONO16);
    EXPECT_EQ(data.GetDataSize(), static_cast<uint32_t>(frames * 2));
    EXPECT_NEAR(data.GetDuration(), 0.5, 1e-6);

    data.SetBufferSize(4000);
    uint32_t first = 0;
    ASSERT_EQ(data.Read(first), 0);
    ASSERT_EQ(first, 4000u);
    // A copy is needed because later reads replace the contents of the decode buffer. Vorbis is
    // lossy, so the decoded bytes are compared with an earlier decode and not with the encoded
    // tone.
    const Bytes head(data.GetDecodeBuffer(), data.GetDecodeBuffer() + first);
    uint32_t total = first;
    uint32_t count = 0;
    do
    {
        ASSERT_EQ(data.Read(count), 0);
        total += count;
    } while (count > 0);
    // 8000 mono frames of 2 bytes: the reads together must deliver exactly 16000 bytes, with no
    // padding from the encoder's last block.
    EXPECT_EQ(total, static_cast<uint32_t>(frames * 2));
    ASSERT_EQ(data.Rewind(), 0);
    ASSERT_EQ(data.Read(count), 0);
    EXPECT_EQ(Bytes(data.GetDecodeBuffer(), data.GetDecodeBuffer() + count), head);

    Audio::SoundData whole;
    ASSERT_EQ(whole.LoadAll(Str(path)), 0);
    EXPECT_EQ(whole.GetDataSize(), static_cast<uint32_t>(frames * 2));
    EXPECT_FALSE(whole.IsOpen());
    EXPECT_EQ(0, std::memcmp(whole.GetDecodeBuffer(), head.data(), head.size()));
}

TEST_F(SoundDataTest, SixChannelOggIsDeliveredInOpenALOrder)
{
    // Each Vorbis channel carries its own loudness; OpenAL wants
    // FL FR C LFE RL RR where Vorbis has FL C FR RL RR LFE.
    const float level[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    const std::string path = ScratchPath("six.ogg");
    ASSERT_TRUE(EncodeOgg(path, 6, 16000, 8000, [&](int c, int i) {
        return level[c] * std::sin(2.0f * 3.14159265f * 100.0f * i / 16000.0f);
    }));
    Audio::SoundData data;
    ASSERT_EQ(data.LoadAll(Str(path)), 0);
    EXPECT_EQ(data.GetOpenALFormat(), alGetEnumValue("AL_FORMAT_51CHN16"));
    const int16_t* samples = reinterpret_cast<const int16_t*>(data.GetDecodeBuffer());
    // A frame is 6 channels of 2 bytes, 12 in all.
    const std::size_t frames = data.GetDataSize() / 12;
    // Must hold before the loop below: with fewer than 1000 frames the unsigned frames - 1000
    // would wrap round to a huge bound and the loop would run past the buffer.
    ASSERT_GT(frames, 4000u);
    double sum[6] = {};
    for (std::size_t f = 1000; f < frames - 1000; ++f)
        for (int c = 0; c < 6; ++c)
            sum[c] += std::abs(samples[f * 6 + c] / 32768.0);
    // Entry c is the Vorbis channel expected at OpenAL position c. Position 3, the LFE, comes from
    // Vorbis channel 5, for example.
    const int vorbisIndex[6] = {0, 2, 1, 5, 3, 4};
    for (int c = 0; c < 6; ++c)
    {
        const double mean = sum[c] / static_cast<double>(frames - 2000);
        // The mean of a rectified sine is 2 / pi of its peak, so position 3 should give 0.6 *
        // 0.637 = 0.382. Neighbouring levels are about 0.064 apart, so a tolerance of 0.02 absorbs
        // the coding loss but still catches two swapped channels.
        EXPECT_NEAR(mean, level[vorbisIndex[c]] * 2.0 / 3.14159265, 0.02) << "channel " << c;
    }
}

TEST_F(SoundDataTest, FilesThatAreNotOggAreRefused)
{
    const std::string path = ScratchPath("fake.ogg");
    // The name passes as Ogg, so the refusal has to come from the content, which starts with the
    // bytes 3, 10, 17 and not with an Ogg page.
    WriteFile(path, Counting(4000));
    Audio::SoundData data;
    EXPECT_EQ(data.Open(Str(path)), -2);
    EXPECT_FALSE(data.IsOpen());
    EXPECT_EQ(data.Open(Str(ScratchFolder() + "missing.ogg")), -1);
}
