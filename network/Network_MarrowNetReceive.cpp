#include "Network_MarrowNet.h"

#include "Core_Clock.h"
#include "Network_Session.h"

#include <algorithm>
// What the server and the clients do with what arrives. Everything that
// arrives is outside input: each payload is read against its length, and a
// peer is heard only about what it owns and only under its own player id.

namespace Marrowgate
{
    namespace
    {
        // Compares without stopping at the first difference, so that the
        // time taken tells nothing about the password.
        bool ConstantTimeEquals(const Core::String& a, const Core::String& b)
        {
            const size_t length = std::max(a.size(), b.size());
            unsigned char difference = a.size() == b.size() ? 0 : 1;
            for (size_t i = 0; i < length; ++i)
            {
                const unsigned char left = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
                const unsigned char right = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
                difference |= static_cast<unsigned char>(left ^ right);
            }
            return difference == 0;
        }

        constexpr size_t KeyRecordSize = sizeof(Input::KeyTransferRecord);
        constexpr size_t MaxKeyRecords = 256;
    }

    bool MarrowNet::ServerCallback(Network::NetworkEvent& event)
    {
        if (active == nullptr || !active->server || event.session != active->session)
            return false;
        active->OnServerEvent(event);
        return true;
    }

    bool MarrowNet::ClientCallback(Network::NetworkEvent& event)
    {
        if (active == nullptr || active->server || event.session != active->session)
            return false;
        active->OnClientEvent(event);
        return true;
    }

    MarrowPlayer* MarrowNet::SenderOf(const Network::NetworkEvent& event) const
    {
        MarrowPlayer* player = allPlayers->FindPlayerByAddress(event.address);
        return player != nullptr && !player->local ? player : nullptr;
    }

    bool MarrowNet::IsFromServer(const Network::NetworkEvent& event) const
    {
        if (event.key == ClientTcpKey)
            return true;
        return event.key == ClientUdpKey && event.address.SameEndpoint(serverAddress);
    }

    void MarrowNet::OnServerEvent(Network::NetworkEvent& event)
    {
        if (event.kind == Network::ConnectionClosed)
        {
            if (MarrowPlayer* player = allPlayers->FindPlayerByAddress(event.address); player != nullptr && !player->local)
                RemovePlayer(player);
            return;
        }
        // A close is heard only while no newer socket has taken the key.
        if (event.kind == Network::SocketClosed && event.key == ServerListenerKey && !session->HasSocket(event.key))
        {
            if (localPlayer)
                RemovePlayer(localPlayer.Get());
            return;
        }
        if (event.kind != Network::DataReceived || !hosting)
            return;
        MarrowPlayer* sender = SenderOf(event);
        const int32_t kind = event.GetMessageKind();
        if (kind == WireJoinRequest)
        {
            if (sender == nullptr && event.key == ServerListenerKey)
                OnJoinRequest(event);
            return;
        }
        if (sender == nullptr)
            return;
        uint32_t playerId = 0;
        const uint8_t* rest = nullptr;
        size_t restSize = 0;
        const bool namesSender = ReadPlayerId(event.GetPayload(), event.GetPayloadLength(), playerId, rest, restSize) &&
                                 playerId == sender->id;
        switch (kind)
        {
        case WireCreateGroup:
            OnCreateGroup(event, sender);
            break;
        case WireDestroyGroup:
            OnDestroyGroup(event, sender);
            break;
        case WireRemoveObject:
            OnRemoveObject(event, sender);
            break;
        case WireText:
            OnText(event, sender);
            break;
        case WireData:
            OnData(event, sender);
            break;
        case WireKeyboard:
        case WireMouse:
            if (namesSender)
                OnPlayerInput(event, sender);
            break;
        case WireFullStateRequest:
            if (namesSender)
                SendFullState(sender);
            break;
        case WirePingAnswer:
            if (namesSender)
                SetPingTime(sender->id, Core::GetTime());
            break;
        default:
            break;
        }
    }

