/*
 * Opens WAV and Ogg Vorbis files and delivers their samples as PCM for OpenAL, piece by piece or
 * all at once. Open picks the kind from the end of the name, fills the format record and looks up
 * the OpenAL format. After that SetBufferSize and Read serve streaming, while LoadAll puts the
 * whole sound into decodeBuffer and closes the file. A WAV uses file, an Ogg uses oggStream, with
 * a non-null oggInfo marking it open. blockAlign and dataSize describe delivered PCM;
 * fileBlockAlign and fileDataSize describe the WAV data on disk, which differs for samples wider
 * than 16 bits.
 */
#include "Sound_Data.h"

#include "Core_ByteOrder.h"
#include "PAL_FileSystem.h"
#include "Sound_OggDecoder.h"

#include <AL/al.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sys/types.h>
#include <vector>

namespace Audio
{
    namespace
    {
        // Highest sample rate taken from a file; it keeps buffer sizes sane.
        constexpr uint32_t MaxSampleRate = 768000;

        // Compares exactly four bytes without regard to case, so the text needs four characters,
        // as in "fmt " with its space. The cast keeps toupper from getting a negative value, which
        // it does not allow.
        bool SameLetters(const uint8_t* bytes, const char* text)
        {
            for (int i = 0; i < 4; ++i)
                if (std::toupper(bytes[i]) != std::toupper(static_cast<unsigned char>(text[i])))
                    return false;
            return true;
        }

        using Core::ReadLittleEndian16;
        using Core::ReadLittleEndian32;

        // Gives names rather than constants because the formats beyond stereo belong to an OpenAL
        // extension and are looked up at run time. Channel counts without a name, such as 3 or 5,
        // make GetFormat refuse the file.
        const char* OggFormatName(uint16_t channels)
        {
            switch (channels)
            {
            case 1: return "AL_FORMAT_MONO16";
            case 2: return "AL_FORMAT_STEREO16";
            case 4: return "AL_FORMAT_QUAD16";
            case 6: return "AL_FORMAT_51CHN16";
            default: return nullptr;
            }
        }

        // CheckWavFormat has run before this and has turned 24 and 32 bits into 16, so anything
        // other than 8 means 16 here.
        const char* PlainFormatName(uint16_t channels, uint16_t bits)
        {
            if (channels == 1)
                return bits == 8 ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
            if (channels == 2)
                return bits == 8 ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
            if (channels == 4 && bits == 16)
                return "AL_FORMAT_QUAD16";
            return nullptr;
        }

        // The channel masks are the standard speaker positions of the
        // WAVE extensible format.
        const char* ExtensibleFormatName(uint16_t channels, uint32_t mask, uint16_t bits)
        {
            // The mask has to match exactly, not just the channel count. Masks add up: 51 below is
            // 3 + 48, the stereo pair together with the rear pair.
            if (channels == 1 && mask == 4)
                return bits == 8 ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
            if (channels == 2 && mask == 3)
                return bits == 8 ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
            if (bits != 16)
                return nullptr;
            if (channels == 2 && mask == 48)
                return "AL_FORMAT_REAR16";
            if (channels == 4 && mask == 51)
                return "AL_FORMAT_QUAD16";
            if (channels == 6 && mask == 63)
                return "AL_FORMAT_51CHN16";
            if (channels == 7 && mask == 319)
                return "AL_FORMAT_61CHN16";
            if (channels == 8 && mask == 1599)
                return "AL_FORMAT_71CHN16";
            return nullptr;
        }

        // Keeps the top 16 bits of each little-endian sample.
        void NarrowSamples(const uint8_t* source, uint8_t* destination, std::size_t samples, uint16_t bytesPerSample)
        {
            for (std::size_t i = 0; i < samples; ++i)
            {
                const uint8_t* sample = source + i * bytesPerSample;
                // For a 24-bit sample stored as 56 34 12 (hex), bytes 1 and 2 are kept, so
                // 0x123456 becomes 0x1234. The low byte is cut off, not rounded. The sample has to
                // be at least two bytes wide.
                destination[i * 2] = sample[bytesPerSample - 2];
                destination[i * 2 + 1] = sample[bytesPerSample - 1];
            }
        }
    }

