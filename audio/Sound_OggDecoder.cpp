/*
 * Connects vorbisfile to stdio and decodes streams into PCM. InitDecoderTable copies the library's
 * functions and the stdio callbacks into one shared table. ReadOgg then decodes through that
 * table, so it delivers nothing until the table is filled and nothing again after
 * ClearDecoderTable.
 */
#include "Sound_OggDecoder.h"

#include <cstdio>
#include <cstring>
#include <sys/types.h>

namespace Audio
{
    namespace
    {
        size_t ReadCallback(void* data, size_t size, size_t count, void* file)
        {
            return std::fread(data, size, count, static_cast<std::FILE*>(file));
        }

        // 64-bit offsets, so that long streams seek correctly.
        int SeekCallback(void* file, ogg_int64_t offset, int origin)
        {
            return fseeko(static_cast<std::FILE*>(file), static_cast<off_t>(offset), origin);
        }

        // Hands the file's closing to vorbisfile: ov_clear calls this for a stream opened with
        // these callbacks.
        int CloseCallback(void* file)
        {
            return std::fclose(static_cast<std::FILE*>(file));
        }

        long TellCallback(void* file)
        {
            return std::ftell(static_cast<std::FILE*>(file));
        }

        // Works in place on whole frames of 12 bytes (six 16-bit samples); a shorter remainder
        // stays as it is. Output slot i takes input order[i], so slot 3 (LFE) takes input 5.
        void ReorderSixChannels(uint8_t* buffer, uint32_t length)
        {
            static const int order[6] = {0, 2, 1, 5, 3, 4};
            for (uint32_t frame = 0; frame + 12 <= length; frame += 12)
            {
                int16_t in[6];
                int16_t out[6];
                std::memcpy(in, buffer + frame, sizeof(in));
                for (int i = 0; i < 6; ++i)
                    out[i] = in[order[i]];
                std::memcpy(buffer + frame, out, sizeof(out));
            }
        }
    }

    DecoderTable& GetDecoderTable()
    {
        static DecoderTable table;
        return table;
    }

    bool InitDecoderTable()
    {
        DecoderTable& table = GetDecoderTable();
        // A filled table is left alone until ClearDecoderTable resets it.
        if (table.ready)
            return false;
        table.clear = &ov_clear;
        table.read = &ov_read;
        table.rawSeek = &ov_raw_seek;
        table.pcmTotal = &ov_pcm_total;
        table.timeTotal = &ov_time_total;
        table.info = &ov_info;
        table.openCallbacks = &ov_open_callbacks;
        table.callbacks = ov_callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
        table.ready = true;
        return true;
    }

    void ClearDecoderTable()
    {
        GetDecoderTable() = DecoderTable{};
    }

    uint32_t ReadOgg(OggVorbis_File* stream, uint8_t* buffer, uint32_t length, uint32_t channels)
    {
        const DecoderTable& table = GetDecoderTable();
        if (stream == nullptr || buffer == nullptr || table.read == nullptr)
            return 0;
        uint32_t delivered = 0;
        int section = 0;
        // ov_read may return far less than was asked for, so the loop asks again for the rest
        // until the buffer is full or a call yields no bytes.
        while (delivered < length)
        {
            long got = table.read(stream, reinterpret_cast<char*>(buffer + delivered),
                                  static_cast<int>(length - delivered), 0, 2, 1, &section);
            if (got <= 0)
                break;
            delivered += static_cast<uint32_t>(got);
        }
        if (channels == 6)
            ReorderSixChannels(buffer, delivered);
        return delivered;
    }
}