    void MarrowNet::OnClientEvent(Network::NetworkEvent& event)
    {
        if (event.kind == Network::SocketClosed && event.key == ClientTcpKey && !session->HasSocket(event.key))
        {
            if (localPlayer)
                RemovePlayer(localPlayer.Get());
            return;
        }
        if (event.kind != Network::DataReceived)
            return;
        const int32_t kind = event.GetMessageKind();
        if (event.key == BroadcastListenerKey)
        {
            if (kind == WireAdvert && !joined)
                OnAdvert(event);
            return;
        }
        if (!IsFromServer(event) || !localPlayer)
            return;
        switch (kind)
        {
        case WireJoinAnswer:
            OnJoinAnswer(event);
            break;
        case WirePlayerJoined:
            OnPlayerJoined(event);
            break;
        case WirePlayerLeft:
            OnPlayerLeft(event);
            break;
        case WireCreateObject:
            OnCreateObject(event.GetPayload(), event.GetPayloadLength());
            break;
        case WireRemoveObject:
            OnRemoveObject(event, nullptr);
            break;
        case WireObjectSync:
            OnObjectSync(event);
            break;
        case WireText:
            OnText(event, nullptr);
            break;
        case WireData:
            OnData(event, nullptr);
            break;
        case WireLevelName:
            OnLevelName(event);
            break;
        case WireFullState:
            // A long message cut short on the host's connection is not finished after it.
            if (event.key == ClientTcpKey)
                assembly.Clear();
            OnFullState(event.GetPayload(), event.GetPayloadLength());
            break;
        case WireMessagePart:
            OnMessagePart(event);
            break;
        case WireFullStateRefused:
            OnFullStateRefused(event);
            break;
        case WireLetGo:
            OnLetGo(event);
            break;
        case WirePing:
            AnswerPing();
            break;
        default:
            break;
        }
    }

    // ---------------------------------------------------------------- joins

    void MarrowNet::AnswerJoin(const Network::SocketAddress& to, int32_t answer)
    {
        Send(WireJoinAnswer, &answer, sizeof(answer), to, true);
    }

    void MarrowNet::RefuseJoin(const Network::SocketAddress& to, int32_t answer)
    {
        AnswerJoin(to, answer);
        EndJoin(to);
    }

    // The connection is read no more and is closed once the grace has
    // passed, time for an answer sent to it to arrive.
    void MarrowNet::EndJoin(const Network::SocketAddress& to)
    {
        session->EndConnection(ServerListenerKey, to, RefusalGraceMs);
    }

    // A request is checked in the order of what each check reads: nothing
    // (a full session), the password, then the player's record. A password
    // that cannot be read is not the session's. A record that cannot be
    // read has no answer on the wire: the connection is only ended.
    void MarrowNet::OnJoinRequest(const Network::NetworkEvent& event)
    {
        // A request read before its connection was ended (a second one
        // sent with a refused one, say) is not heard.
        if (!session->IsConnectionOpen(ServerListenerKey, event.address))
            return;
        if (allPlayers->GetMembers().size() >= static_cast<size_t>(maxPlayers))
            return RefuseJoin(event.address, JoinSessionFull);
        Core::String password;
        if (session->HasPassword() &&
            (!ReadJoinPassword(event.GetPayload(), event.GetPayloadLength(), password) ||
             !ConstantTimeEquals(password, session->GetPassword())))
            return RefuseJoin(event.address, JoinWrongPassword);
        JoinRequestMessage request;
        if (!ReadJoinRequest(event.GetPayload(), event.GetPayloadLength(), request))
            return EndJoin(event.address);
        PlayerPointer player(new MarrowPlayer(request.player.name, ++playerCounter));
        // The player is known by the connection it came on, whatever its
        // record claims.
        player->address = event.address;
        if (allPlayers->ContainsPlayerId(player->id))
            return RefuseJoin(event.address, JoinIdTaken);
        if (!Tell(new NetPlayerMessage(NetJoinRequest, player.Get())))
            return RefuseJoin(event.address, JoinRefused);
        // A member's connection may carry what the game sends, not only
        // what a stranger may. A joiner whose connection has gone (or been
        // refused) while its request waited is not added: nobody would hear
        // it leave.
        if (!session->AdmitConnection(ServerListenerKey, event.address))
            return;
        AnswerJoin(event.address, static_cast<int32_t>(player->id));
        SendPlayerListTo(player.Get());
        AddPlayer(player.Get());
    }