    SoundData::SoundData()
    {
        if (!GetDecoderTable().ready)
            ClearDecoderTable();
    }

    SoundData::~SoundData()
    {
        DeleteBuffers();
        fileName.clear();
        CloseOgg();
        ResetFormat();
    }

    // Looks at the last three characters without asking for a dot, in either case. Open tells
    // errors from kinds by the sign, so error codes have to stay negative and kinds must not be.
    int32_t SoundData::DetectKind(const Core::String& name)
    {
        if (name.size() < 3)
            return ErrorOpen;
        Core::String tail = SubstringFrom(name, name.size() - 3);
        Core::ToUpper(tail);
        if (tail == "WAV")
            return KindWav;
        if (tail == "OGG")
            return KindOgg;
        return ErrorFormat;
    }

    void SoundData::FreeDecodeBuffer()
    {
        delete[] decodeBuffer;
        decodeBuffer = nullptr;
    }

    bool SoundData::AllocateDecodeBuffer(uint32_t size)
    {
        FreeDecodeBuffer();
        // At least one byte is allocated, so an empty sound still has a non-null buffer;
        // ReadWavPcm takes null to mean there is nowhere to write. Earlier contents are lost.
        decodeBuffer = new uint8_t[std::max<uint32_t>(size, 1)];
        return true;
    }

    void SoundData::SetBufferSize(uint32_t size)
    {
        // Rounds down to whole frames, but never below one: with a blockAlign of 4, 1001 becomes
        // 1000 and 3 becomes 4. Call it after Open, because until then blockAlign is 0 and no
        // rounding takes place.
        if (blockAlign != 0)
            size = std::max<uint32_t>(size - size % blockAlign, blockAlign);
        bufferSize = size;
        AllocateDecodeBuffer(size);
    }

    void SoundData::CloseFile()
    {
        if (file != nullptr)
            std::fclose(file);
        file = nullptr;
    }

    void SoundData::CloseOgg()
    {
        // oggInfo points into the open stream and doubles as its open mark. It is set to null
        // below, so a second call does not clear the stream twice.
        if (oggInfo == nullptr)
            return;
        if (GetDecoderTable().clear != nullptr)
            GetDecoderTable().clear(&oggStream);
        else
            ov_clear(&oggStream);
        oggInfo = nullptr;
    }

    // Closes the WAV file and frees the decode buffer along with the format fields, so
    // SetBufferSize is needed again after the next Open. The Ogg stream is not touched: it needs
    // CloseOgg as well.
    void SoundData::ResetFormat()
    {
        FreeDecodeBuffer();
        CloseFile();
        formatKind = FormatPlain;
        formatTag = 0;
        channels = 0;
        sampleRate = 0;
        bytesPerSecond = 0;
        blockAlign = 0;
        bitsPerSample = 0;
        extensionSize = 0;
        validBitsPerSample = 0;
        channelMask = 0;
        std::memset(subFormat, 0, sizeof(subFormat));
        dataSize = 0;
        duration = 0.0;
        dataOffset = 0;
        fileBytesPerSample = 0;
        fileBlockAlign = 0;
        fileDataSize = 0;
    }

    void SoundData::DeleteBuffers()
    {
        if (buffers != nullptr && bufferCount > 0)
        {
            // alGetError returns the pending error and clears it. The call before the deletion
            // drops an older error, the one after it drops the deletion's own, so neither turns up
            // in a later check. OpenAL refuses to delete buffers that are still attached to a
            // source, so they have to be detached first.
            alGetError();
            alDeleteBuffers(static_cast<ALsizei>(bufferCount), buffers);
            alGetError();
        }
        delete[] buffers;
        buffers = nullptr;
        bufferCount = 0;
    }

