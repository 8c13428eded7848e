/*
 * Exposes the network layer to Lua as four tables of methods. A method gets its native object as
 * self and its script arguments from stack index 1 on, calls the object, and hands the answer to
 * one of the Push helpers, whose return value is the number of Lua results. Returning 0 gives the
 * script no value, which reads as nil in an assignment; several methods use that for unusable
 * arguments and keep false for an operation that was refused. Register ties the row arrays to
 * their table names.
 */
#include "Network_ScriptTables.h"

#include "Core_ScriptBinding.h"
#include "Network_MarrowNet.h"

namespace Marrowgate::NetworkScriptTables
{
    namespace
    {
        // Returns the count of pushed values, as the other Push helpers do, so that a method can
        // end with "return PushBool(...)".
        int PushBool(lua_State* state, bool value)
        {
            lua_pushboolean(state, value ? 1 : 0);
            return 1;
        }

        int PushNumber(lua_State* state, double value)
        {
            lua_pushnumber(state, value);
            return 1;
        }

        int PushText(lua_State* state, const Core::String& text)
        {
            // Pushed with its size, so a zero byte inside the text does not cut it short.
            lua_pushlstring(state, text.data(), text.size());
            return 1;
        }

        int PushPlayer(lua_State* state, MarrowPlayer* player)
        {
            // Nothing is pushed for null, so the count must be 0 as well; a lookup that finds
            // nobody can therefore be passed straight in.
            if (player == nullptr)
                return 0;
            player->PushToScript(state);
            return 1;
        }

        int PushGroup(lua_State* state, MarrowGroup* group)
        {
            if (group == nullptr)
                return 0;
            group->PushToScript(state);
            return 1;
        }

        MarrowPlayer* ToPlayer(lua_State* state, int index)
        {
            // The name must match the one Register gives the player table, so a rename has to
            // change both.
            return LuaBinding::ToObject<MarrowPlayer>(state, index, {"MarrowPlayer"});
        }

        MarrowGroup* ToGroup(lua_State* state, int index)
        {
            // SendTextMessage depends on a null result here to tell a group argument from an echo
            // flag.
            return LuaBinding::ToObject<MarrowGroup>(state, index, {"MarrowGroup"});
        }

        // A player by id (number) or name (text) in a group.
        MarrowPlayer* QueryPlayerIn(const MarrowGroup& group, lua_State* state)
        {
            // The exact type is compared because lua_isnumber also accepts numeric text: the
            // number 7 is looked up as an id, but the text "7" as a name.
            if (lua_type(state, 1) == LUA_TNUMBER)
                return group.FindPlayer(static_cast<uint32_t>(LuaBinding::ToInt(state, 1)));
            if (lua_type(state, 1) == LUA_TSTRING)
                return group.FindPlayerByName(lua_tostring(state, 1));
            // Null covers other argument types too, including a player object; RemovePlayer below
            // tries that form itself.
            return nullptr;
        }

        // ------------------------------------------------------------ layer

        int AddBaseNetObject(MarrowNet& self, lua_State* state)
        {
            NetworkWorld* world = self.GetWorld();
            Core::Object* object = LuaBinding::ToEngineObject(state, 1);
            // Unusable arguments return no value, while an add that the network turns down returns
            // false, so a script can tell the two apart.
            if (world == nullptr || object == nullptr || lua_type(state, 2) != LUA_TSTRING)
                return 0;
            return PushBool(state, self.AddBaseNetObject(world->AsGameObject(object), lua_tostring(state, 2)));
        }

        int RemoveNetObjectsControlledBy(MarrowNet& self, lua_State* state)
        {
            self.RemoveNetObjectsControlledBy(ToPlayer(state, 1));
            return 0;
        }

        int CreateGroup(MarrowNet& self, lua_State* state)
        {
            if (lua_type(state, 1) != LUA_TSTRING)
                return 0;
            // The id is drawn before the outcome is known, so a creation that is refused has still
            // asked for one. The local pointer stays in scope until the group has been pushed.
            Core::SmartPtr<MarrowGroup> group(new MarrowGroup(lua_tostring(state, 1), self.NextGroupId()));
            // Players start at argument 2, after the name: CreateGroup("red", a, b) has a top of 3
            // and adds indexes 2 and 3. They join before the network is given the group, so it
            // receives the group with its members already in place.
            for (int index = 2; index <= lua_gettop(state); ++index)
                group->AddPlayer(ToPlayer(state, index));
            return self.CreateGroup(group.Get()) ? PushGroup(state, group.Get()) : 0;
        }

