/*
 * Splits an event's frame into kind and payload.
 */
#include "Network_Event.h"

namespace Network
{
    int32_t NetworkEvent::GetMessageKind() const
    {
        MessageHeader header;
        return ReadHeader(frame.data(), frame.size(), header) ? header.kind : -1;
    }

    const uint8_t* NetworkEvent::GetPayload() const
    {
        // A frame of just a header gives a non-null pointer with length 0, so readers must go by
        // the length.
        return frame.size() >= FrameHeaderSize ? frame.data() + FrameHeaderSize : nullptr;
    }

    uint32_t NetworkEvent::GetPayloadLength() const
    {
        return frame.size() >= FrameHeaderSize ? static_cast<uint32_t>(frame.size() - FrameHeaderSize) : 0;
    }
}
