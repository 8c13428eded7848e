/*
 * Cuts a long message into parts and joins them again on the reading side. Take parses a part's
 * head, lets Accepts judge it, then either appends its bytes or drops the whole message under way.
 * Once Take returns Whole, the caller collects the result with TakeMessage, which leaves the
 * assembly ready for the next message.
 */
#include "Network_MessageParts.h"

#include <algorithm>
#include <utility>

namespace Marrowgate
{
    void WriteMessagePart(Network::PayloadWriter& writer, int32_t kind, const std::vector<uint8_t>& message,
                          size_t offset, size_t count)
    {
        writer.Write(kind);
        writer.Write(static_cast<uint32_t>(message.size()));
        writer.Write(static_cast<uint32_t>(offset));
        // Nothing is clamped here: the caller keeps offset + count within the message, and the
        // message size within 32 bits.
        writer.WriteBytes(message.data() + offset, count);
    }

    MessageAssembly::MessageAssembly(std::vector<int32_t> acceptedKinds, size_t maxBytes)
        : kinds(std::move(acceptedKinds)), bound(maxBytes)
    {
    }

    void MessageAssembly::Clear()
    {
        underWay = false;
        // Assigning a new vector gives the storage back, where clear() would keep the capacity of
        // a large message.
        bytes = std::vector<uint8_t>();
    }

    MessageAssembly::Step MessageAssembly::Drop()
    {
        Clear();
        return Step::Dropped;
    }

    // A first part names a kind taken and a length within the bound; a next
    // one the same message, at the end of what is held. Every part carries
    // bytes, none past the message's end.
    bool MessageAssembly::Accepts(const MessagePartHead& head, size_t count) const
    {
        // The min keeps the unsigned subtraction from wrapping: with total 10, offset 8 leaves
        // room for 2 bytes, and offset 12 leaves 0, so any count is refused.
        if (count == 0 || count > head.total - std::min(head.offset, head.total))
            return false;
        if (head.offset == 0)
            return head.total <= bound && std::find(kinds.begin(), kinds.end(), head.kind) != kinds.end();
        return underWay && head.kind == current.kind && head.total == current.total && head.offset == bytes.size();
    }

    MessageAssembly::Step MessageAssembly::Take(const void* payload, size_t size)
    {
        Network::PayloadReader reader(payload, size);
        MessagePartHead head;
        if (!reader.Read(head.kind) || !reader.Read(head.total) || !reader.Read(head.offset))
            return Drop();
        const size_t count = reader.GetRemaining();
        if (!Accepts(head, count))
            return Drop();
        // A part of offset 0 discards a half-built message without reporting it as Dropped.
        if (head.offset == 0)
        {
            Clear();
            // Accepts has already held total to the bound, so a head cannot ask for a larger
            // reservation.
            bytes.reserve(head.total);
            current = head;
            underWay = true;
        }
        const uint8_t* piece = reader.ReadBytes(count);
        bytes.insert(bytes.end(), piece, piece + count);
        return bytes.size() == current.total ? Step::Whole : Step::Waiting;
    }

    std::vector<uint8_t> MessageAssembly::TakeMessage(int32_t& kind)
    {
        kind = current.kind;
        std::vector<uint8_t> message = std::move(bytes);
        // Also resets underWay, so a late part of the finished message is refused.
        Clear();
        return message;
    }
}