        int DestroyGroup(MarrowNet& self, lua_State* state)
        {
            return PushBool(state, self.DestroyGroup(ToGroup(state, 1)));
        }

        // (reliable, text [, echo]) to all, or (reliable, text, group, echo).
        int SendTextMessage(MarrowNet& self, lua_State* state)
        {
            if (lua_gettop(state) < 2 || lua_type(state, 2) != LUA_TSTRING)
                return 0;
            // Lua counts everything but nil and false as true, so a script that passes 0 here asks
            // for a reliable send.
            const bool reliable = lua_toboolean(state, 1) != 0;
            const Core::String text = lua_tostring(state, 2);
            // The third argument decides the form. With a group there, echo is the fourth
            // argument; otherwise the third is itself the echo flag. A missing flag reads as false
            // in both forms.
            if (MarrowGroup* group = ToGroup(state, 3))
                return PushBool(state, self.SendTextToGroup(reliable, text, group, lua_toboolean(state, 4) != 0));
            return PushBool(state, self.SendTextToAll(reliable, text, lua_toboolean(state, 3) != 0));
        }

        int SendTextMessageToPlayer(MarrowNet& self, lua_State* state)
        {
            // The player is required, so three arguments are the least; echo is the optional
            // fourth and reads as false when left out.
            if (lua_gettop(state) < 3 || lua_type(state, 2) != LUA_TSTRING)
                return 0;
            return PushBool(state, self.SendTextToPlayer(lua_toboolean(state, 1) != 0, lua_tostring(state, 2),
                                                         ToPlayer(state, 3), lua_toboolean(state, 4) != 0));
        }

        // Data messages are not offered to scripts.
        int SendDataMessage(MarrowNet&, lua_State*) { return 0; }

        int QueryPlayer(MarrowNet& self, lua_State* state)
        {
            return PushPlayer(state, QueryPlayerIn(*self.GetAllPlayers(), state));
        }

        int QueryGroup(MarrowNet& self, lua_State* state)
        {
            // Read ahead of the type test because the lookups by id and by name both take the
            // owner.
            MarrowPlayer* owner = ToPlayer(state, 2);
            if (lua_type(state, 1) == LUA_TNUMBER)
                return PushGroup(state, self.FindGroup(static_cast<uint32_t>(LuaBinding::ToInt(state, 1)), owner));
            if (lua_type(state, 1) == LUA_TSTRING)
                return PushGroup(state, self.FindGroupByName(lua_tostring(state, 1), owner));
            return 0;
        }

        int GetSessionPlayers(MarrowNet& self, lua_State* state)
        {
            const auto& members = self.GetAllPlayers()->GetMembers();
            // An empty session gives no value rather than an empty table, so a script has to test
            // for nil before it walks the result. GetSessionPlayersNumber answers 0 in the same
            // case.
            if (members.empty())
                return 0;
            lua_createtable(state, static_cast<int>(members.size()), 0);
            // Lua sequences start at 1, so three members get the keys 1, 2 and 3, in the order the
            // group holds them.
            int key = 1;
            for (const PlayerPointer& member : members)
            {
                member->PushToScript(state);
                // The member's value is on top and the table just below it, hence -2. The call
                // pops the value, which leaves the table on top for the next pass and, after the
                // last one, as the single result.
                lua_rawseti(state, -2, key++);
            }
            return 1;
        }

        int GetSessionPlayersNumber(MarrowNet& self, lua_State* state)
        {
            return PushNumber(state, static_cast<double>(self.GetAllPlayers()->GetMembers().size()));
        }

        // With no local player the script gets no value, through the null case of PushPlayer.
        int GetLocalPlayer(MarrowNet& self, lua_State* state) { return PushPlayer(state, self.GetLocalPlayer()); }
        int GetBroadcastTimeOut(MarrowNet& self, lua_State* state) { return PushNumber(state, self.GetBroadcastTimeOut()); }

