/*
 * Keeps the lists of players, groups, pings and found sessions, tells the game of changes, and
 * sends the matching messages. A server announces joins and leaves to its remote members, while a
 * client sends its group changes to the server and keeps them only once sent. RemovePlayer also
 * tears down the whole session when the leaving player carries it. Many methods build their
 * message in the shared scratch buffer, so it must be filled and sent before anything else, such
 * as a game hook, can write to it.
 */
#include "Network_MarrowNet.h"

#include "Core_Clock.h"

#include <algorithm>

// Players, groups, texts, pings and found sessions of the network layer.

namespace Marrowgate
{
    bool MarrowNet::AddPlayer(MarrowPlayer* player)
    {
        if (player == nullptr || !IsActive())
            return false;
        CallScope scope(*this);
        PlayerPointer held(player);
        if (server && hosting && !player->local)
        {
            // OnPlayerInput writes a member's received keys and mouse state into these two
            // devices, and ignores input for a device that is missing.
            player->keyboard = Input::CreateRemoteKeyboard();
            player->mouse = Input::CreateRemoteMouse();
            scratch.Clear();
            player->WriteRecord(scratch);
            // The newcomer joins allPlayers only after this loop, so it is not sent its own
            // record; OnJoinRequest has sent it the existing list by then.
            for (const PlayerPointer& member : allPlayers->GetPlayers())
            {
                if (!member->local)
                    Send(WirePlayerJoined, scratch.GetData(), scratch.GetSize(), member->address, true);
            }
        }
        // On a client the host's address comes from the TCP connection itself, replacing whatever
        // the player object held.
        if (!server && player->host)
            session->GetPeerAddress(ClientTcpKey, player->address);
        allPlayers->AddPlayer(player);
        Tell(new NetPlayerMessage(NetPlayerJoined, player));
        return true;
    }

    // A player whose leaving ends the session (this game's own, or the
    // host's) ends it before the game hears that it ended: what the game
    // asks from that hook (a join, hosting anew) starts on a clean slate and
    // is not undone. While it ends, the game hears the player leave; a join
    // or a hosting it asks then is refused aloud.
    bool MarrowNet::RemovePlayer(MarrowPlayer* player)
    {
        if (player == nullptr || !IsActive())
            return false;
        CallScope scope(*this);
        // Callers may pass a pointer taken straight from allPlayers, so this reference keeps the
        // player alive after the list and the groups drop it.
        PlayerPointer held(player);
        // The second test catches another object that stands for the local player: same id, and
        // marked local.
        const bool wasLocal = localPlayer.Get() == player || (localPlayer && localPlayer->id == player->id && player->local);
        const bool endsJoined = (wasLocal || player->host) && joined;
        const bool endsHosting = player->host && hosting;
        const bool wasEnding = endingSession;
        // Joined with the old value and restored after the hook, so a removal made inside another
        // removal's hook does not clear the outer one's flag.
        endingSession = wasEnding || endsJoined || endsHosting;
        Tell(new NetPlayerMessage(NetPlayerLeft, player));
        endingSession = wasEnding;
        // Removed by id because OnPlayerLeft may pass a record just read from the host's message,
        // which is not the object in the list.
        allPlayers->RemovePlayer(player->id);
        ForgetInGroups(player);
        if (server && hosting)
        {
            DropOutbox(player->id);
            ForgetPace(player->id);
            // Written after the hook above, since the game may send from there and overwrite
            // scratch. The player has left the list by now, so it is not sent its own leaving.
            scratch.Clear();
            player->WriteRecord(scratch);
            for (const PlayerPointer& member : allPlayers->GetPlayers())
            {
                if (!member->local)
                    Send(WirePlayerLeft, scratch.GetData(), scratch.GetSize(), member->address, true);
            }
        }
        // Tested again because the hook has run since endsJoined was worked out, and the session
        // may already have ended in it.
        if (endsJoined && joined)
        {
            joined = false;
            session->CloseSocket(ClientTcpKey, false);
            session->CloseSocket(ClientUdpKey, false);
            // Drops a long message received only in part, so that parts from a later session are
            // not added to it.
            assembly.Clear();
            ClearPlayers();
            TellSession(NetSessionEnded);
            return true;
        }
        if (endsHosting && hosting)
        {
            hosting = false;
            session->CloseSocket(ServerListenerKey, false);
            session->CloseSocket(ServerUdpKey, false);
            session->StopListening(false);
            // The calls above dropped only the leaving player's entries; these clear what is kept
            // for all the other members.
            outboxes.clear();
            letGo.clear();
            requestPaces.clear();
            ClearPlayers();
            TellSession(NetSessionEnded);
            return true;
        }
        // Reached only when no session was ended above, for example when the local player is
        // removed before it has joined.
        if (wasLocal)
            localPlayer = nullptr;
        return true;
    }

