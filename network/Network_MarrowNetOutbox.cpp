#include "Network_MarrowNet.h"

#include <algorithm>
#include <cstdio>

// A server's object messages to its members. Each goes at once while the
// member's connection has room and nothing waits before it; otherwise it
// waits in the member's outbox, behind the messages before it, and leaves
// as the connection takes it: in parts when it is longer than a frame, so
// that a member reads its full state, and the creations and removals after
// it, in order, and its connection never holds more than it may.

namespace Marrowgate
{
    MarrowNet::Outbox* MarrowNet::FindOutbox(uint32_t playerId)
    {
        auto found = std::find_if(outboxes.begin(), outboxes.end(),
                                  [playerId](const Outbox& box) { return box.playerId == playerId; });
        return found != outboxes.end() ? &*found : nullptr;
    }

    void MarrowNet::DropOutbox(uint32_t playerId)
    {
        std::erase_if(outboxes, [playerId](const Outbox& box) { return box.playerId == playerId; });
    }

    bool MarrowNet::MayGoNow(const MarrowPlayer& member, size_t length)
    {
        const size_t pending = session->GetPendingBytes(ServerListenerKey, member.address);
        return pending + length + Network::FrameHeaderSize <= SendWatermark;
    }

    void MarrowNet::SendObjectMessage(const MarrowPlayer& member, int32_t kind, const void* payload, size_t length,
                                      SharedPayload& shared)
    {
        Outbox* box = FindOutbox(member.id);
        if (box == nullptr && length <= MaxFramePayload && MayGoNow(member, length))
        {
            // Refused only with the connection gone or closed, whose close
            // lets the member go.
            Send(kind, payload, static_cast<uint32_t>(length), member.address, true);
            return;
        }
        if (!shared)
        {
            const auto* bytes = static_cast<const uint8_t*>(payload);
            shared = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + length);
        }
        if (box == nullptr)
        {
            outboxes.push_back({member.id, member.address, {}, 0});
            box = &outboxes.back();
        }
        box->messages.push_back({kind, shared, 0});
        box->bytes += length;
        if (box->bytes > MaxOutboxBytes)
        {
            std::fprintf(stderr,
                         "Network: player %u has not read %zu bytes of its objects' messages, past the %zu a member "
                         "may leave waiting: it is let go\n",
                         member.id, box->bytes, MaxOutboxBytes);
            session->CloseConnection(ServerListenerKey, member.address, false);
            DropOutbox(member.id);
            return;
        }
        if (!PumpOutbox(*box) || box->messages.empty())
            DropOutbox(member.id);
    }

    void MarrowNet::SendObjectMessageToAll(int32_t kind, const void* payload, size_t length)
    {
        if (!IsActive() || !server || !hosting)
            return;
        SharedPayload shared;
        for (const PlayerPointer& member : allPlayers->GetPlayers())
        {
            if (!member->local)
                SendObjectMessage(*member, kind, payload, length, shared);
        }
    }

    bool MarrowNet::PumpOutbox(Outbox& box)
    {
        while (!box.messages.empty())
        {
            if (session->GetPendingBytes(ServerListenerKey, box.address) >= SendWatermark)
                return true;
            HeldMessage& front = box.messages.front();
            const std::vector<uint8_t>& message = *front.payload;
            size_t count = message.size();
            bool sent = false;
            if (front.sent == 0 && count <= MaxFramePayload)
                sent = Send(front.kind, message.data(), static_cast<uint32_t>(count), box.address, true);
            else
            {
                count = std::min(MessagePartBytes, message.size() - front.sent);
                partScratch.Clear();
                WriteMessagePart(partScratch, front.kind, message, front.sent, count);
                sent = Send(WireMessagePart, partScratch.GetData(), partScratch.GetSize(), box.address, true);
            }
            if (!sent)
                return false;
            front.sent += count;
            box.bytes -= count;
            if (front.sent == message.size())
                box.messages.pop_front();
        }
        return true;
    }

    void MarrowNet::PumpOutboxes()
    {
        std::erase_if(outboxes, [this](Outbox& box) { return !PumpOutbox(box) || box.messages.empty(); });
    }
}
