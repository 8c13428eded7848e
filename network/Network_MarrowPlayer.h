#pragma once

// Members of a network session and named groups of them.

#include "Core_Object.h"
#include "Core_ScriptFaces.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Network_Address.h"

#include <cstdint>
#include <vector>

namespace Network
{
    class PayloadReader;
    class PayloadWriter;
}

namespace Marrowgate
{
    class MarrowPlayer : public Core::Object
    {
    public:
        MarrowPlayer() = default;
        explicit MarrowPlayer(uint32_t playerId) : id(playerId) {}
        MarrowPlayer(const Core::String& playerName, uint32_t playerId) : name(playerName), id(playerId) {}

        void PushToScript(lua_State* state) override;
        const char* GetClassName() const override { return "Marrowgate::MarrowPlayer"; }

        // The game's own devices for the local host player; the replicated
        // ones (fed from the player's input messages) otherwise.
        Input::Keyboard* GetKeyboard() const;
        Input::Mouse* GetMouse() const;

        uint32_t GetID() const { return id; }
        const Core::String& GetName() const { return name; }
        bool IsLocal() const { return local; }
        bool IsHost() const { return host; }
        float GetPingTime() const { return pingTime; }

        // The player record: uint32 id, uint8 host flag, the 16-byte
        // address, the zero-terminated name. The local flag is not carried.
        void WriteRecord(Network::PayloadWriter& writer) const;
        bool ReadRecord(Network::PayloadReader& reader);

        Core::SmartPtr<Input::Keyboard> keyboard;
        Core::SmartPtr<Input::Mouse> mouse;
        Core::String name;
        uint32_t id = 0;
        bool local = false;
        bool host = false;
        Network::SocketAddress address;
        bool hasFullState = false;
        float pingTime = 0.0f;
    };

    using PlayerPointer = Core::SmartPtr<MarrowPlayer>;

    class MarrowGroup : public Core::Object
    {
    public:
        MarrowGroup() = default;
        MarrowGroup(const Core::String& groupName, uint32_t groupId) : name(groupName), id(groupId) {}

        void PushToScript(lua_State* state) override;
        const char* GetClassName() const override { return "Marrowgate::MarrowGroup"; }
        int GetSize() const override { return static_cast<int>(members.size()); }

        // Members stay sorted by id; false for null or an id present.
        bool AddPlayer(MarrowPlayer* player);
        bool RemovePlayer(uint32_t playerId);
        bool RemovePlayer(const Core::String& playerName);
        MarrowPlayer* FindPlayer(uint32_t playerId) const;
        MarrowPlayer* FindPlayerByName(const Core::String& playerName) const;
        MarrowPlayer* FindPlayerByAddress(const Network::SocketAddress& address) const;
        bool ContainsPlayerId(uint32_t playerId) const { return FindPlayer(playerId) != nullptr; }
        std::vector<PlayerPointer> GetPlayers() const { return members; }
        const std::vector<PlayerPointer>& GetMembers() const { return members; }
        void SetOwner(MarrowPlayer* player) { owner = player; }
        MarrowPlayer* GetOwner() const { return owner.Get(); }
        void Clear() { members.clear(); }

        const Core::String& GetName() const { return name; }
        uint32_t GetID() const { return id; }

        Core::String name;
        uint32_t id = 0;

    private:
        PlayerPointer owner;
        std::vector<PlayerPointer> members;
    };

    using GroupPointer = Core::SmartPtr<MarrowGroup>;

    // A session heard of through its advert.
    class MarrowBroadcast
    {
    public:
        virtual ~MarrowBroadcast() = default;
        virtual void* GetScript() const { return nullptr; }
        virtual void PushToScript(lua_State* state);
        // Its userdata in scripts stop pointing at it when it is destroyed.
        const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

        Core::String hostName;
        Core::String networkId;
        Network::SocketAddress address;
        uint32_t maxPlayers = 0;
        uint32_t players = 0;
        float age = 0.0f;
        uint8_t passwordProtected = 0;

    private:
        LuaBinding::FaceMark faceMark;
    };
}