    int32_t SoundData::Open(const Core::String& name)
    {
        CloseOgg();
        ResetFormat();
        fileName.clear();
        openALFormat = 0;

        kind = DetectKind(name);
        if (kind < 0)
        {
            // The code is saved because kind is put back to a real kind on the next line; a failed
            // open must not leave an error number there.
            int32_t error = kind;
            kind = KindWav;
            return error;
        }
        int32_t result = kind == KindOgg ? OpenOgg(name) : OpenWav(name);
        if (result != 0)
            return result;
        // Set on success alone, so fileName stays empty after a failed open.
        fileName = name;
        return 0;
    }

    int32_t SoundData::OpenOgg(const Core::String& name)
    {
        const DecoderTable& table = GetDecoderTable();
        if (!table.ready)
            return ErrorNoDecoder;
        std::FILE* handle = PAL::OpenRegularFileToRead(name.c_str());
        if (handle == nullptr)
            return ErrorOpen;
        // When opening fails, the Vorbis library leaves the handle to its caller, hence the fclose
        // below. After success the handle goes with the stream, and the later error paths clear
        // the stream instead.
        if (table.openCallbacks(handle, &oggStream, nullptr, 0, table.callbacks) < 0)
        {
            std::fclose(handle);
            return ErrorFormat;
        }
        oggInfo = table.info(&oggStream, -1);
        if (oggInfo == nullptr || oggInfo->channels <= 0 || oggInfo->rate <= 0 ||
            static_cast<unsigned long>(oggInfo->rate) > MaxSampleRate)
        {
            // Without its information the stream counts as closed, so clear it here.
            table.clear(&oggStream);
            oggInfo = nullptr;
            return ErrorFormat;
        }
        formatKind = FormatPlain;
        // Capped so that channels * 2 fits into the 16-bit blockAlign.
        channels = static_cast<uint16_t>(std::min(oggInfo->channels, 255));
        sampleRate = static_cast<uint32_t>(oggInfo->rate);
        bitsPerSample = 16;
        // Ogg is delivered as 16-bit samples, two bytes per channel. Stereo at 44100 Hz gives a
        // blockAlign of 4 and 176400 bytes per second.
        blockAlign = static_cast<uint16_t>(channels * 2);
        bytesPerSecond = blockAlign * sampleRate;
        duration = table.timeTotal(&oggStream, -1);
        if (duration < 0.0)
            duration = 0.0;
        // The library returns a negative number if it cannot tell the length; dataSize is then 0.
        // LoadAllOgg does not rely on this figure and counts what it decodes.
        ogg_int64_t frames = table.pcmTotal(&oggStream, -1);
        dataSize = frames > 0 ? static_cast<uint32_t>(frames * blockAlign) : 0;
        dataOffset = 0;
        table.rawSeek(&oggStream, 0);
        int32_t result = GetFormat();
        if (result != 0)
        {
            CloseOgg();
            ResetFormat();
        }
        return result;
    }

    int32_t SoundData::ReadFormatChunk(uint32_t size)
    {
        uint8_t chunk[44] = {};
        // The size may be at most 44, the length of the local buffer; OpenWav checks this before
        // it calls.
        if (std::fread(chunk, 1, size, file) != size)
            return ErrorFormat;
        const uint16_t tag = ReadLittleEndian16(chunk);
        const bool plain = tag == 1;
        const bool extensible = tag == 0xFFFE;
        // Another format tag is not an error here, but the fields stay unfilled. With channels
        // still 0, CheckWavFormat then refuses the file.
        if (!plain && !extensible)
            return 0;
        // A chunk too short for its own layout is refused rather than read
        // past its end.
        if ((plain && size < 16) || (extensible && size < 40))
            return ErrorFormat;
        formatTag = tag;
        formatKind = extensible ? FormatExtensible : FormatPlain;
        channels = ReadLittleEndian16(chunk + 2);
        sampleRate = ReadLittleEndian32(chunk + 4);
        bytesPerSecond = ReadLittleEndian32(chunk + 8);
        blockAlign = ReadLittleEndian16(chunk + 12);
        bitsPerSample = ReadLittleEndian16(chunk + 14);
        // The extension size takes up bytes 16 and 17, so it exists from a chunk length of 18; a
        // plain 16-byte chunk has none.
        extensionSize = size >= 18 ? ReadLittleEndian16(chunk + 16) : 0;
        if (extensible)
        {
            validBitsPerSample = ReadLittleEndian16(chunk + 18);
            channelMask = ReadLittleEndian32(chunk + 20);
            std::memcpy(subFormat, chunk + 24, sizeof(subFormat));
        }
        return 0;
    }

