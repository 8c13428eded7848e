// The TCP frame reader and the datagram check on arbitrary bytes. The first
// byte picks where the bytes are cut into reads, as a stream arrives, and
// the longest frame the reader accepts.

#include "Network_Frame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Network::Frame frame;
    Network::TakeDatagramFrame(data, size, frame);
    if (size == 0)
        return 0;
    const size_t chunk = data[0] % 16 + 1;
    constexpr uint32_t limits[] = {Network::MaxFrameSize, Network::FrameHeaderSize, 64, 16 * 1024};
    const uint32_t limit = limits[(data[0] >> 4) % 4];
    Network::StreamReader reader;
    reader.SetFrameLimit(limit);
    std::vector<Network::Frame> frames;
    for (size_t at = 1; at < size; at += chunk)
    {
        const size_t count = size - at < chunk ? size - at : chunk;
        if (!reader.Feed(data + at, count, frames))
            break;
    }
    for (const Network::Frame& whole : frames)
    {
        Network::MessageHeader header;
        if (!Network::ReadHeader(whole.data(), whole.size(), header) ||
            static_cast<size_t>(header.totalLength) != whole.size() || whole.size() > limit)
            __builtin_trap();
    }
    return 0;
}
