#pragma once

// The Ogg Vorbis entry points the sound data calls, gathered in one table
// that the sound engine fills when it is made and clears when it ends, and the
// loop that decodes a stream into 16-bit little-endian PCM in OpenAL's
// channel order.

#include <cstddef>
#include <cstdint>
#include <vorbis/vorbisfile.h>

namespace Audio
{
    struct DecoderTable
    {
        bool ready = false;
        int (*clear)(OggVorbis_File* stream) = nullptr;
        long (*read)(OggVorbis_File* stream, char* buffer, int length, int bigEndian, int wordSize, int isSigned,
                     int* section) = nullptr;
        int (*rawSeek)(OggVorbis_File* stream, ogg_int64_t position) = nullptr;
        ogg_int64_t (*pcmTotal)(OggVorbis_File* stream, int link) = nullptr;
        double (*timeTotal)(OggVorbis_File* stream, int link) = nullptr;
        vorbis_info* (*info)(OggVorbis_File* stream, int link) = nullptr;
        int (*openCallbacks)(void* source, OggVorbis_File* stream, const char* initial, long initialBytes,
                             ov_callbacks callbacks) = nullptr;
        // The stdio callbacks handed to openCallbacks.
        ov_callbacks callbacks{};
    };

    DecoderTable& GetDecoderTable();

    // Fills the table; true when it filled it now, false when it was ready.
    bool InitDecoderTable();
    // Clears the entry points and the ready flag.
    void ClearDecoderTable();

    // Decodes up to length bytes into buffer (length a multiple of the frame
    // size) and returns the bytes delivered. Six-channel frames are reordered
    // from the Vorbis order (FL, C, FR, RL, RR, LFE) to OpenAL's
    // (FL, FR, C, LFE, RL, RR).
    uint32_t ReadOgg(OggVorbis_File* stream, uint8_t* buffer, uint32_t length, uint32_t channels);
}