    int32_t SoundData::OpenWav(const Core::String& name)
    {
        file = PAL::OpenRegularFileToRead(name.c_str());
        if (file == nullptr)
            return ErrorOpen;
        uint8_t header[12];
        if (std::fread(header, 1, sizeof(header), file) != sizeof(header) || !SameLetters(header, "RIFF") ||
            !SameLetters(header + 8, "WAVE"))
        {
            CloseFile();
            return ErrorFormat;
        }

        bool foundFormat = false;
        bool foundData = false;
        uint8_t chunk[8];
        // Walks the chunks until no full eight-byte header is left. The order of format and data
        // does not matter, and unknown chunks are passed over.
        while (std::fread(chunk, 1, sizeof(chunk), file) == sizeof(chunk))
        {
            const uint32_t size = ReadLittleEndian32(chunk + 4);
            const off_t start = ftello(file);
            if (SameLetters(chunk, "fmt ") && size <= 44)
            {
                if (ReadFormatChunk(size) != 0)
                {
                    ResetFormat();
                    return ErrorFormat;
                }
                foundFormat = true;
            }
            else if (SameLetters(chunk, "data"))
            {
                // Taken as the header states it; CheckWavFormat later cuts it to what the file
                // really holds.
                dataSize = size;
                dataOffset = static_cast<uint32_t>(start);
                foundData = true;
            }
            // RIFF chunks are padded to an even length: data starting at 20 with size 17 puts the
            // next chunk at 20 + 17 + 1 = 38. Counting from the chunk's start makes it irrelevant
            // how much of it has been read.
            const off_t next = start + static_cast<off_t>(size) + static_cast<off_t>(size & 1u);
            if (fseeko(file, next, SEEK_SET) != 0)
                break;
        }
        if (!foundFormat || !foundData)
        {
            ResetFormat();
            return ErrorFormat;
        }
        // Has to run before GetFormat, which picks the OpenAL format from the bit width settled
        // here.
        int32_t result = CheckWavFormat();
        if (result == 0)
            result = GetFormat();
        // The search for chunks and the size check have moved the file position, so it goes back
        // to the first sample for reading.
        if (result == 0 && fseeko(file, static_cast<off_t>(dataOffset), SEEK_SET) != 0)
            result = ErrorFormat;
        if (result != 0)
            ResetFormat();
        return result;
    }