    bool MarrowNet::SendPlayerListTo(MarrowPlayer* player)
    {
        if (player == nullptr || !IsActive() || !server)
            return false;
        bool all = true;
        for (const PlayerPointer& member : allPlayers->GetPlayers())
        {
            scratch.Clear();
            member->WriteRecord(scratch);
            // Send stands before "&& all" so that one failure does not stop the remaining records
            // from being sent.
            all = Send(WirePlayerJoined, scratch.GetData(), scratch.GetSize(), player->address, true) && all;
        }
        return all;
    }

    // -------------------------------------------------------------- groups

    // "All_Players", or the first group the predicate accepts whose owner is
    // none or the given player (the local player when none is given).
    template <class Match>
    MarrowGroup* MarrowNet::FindGroupWhere(Match matches, MarrowPlayer* owner) const
    {
        if (matches(*allPlayers))
            return allPlayers.Get();
        // With no owner given and no local player this is null, and only groups without an owner
        // can match.
        MarrowPlayer* wanted = owner != nullptr ? owner : localPlayer.Get();
        for (const GroupPointer& group : groups)
        {
            if (matches(*group) && (group->GetOwner() == nullptr || group->GetOwner() == wanted))
                return group.Get();
        }
        return nullptr;
    }

    // Two members may each own a group with the same id: OnCreateGroup checks an id only against
    // what its sender can see. If A and B both own a group 7, asking with B as owner passes over
    // A's.
    MarrowGroup* MarrowNet::FindGroup(uint32_t groupId, MarrowPlayer* owner) const
    {
        return FindGroupWhere([groupId](const MarrowGroup& group) { return group.id == groupId; }, owner);
    }

    MarrowGroup* MarrowNet::FindGroupByName(const Core::String& name, MarrowPlayer* owner) const
    {
        return FindGroupWhere([&name](const MarrowGroup& group) { return group.name == name; }, owner);
    }

    size_t MarrowNet::CountGroupsOwnedBy(const MarrowPlayer* owner) const
    {
        // Owners are compared as objects, not by id, and a null owner counts the groups that have
        // none.
        return static_cast<size_t>(
            std::ranges::count_if(groups, [owner](const GroupPointer& group) { return group->GetOwner() == owner; }));
    }

    // The bounds the server keeps a member's groups within; a client keeps
    // its own groups within them too, so that the server never drops one.
    bool MarrowNet::MayKeepGroup(const Core::String& name, const MarrowPlayer* owner) const
    {
        // Asked before the group is added, hence the strict comparison: were the limit 4, an owner
        // of three groups could add a fourth, and a fifth would be refused.
        return name.size() <= MaxGroupNameLength && CountGroupsOwnedBy(owner) < MaxGroupsPerMember;
    }

    // A player who leaves takes the groups it owns along and leaves every
    // other group, so that nothing keeps it (and its remote keyboard and
    // mouse) alive.
    void MarrowNet::ForgetInGroups(const MarrowPlayer* player)
    {
        // Owned groups go first, so the loop below touches only those that stay.
        std::erase_if(groups, [player](const GroupPointer& group) { return group->GetOwner() == player; });
        for (const GroupPointer& group : groups)
            group->RemovePlayer(player->id);
    }

