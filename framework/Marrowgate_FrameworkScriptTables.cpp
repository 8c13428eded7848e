/*
 * Exposes the game, its levels, layers and viewports to Lua scripts. Each entry receives the
 * engine object as self and the script's arguments from stack index 1, checks them, calls the
 * object, and returns how many values it pushed. The row arrays pair script names with entries,
 * the tables at the end give each array its class name, and Register installs them in a Lua state.
 * Setters given missing or mistyped arguments generally do nothing instead of raising an error, so
 * a script sees no sign of a refused call.
 */
#include "Marrowgate_FrameworkScriptTables.h"

#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_GameServices.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_ScriptEntries.h"
#include "Marrowgate_Viewport.h"
#include "Physics_PhysicsEngine.h"

#include <algorithm>
#include <vector>

namespace Marrowgate
{
    namespace
    {
        using LuaBinding::ToInt;

        // ------------------------------------------------------------ values

        bool HasArguments(lua_State* state, int count)
        {
            // Counts stack slots, not useful values: an explicit nil passed by the script counts
            // as an argument, so entries that care about the type test it as well.
            return lua_gettop(state) >= count;
        }

        bool IsNumber(lua_State* state, int index)
        {
            // Compares the exact type, where lua_isnumber would also accept a string such as "5".
            // This is what lets entries taking an index or a name tell the two apart.
            return lua_type(state, index) == LUA_TNUMBER;
        }

        float Float(lua_State* state, int index)
        {
            // lua_tonumber gives 0 for a value that cannot be converted, so callers that must not
            // act on a false 0 test IsNumber first.
            return static_cast<float>(lua_tonumber(state, index));
        }

        // Takes the length from Lua, so zero bytes inside the string survive. Values that are
        // neither string nor number give an empty string. A number is converted in place on the
        // stack by lua_tolstring, so its type has to be tested before this call, not after.
        Core::String Text(lua_State* state, int index)
        {
            std::size_t length = 0;
            const char* text = lua_tolstring(state, index, &length);
            return text != nullptr ? Core::String(text, length) : Core::String();
        }

        // A string a saved game keeps: up to its first zero byte, all of it
        // a load gives back.
        Core::String KeptText(lua_State* state, int index)
        {
            return Core::UpToFirstZero(Text(state, index));
        }

        void PushText(lua_State* state, const Core::String& text)
        {
            // Pushes by length to match Text, so a string with zero bytes inside reaches the
            // script whole.
            lua_pushlstring(state, text.data(), text.size());
        }

        // Gives null both when the value is no engine object and when it is one of another class.
        // Several callers hand that null straight on to the engine method.
        template <class T>
        T* ObjectAt(lua_State* state, int index)
        {
            return dynamic_cast<T*>(LuaBinding::ToEngineObject(state, index));
        }

        // The return value is the entry's result count. For null nothing is pushed and 0 is
        // returned, which a script reads as nil when it assigns the result to a variable.
        int PushObject(lua_State* state, Core::Object* object)
        {
            if (object == nullptr)
                return 0;
            object->PushToScript(state);
            return 1;
        }

        int PushColor(lua_State* state, const Math::Color& colour)
        {
            LuaScript::PushColor(state, colour.r, colour.g, colour.b, colour.a);
            return 1;
        }

        // Builds a Lua array with keys from 1. Each PushToScript has to leave exactly one value on
        // top, since lua_rawseti stores the top value into the table just below it and pops it.
        // The list must hold no null entries. An empty list gives an empty table.
        template <class List>
        int PushObjectList(lua_State* state, const List& list)
        {
            lua_createtable(state, static_cast<int>(list.size()), 0);
            int key = 1;
            for (auto* object : list)
            {
                object->PushToScript(state);
                lua_rawseti(state, -2, key++);
            }
            return 1;
        }

        int PushNames(lua_State* state, const std::vector<Core::String>& names)
        {
            // Unlike PushObjectList, an empty list gives no value at all, so a script has to test
            // for nil before it loops over the names.
            if (names.empty())
                return 0;
            lua_createtable(state, static_cast<int>(names.size()), 0);
            for (std::size_t i = 0; i < names.size(); ++i)
            {
                PushText(state, names[i]);
                // Lua arrays start at 1, so names[0] goes to key 1.
                lua_rawseti(state, -2, static_cast<int>(i + 1));
            }
            return 1;
        }

        // ------------------------------------------------------------- game

        Game* TheGame(Game& self) { return &self; }

        // A thin wrapper that fixes self to Game, which gives the entry the signature the rows
        // require. The level has its own for the same reason.
        int GameObjectFunction(Game& self, lua_State* state) { return ScriptEntries::ObjectFunction(self, state); }

        int GameSetTitle(Game& self, lua_State* state)
        {
            // lua_isstring also accepts numbers, so a title of 5 is set as "5". The temporary
            // string lives until the end of the full statement, which covers the call that uses
            // its c_str.
            if (HasArguments(state, 1) && lua_isstring(state, 1))
                self.GetWindow().SetTitle(Text(state, 1).c_str());
            return 0;
        }

        int GameGetTitle(Game& self, lua_State* state)
        {
            // lua_pushstring copies the text into Lua, so the window's pointer only needs to stay
            // valid during this call.
            lua_pushstring(state, self.GetWindow().GetTitle());
            return 1;
        }

        int GameSetIcon(Game& self, lua_State* state)
        {
            if (HasArguments(state, 1) && lua_isstring(state, 1))
                self.GetWindow().SetIcon(Text(state, 1).c_str());
            return 0;
        }

        int GameGetIcon(Game& self, lua_State* state)
        {
            lua_pushstring(state, self.GetWindow().GetIcon());
            return 1;
        }

        int GameGetDirectory(Game&, lua_State* state)
        {
            PushText(state, Game::GetDirectory());
            return 1;
        }