        // Pairs each script name with its function. The null pair marks the end, so new rows go
        // above it. Both data message names share one function, which ignores its arguments and
        // returns nothing.
        const LuaBinding::Row<MarrowNet> netRows[] = {
            {"AddBaseNetObject", &AddBaseNetObject},
            {"RemoveNetObjectsControlledBy", &RemoveNetObjectsControlledBy},
            {"CreateGroup", &CreateGroup},
            {"DestroyGroup", &DestroyGroup},
            {"SendTextMessage", &SendTextMessage},
            {"SendTextMessageToPlayer", &SendTextMessageToPlayer},
            {"SendDataMessage", &SendDataMessage},
            {"SendDataMessageToPlayer", &SendDataMessage},
            {"QueryPlayer", &QueryPlayer},
            {"QueryGroup", &QueryGroup},
            {"GetSessionPlayers", &GetSessionPlayers},
            {"GetSessionPlayersNumber", &GetSessionPlayersNumber},
            {"GetLocalPlayer", &GetLocalPlayer},
            {"GetBroadcastTimeOut", &GetBroadcastTimeOut},
            {nullptr, nullptr},
        };

        // ----------------------------------------------------------- player

        const LuaBinding::Row<MarrowPlayer> playerRows[] = {
            {"GetName", [](MarrowPlayer& self, lua_State* state) { return PushText(state, self.GetName()); }},
            {"IsLocal", [](MarrowPlayer& self, lua_State* state) { return PushBool(state, self.IsLocal()); }},
            {"IsHost", [](MarrowPlayer& self, lua_State* state) { return PushBool(state, self.IsHost()); }},
            {"GetID", [](MarrowPlayer& self, lua_State* state) { return PushNumber(state, self.GetID()); }},
            {"GetPingTime", [](MarrowPlayer& self, lua_State* state) { return PushNumber(state, self.GetPingTime()); }},
            {nullptr, nullptr},
        };

        // ------------------------------------------------------------ group

        const LuaBinding::Row<MarrowGroup> groupRows[] = {
            {"GetName", [](MarrowGroup& self, lua_State* state) { return PushText(state, self.GetName()); }},
            {"GetID", [](MarrowGroup& self, lua_State* state) { return PushNumber(state, self.GetID()); }},
            {"GetOwner", [](MarrowGroup& self, lua_State* state) { return PushPlayer(state, self.GetOwner()); }},
            {"AddPlayer",
             [](MarrowGroup& self, lua_State* state) { return PushBool(state, self.AddPlayer(ToPlayer(state, 1))); }},
            {"RemovePlayer",
             [](MarrowGroup& self, lua_State* state) {
                 // An id or a name is tried first, and only among this group's members; if that
                 // finds nobody, the argument is read as a player object.
                 MarrowPlayer* player = QueryPlayerIn(self, state);
                 if (player == nullptr)
                     player = ToPlayer(state, 1);
                 // The null test has to come first, since the removal goes by the player's id. An
                 // argument that names nobody gives false, not a missing value.
                 return PushBool(state, player != nullptr && self.RemovePlayer(player->GetID()));
             }},
            {"QueryPlayer", [](MarrowGroup& self, lua_State* state) { return PushPlayer(state, QueryPlayerIn(self, state)); }},
            {"GetSize", [](MarrowGroup& self, lua_State* state) { return PushNumber(state, self.GetSize()); }},
            {nullptr, nullptr},
        };

        // ---------------------------------------------------- found session

        const LuaBinding::Row<MarrowBroadcast> broadcastRows[] = {
            {"GetNetworkID", [](MarrowBroadcast& self, lua_State* state) { return PushText(state, self.networkId); }},
            {"GetHostName", [](MarrowBroadcast& self, lua_State* state) { return PushText(state, self.hostName); }},
            {"GetSessionMaxPlayers",
             [](MarrowBroadcast& self, lua_State* state) { return PushNumber(state, self.maxPlayers); }},
            {"GetSessionPlayersNumber",
             [](MarrowBroadcast& self, lua_State* state) { return PushNumber(state, self.players); }},
            {"IsPasswordProtected",
             [](MarrowBroadcast& self, lua_State* state) { return PushBool(state, self.passwordProtected != 0); }},
            {nullptr, nullptr},
        };
    }

    // Needs a live Lua state, and the scripts can use these names only after it has run. The row
    // arrays are constants with static storage, so they outlast this call.
    void Register(lua_State* state)
    {
        LuaBinding::Register(state, LuaBinding::Table<MarrowNet>{"MarrowNet", netRows});
        LuaBinding::Register(state, LuaBinding::Table<MarrowPlayer>{"MarrowPlayer", playerRows});
        LuaBinding::Register(state, LuaBinding::Table<MarrowGroup>{"MarrowGroup", groupRows});
        LuaBinding::Register(state, LuaBinding::Table<MarrowBroadcast>{"MarrowBroadcast", broadcastRows});
    }
}