    bool MarrowNet::CreateGroup(MarrowGroup* group)
    {
        if (group == nullptr || !localPlayer || !IsActive())
            return false;
        GroupPointer held(group);
        // A host's group is kept without a message, without the member bounds and with its owner
        // as it was given. One without an owner is then found for every player.
        if (server && hosting)
        {
            groups.push_back(held);
            return true;
        }
        // This also turns away a server that is not hosting. A client must have joined, and its
        // group must have members.
        if (server || !joined || group->GetMembers().empty() || !MayKeepGroup(group->name, localPlayer.Get()))
            return false;
        group->SetOwner(localPlayer.Get());
        GroupMessage message;
        message.ownerId = localPlayer->id;
        message.groupId = group->id;
        message.name = group->name;
        for (const PlayerPointer& member : group->GetMembers())
            message.members.push_back(member->id);
        scratch.Clear();
        WriteCreateGroup(scratch, message);
        // The group is kept only after the send succeeds, so the client does not list a group that
        // it never sent to the server.
        if (!SendToPlayer(WireCreateGroup, scratch.GetData(), scratch.GetSize(), nullptr, true))
            return false;
        groups.push_back(held);
        return true;
    }

    bool MarrowNet::DestroyGroup(MarrowGroup* group)
    {
        if (group == nullptr || !localPlayer || !IsActive())
            return false;
        // Matches the very object that is kept; another group with the same id is not accepted.
        auto found = std::find_if(groups.begin(), groups.end(), [group](const GroupPointer& kept) { return kept.Get() == group; });
        if (found == groups.end())
            return false;
        if (!server)
        {
            // The order matters: OnDestroyGroup reads the owner's id first, then the group's, and
            // ignores the message unless the first is the sender's.
            const uint32_t ids[2] = {localPlayer->id, group->id};
            if (!joined || !SendToPlayer(WireDestroyGroup, ids, sizeof(ids), nullptr, true))
                return false;
        }
        else if (!hosting)
            return false;
        groups.erase(found);
        return true;
    }

    // --------------------------------------------------------------- texts

    bool MarrowNet::SendTextTo(bool reliable, const Core::String& text, uint32_t groupId, MarrowGroup* group,
                               MarrowPlayer* player, bool echo)
    {
        if (!IsActive() || !localPlayer)
            return false;
        CallScope scope(*this);
        TextMessage message;
        message.senderId = localPlayer->id;
        message.groupId = groupId;
        message.text = text;
        scratch.Clear();
        WriteText(scratch, message);
        // A given player takes precedence over the group. On the server, OnText looks up the id in
        // the message as a group first and then as a player.
        const bool sent = player != nullptr
                              ? SendToPlayer(WireText, scratch.GetData(), scratch.GetSize(), player, reliable)
                              : SendToGroup(WireText, scratch.GetData(), scratch.GetSize(), group, reliable);
        // OnText on a client skips texts under its own id, so the sender's game hears its own text
        // through this echo, and only if the send succeeded.
        if (sent && echo)
            Tell(new NetTextMessage(localPlayer.Get(), text));
        return sent;
    }

    bool MarrowNet::SendTextToAll(bool reliable, const Core::String& text, bool echo)
    {
        return SendTextTo(reliable, text, allPlayers->id, nullptr, nullptr, echo);
    }

    bool MarrowNet::SendTextToGroup(bool reliable, const Core::String& text, MarrowGroup* group, bool echo)
    {
        return group != nullptr && SendTextTo(reliable, text, group->id, group, nullptr, echo);
    }

    bool MarrowNet::SendTextToPlayer(bool reliable, const Core::String& text, MarrowPlayer* player, bool echo)
    {
        return player != nullptr && SendTextTo(reliable, text, player->id, nullptr, player, echo);
    }

