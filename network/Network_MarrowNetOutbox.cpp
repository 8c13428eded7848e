/*
 * Keeps a hosting server's object messages flowing to each remote member without overfilling its
 * connection. SendObjectMessageToAll offers a message to the members not let go; SendObjectMessage
 * sends it directly or appends it to that member's Outbox, and PumpOutbox drains a box from the
 * front. A box that is not holding is erased once it is empty, so finding one means a new message
 * must queue behind it. Waiting members share one payload, whose size is counted in payloadBytes
 * until the last holder releases it.
 */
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
    MarrowNet::SharedPayload MarrowNet::MakePayload(std::vector<uint8_t>&& bytes)
    {
        const size_t length = bytes.size();
        // The deleter keeps its own reference to this counter, so a payload released after the
        // MarrowNet object is gone still has a valid count to subtract from.
        std::shared_ptr<size_t> counted = payloadBytes;
        *counted += length;
        return SharedPayload(new std::vector<uint8_t>(std::move(bytes)),
                             [counted, length](const std::vector<uint8_t>* held) {
                                 *counted -= length;
                                 delete held;
                             });
    }

    // Copies the bytes, because a queued message can outlive the caller's buffer.
    MarrowNet::SharedPayload MarrowNet::MakePayload(const void* bytes, size_t length)
    {
        const auto* first = static_cast<const uint8_t*>(bytes);
        return MakePayload(std::vector<uint8_t>(first, first + length));
    }

    // Returns null when nothing is queued for the player. Adding or erasing outboxes may
    // invalidate the pointer, so look it up again by id afterwards, as AfterQueued does.
    MarrowNet::Outbox* MarrowNet::FindOutbox(uint32_t playerId)
    {
        auto found = std::find_if(outboxes.begin(), outboxes.end(),
                                  [playerId](const Outbox& box) { return box.playerId == playerId; });
        return found != outboxes.end() ? &*found : nullptr;
    }

    const MarrowNet::Outbox* MarrowNet::FindOutbox(uint32_t playerId) const
    {
        auto found = std::find_if(outboxes.begin(), outboxes.end(),
                                  [playerId](const Outbox& box) { return box.playerId == playerId; });
        return found != outboxes.end() ? &*found : nullptr;
    }

    MarrowNet::Outbox& MarrowNet::OpenOutbox(const MarrowPlayer& member)
    {
        if (Outbox* box = FindOutbox(member.id))
            return *box;
        outboxes.push_back({member.id, member.address, {}, 0, false});
        return outboxes.back();
    }

    void MarrowNet::DropOutbox(uint32_t playerId)
    {
        std::erase_if(outboxes, [playerId](const Outbox& box) { return box.playerId == playerId; });
    }

    // The frame header counts as well: were the watermark 1000 and the header 8, then 900 pending
    // bytes would leave room for a payload of 92 but not of 93.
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
            // Refused only with the connection gone, closed or let go,
            // whose close lets the member go.
            Send(kind, payload, static_cast<uint32_t>(length), member.address, true);
            return;
        }
        // Made for the first member that has to wait and reused for those after it; if everyone
        // takes the message at once, no copy is made.
        if (!shared)
            shared = MakePayload(payload, length);
        Outbox& queued = box != nullptr ? *box : OpenOutbox(member);
        queued.messages.push_back({kind, shared, 0});
        queued.bytes += length;
        AfterQueued(member);
    }

    // True only if the member still has an outbox afterwards. The limit is tested before pumping
    // and counts unsent bytes alone, so exactly MaxOutboxBytes may wait.
    bool MarrowNet::AfterQueued(const MarrowPlayer& member)
    {
        Outbox* box = FindOutbox(member.id);
        if (box == nullptr)
            return false;
        if (box->bytes > MaxOutboxBytes)
        {
            const size_t unread = box->bytes;
            std::fprintf(stderr,
                         "Network: player %u has not read %zu bytes of its objects' messages, past the %zu a member "
                         "may leave waiting: it is let go\n",
                         member.id, unread, MaxOutboxBytes);
            LetGo(member, LetGoReason::Unread, unread);
            return false;
        }
        // A holding box goes on collecting messages in order but sends none.
        if (box->holding)
            return true;
        if (!PumpOutbox(*box) || box->messages.empty())
        {
            DropOutbox(member.id);
            return false;
        }
        return true;
    }

    void MarrowNet::SendObjectMessageToAll(int32_t kind, const void* payload, size_t length)
    {
        if (!IsActive() || !server || !hosting)
            return;
        NoteObjectsChanged();
        SharedPayload shared;
        for (const PlayerPointer& member : allPlayers->GetPlayers())
        {
            if (!member->local && !IsLetGo(member->id))
                SendObjectMessage(*member, kind, payload, length, shared);
        }
        KeepWithinMemberBound();
    }

    // False means a send was refused; true means the box is empty, holding or waiting for room.
    bool MarrowNet::PumpOutbox(Outbox& box)
    {
        while (!box.messages.empty() && !box.holding)
        {
            // Read again before every send, since each one adds to the pending bytes. Being below
            // the watermark is enough here, so one send may end above it.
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
                // The last part takes what is left: a long message of two and a half times
                // MessagePartBytes leaves as two full parts and a half one, possibly over several
                // calls, with front.sent marking where to resume.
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
        // Holding boxes stay even when empty; others go once drained or refused by the connection.
        std::erase_if(outboxes, [this](Outbox& box) {
            return !box.holding && (!PumpOutbox(box) || box.messages.empty());
        });
    }
}