    // Makes the format record consistent, or refuses it: the block size must
    // match the channels and sample width, the data must lie inside the file
    // in whole frames, and wide samples are delivered as 16-bit ones.
    int32_t SoundData::CheckWavFormat()
    {
        // Whole bytes per sample, from 1 to 4. The block size has to agree: 24-bit stereo needs 2
        // * 3 = 6.
        const uint16_t width = static_cast<uint16_t>(bitsPerSample / 8);
        if (channels == 0 || sampleRate == 0 || sampleRate > MaxSampleRate || bitsPerSample % 8 != 0 || width == 0 ||
            width > 4 || blockAlign != channels * width)
            return ErrorFormat;
        // The sub-format's leading word is the format code: 1 is integer PCM.
        if (formatKind == FormatExtensible && ReadLittleEndian16(subFormat) != 1)
            return ErrorFormat;

        if (fseeko(file, 0, SEEK_END) != 0)
            return ErrorFormat;
        const off_t fileSize = ftello(file);
        // Tested before subtracting, because a data start beyond the end of the file would
        // otherwise become a huge unsigned number.
        const uint64_t available = fileSize > static_cast<off_t>(dataOffset) ? static_cast<uint64_t>(fileSize - dataOffset) : 0;
        fileDataSize = static_cast<uint32_t>(std::min<uint64_t>(dataSize, available));
        fileDataSize -= fileDataSize % blockAlign;
        // The layout on disk is noted before the fields below switch to 16-bit output; reading and
        // seeking need both.
        fileBlockAlign = blockAlign;
        fileBytesPerSample = width;

        if (width > 2)
        {
            bitsPerSample = 16;
            validBitsPerSample = std::min<uint16_t>(validBitsPerSample, 16);
            blockAlign = static_cast<uint16_t>(channels * 2);
        }
        bytesPerSecond = sampleRate * blockAlign;
        // For 24-bit stereo, 600 bytes on disk are 600 / 6 = 100 frames, and at 4 bytes per
        // delivered frame dataSize becomes 400.
        dataSize = fileDataSize / fileBlockAlign * blockAlign;
        duration = static_cast<double>(dataSize) / static_cast<double>(bytesPerSecond);
        return 0;
    }

    int32_t SoundData::GetFormat()
    {
        if (!IsOpen())
            return ErrorNotOpen;
        const char* name = nullptr;
        if (kind == KindOgg)
            name = OggFormatName(channels);
        else if (formatKind == FormatPlain)
            name = PlainFormatName(channels, bitsPerSample);
        else if (formatKind == FormatExtensible)
            name = ExtensibleFormatName(channels, channelMask, bitsPerSample);
        if (name == nullptr)
            return ErrorFormat;
        openALFormat = alGetEnumValue(name);
        return 0;
    }

    uint32_t SoundData::GetWavBytesLeft()
    {
        // The file position itself is the read counter, so a Seek needs no further bookkeeping.
        // The limit keeps chunks that follow the data from being played as samples; a failed
        // ftello counts as nothing left.
        const off_t position = ftello(file);
        const off_t end = static_cast<off_t>(dataOffset) + static_cast<off_t>(fileDataSize);
        return position >= 0 && end > position ? static_cast<uint32_t>(end - position) : 0;
    }

    uint32_t SoundData::ReadWavPcm(uint8_t* destination, uint32_t outputBytes)
    {
        if (destination == nullptr || blockAlign == 0)
            return 0;
        const uint32_t left = GetWavBytesLeft();
        // Samples of 8 and 16 bits are delivered just as they are stored, with no copy in between.
        if (fileBytesPerSample <= 2)
            return static_cast<uint32_t>(std::fread(destination, 1, std::min(outputBytes, left), file));

        // Both limits are counted in frames, each by its own frame size. With room for 4096 bytes
        // at 4 per frame and 3000 bytes left at 6 per frame, min(1024, 500) gives 500 frames: 3000
        // bytes read, 2000 delivered.
        const uint32_t frames = std::min(outputBytes / blockAlign, left / fileBlockAlign);
        std::vector<uint8_t> wide(static_cast<std::size_t>(frames) * fileBlockAlign);
        // The division drops a frame that was read in part, so the output stays in whole frames.
        const std::size_t got = std::fread(wide.data(), 1, wide.size(), file) / fileBlockAlign;
        NarrowSamples(wide.data(), destination, got * channels, fileBytesPerSample);
        return static_cast<uint32_t>(got * blockAlign);
    }

