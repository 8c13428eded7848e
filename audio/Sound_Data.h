#pragma once

// One opened sound file: its PCM format, the reader that delivers its samples
// (a RIFF WAVE file or an Ogg Vorbis stream), the OpenAL format chosen for it
// and, once the sound engine has made it static or streamed, its OpenAL
// buffers. The engine creates, owns and deletes every sound data.
//
// The kind of file is decided by the last three characters of its name
// ("WAV" or "OGG", any case). Samples reach OpenAL as 8- or 16-bit integer
// PCM: Ogg is decoded to signed 16-bit, and 24- and 32-bit integer WAV
// samples are reduced to 16 bits as they are read, so the format record
// describes the PCM delivered, not the bytes in the file.

#include "Core_String.h"

#include <cstdint>
#include <cstdio>
#include <vorbis/vorbisfile.h>

namespace Audio
{
    class SoundEngine;
    class SoundSource;

    class SoundData
    {
    public:
        // Results; 0 is success.
        static constexpr int32_t ErrorOpen = -1;        // name too short, or the file cannot be opened
        static constexpr int32_t ErrorFormat = -2;      // unknown kind, malformed file or unplayable format
        static constexpr int32_t ErrorNotOpen = -13;
        static constexpr int32_t ErrorNoDecoder = -16;

        static constexpr int32_t KindWav = 0;
        static constexpr int32_t KindOgg = 1;
        static constexpr int32_t FormatPlain = 1;
        static constexpr int32_t FormatExtensible = 2;

        SoundData();
        ~SoundData();
        SoundData(const SoundData&) = delete;
        SoundData& operator=(const SoundData&) = delete;

        // 0 WAV, 1 Ogg, -1 a name shorter than 3 characters, -2 anything else.
        static int32_t DetectKind(const Core::String& fileName);

        // Reads the header and chooses the OpenAL format; the sound is then
        // open at its first PCM byte. Nothing stays open after a failure.
        int32_t Open(const Core::String& fileName);
        // Opens, decodes the whole sound into the decode buffer and closes.
        int32_t LoadAll(const Core::String& fileName);
        // Fills the decode buffer with the next PCM bytes (at most the buffer
        // size) and reports how many came (0 at the end).
        int32_t Read(uint32_t& count);
        int32_t Rewind();
        // To a PCM byte position (a raw stream position for Ogg).
        int32_t Seek(int32_t position);
        int32_t Close();
        int32_t GetFormat();
        // Sets the bytes Read delivers at most and makes a decode buffer of
        // that size (rounded down to whole frames, at least one frame).
        void SetBufferSize(uint32_t size);

        bool IsOpen() const { return file != nullptr || oggInfo != nullptr; }
        int32_t GetKind() const { return kind; }
        uint16_t GetChannels() const { return channels; }
        uint32_t GetSampleRate() const { return sampleRate; }
        uint32_t GetBytesPerSecond() const { return bytesPerSecond; }
        uint16_t GetBlockAlign() const { return blockAlign; }
        uint16_t GetBitsPerSample() const { return bitsPerSample; }
        uint32_t GetDataSize() const { return dataSize; }
        double GetDuration() const { return duration; }
        const Core::String& GetFileName() const { return fileName; }
        int32_t GetOpenALFormat() const { return openALFormat; }
        const uint8_t* GetDecodeBuffer() const { return decodeBuffer; }
        uint32_t GetBufferCount() const { return bufferCount; }
        const uint32_t* GetBuffers() const { return buffers; }
        uint32_t GetBufferSize() const { return bufferSize; }
        float GetLoopPoint() const { return loopPoint; }

    private:
        friend class SoundEngine;
        friend class SoundSource;

        void ResetFormat();
        void FreeDecodeBuffer();
        void CloseFile();
        void CloseOgg();
        int32_t OpenOgg(const Core::String& name);
        int32_t OpenWav(const Core::String& name);
        int32_t ReadFormatChunk(uint32_t size);
        int32_t CheckWavFormat();
        // Reads up to outputBytes of delivered PCM from the WAV file into
        // destination, converting wide samples; returns the bytes delivered.
        uint32_t ReadWavPcm(uint8_t* destination, uint32_t outputBytes);
        uint32_t GetWavBytesLeft();
        int32_t LoadAllOgg();
        int32_t LoadAllWav();
        // Owns a new decode buffer of size bytes (the old one is freed).
        bool AllocateDecodeBuffer(uint32_t size);
        // Gives the OpenAL buffers back and forgets them.
        void DeleteBuffers();

        int32_t kind = 0;
        int32_t formatKind = FormatPlain;
        uint16_t formatTag = 0;
        uint16_t channels = 0;
        uint32_t sampleRate = 0;
        uint32_t bytesPerSecond = 0;
        uint16_t blockAlign = 0;
        uint16_t bitsPerSample = 0;
        uint16_t extensionSize = 0;
        uint16_t validBitsPerSample = 0;
        uint32_t channelMask = 0;
        uint8_t subFormat[16] = {};
        uint8_t* decodeBuffer = nullptr;
        uint32_t dataSize = 0;
        double duration = 0.0;
        std::FILE* file = nullptr;
        uint32_t dataOffset = 0;
        OggVorbis_File oggStream{};
        vorbis_info* oggInfo = nullptr;
        Core::String fileName;
        int32_t openALFormat = 0;
        uint32_t* buffers = nullptr;
        uint32_t bufferCount = 0;
        uint32_t bufferSize = 0;
        float loopPoint = 0.0f;

        // The WAV file's own sample layout, when it differs from what is
        // delivered (24- and 32-bit samples become 16-bit).
        uint16_t fileBytesPerSample = 0;
        uint16_t fileBlockAlign = 0;
        uint32_t fileDataSize = 0;
    };
}
