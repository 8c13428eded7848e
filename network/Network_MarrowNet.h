#pragma once

// The game-facing network layer: at most one is active. This build carries
// no session transport, so a started layer never hosts, joins or finds a
// session: every game runs as a local, single-player game and the calls
// below answer as they do with no session.

#include "Core_File.h"
#include "Core_String.h"

#include <cstdint>
#include <vector>

namespace Input
{
class Keyboard;
class Mouse;
}

namespace Marrowgate
{
    class GameObject;

    // Network identity of a game object.
    class NetObjectID
    {
    public:
        NetObjectID(uint32_t ownerPlayerId, uint32_t objectIdValue) : objectId(objectIdValue), ownerId(ownerPlayerId) {}
        uint32_t objectId = 0;
        uint32_t ownerId = 0;
    };

    // Per-object network component.
    class MarrowComponentManager
    {
    public:
        void* first = nullptr;
        void* second = nullptr;
        void* third = nullptr;
    };

    // The memory stream of network messages.
    class NetworkFile : public Core::MemoryFile
    {
    public:
        static Core::File& WriteString(Core::File& stream, const Core::String& text);
        // A length of 0 leaves text unchanged.
        static Core::File& ReadString(Core::File& stream, Core::String& text);
    };

    // A session member.
    class MarrowPlayer
    {
    public:
        explicit MarrowPlayer(uint32_t playerId) : id(playerId) {}
        uint32_t GetID() const { return id; }
        Input::Keyboard* GetKeyboard() const;
        Input::Mouse* GetMouse() const;

    private:
        uint32_t id = 0;
    };

    // A session found on the network.
    class MarrowBroadcast
    {
    public:
        Core::String gameName;
        Core::String sessionName;
        uint32_t players = 0;
        uint32_t maxPlayers = 0;
    };

    // Messages handed to the game's message callback.
    class NetMessage
    {
    public:
        explicit NetMessage(int32_t messageKind) : kind(messageKind) {}
        virtual ~NetMessage() = default;
        int32_t kind = 0;
    };

    class NetSessionMessage : public NetMessage
    {
    public:
        using NetMessage::NetMessage;
    };

    class NetPlayerMessage : public NetMessage
    {
    public:
        NetPlayerMessage(int32_t messageKind, MarrowPlayer* who) : NetMessage(messageKind), player(who) {}
        MarrowPlayer* player = nullptr;
    };

    class NetTextMessage : public NetMessage
    {
    public:
        NetTextMessage(MarrowPlayer* from, const Core::String& body) : NetMessage(6), text(body), sender(from) {}
        Core::String text;
        MarrowPlayer* sender = nullptr;
    };

    class NetDataMessage : public NetMessage
    {
    public:
        using NetMessage::NetMessage;
        uint32_t value = 0;
        uint32_t size = 0;
        const void* data = nullptr;
        MarrowPlayer* sender = nullptr;
    };

    using NetMessageCallback = bool (*)(NetMessage* message);

    class MarrowNet
    {
    public:
        MarrowNet() = default;
        ~MarrowNet();
        MarrowNet(const MarrowNet&) = delete;
        MarrowNet& operator=(const MarrowNet&) = delete;

        // False when a network layer is already active.
        bool Start(bool server, NetMessageCallback callback, const Core::String& gameName,
                   const Core::String& password, int32_t sessionValueA, int32_t sessionValueB, int32_t sendRate,
                   uint16_t port, int32_t reserved);
        bool Host(const Core::String& sessionName, int32_t maxPlayers, int32_t localPlayers, float timeout);
        bool Join(const Core::String& playerName, const MarrowBroadcast& session, const Core::String& password);
        // True when this layer was active and has stopped.
        bool Shutdown();

        bool IsActive() const { return active == this; }
        bool IsNetworkGame() const;
        bool IsServer() const { return IsActive() && server; }
        MarrowPlayer* FindPlayer(uint32_t playerId) const;

        void ResetRemoteKeyboards(float dt);
        void Update(float dt);

        bool SendToGroup(uint32_t kind, const void* data, uint32_t size, uint32_t group, bool reliable);
        bool SendCreateObject(GameObject* object, uint32_t layerIndex, NetObjectID* owner);
        bool SendRemoveObject(GameObject* object);
        void RemoveAllNetworkObjects();
        void ListenForSessions();
        void ClearNetworkPrototypes();
        GameObject* FindNetworkPrototype(const Core::String& networkName) const;

        void SetGameName(const Core::String& name) { gameName = name; }
        const Core::String& GetGameName() const { return gameName; }
        const std::vector<MarrowBroadcast>& GetFoundSessions() const { return foundSessions; }

    private:
        Core::String gameName;
        std::vector<MarrowBroadcast> foundSessions;
        NetMessageCallback callback = nullptr;
        bool server = false;
        static MarrowNet* active;
    };
}