    void MarrowNet::OnJoinAnswer(const Network::NetworkEvent& event)
    {
        int32_t answer = 0;
        if (joined || joinAnswered || !ReadJoinAnswer(event.GetPayload(), event.GetPayloadLength(), answer))
            return;
        joinAnswered = true;
        joinAnswer = answer;
        auto* message = new NetDataMessage(NetJoinResult);
        message->data = &joinAnswer;
        message->size = sizeof(joinAnswer);
        Tell(message);
        if (answer < 1)
            return;
        joined = true;
        followedLevel.reset();
        session->StopListeningForBroadcasts(false);
        PlayerPointer self = localPlayer;
        allPlayers->RemovePlayer(self->id);
        self->id = static_cast<uint32_t>(answer);
        allPlayers->AddPlayer(self.Get());
    }

    // A client holds the players its host may have: no more than a host
    // takes, each no longer than a join request may name it.
    void MarrowNet::OnPlayerJoined(const Network::NetworkEvent& event)
    {
        if (event.GetPayloadLength() > StrangerHoldBytes)
            return;
        PlayerPointer player(new MarrowPlayer());
        if (!ReadPlayerRecord(event.GetPayload(), event.GetPayloadLength(), *player) || player->id == 0)
            return;
        if (player->id == localPlayer->id)
            return;
        if (!allPlayers->ContainsPlayerId(player->id) && allPlayers->GetMembers().size() >= MaxSessionPlayers)
            return;
        AddPlayer(player.Get());
    }

    void MarrowNet::OnPlayerLeft(const Network::NetworkEvent& event)
    {
        PlayerPointer record(new MarrowPlayer());
        if (!ReadPlayerRecord(event.GetPayload(), event.GetPayloadLength(), *record))
            return;
        PlayerPointer member(FindPlayer(record->id));
        if (!member && record->host)
            member = record;
        if (member)
            RemovePlayer(member.Get());
    }

    // --------------------------------------------------------------- groups

    void MarrowNet::OnCreateGroup(const Network::NetworkEvent& event, MarrowPlayer* sender)
    {
        GroupMessage message;
        if (!ReadCreateGroup(event.GetPayload(), event.GetPayloadLength(), message) || message.ownerId != sender->id)
            return;
        if (message.groupId == allPlayers->id || FindGroup(message.groupId, sender) != nullptr ||
            !MayKeepGroup(message.name, sender))
            return;
        GroupPointer group(new MarrowGroup(message.name, message.groupId));
        group->SetOwner(sender);
        for (uint32_t memberId : message.members)
            group->AddPlayer(FindPlayer(memberId));
        groups.push_back(group);
    }

    void MarrowNet::OnDestroyGroup(const Network::NetworkEvent& event, MarrowPlayer* sender)
    {
        uint32_t ownerId = 0;
        uint32_t groupId = 0;
        if (!ReadIdPair(event.GetPayload(), event.GetPayloadLength(), ownerId, groupId) || ownerId != sender->id)
            return;
        std::erase_if(groups, [sender, groupId](const GroupPointer& group) {
            return group->id == groupId && group->GetOwner() == sender;
        });
    }

    // ---------------------------------------------------------- texts, data

