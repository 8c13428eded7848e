#include "Network_HeldObjects.h"
#include "Network_MarrowNet.h"

#include "Core_Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

// A server's full state for one member. Its records are the game's code,
// which may remove a networked object or announce one while they are
// written: the state is written from a held copy of the object list, an
// object removed meanwhile is left out, and what is announced or removed
// meanwhile waits in the member's outbox behind the state.

namespace Marrowgate
{
    namespace
    {
        struct WrittenEntry
        {
            GameObject* object = nullptr;
            size_t begin = 0;
            size_t end = 0;
        };
    }

    void MarrowNet::SendFullState(MarrowPlayer* player)
    {
        if (player == nullptr || world == nullptr || !IsActive() || !server || !hosting || player->local ||
            IsLetGo(player->id))
            return;
        if (!TakesFullStateRequest(player->id) || AnswersWithStateUnderWay(player->id))
            return;
        CallScope scope(*this);
        const PlayerPointer member(player);
        size_t objectCount = 0;
        SharedPayload state = ReusableFullState(objectCount);
        if (!state)
        {
            const uint32_t level = levelNumber;
            const uint64_t changesBefore = objectChanges;
            HoldMessagesFor(*member);
            state = WriteFullState(objectCount);
            // The member left or was let go, or the level ended, while the
            // records were written.
            if (!IsActive() || !hosting || level != levelNumber || FindPlayer(member->id) != member.Get() ||
                IsLetGo(member->id))
                return DropOutbox(member->id);
            if (!state)
                return RefuseFullState(*member, objectCount);
            lastFullState = {state, objectCount, updates, changesBefore, level};
        }
        else
            DropOutbox(member->id);
        PutFullStateFirst(*member, state);
        KeepWithinMemberBound(member->id);
    }

    MarrowNet::SharedPayload MarrowNet::WriteFullState(size_t& objectCount)
    {
        const HeldObjects copy(*world, ListedObjects());
        const uint64_t changesAtStart = objectChanges;
        objectCount = copy.objects.size();
        NetworkFile file;
        std::vector<WrittenEntry> entries;
        entries.reserve(copy.objects.size());
        for (GameObject* object : copy.objects)
        {
            // One an earlier record removed is not written.
            if (!IsListedStill(object, changesAtStart))
                continue;
            const size_t begin = file.GetSize();
            WriteObjectEntry(file, object, static_cast<uint32_t>(std::max(world->GetLayerIndex(object), 0)));
            entries.push_back({object, begin, file.GetSize()});
            if (file.GetSize() + sizeof(uint32_t) > MaxLongMessageBytes)
                return nullptr;
        }
        // One a later record removed is left out.
        std::erase_if(entries, [this, changesAtStart](const WrittenEntry& entry) {
            return !IsListedStill(entry.object, changesAtStart);
        });
        size_t length = sizeof(uint32_t);
        for (const WrittenEntry& entry : entries)
            length += entry.end - entry.begin;
        std::vector<uint8_t> message(length);
        const uint32_t count = static_cast<uint32_t>(entries.size());
        std::memcpy(message.data(), &count, sizeof(count));
        size_t at = sizeof(count);
        for (const WrittenEntry& entry : entries)
        {
            std::memcpy(message.data() + at, file.GetData() + entry.begin, entry.end - entry.begin);
            at += entry.end - entry.begin;
        }
        objectCount = entries.size();
        return MakePayload(std::move(message));
    }

    MarrowNet::SharedPayload MarrowNet::ReusableFullState(size_t& objectCount) const
    {
        if (!lastFullState.payload || lastFullState.update != updates || lastFullState.objectChanges != objectChanges ||
            lastFullState.level != levelNumber)
            return nullptr;
        objectCount = lastFullState.objectCount;
        return lastFullState.payload;
    }

    void MarrowNet::HoldMessagesFor(const MarrowPlayer& member)
    {
        DropOutbox(member.id);
        OpenOutbox(member).holding = true;
    }

    void MarrowNet::PutFullStateFirst(const MarrowPlayer& member, const SharedPayload& state)
    {
        Outbox& box = OpenOutbox(member);
        box.holding = false;
        box.messages.push_front({WireFullState, state, 0});
        box.bytes += state->size();
        AfterQueued(member);
    }

    // The member cannot follow the host: it is told so, and let go.
    void MarrowNet::RefuseFullState(const MarrowPlayer& member, size_t objectCount)
    {
        std::fprintf(stderr,
                     "Network: the full state of %zu objects is longer than the %zu bytes a member takes: player %u "
                     "is told so and let go\n",
                     objectCount, MaxLongMessageBytes, member.id);
        const uint32_t playerId = member.id;
        LetGo(member, WireFullStateRefused, &playerId, sizeof(playerId));
    }

    // ------------------------------------------------------------ requests

    bool MarrowNet::TakesFullStateRequest(uint32_t playerId)
    {
        auto pace = std::find_if(requestPaces.begin(), requestPaces.end(),
                                 [playerId](const RequestPace& kept) { return kept.playerId == playerId; });
        const double now = Core::GetTime();
        if (pace == requestPaces.end())
        {
            requestPaces.push_back({playerId, FullStateRequestBurst, now, false, false});
            pace = std::prev(requestPaces.end());
        }
        pace->tokens = std::min(FullStateRequestBurst, pace->tokens + (now - pace->at) / FullStateRequestIntervalMs);
        pace->at = now;
        if (pace->tokens >= 1.0)
        {
            pace->tokens -= 1.0;
            pace->waiting = false;
            return true;
        }
        pace->waiting = true;
        if (!pace->pastSaid)
        {
            pace->pastSaid = true;
            std::fprintf(stderr,
                         "Network: player %u asks for the full state more often than %g times at once and once every "
                         "%g ms: what it asks past that is not answered (its last request waits for its turn)\n",
                         playerId, FullStateRequestBurst, FullStateRequestIntervalMs);
        }
        return false;
    }

    void MarrowNet::AnswerWaitingRequests()
    {
        std::vector<uint32_t> waiting;
        const double now = Core::GetTime();
        for (const RequestPace& pace : requestPaces)
        {
            if (pace.waiting && pace.tokens + (now - pace.at) / FullStateRequestIntervalMs >= 1.0)
                waiting.push_back(pace.playerId);
        }
        for (uint32_t playerId : waiting)
        {
            if (IsActive() && hosting)
                SendFullState(FindPlayer(playerId));
        }
    }

    void MarrowNet::ForgetPace(uint32_t playerId)
    {
        std::erase_if(requestPaces, [playerId](const RequestPace& pace) { return pace.playerId == playerId; });
    }

    // The state is being written, or waits in the outbox: it answers. The
    // member may have dropped the parts it read (its level switched since
    // it asked), so the state goes from its start again.
    bool MarrowNet::AnswersWithStateUnderWay(uint32_t playerId)
    {
        Outbox* box = FindOutbox(playerId);
        if (box == nullptr)
            return false;
        if (box->holding)
            return true;
        if (box->messages.empty() || box->messages.front().kind != WireFullState)
            return false;
        HeldMessage& state = box->messages.front();
        box->bytes += state.sent;
        state.sent = 0;
        return true;
    }
}