        int GameGetExecutableName(Game&, lua_State* state)
        {
            PushText(state, Game::GetExecutableName());
            return 1;
        }

        int GameGetExecutableNameNoExtension(Game&, lua_State* state)
        {
            Core::String name = Game::GetExecutableName();
            // The length test comes first because size() - 4 is unsigned and would wrap for
            // shorter names. "game.exe" has 8 characters, matches at position 4 and becomes
            // "game". The comparison is case-sensitive, so "GAME.EXE" is pushed unchanged.
            if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
                name.resize(name.size() - 4);
            PushText(state, name);
            return 1;
        }

        // With no current level the script receives no value, not an error.
        int GameGetCurrentLevel(Game& self, lua_State* state) { return PushObject(state, self.GetCurrentLevel()); }

        int GameGetCurrentLevelIndex(Game& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetCurrentLevelIndex());
            return 1;
        }

        int GameGetLevelsCount(Game& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetLevelsCount());
            return 1;
        }

        // A number selects the level by index, a string by name. Because the type test is exact,
        // the string "2" is looked up as a name and not as index 2. Nothing is returned, so a
        // script cannot learn here whether the level exists.
        int GameGoToLevel(Game& self, lua_State* state)
        {
            if (!HasArguments(state, 1))
                return 0;
            if (IsNumber(state, 1))
            {
                const int32_t index = ToInt(state, 1);
                // A negative index is dropped before the cast, which would turn -1 into
                // 4294967295.
                if (index >= 0)
                    self.GoToLevel(static_cast<uint32_t>(index));
            }
            else if (lua_type(state, 1) == LUA_TSTRING)
            {
                self.GoToLevelByName(Text(state, 1));
            }
            return 0;
        }

        // One body for all the level changes that take no argument. The member function is a
        // template parameter, so each row gets its own plain function pointer, and no table of
        // requests is needed at run time.
        template <void (Game::*Request)()>
        int GameRequest(Game& self, lua_State*)
        {
            (TheGame(self)->*Request)();
            return 0;
        }

        // A save, load, recording or playback request: the answer is whether
        // the game took it (see Game::SaveGame).
        template <bool (Game::*Request)()>
        int GameAnsweredRequest(Game& self, lua_State* state)
        {
            lua_pushboolean(state, (TheGame(self)->*Request)());
            return 1;
        }

        // Covers the requests that take a name: saving, loading, and starting a recording or
        // playback. It always pushes one boolean. The && chain stops early, so a missing or
        // non-string name gives false without the game being asked. A number is refused here,
        // although SetTitle accepts one.
        template <bool (Game::*Request)(const Core::String&)>
        int GameNamedRequest(Game& self, lua_State* state)
        {
            const bool taken =
                HasArguments(state, 1) && lua_type(state, 1) == LUA_TSTRING && (self.*Request)(Text(state, 1));
            lua_pushboolean(state, taken);
            return 1;
        }

        int GameGetCollisionEngine(Game& self, lua_State* state)
        {
            if (self.GetCollisionEngine() == nullptr)
                return 0;
            // The engine's own PushToScript already returns the number of values pushed, so it is
            // passed on directly.
            return self.GetCollisionEngine()->PushToScript(state);
        }

        int GameGetPhysicsEngine(Game& self, lua_State* state)
        {
            return PushObject(state, self.GetPhysicsEngine());
        }

        // The game's table hands out neither the sound engine nor the scene
        // graph: both entries answer nothing.
        int GameNothing(Game&, lua_State*) { return 0; }

        int GameGetNetworkEngine(Game& self, lua_State* state)
        {
            // The network engine goes through Services rather than PushObject, which only takes a
            // Core::Object.
            return Services::PushNetworkValue(state, self.GetNetworkEngine());
        }

        int GameSetMasterVolume(Game& self, lua_State* state)
        {
            // A non-number is ignored instead of being read as 0, which would otherwise be passed
            // on as the new volume.
            if (HasArguments(state, 1) && IsNumber(state, 1))
                self.SetMasterVolume(Float(state, 1));
            return 0;
        }

        int GameGetMasterVolume(Game& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetMasterVolume());
            return 1;
        }

        int GameGetResolutionWidth(Game& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetResolutionWidth());
            return 1;
        }

        int GameGetResolutionHeight(Game& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetResolutionHeight());
            return 1;
        }

        // The game takes ownership of the actor. One already in the list is
        // refused: the game would otherwise free it twice.
        int GameAddCollisionAssets(Game& self, lua_State* state)
        {
            if (!HasArguments(state, 1))
                return 0;
            auto* actor = static_cast<Collision2D::CollisionActor*>(LuaBinding::ToAddress(state, 1, {"CollisionActor"}));
            if (actor == nullptr)
                return 0;
            // An actor already in the list is skipped silently: the script gets no value back
            // whether the actor was added or not.
            const auto& assets = self.GetCollisionAssetList();
            if (std::find(assets.begin(), assets.end(), actor) == assets.end())
                self.AddCollisionAsset(actor);
            return 0;
        }

        int GameGetCollisionAssets(Game& self, lua_State* state)
        {
            // Returns a new table on every call. Changing that table in a script does not change
            // the game's list, though its entries stand for the game's own actors.
            const auto& assets = self.GetCollisionAssetList();
            lua_createtable(state, static_cast<int>(assets.size()), 0);
            int key = 1;
            for (Collision2D::CollisionActor* actor : assets)
            {
                actor->PushToScript(state);
                lua_rawseti(state, -2, key++);
            }
            return 1;
        }

        int GameNetworkStart(Game& self, lua_State* state)
        {
            // A missing or non-string argument returns no value, while a real attempt returns true
            // or false. A script can therefore tell a wrong call, nil, from a failed start, false.
            if (!HasArguments(state, 1) || lua_type(state, 1) != LUA_TSTRING)
                return 0;
            lua_pushboolean(state, self.NetworkStart(Text(state, 1)));
            return 1;
        }

        int GameNetworkShutdown(Game& self, lua_State* state)
        {
            lua_pushboolean(state, self.NetworkShutdown());
            return 1;
        }

        int GameHostNetworkGame(Game& self, lua_State* state)
        {
            // Only the number in fourth place is checked by type. The three texts go through Text,
            // so a nil among them becomes an empty string, but all four places have to be filled
            // for the call to go ahead.
            if (!HasArguments(state, 4) || !IsNumber(state, 4))
                return 0;
            lua_pushboolean(state, self.HostNetworkGame(Text(state, 1), Text(state, 2), Text(state, 3), ToInt(state, 4)));
            return 1;
        }

        // (found session, player name, password): the session is a value
        // of GetOnlineSession or its index in the list.
        MarrowBroadcast* OnlineSessionArgument(Game& self, lua_State* state, int index)
        {
            // Negative indexes are raised to 0 before the cast to an unsigned size, so -3 asks for
            // the same session as 0. The index is passed on without a shift, unlike the keys of
            // the Lua tables built above, which start at 1.
            if (IsNumber(state, index))
                return self.GetOnlineSession(static_cast<std::size_t>(std::max(ToInt(state, index), 0)));
            return Services::ToNetworkSession(state, index);
        }

        int GameJoinNetworkGame(Game& self, lua_State* state)
        {
            // The session and the player name are required. With fewer than two arguments the
            // session stays null and the answer is false.
            MarrowBroadcast* session = HasArguments(state, 2) ? OnlineSessionArgument(self, state, 1) : nullptr;
            const Core::String password = HasArguments(state, 3) ? Text(state, 3) : Core::String();
            // The null test must stand first, since the right side dereferences the session. The
            // password is optional and empty when left out.
            lua_pushboolean(state, session != nullptr &&
                                       Services::JoinNetwork(self.GetNetworkEngine(), Text(state, 2), *session, password));
            return 1;
        }

        int GameIsNetworkGame(Game& self, lua_State* state)
        {
            lua_pushboolean(state, self.IsNetworkGame());
            return 1;
        }

        int GameIsServer(Game& self, lua_State* state)
        {
            lua_pushboolean(state, self.IsServer());
            return 1;
        }

        int GameGetOnlineSessionsCount(Game& self, lua_State* state)
        {
            lua_pushnumber(state, static_cast<lua_Number>(self.GetOnlineSessionsCount()));
            return 1;
        }

        int GameGetOnlineSession(Game& self, lua_State* state)
        {
            if (!HasArguments(state, 1) || !IsNumber(state, 1))
                return 0;
            // Uses the same clamp as OnlineSessionArgument, so an index means the same session
            // here and in JoinNetworkGame. The value pushed can be given to JoinNetworkGame in
            // place of the index.
            return Services::PushNetworkValue(state, self.GetOnlineSession(static_cast<std::size_t>(std::max(ToInt(state, 1), 0))));
        }

        int GameSetDesiredFrameRate(Game& self, lua_State* state)
        {
            // Passes the Lua number on directly, without the narrowing to float that the volume
            // goes through, so a rate such as 59.94 is not rounded on the way.
            if (HasArguments(state, 1) && IsNumber(state, 1))
                self.SetDesiredFrameRate(lua_tonumber(state, 1));
            return 0;
        }

        int GameLockFrameRate(Game& self, lua_State* state)
        {
            // Lua counts everything except nil and false as true, so LockFrameRate(0) locks. The
            // other on/off entries read their argument in the same way, and calling one without an
            // argument leaves the setting alone.
            if (HasArguments(state, 1))
                self.LockFrameRate(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int GameIsFrameRateLocked(Game& self, lua_State* state)
        {
            lua_pushboolean(state, self.IsFrameRateLocked());
            return 1;
        }

        int GameGetDesiredFrameRate(Game& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetDesiredFrameRate());
            return 1;
        }

        int GameGetCurrentFrameRate(Game& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetCurrentFrameRate());
            return 1;
        }

        // Get() takes the plain pointer out of the holder the game returns, and a null one gives
        // the script no value.
        int GameGetKeyboard(Game& self, lua_State* state) { return PushObject(state, self.GetKeyboard().Get()); }
        int GameGetMouse(Game& self, lua_State* state) { return PushObject(state, self.GetMouse().Get()); }

        int GameSetVSync(Game& self, lua_State* state)
        {
            if (HasArguments(state, 1))
                self.SetVSync(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int GameIsVSync(Game& self, lua_State* state)
        {
            lua_pushboolean(state, self.IsVSync());
            return 1;
        }

        int GameToggleFullScreen(Game& self, lua_State* state)
        {
            if (HasArguments(state, 1))
                self.ToggleFullScreen(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int GameIsFullScreen(Game& self, lua_State* state)
        {
            lua_pushboolean(state, self.IsFullScreen());
            return 1;
        }

        int GameAutoToggleFullScreen(Game& self, lua_State*)
        {
            self.AutoToggleFullScreen();
            return 0;
        }

        int GameExit(Game& self, lua_State*)
        {
            self.Exit();
            return 0;
        }

        int GameGetReplayFiles(Game& self, lua_State* state)
        {
            std::vector<Core::String> names;
            // The game fills the list passed in. With no replay files PushNames returns nothing,
            // so the script sees nil rather than an empty table; GetSavedGames does the same.
            self.GetReplayFiles(names);
            return PushNames(state, names);
        }

        int GameGetSavedGames(Game& self, lua_State* state)
        {
            std::vector<Core::String> names;
            self.GetSavedGames(names);
            return PushNames(state, names);
        }

        int GameSetOneWayCollision(Game&, lua_State* state)
        {
            // A static setting of the game class, so self is not used.
            if (HasArguments(state, 1))
                Game::SetOneWayCollision(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int GameAddManagedObject(Game& self, lua_State* state)
        {
            // Both the object and its name are required by count, but only the object is tested by
            // type. A value that is no engine object is ignored, and a name that is neither text
            // nor number becomes empty.
            if (!HasArguments(state, 2))
                return 0;
            if (Core::Object* object = LuaBinding::ToEngineObject(state, 1))
                self.AddManagedObject(object, Text(state, 2));
            return 0;
        }

        // The strings are the names scripts call, so changing one breaks the scripts that use it,
        // while the C++ function behind it can be renamed freely. Entries that differ only in the
        // game method they call are template instances. New rows belong above the closing row of
        // nulls.
        const LuaBinding::Row<Game> gameRows[] = {
            {"ObjectFunction", &GameObjectFunction},
            {"SetTitle", &GameSetTitle},
            {"GetTitle", &GameGetTitle},
            {"SetIcon", &GameSetIcon},
            {"GetIcon", &GameGetIcon},
            {"GetDirectory", &GameGetDirectory},
            {"GetExecutableName", &GameGetExecutableName},
            {"GetExecutableNameNoExtension", &GameGetExecutableNameNoExtension},
            {"GetCurrentLevel", &GameGetCurrentLevel},
            {"GetCurrentLevelIndex", &GameGetCurrentLevelIndex},
            {"GetLevelsCount", &GameGetLevelsCount},
            {"GoToLevel", &GameGoToLevel},
            {"GoToNextLevel", &GameRequest<&Game::GoToNextLevel>},
            {"GoToPreviousLevel", &GameRequest<&Game::GoToPreviousLevel>},
            {"GoToLastLevel", &GameRequest<&Game::GoToLastLevel>},
            {"GoToFirstLevel", &GameRequest<&Game::GoToFirstLevel>},
            {"GoToStartingLevel", &GameRequest<&Game::GoToStartingLevel>},
            {"RestartLevel", &GameRequest<&Game::RestartLevel>},
            {"Save", &GameNamedRequest<&Game::SaveGame>},
            {"Load", &GameNamedRequest<&Game::LoadGame>},
            {"GetCollisionEngine", &GameGetCollisionEngine},
            {"GetPhysicsEngine", &GameGetPhysicsEngine},
            {"GetSoundEngine", &GameNothing},
            {"GetNetworkEngine", &GameGetNetworkEngine},
            {"GetSceneGraph", &GameNothing},
            {"SetMasterVolume", &GameSetMasterVolume},
            {"GetMasterVolume", &GameGetMasterVolume},
            {"GetResolutionWidth", &GameGetResolutionWidth},
            {"GetResolutionHeight", &GameGetResolutionHeight},
            {"AddCollisionAssets", &GameAddCollisionAssets},
            {"GetCollisionAssets", &GameGetCollisionAssets},
            {"NetworkStart", &GameNetworkStart},
            {"NetworkShutdown", &GameNetworkShutdown},
            {"HostNetworkGame", &GameHostNetworkGame},
            {"JoinNetworkGame", &GameJoinNetworkGame},
            {"IsNetworkGame", &GameIsNetworkGame},
            {"IsServer", &GameIsServer},
            {"GetOnlineSessionsCount", &GameGetOnlineSessionsCount},
            {"GetOnlineSession", &GameGetOnlineSession},
            {"ReplayRecordingStart", &GameNamedRequest<&Game::ReplayRecordingStart>},
            {"ReplayRecordingStop", &GameAnsweredRequest<&Game::ReplayRecordingStop>},
            {"ReplayStart", &GameNamedRequest<&Game::ReplayStart>},
            {"ReplayStop", &GameAnsweredRequest<&Game::ReplayStop>},
            {"SetDesiredFrameRate", &GameSetDesiredFrameRate},
            {"LockFrameRate", &GameLockFrameRate},
            {"IsFrameRateLocked", &GameIsFrameRateLocked},
            {"GetDesiredFrameRate", &GameGetDesiredFrameRate},
            {"GetCurrentFrameRate", &GameGetCurrentFrameRate},
            {"GetKeyboard", &GameGetKeyboard},
            {"GetMouse", &GameGetMouse},
            {"SetVSync", &GameSetVSync},
            {"IsVSync", &GameIsVSync},
            {"ToggleFullScreen", &GameToggleFullScreen},
            {"IsFullScreen", &GameIsFullScreen},
            {"AutoToggleFullScreen", &GameAutoToggleFullScreen},
            {"Exit", &GameExit},
            {"GetReplayFiles", &GameGetReplayFiles},
            {"GetSavedGames", &GameGetSavedGames},
            {"SetOneWayCollision", &GameSetOneWayCollision},
            {"AddManagedObject", &GameAddManagedObject},
            {nullptr, nullptr},
        };

        // ------------------------------------------------------------ level

        int LevelObjectFunction(Level& self, lua_State* state) { return ScriptEntries::ObjectFunction(self, state); }

        int LevelAddManagedObject(Level& self, lua_State* state)
        {
            // Works like the game's entry of the same name, but hands the object to this level
            // instead.
            if (!HasArguments(state, 2))
                return 0;
            if (Core::Object* object = LuaBinding::ToEngineObject(state, 1))
                self.AddManagedObject(object, Text(state, 2));
            return 0;
        }

        int LevelSetName(Level& self, lua_State* state)
        {
            if (HasArguments(state, 1) && lua_isstring(state, 1))
                self.SetName(KeptText(state, 1));
            return 0;
        }

        int LevelGetName(Level& self, lua_State* state)
        {
            PushText(state, self.GetName());
            return 1;
        }

        int LevelAddLayer(Level& self, lua_State* state)
        {
            // Always answers a boolean. An argument that is no layer reaches AddLayer as null, and
            // without arguments AddLayer is not called and the answer is false.
            lua_pushboolean(state, HasArguments(state, 1) && self.AddLayer(ObjectAt<Layer>(state, 1)));
            return 1;
        }

        int LevelGetLayersCount(Level& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetLayersCount());
            return 1;
        }

        int LevelGetLayer(Level& self, lua_State* state)
        {
            if (!HasArguments(state, 1))
                return 0;
            // The number test must come before Text, which accepts numbers too and would turn an
            // index into a name. A negative index returns no value and is not cast to a large
            // unsigned one. Every other type is treated as a name, so "1" searches for a layer
            // called 1.
            if (IsNumber(state, 1))
            {
                const int32_t index = ToInt(state, 1);
                return index < 0 ? 0 : PushObject(state, self.GetLayer(static_cast<uint32_t>(index)));
            }
            return PushObject(state, self.GetLayerByName(Text(state, 1)));
        }

        int LevelAddViewport(Level& self, lua_State* state)
        {
            if (HasArguments(state, 1))
                self.AddViewport(ObjectAt<Viewport>(state, 1));
            return 0;
        }

        int LevelRemoveViewport(Level& self, lua_State* state)
        {
            if (HasArguments(state, 1))
                self.RemoveViewport(ObjectAt<Viewport>(state, 1));
            return 0;
        }

        int LevelGetViewportsCount(Level& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetViewportsCount());
            return 1;
        }

        int LevelGetViewport(Level& self, lua_State* state)
        {
            if (!HasArguments(state, 1))
                return 0;
            // Follows the same rules as GetLayer: a number is an index, negative ones give no
            // value, and the rest is looked up by name.
            if (IsNumber(state, 1))
            {
                const int32_t index = ToInt(state, 1);
                return index < 0 ? 0 : PushObject(state, self.GetViewport(static_cast<uint32_t>(index)));
            }
            return PushObject(state, self.GetViewportByName(Text(state, 1)));
        }

        // Only a jukebox is taken as the level's (the level refuses others).
        int LevelCreateJukeBox(Level& self, lua_State* state)
        {
            if (HasArguments(state, 1))
            {
                if (Core::Object* object = LuaBinding::ToEngineObject(state, 1))
                    self.SetJukeBox(object);
            }
            return 0;
        }

        int LevelGetJukeBox(Level& self, lua_State* state)
        {
            // Pushes an explicit nil, where PushObject would return no value. The difference shows
            // when a script passes the result directly to another function: here one argument
            // arrives, with PushObject there would be none.
            if (self.GetJukeBox() == nullptr)
            {
                lua_pushnil(state);
                return 1;
            }
            return PushObject(state, self.GetJukeBox());
        }

        int LevelSetClearBackBuffer(Level& self, lua_State* state)
        {
            if (HasArguments(state, 1))
                self.SetClearBackBuffer(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int LevelGetClearBackBuffer(Level& self, lua_State* state)
        {
            lua_pushboolean(state, self.GetClearBackBuffer());
            return 1;
        }

        int LevelSetClearColor(Level& self, lua_State* state)
        {
            // The table test keeps ReadColor from being given a plain value; a colour passed as
            // separate numbers is ignored.
            if (HasArguments(state, 1) && lua_istable(state, 1))
                self.SetClearColor(LuaScript::ReadColor(state, 1));
            return 0;
        }

        int LevelGetClearColor(Level& self, lua_State* state) { return PushColor(state, self.GetClearColor()); }

        int LevelGetGameObjects(Level& self, lua_State* state)
        {
            // The name is an optional filter. Without it, or with an argument that is not text or
            // a number, all the objects the level lists are returned, and with a name that nobody
            // carries the script gets an empty table.
            Level::ObjectList list;
            if (HasArguments(state, 1) && lua_isstring(state, 1))
                self.GetGameObjectsByName(Text(state, 1), list);
            else
                self.GetGameObjects(list);
            return PushObjectList(state, list);
        }

        int LevelGetGameObjectsByName(Level& self, lua_State* state)
        {
            // Here the name is required. Without one nothing is returned, where GetGameObjects
            // would return the full list.
            if (!HasArguments(state, 1) || !lua_isstring(state, 1))
                return 0;
            Level::ObjectList list;
            self.GetGameObjectsByName(Text(state, 1), list);
            return PushObjectList(state, list);
        }

        int LevelSetScript(Level& self, lua_State* state)
        {
            // Only stores the file name; nothing runs until RunScript is called. Text that a save
            // keeps goes through KeptText.
            if (HasArguments(state, 1) && lua_isstring(state, 1))
                self.SetScriptFileName(KeptText(state, 1));
            return 0;
        }

        int LevelRunScript(Level& self, lua_State* state)
        {
            // A null refusal means the script may start. Otherwise luaL_error leaves the function
            // without returning, so RunScript below is not reached; the return is only the usual
            // form. The reason is passed through "%s" so that a percent sign in it is not taken as
            // a format. Here a script gets a real error instead of silence.
            if (const char* refusal = ScriptEntries::RefusesScriptStart(self))
                return luaL_error(state, "RunScript: %s", refusal);
            self.RunScript();
            return 0;
        }

        // The same arrangement as the game's rows, with Level as self. CreateJukeBox keeps its
        // script name although the entry sets an object the script has already made.
        const LuaBinding::Row<Level> levelRows[] = {
            {"ObjectFunction", &LevelObjectFunction},
            {"AddManagedObject", &LevelAddManagedObject},
            {"SetName", &LevelSetName},
            {"GetName", &LevelGetName},
            {"AddLayer", &LevelAddLayer},
            {"GetLayersCount", &LevelGetLayersCount},
            {"GetLayer", &LevelGetLayer},
            {"AddViewport", &LevelAddViewport},
            {"RemoveViewport", &LevelRemoveViewport},
            {"GetViewportsCount", &LevelGetViewportsCount},
            {"GetViewport", &LevelGetViewport},
            {"CreateJukeBox", &LevelCreateJukeBox},
            {"GetJukeBox", &LevelGetJukeBox},
            {"SetClearBackBuffer", &LevelSetClearBackBuffer},
            {"GetClearBackBuffer", &LevelGetClearBackBuffer},
            {"SetClearColor", &LevelSetClearColor},
            {"GetClearColor", &LevelGetClearColor},
            {"GetGameObjects", &LevelGetGameObjects},
            {"GetGameObjectsByName", &LevelGetGameObjectsByName},
            {"SetScript", &LevelSetScript},
            {"RunScript", &LevelRunScript},
            {nullptr, nullptr},
        };

        // ------------------------------------------------------------ layer

        int LayerSetName(Layer& self, lua_State* state)
        {
            if (HasArguments(state, 1) && lua_isstring(state, 1))
                self.SetName(KeptText(state, 1));
            return 0;
        }

        int LayerGetName(Layer& self, lua_State* state)
        {
            PushText(state, self.GetName());
            return 1;
        }

        int LayerSetZOrder(Layer& self, lua_State* state)
        {
            // The order is a float, so a layer can be put between two others, for example at 1.5
            // between 1 and 2.
            if (HasArguments(state, 1) && IsNumber(state, 1))
                self.SetZOrder(Float(state, 1));
            return 0;
        }

        int LayerGetZOrder(Layer& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetZOrder());
            return 1;
        }

        int LayerSetScale(Layer& self, lua_State* state)
        {
            // Both factors are required. A single number is ignored and does not scale both axes.
            if (HasArguments(state, 2) && IsNumber(state, 1) && IsNumber(state, 2))
                self.SetScale(Float(state, 1), Float(state, 2));
            return 0;
        }

        int LayerGetScale(Layer& self, lua_State* state)
        {
            // Returns one vector value and not two numbers, so the result does not fit straight
            // back into SetScale, which wants two separate numbers.
            LuaScript::PushVector2D(state, self.GetScaleX(), self.GetScaleY());
            return 1;
        }

        int LayerSetRotation(Layer& self, lua_State* state)
        {
            if (HasArguments(state, 1) && IsNumber(state, 1))
                self.SetRotation(Float(state, 1));
            return 0;
        }

        int LayerGetRotation(Layer& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetRotation());
            return 1;
        }

        int LayerGetIndex(Layer& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetIndex());
            return 1;
        }

        // The collision engine's layer of this layer; nothing before the
        // layer has one (a layer gets it when it joins a game's level).
        int LayerGetLayerCollision(Layer& self, lua_State* state)
        {
            Game* game = Game::GetInstance();
            Collision2D::CollisionEngine* engine = game != nullptr ? game->GetCollisionEngine() : nullptr;
            // Each condition protects the next step: the game must exist, then its engine, and the
            // layer must lie within the bound before its collision id is used for the lookup.
            Collision2D::CollisionLayer* layer =
                engine != nullptr && !self.IsPastLayerBound() ? engine->GetLayer(self.GetCollisionId()) : nullptr;
            if (layer == nullptr)
                return 0;
            return layer->PushToScript(state);
        }

        int LayerAddGameObject(Layer& self, lua_State* state)
        {
            if (!HasArguments(state, 1))
                return 0;
            GameObject* object = ObjectAt<GameObject>(state, 1);
            // The second argument is optional and counts as false when left out. Any value other
            // than nil and false makes the object networked, 0 included.
            const bool networked = HasArguments(state, 2) && lua_toboolean(state, 2) != 0;
            self.AddGameObject(object, networked, nullptr);
            return 0;
        }

        int LayerAddNetworkGameObject(Layer& self, lua_State* state)
        {
            if (!HasArguments(state, 1) || !lua_isstring(state, 1))
                return 0;
            // Takes a name rather than an object and returns what the layer made of it, or no
            // value when the layer gives null.
            return PushObject(state, self.AddNetworkGameObject(Text(state, 1), nullptr));
        }

        int LayerRemoveGameObject(Layer& self, lua_State* state)
        {
            // The argument is the object itself, not its name. A value that is no game object
            // reaches the layer as null.
            if (HasArguments(state, 1))
                self.RemoveGameObject(ObjectAt<GameObject>(state, 1));
            return 0;
        }

        // Keeps the low eight bits, so 255 stays 255, 256 becomes 0, 300 becomes 44 and -1 becomes
        // 255. Going through uint32_t first makes the result for negative numbers well defined.
        // Values outside 0 to 255 wrap and are not clamped.
        uint8_t ZByte(lua_State* state, int index)
        {
            return static_cast<uint8_t>(static_cast<uint32_t>(ToInt(state, index)) & 0xFFu);
        }

        // The type of the second argument decides the shape. (point, point, z, id) adds a line
        // segment and (point, radius, z, id) adds a circle. The id is optional and 0 when left
        // out. If any other argument has the wrong type nothing is added, and the script is not
        // told.
        int LayerAddCollisionData(Layer& self, lua_State* state)
        {
            if (!HasArguments(state, 3) || !lua_istable(state, 1))
                return 0;
            const Math::Point2D first = LuaScript::ReadPoint2D(state, 1);
            if (lua_istable(state, 2))
            {
                if (!IsNumber(state, 3))
                    return 0;
                // The user id is unsigned in the engine, so -1 from a script is stored as
                // 4294967295. It is not checked for duplicates here, and shapes added without one
                // all share 0.
                const uint32_t userId = HasArguments(state, 4) ? static_cast<uint32_t>(ToInt(state, 4)) : 0;
                self.AddStaticLineSegment(first, LuaScript::ReadPoint2D(state, 2), ZByte(state, 3), userId);
                return 0;
            }
            // Reached only when the second argument is no table, so it has to be the circle's
            // radius.
            if (!IsNumber(state, 2) || !IsNumber(state, 3))
                return 0;
            const uint32_t userId = HasArguments(state, 4) ? static_cast<uint32_t>(ToInt(state, 4)) : 0;
            self.AddStaticCircle(first, Float(state, 2), ZByte(state, 3), userId);
            return 0;
        }

        int LayerReadStaticCollision(Layer& self, lua_State* state)
        {
            // Passes the text to the layer without looking at the outcome, so the script gets no
            // answer about the reading.
            if (HasArguments(state, 1) && lua_isstring(state, 1))
                self.ReadInformation_StaticCollision(Text(state, 1));
            return 0;
        }

        int LayerSetCollisionProperties(Layer& self, lua_State* state)
        {
            // The script sets three of the four values; the last is fixed at 100 and cannot be
            // chosen from Lua. All three arguments must have the right type or nothing changes.
            if (HasArguments(state, 3) && lua_istable(state, 1) && IsNumber(state, 2) && IsNumber(state, 3))
                self.SetCollisionProperties(LuaScript::ReadPoint2D(state, 1), ToInt(state, 2), ToInt(state, 3), 100);
            return 0;
        }

        int LayerGetCollisionId(Layer& self, lua_State* state)
        {
            // This is the id GetLayerCollision uses to find the collision layer, and it is a
            // separate value from GetIndex.
            lua_pushnumber(state, self.GetCollisionId());
            return 1;
        }

        int LayerGetGameObjects(Layer& self, lua_State* state)
        {
            // The layer fills a list that lives only for this call, and the script receives a
            // table built from it. Objects added or removed later do not show up in that table.
            Layer::ObjectList list;
            self.ListGameObjects(list);
            return PushObjectList(state, list);
        }

        int LayerGetGameObjectsCount(Layer& self, lua_State* state)
        {
            lua_pushnumber(state, static_cast<lua_Number>(self.GetGameObjectsCount()));
            return 1;
        }

        // Two script names lead here, SetVisibleCollisionData and SetVisibleLayerPartition, so a
        // change to this entry changes both. The getter below is shared in the same way.
        int LayerSetVisibleCollisionData(Layer& self, lua_State* state)
        {
            if (HasArguments(state, 1))
                self.SetVisibleCollisionData(lua_toboolean(state, 1) != 0);
            return 0;
        }

        int LayerGetVisibleCollisionData(Layer& self, lua_State* state)
        {
            lua_pushboolean(state, self.GetVisibleCollisionData());
            return 1;
        }

        int LayerSetCollisionDataColor(Layer& self, lua_State* state)
        {
            if (HasArguments(state, 1) && lua_istable(state, 1))
                self.SetCollisionDataColor(LuaScript::ReadColor(state, 1));
            return 0;
        }

        int LayerGetCollisionDataColor(Layer& self, lua_State* state)
        {
            return PushColor(state, self.GetCollisionDataColor());
        }

        int LayerSetLayerPartitionColor(Layer& self, lua_State* state)
        {
            if (HasArguments(state, 1) && lua_istable(state, 1))
                self.SetLayerPartitionColor(LuaScript::ReadColor(state, 1));
            return 0;
        }

        // An entry may stand in more than one row, so check here which script names depend on a
        // function before changing it.
        const LuaBinding::Row<Layer> layerRows[] = {
            {"SetName", &LayerSetName},
            {"GetName", &LayerGetName},
            {"SetZOrder", &LayerSetZOrder},
            {"GetZOrder", &LayerGetZOrder},
            {"SetScale", &LayerSetScale},
            {"GetScale", &LayerGetScale},
            {"SetRotation", &LayerSetRotation},
            {"GetRotation", &LayerGetRotation},
            {"GetIndex", &LayerGetIndex},
            {"GetLayerCollision", &LayerGetLayerCollision},
            {"AddGameObject", &LayerAddGameObject},
            {"AddNetworkGameObject", &LayerAddNetworkGameObject},
            {"RemoveGameObject", &LayerRemoveGameObject},
            {"AddCollisionData", &LayerAddCollisionData},
            {"ReadInformation_StaticCollision", &LayerReadStaticCollision},
            {"SetCollisionProperties", &LayerSetCollisionProperties},
            {"GetCollisionId", &LayerGetCollisionId},
            {"GetGameObjects", &LayerGetGameObjects},
            {"GetGameObjectsCount", &LayerGetGameObjectsCount},
            {"SetVisibleCollisionData", &LayerSetVisibleCollisionData},
            {"GetVisibleCollisionData", &LayerGetVisibleCollisionData},
            {"SetCollisionDataColor", &LayerSetCollisionDataColor},
            {"GetCollisionDataColor", &LayerGetCollisionDataColor},
            // The partition display acts on the collision-data display.
            {"SetVisibleLayerPartition", &LayerSetVisibleCollisionData},
            {"GetVisibleLayerPartition", &LayerGetVisibleCollisionData},
            {"SetLayerPartitionColor", &LayerSetLayerPartitionColor},
            {"GetLayerPartitionColor", &LayerGetCollisionDataColor},
            {nullptr, nullptr},
        };

        // --------------------------------------------------------- viewport

        int ViewportGetWidth(Viewport& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetWidth());
            return 1;
        }

        int ViewportGetHeight(Viewport& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetHeight());
            return 1;
        }

        int ViewportSet(Viewport& self, lua_State* state)
        {
            // All four numbers are required, and one bad argument leaves the whole viewport as it
            // was, so position and size cannot end up half changed.
            if (HasArguments(state, 4) && IsNumber(state, 1) && IsNumber(state, 2) && IsNumber(state, 3) &&
                IsNumber(state, 4))
                self.Set(ToInt(state, 1), ToInt(state, 2), ToInt(state, 3), ToInt(state, 4));
            return 0;
        }

        int ViewportGet(Viewport& self, lua_State* state)
        {
            // Pushes four separate values, and the order of the pushes is the order the script
            // receives them: x, y, width, height. The returned count must match the number of
            // pushes, or the script would lose values.
            lua_pushnumber(state, self.GetPositionX());
            lua_pushnumber(state, self.GetPositionY());
            lua_pushnumber(state, self.GetWidth());
            lua_pushnumber(state, self.GetHeight());
            return 4;
        }

        int ViewportSetWidth(Viewport& self, lua_State* state)
        {
            if (HasArguments(state, 1) && IsNumber(state, 1))
                self.SetWidth(ToInt(state, 1));
            return 0;
        }

        int ViewportSetHeight(Viewport& self, lua_State* state)
        {
            if (HasArguments(state, 1) && IsNumber(state, 1))
                self.SetHeight(ToInt(state, 1));
            return 0;
        }

        int ViewportSetPosition(Viewport& self, lua_State* state)
        {
            // Accepts either two numbers or one point table. The numbers are tried first; two
            // arguments that are not both numbers still fall through to the table form, which
            // looks only at the first.
            if (HasArguments(state, 2) && IsNumber(state, 1) && IsNumber(state, 2))
                self.SetPosition(ToInt(state, 1), ToInt(state, 2));
            else if (HasArguments(state, 1) && lua_istable(state, 1))
            {
                const Math::Point2D point = LuaScript::ReadPoint2D(state, 1);
                // A point holds floats while the viewport's position is whole, so each part is
                // converted before the call.
                self.SetPosition(Math::TruncateToInt32(point.x), Math::TruncateToInt32(point.y));
            }
            return 0;
        }

        int ViewportSetPositionX(Viewport& self, lua_State* state)
        {
            if (HasArguments(state, 1) && IsNumber(state, 1))
                self.SetPosition(ToInt(state, 1), self.GetPositionY());
            return 0;
        }

        int ViewportSetPositionY(Viewport& self, lua_State* state)
        {
            if (HasArguments(state, 1) && IsNumber(state, 1))
                self.SetPosition(self.GetPositionX(), ToInt(state, 1));
            return 0;
        }

        int ViewportGetPosition(Viewport& self, lua_State* state)
        {
            // A point carries floats, which hold whole numbers exactly up to 16777216, so pixel
            // positions pass without loss.
            LuaScript::PushPoint2D(state, static_cast<float>(self.GetPositionX()), static_cast<float>(self.GetPositionY()));
            return 1;
        }

        int ViewportGetPositionX(Viewport& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetPositionX());
            return 1;
        }

        int ViewportGetPositionY(Viewport& self, lua_State* state)
        {
            lua_pushnumber(state, self.GetPositionY());
            return 1;
        }

        int ViewportSetClearColor(Viewport& self, lua_State* state)
        {
            if (HasArguments(state, 1) && lua_istable(state, 1))
                self.SetClearColor(LuaScript::ReadColor(state, 1));
            return 0;
        }

        int ViewportGetClearColor(Viewport& self, lua_State* state) { return PushColor(state, self.GetClearColor()); }

        int ViewportSetCamera(Viewport& self, lua_State* state)
        {
            if (HasArguments(state, 1))
                self.SetCamera(ObjectAt<Camera>(state, 1));
            return 0;
        }

        // Without a camera the script gets no value, which reads as nil when assigned.
        int ViewportGetCamera(Viewport& self, lua_State* state) { return PushObject(state, self.GetCamera()); }

        int ViewportSetName(Viewport& self, lua_State* state)
        {
            if (HasArguments(state, 1) && lua_isstring(state, 1))
                self.SetName(KeptText(state, 1));
            return 0;
        }

        int ViewportGetName(Viewport& self, lua_State* state)
        {
            PushText(state, self.GetName());
            return 1;
        }

        int ViewportSetBackground(Viewport& self, lua_State* state)
        {
            if (HasArguments(state, 1) && lua_isstring(state, 1))
                self.SetBackground(KeptText(state, 1));
            return 0;
        }

        int ViewportGetBackground(Viewport& self, lua_State* state)
        {
            PushText(state, self.GetBackground());
            return 1;
        }

        // Each row's function takes a Viewport as self, so an entry written for another class does
        // not compile here.
        const LuaBinding::Row<Viewport> viewportRows[] = {
            {"GetWidth", &ViewportGetWidth},
            {"GetHeight", &ViewportGetHeight},
            {"Set", &ViewportSet},
            {"Get", &ViewportGet},
            {"SetWidth", &ViewportSetWidth},
            {"SetHeight", &ViewportSetHeight},
            {"SetPosition", &ViewportSetPosition},
            {"SetPositionX", &ViewportSetPositionX},
            {"SetPositionY", &ViewportSetPositionY},
            {"GetPosition", &ViewportGetPosition},
            {"GetPositionX", &ViewportGetPositionX},
            {"GetPositionY", &ViewportGetPositionY},
            {"SetClearColor", &ViewportSetClearColor},
            {"GetClearColor", &ViewportGetClearColor},
            {"SetCamera", &ViewportSetCamera},
            {"GetCamera", &ViewportGetCamera},
            {"SetName", &ViewportSetName},
            {"GetName", &ViewportGetName},
            {"SetBackground", &ViewportSetBackground},
            {"GetBackground", &ViewportGetBackground},
            {nullptr, nullptr},
        };
    }

    namespace FrameworkScriptTables
    {
        // The string is the class name the table carries, and the template argument ties it to
        // rows of the same class. The four objects refer to the row arrays above.
        const LuaBinding::Table<Game> GameTable{"Game", gameRows};
        const LuaBinding::Table<Level> LevelTable{"Level", levelRows};
        const LuaBinding::Table<Layer> LayerTable{"Layer", layerRows};
        const LuaBinding::Table<Viewport> ViewportTable{"Viewport", viewportRows};

        // Lua states created separately share nothing, so every state whose scripts use these
        // classes needs its own call, before those scripts run. A new table has to be added here
        // as well, or its methods stay unknown to Lua.
        void Register(lua_State* state)
        {
            LuaBinding::Register(state, GameTable);
            LuaBinding::Register(state, LevelTable);
            LuaBinding::Register(state, LayerTable);
            LuaBinding::Register(state, ViewportTable);
        }
    }
}