    bool MarrowNet::SendDataToGroup(bool reliable, int32_t value, const void* data, int32_t size, MarrowGroup* group)
    {
        if (!IsActive() || !localPlayer)
            return false;
        // No group means everyone, and the message then carries the id of allPlayers so that the
        // server's OnData finds that group.
        MarrowGroup* target = group != nullptr ? group : allPlayers.Get();
        scratch.Clear();
        WriteData(scratch, localPlayer->id, target->id, value, data, size);
        return SendToGroup(WireData, scratch.GetData(), scratch.GetSize(), target, reliable);
    }

    // --------------------------------------------------------------- pings

    void MarrowNet::SendPings()
    {
        // Each round starts afresh, so there is at most one record per member and none for members
        // who have left.
        pings.clear();
        if (!localPlayer)
            return;
        const uint32_t hostId = localPlayer->id;
        for (const PlayerPointer& member : allPlayers->GetPlayers())
        {
            if (member->local)
                continue;
            // The time is noted before the ping goes out. Pings and answers are sent unreliably;
            // if either is lost, the member keeps its previous pingTime.
            pings.push_back({member->id, Core::GetTime()});
            Send(WirePing, &hostId, sizeof(hostId), member->address, false);
        }
    }

    void MarrowNet::AnswerPing()
    {
        // The answer carries this client's id, which the server checks against the sender before
        // it calls SetPingTime.
        if (localPlayer && joined)
        {
            const uint32_t playerId = localPlayer->id;
            SendToPlayer(WirePingAnswer, &playerId, sizeof(playerId), nullptr, false);
        }
    }

    void MarrowNet::SetPingTime(uint32_t playerId, double nowMs)
    {
        MarrowPlayer* player = FindPlayer(playerId);
        if (player == nullptr)
            return;
        auto record = std::find_if(pings.begin(), pings.end(), [playerId](const PingRecord& ping) { return ping.playerId == playerId; });
        // A ping noted at 1000 and answered at 1045 gives 45. An answer with no record gives 0.
        player->pingTime = record != pings.end() ? static_cast<float>(nowMs - record->sendTime) : 0.0f;
    }

    // ------------------------------------------------------ found sessions

    void MarrowNet::AddFoundSession(const MarrowBroadcast& found)
    {
        for (MarrowBroadcast& known : foundSessions)
        {
            // One entry is kept per endpoint, so a repeated advert refreshes the host's details
            // and restarts its age instead of adding a duplicate.
            if (known.address.SameEndpoint(found.address))
            {
                known = found;
                known.age = 0.0f;
                return;
            }
        }
        foundSessions.push_back(found);
        foundSessions.back().age = 0.0f;
    }

    void MarrowNet::AgeFoundSessions(float dt)
    {
        // Written as a negation so that NaN is refused along with negative steps; a NaN age would
        // never reach the time-out, and the entry would stay for good.
        if (!(dt >= 0.0f))
            return;
        for (MarrowBroadcast& found : foundSessions)
            found.age += dt;
        // Reaching the limit is enough: with a time-out of 5, an age of 4.5 and a step of 0.5, the
        // session is dropped.
        std::erase_if(foundSessions, [this](const MarrowBroadcast& found) { return found.age >= broadcastTimeOut; });
    }

    bool MarrowNet::ListenForSessions()
    {
        // Adverts heard on this port arrive through OnClientEvent and end in AddFoundSession, but
        // only until the client joins; OnJoinAnswer then stops the listening.
        return IsActive() && session->ListenForBroadcasts(broadcastPort);
    }

    bool MarrowNet::UpdateBroadcastData()
    {
        if (!IsActive() || !hosting)
            return false;
        // Only a hosting game has an advert to give, so both checks come before scratch is
        // overwritten.
        BuildAdvert(scratch);
        return session->SetBroadcastData(scratch.GetData(), scratch.GetSize());
    }
}
