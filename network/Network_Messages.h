#pragma once

// The wire messages between a server and its clients: their kinds and the
// flat payloads, built and parsed field by field. Every parser reads against
// the payload's length and fails on a short or malformed payload.

#include "Core_String.h"
#include "Network_Address.h"
#include "Network_MarrowPlayer.h"
#include "Network_NetworkFile.h"
#include "Network_Payload.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Marrowgate
{
    enum WireKind : int32_t
    {
        WireAdvert = 0,
        WireJoinRequest = 1,
        WireJoinAnswer = 2,
        WirePlayerJoined = 3,
        WirePlayerLeft = 4,
        WireCreateGroup = 5,
        WireDestroyGroup = 6,
        WireCreateObject = 7,
        WireRemoveObject = 8,
        WireObjectSync = 9,
        WireText = 10,
        WireData = 11,
        WireLevelName = 12,
        WireFullState = 13,
        WireKeyboard = 14,
        WireMouse = 15,
        WireFullStateRequest = 16,
        WirePing = 17,
        WirePingAnswer = 18,
        // A piece of a message longer than a frame (Network_MessageParts.h).
        WireMessagePart = 19,
        // The host cannot send the member its full state: the member leaves.
        WireFullStateRefused = 20,
        // The host lets the member go, and says why (LetGoMessage): the
        // member leaves.
        WireLetGo = 21,
    };

    // Refusals in the join answer.
    constexpr int32_t JoinSessionFull = -1;
    constexpr int32_t JoinWrongPassword = -2;
    constexpr int32_t JoinIdTaken = -3;
    constexpr int32_t JoinRefused = -4;

    // Group id of "All_Players".
    constexpr uint32_t AllPlayersGroupId = 1;

    struct AdvertMessage
    {
        Network::SocketAddress address;
        uint32_t maxPlayers = 0;
        uint32_t players = 0;
        uint8_t passwordProtected = 0;
        Core::String hostName;
        Core::String networkId;
    };
    void WriteAdvert(Network::PayloadWriter& writer, const AdvertMessage& advert);
    bool ReadAdvert(const void* payload, size_t size, AdvertMessage& advert);

    struct JoinRequestMessage
    {
        Core::String password;
        MarrowPlayer player;
    };
    void WriteJoinRequest(Network::PayloadWriter& writer, const Core::String& password, const MarrowPlayer& player);
    bool ReadJoinRequest(const void* payload, size_t size, JoinRequestMessage& request);
    // The password that starts a join request, whatever follows it.
    bool ReadJoinPassword(const void* payload, size_t size, Core::String& password);

    bool ReadPlayerRecord(const void* payload, size_t size, MarrowPlayer& player);

    struct GroupMessage
    {
        uint32_t ownerId = 0;
        uint32_t groupId = 0;
        Core::String name;
        std::vector<uint32_t> members;
    };
    void WriteCreateGroup(Network::PayloadWriter& writer, const GroupMessage& group);
    // The member ids run to the end of the payload in whole uint32.
    bool ReadCreateGroup(const void* payload, size_t size, GroupMessage& group);
    // Two uint32: the owner and the group (destroy group), or the owner
    // player and the object (remove object).
    bool ReadIdPair(const void* payload, size_t size, uint32_t& first, uint32_t& second);

    struct TextMessage
    {
        uint32_t senderId = 0;
        uint32_t groupId = 0;
        Core::String text;
    };
    void WriteText(Network::PayloadWriter& writer, const TextMessage& message);
    bool ReadText(const void* payload, size_t size, TextMessage& message);

    struct DataMessage
    {
        uint32_t senderId = 0;
        uint32_t groupId = 0;
        int32_t value = 0;
        int32_t size = 0;
        const uint8_t* data = nullptr;  // into the payload; null for size 0
    };
    void WriteData(Network::PayloadWriter& writer, uint32_t senderId, uint32_t groupId, int32_t value,
                   const void* data, int32_t size);
    bool ReadData(const void* payload, size_t size, DataMessage& message);

    // A payload that starts with a player id (input, full-state request,
    // ping, ping answer); rest points past it.
    bool ReadPlayerId(const void* payload, size_t size, uint32_t& playerId, const uint8_t*& rest, size_t& restSize);

    // A zero-terminated text filling the payload.
    bool ReadTextPayload(const void* payload, size_t size, Core::String& text);

    // The level name: the server's level name, zero-terminated, then the
    // number of the level's start on the server (a uint32 that counts the
    // server's level starts). A reader that knows only the name reads the
    // text and stops there; a payload of the name alone has no number.
    struct LevelNameMessage
    {
        Core::String name;
        std::optional<uint32_t> number;
    };
    void WriteLevelName(Network::PayloadWriter& writer, const Core::String& name, uint32_t number);
    bool ReadLevelName(const void* payload, size_t size, LevelNameMessage& message);

    bool ReadJoinAnswer(const void* payload, size_t size, int32_t& answer);

    // Why a host lets a member go: the member's id, the reason and the
    // bytes the host held for it.
    enum class LetGoReason : uint32_t
    {
        // Its own messages waiting passed a member's bound: it does not read.
        Unread = 1,
        // What the host held for all its members passed their bound, and
        // this member held most.
        HostFull = 2,
    };
    struct LetGoMessage
    {
        uint32_t playerId = 0;
        LetGoReason reason = LetGoReason::Unread;
        uint64_t heldBytes = 0;
    };
    void WriteLetGo(Network::PayloadWriter& writer, const LetGoMessage& message);
    // False for a reason this reader does not know.
    bool ReadLetGo(const void* payload, size_t size, LetGoMessage& message);

    // The heads of the object messages, which are network streams: an
    // object entry (create object, and each entry of a full state) starts
    // with the layer index and the network name; a sync with the server's
    // object count, the owner id and the object id. The object's own record
    // follows either.
    bool ReadObjectEntryHead(NetworkFile& file, uint32_t& layerIndex, Core::String& networkName);
    bool ReadSyncHead(NetworkFile& file, uint32_t& ownerId, uint32_t& objectId);
}
