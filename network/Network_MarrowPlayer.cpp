/*
 * Picks a player's input devices, carries player records to and from payloads, and keeps the
 * members of a group. WriteRecord and ReadRecord handle the same fields in the same order, so they
 * must change together. A group holds its members in ascending id order with no id twice;
 * AddPlayer keeps that order, and it holds only while no member's id changes inside the group.
 * Lookups walk the members in that order and return a raw pointer, or null when nothing matches.
 */
#include "Network_MarrowPlayer.h"

#include "Core_ScriptBinding.h"
#include "Network_Payload.h"

#include <algorithm>

namespace Marrowgate
{
    Input::Keyboard* MarrowPlayer::GetKeyboard() const
    {
        // Both flags are needed: a host read from a record has local false, so it resolves to its
        // own keyboard pointer and not to this machine's device.
        if (local && host)
            return Input::GetKeyboard();
        return keyboard.Get();
    }

    Input::Mouse* MarrowPlayer::GetMouse() const
    {
        if (local && host)
            return Input::GetMouse();
        return mouse.Get();
    }

    void MarrowPlayer::PushToScript(lua_State* state)
    {
        LuaBinding::PushObject(state, this, "MarrowPlayer");
    }

    void MarrowPlayer::WriteRecord(Network::PayloadWriter& writer) const
    {
        writer.Write(id);
        writer.Write(static_cast<uint8_t>(host ? 1 : 0));
        writer.WriteAddress(address);
        writer.WriteText(name);
    }

    bool MarrowPlayer::ReadRecord(Network::PayloadReader& reader)
    {
        // Locals take the fields first, so a short record returns false and leaves the player as
        // it was.
        uint32_t readId = 0;
        uint8_t hostFlag = 0;
        Network::SocketAddress readAddress;
        Core::String readName;
        if (!reader.Read(readId) || !reader.Read(hostFlag) || !reader.ReadAddress(readAddress) ||
            !reader.ReadText(readName))
            return false;
        id = readId;
        host = hostFlag != 0;
        address = readAddress;
        name = readName;
        // The record carries no local flag, so a player filled from one counts as remote even if
        // the object was local before.
        local = false;
        return true;
    }

    void MarrowGroup::PushToScript(lua_State* state)
    {
        LuaBinding::PushObject(state, this, "MarrowGroup");
    }

    bool MarrowGroup::AddPlayer(MarrowPlayer* player)
    {
        if (player == nullptr || ContainsPlayerId(player->id))
            return false;
        // Finds the first member whose id is not below the new one: with ids 2, 5 and 9, adding 7
        // stops at 9 and gives 2, 5, 7, 9.
        auto place = std::lower_bound(members.begin(), members.end(), player->id,
                                      [](const PlayerPointer& member, uint32_t id) { return member->id < id; });
        members.insert(place, PlayerPointer(player));
        return true;
    }

    bool MarrowGroup::RemovePlayer(uint32_t playerId)
    {
        auto found = std::find_if(members.begin(), members.end(),
                                  [playerId](const PlayerPointer& member) { return member->id == playerId; });
        if (found == members.end())
            return false;
        // Erasing keeps the order of the others. The group's owner is a separate pointer and stays
        // set even if this player was the owner.
        members.erase(found);
        return true;
    }

    bool MarrowGroup::RemovePlayer(const Core::String& playerName)
    {
        MarrowPlayer* player = FindPlayerByName(playerName);
        // Names may repeat within a group; only the match with the lowest id is removed.
        return player != nullptr && RemovePlayer(player->id);
    }

    MarrowPlayer* MarrowGroup::FindPlayer(uint32_t playerId) const
    {
        for (const PlayerPointer& member : members)
        {
            if (member->id == playerId)
                return member.Get();
        }
        return nullptr;
    }

    MarrowPlayer* MarrowGroup::FindPlayerByName(const Core::String& playerName) const
    {
        for (const PlayerPointer& member : members)
        {
            if (member->name == playerName)
                return member.Get();
        }
        return nullptr;
    }

    MarrowPlayer* MarrowGroup::FindPlayerByAddress(const Network::SocketAddress& playerAddress) const
    {
        for (const PlayerPointer& member : members)
        {
            if (member->address.SameEndpoint(playerAddress))
                return member.Get();
        }
        return nullptr;
    }

    void MarrowBroadcast::PushToScript(lua_State* state)
    {
        LuaBinding::PushObject(state, this, "MarrowBroadcast");
    }
}