    void MarrowNet::OnText(const Network::NetworkEvent& event, MarrowPlayer* sender)
    {
        TextMessage message;
        if (!ReadText(event.GetPayload(), event.GetPayloadLength(), message))
            return;
        if (!server)
        {
            MarrowPlayer* from = FindPlayer(message.senderId);
            if (from != nullptr && from != localPlayer.Get())
                Tell(new NetTextMessage(from, message.text));
            return;
        }
        if (message.senderId != sender->id)
            return;
        if (MarrowGroup* group = FindGroup(message.groupId, sender))
        {
            Relay(WireText, event, sender, group, nullptr);
            if (group->ContainsPlayerId(localPlayer->id))
                Tell(new NetTextMessage(sender, message.text));
        }
        else if (MarrowPlayer* target = FindPlayer(message.groupId))
        {
            // A text to one player carries that player's id as its group.
            if (target->local)
                Tell(new NetTextMessage(sender, message.text));
            else
                Relay(WireText, event, sender, nullptr, target);
        }
    }

    void MarrowNet::OnData(const Network::NetworkEvent& event, MarrowPlayer* sender)
    {
        DataMessage message;
        if (!ReadData(event.GetPayload(), event.GetPayloadLength(), message))
            return;
        MarrowPlayer* from = server ? sender : FindPlayer(message.senderId);
        if (from == nullptr || message.senderId != from->id || from == localPlayer.Get())
            return;
        bool tellGame = !server;
        if (server)
        {
            MarrowGroup* group = FindGroup(message.groupId, sender);
            if (group == nullptr)
                return;
            Relay(WireData, event, sender, group, nullptr);
            tellGame = group->ContainsPlayerId(localPlayer->id);
        }
        if (!tellGame)
            return;
        auto* data = new NetDataMessage(NetData);
        data->value = message.value;
        data->size = message.size;
        data->data = message.data;
        data->sender = from;
        Tell(data);
    }

    // -------------------------------------------------- adverts, level, input

    void MarrowNet::OnAdvert(const Network::NetworkEvent& event)
    {
        AdvertMessage advert;
        if (!ReadAdvert(event.GetPayload(), event.GetPayloadLength(), advert))
            return;
        MarrowBroadcast found;
        found.hostName = advert.hostName;
        found.networkId = advert.networkId;
        found.address = advert.address;
        found.maxPlayers = advert.maxPlayers;
        found.players = advert.players;
        found.passwordProtected = advert.passwordProtected;
        AddFoundSession(found);
    }

    // A client follows its host's level: a level of another name, and a
    // level the host started since the one this client last followed (a
    // restart under the same name included). A number older than that one
    // is a late datagram. A host that sends the name alone is followed by
    // the name.
    void MarrowNet::OnLevelName(const Network::NetworkEvent& event)
    {
        LevelNameMessage message;
        if (world == nullptr || !ReadLevelName(event.GetPayload(), event.GetPayloadLength(), message) ||
            message.name.empty())
            return;
        bool follow = world->GetLevelName() != message.name;
        if (message.number)
        {
            const uint32_t number = *message.number;
            if (followedLevel && static_cast<int32_t>(number - *followedLevel) < 0)
                return;
            follow = follow || !followedLevel || number != *followedLevel;
            followedLevel = number;
        }
        if (follow)
            world->GoToLevel(message.name);
    }

    void MarrowNet::OnPlayerInput(const Network::NetworkEvent& event, MarrowPlayer* sender)
    {
        uint32_t playerId = 0;
        const uint8_t* rest = nullptr;
        size_t restSize = 0;
        ReadPlayerId(event.GetPayload(), event.GetPayloadLength(), playerId, rest, restSize);
        if (event.GetMessageKind() == WireKeyboard)
        {
            if (restSize % KeyRecordSize != 0 || restSize > MaxKeyRecords * KeyRecordSize || !sender->keyboard)
                return;
            sender->keyboard->SetKeyRecords(rest, static_cast<uint32_t>(restSize));
            return;
        }
        if (restSize == sizeof(Input::MouseStateRecord) && sender->mouse)
            sender->mouse->SetStateRecord(rest, static_cast<uint32_t>(restSize));
    }
}
