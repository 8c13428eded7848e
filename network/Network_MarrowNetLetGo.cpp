#include "Network_MarrowNet.h"

#include <algorithm>
#include <cstdio>

// Members a server lets go: one that does not read what waits for it, the
// one that holds most when the server holds too much for them all, and one
// whose full state is too long to send. Each is told why by the last thing
// its connection carries, which nothing waiting for it is let to delay.

namespace Marrowgate
{
    void MarrowNet::LetGo(const MarrowPlayer& member, int32_t kind, const void* payload, uint32_t length)
    {
        if (IsLetGo(member.id))
            return;
        DropOutbox(member.id);
        letGo.push_back(member.id);
        session->EndWithLastWord(ServerListenerKey, member.address, kind, payload, length);
    }

    void MarrowNet::LetGo(const MarrowPlayer& member, LetGoReason reason, size_t heldBytes)
    {
        Network::PayloadWriter writer;
        WriteLetGo(writer, {member.id, reason, static_cast<uint64_t>(heldBytes)});
        LetGo(member, WireLetGo, writer.GetData(), writer.GetSize());
    }

    bool MarrowNet::IsLetGo(uint32_t playerId) const
    {
        return std::find(letGo.begin(), letGo.end(), playerId) != letGo.end();
    }

    // At the server's frame, outside every walk of its players: the game
    // hears them leave, and the other members too.
    void MarrowNet::RemoveLetGoMembers()
    {
        const std::vector<uint32_t> leaving = std::move(letGo);
        letGo.clear();
        for (uint32_t playerId : leaving)
        {
            if (MarrowPlayer* member = FindPlayer(playerId); member != nullptr && IsActive() && hosting)
                RemovePlayer(member);
        }
    }

    size_t MarrowNet::GetHeldForMembers() const
    {
        return *payloadBytes;
    }

    const MarrowPlayer* MarrowNet::MemberHoldingMost(uint32_t servedId, size_t& heldBytes)
    {
        const MarrowPlayer* most = nullptr;
        size_t mostAge = 0;
        heldBytes = 0;
        for (const PlayerPointer& member : allPlayers->GetPlayers())
        {
            if (member->local || member->id == servedId || IsLetGo(member->id))
                continue;
            const Outbox* box = FindOutbox(member->id);
            const size_t held = box != nullptr ? box->bytes : 0;
            // Among equals, the one whose outbox waited longest: outboxes
            // are kept in the order they were opened.
            const size_t age = box != nullptr ? outboxes.size() - static_cast<size_t>(box - outboxes.data()) : 0;
            if (held > heldBytes || (held == heldBytes && held > 0 && age > mostAge))
            {
                most = member.Get();
                heldBytes = held;
                mostAge = age;
            }
        }
        return most;
    }

    void MarrowNet::KeepWithinMemberBound(uint32_t servedId)
    {
        if (!IsActive() || !server || !hosting)
            return;
        for (size_t held = GetHeldForMembers(); held > MaxHeldForMembers; held = GetHeldForMembers())
        {
            size_t itsBytes = 0;
            const MarrowPlayer* most = MemberHoldingMost(servedId, itsBytes);
            if (most == nullptr)
                return;
            std::fprintf(stderr,
                         "Network: the host holds %zu bytes for its members, past the %zu it holds for them all: "
                         "player %u, which holds most (%zu), is let go\n",
                         held, MaxHeldForMembers, most->id, itsBytes);
            LetGo(*most, LetGoReason::HostFull, itsBytes);
        }
    }

    bool MarrowNet::RefusesSessionRequest(const char* request) const
    {
        const char* why = nullptr;
        if (teardownPending || deferredStart)
            why = "the network layer's shutdown or restart waits";
        else if (endingSession)
            why = "this game's session ends";
        if (why == nullptr)
            return false;
        std::fprintf(stderr, "Network: %s asked while %s is refused: ask once it is done\n", request, why);
        return true;
    }
}
