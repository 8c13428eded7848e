// The TCP frame reader and the datagram check on arbitrary bytes. The first
// byte picks where the bytes are cut into reads, as a stream arrives, the
// longest frame the reader accepts, and how many frames are taken out after
// each read (all of them, or at most one to three, the rest staying in the
// reader as when its socket's events have no room).

#include "FuzzVerdict.h"
#include "Network_Frame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
    // Appends count bytes and takes out at most maxCuts frames (every
    // frame when 0); false once the stream is corrupt.
    bool ReadAndCut(Network::StreamReader& reader, const uint8_t* data, size_t count, size_t maxCuts,
                    std::vector<Network::Frame>& frames)
    {
        if (maxCuts == 0)
            return reader.Feed(data, count, frames);
        std::memcpy(reader.PrepareSpace(count), data, count);
        reader.Append(count);
        for (size_t cut = 0; cut < maxCuts; ++cut)
        {
            Network::Frame frame;
            const Network::StreamReader::Cut result = reader.CutFrame(frame);
            if (result == Network::StreamReader::Cut::Corrupt)
                return false;
            if (result == Network::StreamReader::Cut::Incomplete)
                break;
            frames.push_back(std::move(frame));
        }
        return true;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Network::Frame frame;
    const bool datagram = Network::TakeDatagramFrame(data, size, frame);
    if (size == 0)
        return FuzzSupport::Verdict(datagram);
    const size_t chunk = data[0] % 16 + 1;
    constexpr uint32_t limits[] = {Network::MaxFrameSize, Network::FrameHeaderSize, 64, 16 * 1024};
    const uint32_t limit = limits[(data[0] >> 4) % 4];
    const size_t maxCuts = data[0] >> 6;
    Network::StreamReader reader;
    reader.SetFrameLimit(limit);
    std::vector<Network::Frame> frames;
    bool corrupt = false;
    for (size_t at = 1; at < size && !corrupt; at += chunk)
    {
        const size_t count = size - at < chunk ? size - at : chunk;
        corrupt = !ReadAndCut(reader, data + at, count, maxCuts, frames);
    }
    for (const Network::Frame& whole : frames)
    {
        Network::MessageHeader header;
        if (!Network::ReadHeader(whole.data(), whole.size(), header) ||
            static_cast<size_t>(header.totalLength) != whole.size() || whole.size() > limit)
            __builtin_trap();
    }
    return FuzzSupport::Verdict(datagram || (!frames.empty() && !corrupt));
}