    int32_t SoundData::Read(uint32_t& count)
    {
        // Set before the checks, so the caller gets 0 with an error as well. At the end of a WAV
        // the result is 0, meaning success, and the count is 0 too.
        count = 0;
        if (!IsOpen())
            return ErrorNotOpen;
        if (kind == KindWav)
        {
            count = ReadWavPcm(decodeBuffer, bufferSize);
            return 0;
        }
        if (kind == KindOgg)
        {
            count = ReadOgg(&oggStream, decodeBuffer, bufferSize, channels);
            return 0;
        }
        return ErrorFormat;
    }

    int32_t SoundData::Rewind()
    {
        return Seek(0);
    }

    int32_t SoundData::Seek(int32_t position)
    {
        if (!IsOpen())
            return ErrorNotOpen;
        position = std::max(position, 0);
        if (kind == KindOgg)
        {
            if (!GetDecoderTable().ready)
                return ErrorNoDecoder;
            // For Ogg the position is a byte offset in the compressed file, unlike the delivered
            // PCM bytes that a WAV position counts.
            GetDecoderTable().rawSeek(&oggStream, static_cast<ogg_int64_t>(position));
            return 0;
        }
        if (kind != KindWav)
            return ErrorNoDecoder;
        // fseeko resets the end-of-file mark but not the error mark, so both are cleared here.
        std::clearerr(file);
        // A PCM position counts delivered bytes; wide samples take more in the file.
        const uint64_t frame = blockAlign != 0 ? static_cast<uint64_t>(position) / blockAlign : 0;
        // Position 402 with a blockAlign of 4 falls in frame 100; with 6 bytes per frame on disk
        // that is dataOffset + 600. Rounding down to a frame keeps the channels in step.
        fseeko(file, static_cast<off_t>(dataOffset + frame * fileBlockAlign), SEEK_SET);
        return 0;
    }

    // The format record and the decode buffer are kept, so samples already read stay usable after
    // closing.
    int32_t SoundData::Close()
    {
        CloseFile();
        CloseOgg();
        return 0;
    }

    int32_t SoundData::LoadAll(const Core::String& name)
    {
        int32_t result = Open(name);
        if (result != 0)
            return result;
        return kind == KindOgg ? LoadAllOgg() : LoadAllWav();
    }

    int32_t SoundData::LoadAllOgg()
    {
        // Decodes about one second at a time, and at least one frame.
        const uint32_t chunkSize = std::max<uint32_t>(bytesPerSecond, blockAlign);
        std::vector<std::vector<uint8_t>> chunks;
        uint32_t total = 0;
        for (;;)
        {
            std::vector<uint8_t>& chunk = chunks.emplace_back(chunkSize);
            const uint32_t got = ReadOgg(&oggStream, chunk.data(), chunkSize, channels);
            chunk.resize(got);
            total += got;
            // A chunk that is not filled is taken as the end of the stream, so this depends on
            // ReadOgg filling the chunk as long as there is data.
            if (got < chunkSize)
                break;
        }
        AllocateDecodeBuffer(total);
        uint32_t offset = 0;
        for (std::vector<uint8_t>& chunk : chunks)
        {
            std::memcpy(decodeBuffer + offset, chunk.data(), chunk.size());
            offset += static_cast<uint32_t>(chunk.size());
            // Swapping with an empty vector frees the chunk's memory right after it is copied;
            // clear() would keep it reserved until the loop is over.
            std::vector<uint8_t>().swap(chunk);
        }
        // The counted total replaces the length that OpenOgg got from the library, so dataSize
        // matches the buffer.
        dataSize = total;
        CloseOgg();
        return 0;
    }

    int32_t SoundData::LoadAllWav()
    {
        AllocateDecodeBuffer(dataSize);
        // dataSize was already cut to the whole frames in the file, so a shorter read means that
        // reading failed. The sound is then refused rather than kept in part. An empty data chunk
        // passes, as 0 equals 0.
        if (ReadWavPcm(decodeBuffer, dataSize) != dataSize)
        {
            ResetFormat();
            return ErrorFormat;
        }
        CloseFile();
        return 0;
    }
}
