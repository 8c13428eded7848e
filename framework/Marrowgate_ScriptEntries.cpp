/*
 * Implements the functions that scripts call on a game object. The object arrives as a parameter,
 * so Lua stack index 1 is the first script argument, and the return value is how many results were
 * left on top of the stack. Most entries convert their arguments, forward to the object or its
 * collision results, and do nothing when an argument is of the wrong kind. ObjectFunction is the
 * exception that runs code in another script, and it moves values between two Lua stacks.
 * SaveNetworkData and LoadNetworkData share one tagged stream format, so a change to either must
 * be matched in the other.
 */
#include "Marrowgate_ScriptEntries.h"

#include "Collision_CollisionResults.h"
#include "Collision_DynamicObject.h"
#include "Collision_ScriptTables.h"
#include "Collision_TileMap.h"
#include "Core_File.h"
#include "Engine_RenderingApplication.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameServices.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_NetworkSeam.h"
#include "Math_Script.h"
#include "Physics_MassProperties.h"
#include "Physics_Script.h"

#include <cstring>
#include <vector>

namespace Marrowgate::ScriptEntries
{
    namespace
    {
        // Reaches the members the entries need that the class keeps for its
        // kinds.
        struct Access : GameObject
        {
            // The member pointer is named through Access, which satisfies the protected access
            // rule, yet its type belongs to GameObject, so it applies to any game object and not
            // only to an Access.
            static float& Age(GameObject& object) { return object.*(&Access::age); }
        };

        // One {X, Y} table, or x and y; false when neither was given.
        bool ReadPointArguments(lua_State* state, Math::Point2D& point)
        {
            // A table takes precedence over the argument count, so SetPosition({X = 1, Y = 2}) and
            // SetPosition(1, 2) set the same point. The point is left untouched when false is
            // returned.
            if (lua_istable(state, 1))
            {
                point = LuaScript::ReadPoint2D(state, 1);
                return true;
            }
            if (lua_gettop(state) < 2)
                return false;
            point.x = LuaBinding::CheckFloat(state, 1);
            point.y = LuaBinding::CheckFloat(state, 2);
            return true;
        }

        // Copies the values at first .. last of from onto to (the same
        // conversions as LuaScript::CopyValues); returns how many counted.
        int CopyRange(lua_State* from, lua_State* to, int first, int last)
        {
            int counted = 0;
            for (int index = first; index <= last; ++index)
            {
                // CopyValues over a one-value window: push the value on top
                // of from, copy the top one, and take the copy away again.
                lua_pushvalue(from, index);
                // Adds what CopyValues reports instead of assuming one per index, so the total
                // matches what was really put on to, even when a value is not carried over.
                counted += LuaScript::CopyValues(from, to, false, 1);
                // Restores from after each value. The window needs one free slot on from, which
                // the caller must have reserved.
                lua_pop(from, 1);
            }
            return counted;
        }

        // Builds a Lua array, counted from 1, whose values are entry indexes counted from 0:
        // indices 0 and 3 give t[1] = 0 and t[2] = 3. An empty list still gives a table, so a
        // script can loop over the result without testing for nil.
        int PushEntries(lua_State* state, const std::vector<uint8_t>& indices)
        {
            lua_createtable(state, static_cast<int>(indices.size()), 0);
            for (std::size_t i = 0; i < indices.size(); ++i)
            {
                lua_pushinteger(state, indices[i]);
                // The value lies above the table, which is why the table is at -2; lua_rawseti
                // pops the value and the table is on top again for the next round.
                lua_rawseti(state, -2, static_cast<int>(i + 1));
            }
            return 1;
        }

        // The filters of the tile-map entry queries; a negative value (or
        // id 255, or side 0) accepts any.
        struct EntryFilter
        {
            int id = 255;
            int hotSpot = -1;
            int cellX = -1;
            int cellY = -1;
            int side = 0;

            bool Accepts(const Collision2D::TMAP_DATA_BASE& entry) const
            {
                // All five tests must pass, and a filter left at its default passes by itself.
                // With cellX 3 and the rest at their defaults, every entry whose cellX is 3 is
                // accepted.
                return (id == 255 || entry.id == static_cast<uint8_t>(id)) &&
                       (hotSpot < 0 || entry.hotSpotIndex == hotSpot) && (cellX < 0 || entry.cellX == cellX) &&
                       (cellY < 0 || entry.cellY == cellY) && (side == 0 || entry.collisionSide == side);
            }
        };

        template <class Entry>
        std::vector<uint8_t> Filter(const Core::PooledVector<Entry>& entries, uint32_t count, int start,
                                    const EntryFilter& filter)
        {
            std::vector<uint8_t> indices;
            // Only the first count entries are looked at, and the list's own size caps that, so a
            // count larger than the list cannot lead past its end.
            const std::size_t end = std::min<std::size_t>(count, entries.size());
            // A negative start begins at 0 and one at or past the end gives an empty list. The
            // stored indexes are positions in the whole list, not offsets from start: with count 5
            // and start 3 only 3 and 4 can be returned, and a script can go on from the last one
            // plus 1.
            for (std::size_t i = start < 0 ? 0 : static_cast<std::size_t>(start); i < end; ++i)
            {
                if (filter.Accepts(entries[i]))
                    indices.push_back(static_cast<uint8_t>(i));
            }
            return indices;
        }

        // Reads the filter arguments (hot spot and side as asked), then the
        // record index and the start index; false when too few were given.
        bool ReadFilter(lua_State* state, bool withHotSpot, bool withSide, EntryFilter& filter, int& record,
                        int& start)
        {
            // The five arguments that are always there are id, cell x, cell y, record and start.
            // The test comes before any read, so a false return leaves the filter at its defaults.
            const int needed = 5 + (withHotSpot ? 1 : 0) + (withSide ? 1 : 0);
            if (lua_gettop(state) < needed)
                return false;
            // The index moves on only past arguments this query takes, so later positions shift.
            // With both options the order is id 1, hot spot 2, cells 3 and 4, side 5, record 6,
            // start 7; without the hot spot, everything after id sits one lower. An option not
            // asked for keeps its default and accepts any entry.
            int index = 1;
            filter.id = LuaBinding::CheckInt(state, index++);
            if (withHotSpot)
                filter.hotSpot = LuaBinding::CheckInt(state, index++);
            filter.cellX = LuaBinding::CheckInt(state, index++);
            filter.cellY = LuaBinding::CheckInt(state, index++);
            if (withSide)
                filter.side = LuaBinding::CheckInt(state, index++);
            record = LuaBinding::CheckInt(state, index++);
            start = LuaBinding::CheckInt(state, index);
            return true;
        }

        int TileMapEntries(GameObject& self, lua_State* state, bool newEntries, bool withHotSpot, bool withSide)
        {
            EntryFilter filter;
            int record = 0;
            int start = 0;
            // Too few arguments give no result at all, while an unknown record further down gives
            // an empty table.
            if (!ReadFilter(state, withHotSpot, withSide, filter, record, start))
                return 0;
            const Collision2D::TMAP_C* hit = self.GetCollisionResults().GetCollidedTileMapData(record);
            if (hit == nullptr)
                return PushEntries(state, {});
            // Each list has its own counter, and the two must be passed as a pair: the new ids
            // number with newEntries, the static one with staticEntries.
            if (newEntries)
                return PushEntries(state, Filter(hit->newEntries, hit->currentNewIdsNumber, start, filter));
            return PushEntries(state, Filter(hit->staticEntries, hit->currentStaticIdsNumber, start, filter));
        }

        // Takes the return value of a table-building call. Zero or more means its table is already
        // on top of the stack, a negative value means there is none and nil takes its place, so
        // the script gets one result either way.
        int PushTableOrNil(lua_State* state, int tableIndex)
        {
            if (tableIndex < 0)
                lua_pushnil(state);
            return 1;
        }

        void WriteTag(Core::File& file, const char* tag) { Core::WriteString(file, Core::String(tag)); }
    }

    GameObject* ToGameObject(lua_State* state, int index)
    {
        // A dynamic_cast of null gives null, as does one from an engine object of another kind, so
        // callers need a single null test for both.
        return dynamic_cast<GameObject*>(LuaBinding::ToEngineObject(state, index));
    }

    void PushObjectOrNil(lua_State* state, Core::Object* object)
    {
        if (object != nullptr)
            object->PushToScript(state);
        else
            lua_pushnil(state);
    }

    // Calls a global function of the holder's script. The script arguments are the function's
    // name, the number of results wanted (0 when left out) and then the values to pass:
    // ObjectFunction("Hit", 1, 5) runs Hit(5) and returns one value. Failures in the called
    // function are reported, not raised, so the calling script carries on with no results.
    int ObjectFunction(Core::Object& holder, lua_State* state)
    {
        // Raised before keep exists and before either stack is changed. luaL_error does not return
        // and may skip C++ destructors, so errors of this kind must stay above the reference taken
        // below.
        if (!LuaScript::HasNestingRoom())
            return luaL_error(state, "ObjectFunction: %s", LuaScript::NestingRefusal);
        const int given = lua_gettop(state);
        if (given < 1)
            return 0;
        // The pointer belongs to the Lua string at index 1 and stays valid because that argument
        // remains on the caller's stack until this function returns.
        const char* name = luaL_checkstring(state, 1);
        int wanted = given >= 2 ? LuaBinding::CheckInt(state, 2) : 0;
        LuaScript* script = holder.GetScript();
        if (script == nullptr || script->IsInvalid())
            return 0;
        // This can be the very stack the caller runs on, when a script calls a function of its own
        // holder; the cases split on that further down.
        lua_State* target = script->GetThread();
        // Lua reads a result count of -1 as "all results". Clamping to 0 keeps the count fixed,
        // which the stack reservation and the copying of results rely on.
        if (wanted < 0)
            wanted = 0;
        // More results than any stack holds: no call (and no sum that
        // overflows).
        if (wanted > LUAI_MAXCSTACK || !lua_checkstack(target, given + wanted + 2) ||
            !lua_checkstack(state, wanted + 1))
            return 0;

        // The holder and its script last until the call is over: the
        // function may drop every other reference to it (an emitter's
        // system's SetEmitter).
        const bool counted = holder.GetReferenceCount() > 0 || holder.IsHeldUncounted();
        // A holder with a count of 0 that nobody is marked as holding gets no reference here:
        // taking one and dropping it would bring its count from 1 back to 0, as if its last user
        // had gone.
        const Core::SmartPtr<Core::Object> keep = counted ? &holder : nullptr;
        // Everything this call adds to target lies above base, so setting the top back to base
        // undoes it on each path that cleans up.
        const int base = lua_gettop(target);
        // The lookup uses the globals of target, so the function found is the holder's and not one
        // of the same name in the calling script.
        lua_getfield(target, LUA_GLOBALSINDEX, name);
        if (!lua_isfunction(target, -1))
        {
            // Removes the value that was found instead of a function.
            lua_settop(target, base);
            LuaScript::ReportError((Core::String("ObjectFunction: no function \"") + name + "\"").c_str());
            return 0;
        }
        // On its own thread the arguments are simply pushed again.
        int arguments = 0;
        if (target == state)
        {
            // given was taken before anything was pushed, so the copies added here do not lengthen
            // the loop.
            for (int index = 3; index <= given; ++index)
            {
                const int type = lua_type(state, index);
                // Functions and threads are skipped and later arguments move up: values 1, f, 2
                // arrive as 1, 2, and arguments is 2. The count must follow, since the call takes
                // that many values from the top as its arguments.
                if (type == LUA_TFUNCTION || type == LUA_TTHREAD)
                    continue;
                lua_pushvalue(state, index);
                ++arguments;
            }
        }
        else
        {
            // Two different stacks cannot share values by a plain push, so each one is converted
            // and copied.
            arguments = CopyRange(state, target, 3, given);
        }
        if (script->ProtectedCall(arguments, wanted) != 0)
        {
            // An error value need not be a string, in which case lua_tostring gives null and the
            // fixed text is reported.
            const char* message = lua_tostring(target, -1);
            LuaScript::ReportError(message != nullptr ? message : "ObjectFunction failed");
            // Done after the report, because the message text is owned by the Lua value that this
            // removes.
            lua_settop(target, base);
            return 0;
        }
        if (target == state)
            return wanted;   // the results already lie on the caller's stack
        // The results lie right above base: with base 4 and two wanted they are at 5 and 6, and
        // with none wanted the range is empty. The return value is the number copied, which must
        // match what now lies on the caller's stack.
        const int results = CopyRange(target, state, base + 1, base + wanted);
        lua_settop(target, base);
        return results;
    }

    int ObjectFunction(GameObject& self, lua_State* state)
    {
        // The cast selects the overload for Core::Object; without it this function would call
        // itself without end.
        return ObjectFunction(static_cast<Core::Object&>(self), state);
    }

    // Returns null when a start may go ahead, otherwise the reason as text for an error message.
    const char* RefusesScriptStart(const Core::Object& holder)
    {
        const LuaScript* script = holder.GetScript();
        // A holder without a script has no call in progress, so only the nesting limit can refuse
        // it.
        if (script != nullptr && script->IsInCall())
            return "the script is in the middle of a call and is not started again";
        if (!LuaScript::HasNestingRoom())
            return LuaScript::NestingRefusal;
        return nullptr;
    }

    int AddManagedObject(GameObject& self, lua_State* state)
    {
        // Anything but a full userdata as first argument is ignored without an error. The name is
        // treated more strictly: luaL_checkstring raises a script error when it is not a string or
        // number.
        if (Missing(state, 2) || lua_type(state, 1) != LUA_TUSERDATA)
            return 0;
        const char* name = luaL_checkstring(state, 2);
        GameObject* object = ToGameObject(state, 1);
        if (object != nullptr)
            self.AddManagedObjectFromScript(object, Core::String(name));
        return 0;
    }

    int Mount(GameObject& self, lua_State* state)
    {
        // A nil or an engine object that is not a game object is silently ignored.
        if (GameObject* child = ToGameObject(state, 1))
            self.Mount(child);
        return 0;
    }

    int UnMount(GameObject& self, lua_State* state)
    {
        if (GameObject* child = ToGameObject(state, 1))
            self.UnMount(child);
        return 0;
    }

    // Under the "GameObject" word whatever the mount's kind; an index at or
    // past the count gives no result.
    int GetMount(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        // Indexes count from 0, unlike Lua arrays: with two mounts, 0 and 1 give an object, while
        // 2 and -1 give no result.
        const int index = LuaBinding::CheckInt(state, 1);
        const std::vector<GameObject*>& mounts = self.GetMounts();
        if (index < 0 || static_cast<std::size_t>(index) >= mounts.size())
            return 0;
        LuaBinding::PushObject(state, mounts[static_cast<std::size_t>(index)], "GameObject");
        return 1;
    }

    int GetMountSupport(GameObject& self, lua_State* state)
    {
        // No support comes back as an explicit nil, one result, where GetMount returns none for a
        // missing mount.
        PushObjectOrNil(state, self.GetMountSupport());
        return 1;
    }

    // A userdata under "Layer" even without a layer (it then holds null).
    int GetLayer(GameObject& self, lua_State* state)
    {
        LuaBinding::PushAddress(state, nullptr, "Layer");
        if (self.GetLayer() != nullptr)
        {
            // The placeholder must go before the real layer is pushed, so that one value is left
            // for the one result.
            lua_pop(state, 1);
            self.GetLayer()->PushToScript(state);
        }
        return 1;
    }

    int SetName(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        const char* name = luaL_checkstring(state, 1);
        self.SetName(Core::String(name));
        return 0;
    }

    int ResetAge(GameObject& self, lua_State*)
    {
        // The member is not open to free functions, hence the way through Access.
        Access::Age(self) = 0.0f;
        return 0;
    }

    int SetPosition(GameObject& self, lua_State* state)
    {
        Math::Point2D point;
        // With neither form given, the object keeps its position.
        if (ReadPointArguments(state, point))
            self.SetPosition(point);
        return 0;
    }

    int SetOldPosition(GameObject& self, lua_State* state)
    {
        Math::Point2D point;
        if (ReadPointArguments(state, point))
            self.SetOldPosition(point);
        return 0;
    }

    int SetCenter(GameObject& self, lua_State* state)
    {
        // Only the table form works here, unlike for the positions: SetCenter(3, 4) changes
        // nothing.
        if (lua_istable(state, 1))
            self.SetCenter(LuaScript::ReadPoint2D(state, 1));
        return 0;
    }

    int SetModulationColor(GameObject& self, lua_State* state)
    {
        if (lua_istable(state, 1))
            self.SetModulationColor(LuaScript::ReadColor(state, 1));
        return 0;
    }

    int AddCollision(GameObject& self, lua_State* state)
    {
        if (Missing(state, 2))
            return 0;
        // Read before the object is looked at, so a bad layer argument is noticed even when the
        // first argument is no collision object. The number is narrowed to a byte when passed on,
        // so 0 to 255 is the range that keeps its value.
        const int layer = LuaBinding::CheckInt(state, 2);
        auto* object = LuaBinding::ToObject<Collision2D::DynamicObject>(state, 1, {"DynamicObject"});
        if (object != nullptr)
            self.AddCollision(object, static_cast<uint8_t>(layer));
        return 0;
    }

    int GetCollisionObject(GameObject& self, lua_State* state)
    {
        LuaBinding::PushObject(state, self.GetCollisionObject(), "DynamicObject");
        return 1;
    }

    int GetTileMapCollisionObject(GameObject& self, lua_State* state)
    {
        Collision2D::TileMap* tileMap = self.GetTileMapCollisionObject();
        // Tested here so that a script sees nil when the object has no tile map, rather than a
        // userdata.
        if (tileMap == nullptr)
            lua_pushnil(state);
        else
            LuaBinding::PushObject(state, tileMap, "CollisionTileMap");
        return 1;
    }

    int AddPhysicalProperties(GameObject& self, lua_State* state)
    {
        if (Missing(state, 2))
            return 0;
        const int integrator = LuaBinding::CheckInt(state, 2);
        const Physics2D::MassProperties* mass = Physics2D::Script::ToMassProperties(state, 1);
        // No result means that the first argument held no mass properties; true or false is the
        // object's own answer to them.
        if (mass == nullptr)
            return 0;
        return PushBool(state, self.AddPhysicalProperties(*mass, integrator));
    }

    int SetMassProperties(GameObject& self, lua_State* state)
    {
        const Physics2D::MassProperties* mass = Physics2D::Script::ToMassProperties(state, 1);
        if (mass != nullptr)
            self.SetMassProperties(*mass);
        return 0;
    }

    int GetMassProperties(GameObject& self, lua_State* state)
    {
        // A local that ends with this call, so the script has to receive a copy. Changing that
        // copy does not reach the object until the script hands it to SetMassProperties.
        Physics2D::MassProperties mass;
        self.GetMassProperties(mass);
        Math::PushCopyToScript(state, mass, "MassProperties");
        return 1;
    }

    int AddForce(GameObject& self, lua_State* state)
    {
        Physics2D::Force* force = Physics2D::Script::ToForce(state, 1);
        if (force == nullptr)
            return 0;
        return PushBool(state, self.AddForce(force));
    }

    namespace
    {
        // Null when there is no game yet or the game has no network engine; callers pass that on
        // to the service lookups as it is.
        MarrowNet* NetworkOfGame()
        {
            Game* game = Game::GetInstance();
            return game != nullptr ? game->GetNetworkEngine() : nullptr;
        }
    }

    // On the server of a running network game an object answers with the
    // devices of the player who owns it; otherwise with the game's own.
    int GetNetworkKeyboard(GameObject& self, lua_State* state)
    {
        // The local devices are a fallback for having no owner only. When an owner is found but
        // has no keyboard, the script gets no result, not the keyboard of this machine.
        Input::Keyboard* keyboard = nullptr;
        if (MarrowPlayer* owner = Services::FindOwnerOnServer(NetworkOfGame(), self.GetNetworkOwner()))
            keyboard = Services::GetPlayerKeyboard(owner);
        else if (Engine::RenderingApplication* application = Engine::RenderingApplication::GetRenderingApplication())
            keyboard = application->GetKeyboard();
        if (keyboard == nullptr)
            return 0;
        keyboard->PushToScript(state);
        return 1;
    }

    int GetNetworkMouse(GameObject& self, lua_State* state)
    {
        // Chosen by the same rule as the keyboard, so the two must be kept alike for an object to
        // answer with one player's devices.
        Input::Mouse* mouse = nullptr;
        if (MarrowPlayer* owner = Services::FindOwnerOnServer(NetworkOfGame(), self.GetNetworkOwner()))
            mouse = Services::GetPlayerMouse(owner);
        else if (Engine::RenderingApplication* application = Engine::RenderingApplication::GetRenderingApplication())
            mouse = application->GetMouse();
        if (mouse == nullptr)
            return 0;
        mouse->PushToScript(state);
        return 1;
    }

    int GetNetworkOwner(GameObject& self, lua_State* state)
    {
        const NetObjectID* owner = self.GetNetworkOwner();
        // An object without a network identity gives no result, since there is no player id to
        // look up.
        if (owner == nullptr)
            return 0;
        return Services::PushNetworkValue(state, Services::FindNetworkPlayer(NetworkOfGame(), NetworkSeam::GetOwnerPlayerId(owner)));
    }

    // A player value (one holding null names the local player) gives the
    // object a new identity with that player's id and the same object id.
    int ChangeNetworkOwner(GameObject& self, lua_State* state)
    {
        if (lua_type(state, 1) != LUA_TUSERDATA)
            return 0;
        // Tells two null players apart: a player value that holds null, which is replaced by the
        // local player, and a userdata of another kind, which ends in false.
        bool isPlayer = false;
        MarrowPlayer* player = Services::ToNetworkPlayer(state, 1, isPlayer);
        if (player == nullptr && isPlayer)
            player = Services::GetLocalNetworkPlayer(NetworkOfGame());
        const NetObjectID* owner = self.GetNetworkOwner();
        // An object without an identity cannot change owner, because its object id is needed to
        // build the new one.
        if (owner == nullptr || player == nullptr)
            return PushBool(state, false);
        // Only the player part changes. The old object id is read from owner before
        // SetNetworkOwner replaces the identity it points to.
        self.SetNetworkOwner(NetworkSeam::MakeOwner(Services::GetNetworkPlayerId(player), NetworkSeam::GetOwnerObjectId(owner)));
        return PushBool(state, true);
    }

    int GetCollidedSprite(GameObject& self, lua_State* state)
    {
        if (Missing(state, 2))
            return 0;
        const int n = LuaBinding::CheckInt(state, 1);
        // The second argument is taken by Lua truth: nil and false are false, and every other
        // value is true, the number 0 included.
        GameObject* other = self.GetCollisionResults().GetCollidedSprite(n, lua_toboolean(state, 2) != 0);
        if (other == nullptr)
            return 0;
        other->PushToScript(state);
        return 1;
    }

    int IsCollidedWithSprite(GameObject& self, lua_State* state)
    {
        if (Missing(state, 2))
            return 0;
        const char* name = luaL_checkstring(state, 1);
        const bool geometry = lua_toboolean(state, 2) != 0;
        return PushBool(state, self.GetCollisionResults().IsCollidedWithSprite(Core::String(name), geometry));
    }

    int IsCollidedWithTileMap(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        const char* name = luaL_checkstring(state, 1);
        return PushBool(state, self.GetCollisionResults().IsCollidedWithTileMap(Core::String(name)));
    }

    int IsMyLineSegmentCollided(GameObject& self, lua_State* state)
    {
        const int given = lua_gettop(state);
        if (given < 1)
            return 0;
        const int mine = LuaBinding::CheckInt(state, 1);
        // The number of arguments selects the query: one number asks about this object's segment
        // alone, two ask about that segment together with one of the other side.
        if (given < 2)
            return PushBool(state, self.GetCollisionResults().IsMyLineSegmentCollided(mine));
        // The cast wraps negative numbers, so -1 is passed on as 4294967295.
        const auto other = static_cast<uint32_t>(LuaBinding::CheckInt(state, 2));
        return PushBool(state, self.GetCollisionResults().IsMyLineSegmentCollided(mine, other));
    }

    int IsMyCircleCollided(GameObject& self, lua_State* state)
    {
        const int given = lua_gettop(state);
        if (given < 1)
            return 0;
        const int mine = LuaBinding::CheckInt(state, 1);
        // Split on the argument count in the same way as the line segment query.
        if (given < 2)
            return PushBool(state, self.GetCollisionResults().IsMyCircleCollided(mine));
        const auto other = static_cast<uint32_t>(LuaBinding::CheckInt(state, 2));
        return PushBool(state, self.GetCollisionResults().IsMyCircleCollided(mine, other));
    }

    // Takes six arguments: id, cell x, cell y, side, record and start. The three flags stand for
    // new entries, hot spot and side, in that order.
    int GetTileMapNewEntriesUsingBoundingRectangle(GameObject& self, lua_State* state)
    {
        return TileMapEntries(self, state, true, false, true);
    }

    int GetTileMapStaticEntriesUsingBoundingRectangle(GameObject& self, lua_State* state)
    {
        return TileMapEntries(self, state, false, false, true);
    }

    // The longest form, with seven arguments: the hot spot follows the id and the side follows the
    // cells.
    int GetTileMapNewEntriesUsingHotSpot(GameObject& self, lua_State* state)
    {
        return TileMapEntries(self, state, true, true, true);
    }

    // Takes no side, unlike the other three queries, so it has six arguments: id, hot spot, cell
    // x, cell y, record and start.
    int GetTileMapStaticEntriesUsingHotSpot(GameObject& self, lua_State* state)
    {
        return TileMapEntries(self, state, false, true, false);
    }

    int GetCollidedCircleData(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        const int n = LuaBinding::CheckInt(state, 1);
        // The table is built while the arguments are evaluated, so it already lies on the stack
        // when PushTableOrNil runs.
        return PushTableOrNil(state,
                              Collision2D::CreateCIR_CTable(state, self.GetCollisionResults().GetCollidedCircleData(n)));
    }

    int GetCollidedLineSegmentData(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        const int n = LuaBinding::CheckInt(state, 1);
        return PushTableOrNil(
            state, Collision2D::CreateLNS_CTable(state, self.GetCollisionResults().GetCollidedLineSegmentData(n)));
    }

    int GetCollidedTileMapData(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        const int n = LuaBinding::CheckInt(state, 1);
        return PushTableOrNil(
            state, Collision2D::CreateTMAP_CTable(state, self.GetCollisionResults().GetCollidedTileMapData(n)));
    }

    int GetCollidedSpriteData(GameObject& self, lua_State* state)
    {
        if (Missing(state, 2))
            return 0;
        const int n = LuaBinding::CheckInt(state, 1);
        const CollisionQuery query = self.GetCollisionResults();
        // The flag decides both where n is looked up and which kind of table the script gets, so a
        // script must read the fields that belong to the flag it passed.
        if (lua_toboolean(state, 2))
            return PushTableOrNil(state, Collision2D::CreateDGEO_CTable(state, query.GetCollidedGeometryData(n)));
        return PushTableOrNil(state, Collision2D::CreateBRECT_CTable(state, query.GetCollidedBoundingRectangleData(n)));
    }

    int SetScript(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        const char* name = luaL_checkstring(state, 1);
        // This entry only passes the name on; RunScript is the entry that asks for a start.
        self.SetScriptName(Core::String(name));
        return 0;
    }

    int RunScript(GameObject& self, lua_State* state)
    {
        // The test must precede StartScript, so a refused start leaves the running script as it is
        // and the caller gets a Lua error with the reason.
        if (const char* refusal = RefusesScriptStart(self))
            return luaL_error(state, "RunScript: %s", refusal);
        self.StartScript(false);
        return 0;
    }

    // Tagged values appended to the object's network stream; see the
    // network record. A thread argument is written as nil, so that the
    // reader stays in step.
    int SaveNetworkData(GameObject& self, lua_State* state)
    {
        Core::File* stream = self.GetNetworkStream();
        // Taken once, before any key or field is pushed, so it keeps meaning the number of
        // arguments.
        const int count = lua_gettop(state);
        if (stream == nullptr || count == 0)
            return 0;
        // Every table must name its class before anything is written.
        for (int index = 1; index <= count; ++index)
        {
            if (!lua_istable(state, index))
                continue;
            // The raw lookup runs no metamethod, so no script code can change the table between
            // this pass and the writing pass. The index is counted from the bottom, so the pushed
            // key does not shift it.
            lua_pushstring(state, "className");
            lua_rawget(state, index);
            // The type is tested exactly, because lua_tostring would also accept a number. The
            // writing pass relies on this when it builds a string from the class name without a
            // null test.
            const bool named = lua_type(state, -1) == LUA_TSTRING;
            lua_pop(state, 1);
            if (!named)
                return luaL_error(state, "SaveNetworkData: a table without a className");
        }
        // The stream holds the count, then a tag for each value and whatever data that tag calls
        // for. SaveNetworkData(true, 5) writes 2, "tbool", the byte 1, "tnum" and the double 5.
        stream->WriteValue(static_cast<uint32_t>(count));
        for (int index = 1; index <= count; ++index)
        {
            switch (lua_type(state, index))
            {
            case LUA_TBOOLEAN:
                WriteTag(*stream, "tbool");
                stream->WriteValue(static_cast<uint8_t>(lua_toboolean(state, index) ? 1 : 0));
                break;
            case LUA_TLIGHTUSERDATA:
                // A tag alone: an address has no meaning in another process, but the place in the
                // argument list must be kept.
                WriteTag(*stream, "tldata");
                break;
            case LUA_TNUMBER:
                WriteTag(*stream, "tnum");
                stream->WriteValue(static_cast<double>(lua_tonumber(state, index)));
                break;
            case LUA_TSTRING:
            {
                // Lua strings may contain zero bytes, so the length is taken from Lua and not from
                // the text.
                std::size_t length = 0;
                const char* text = lua_tolstring(state, index, &length);
                WriteTag(*stream, "string");
                Core::WriteString(*stream, Core::String(std::string_view(text, length)));
                break;
            }
            case LUA_TTABLE:
            {
                lua_pushstring(state, "className");
                lua_rawget(state, index);
                const Core::String className(lua_tostring(state, -1));
                lua_pop(state, 1);
                WriteTag(*stream, "ttable");
                Core::WriteString(*stream, className);
                // The order of these names is the order in the stream, and LoadNetworkData reads
                // the numbers back by position.
                const char* fields[4] = {"X", "Y", nullptr, nullptr};
                if (className == "Color")
                {
                    fields[0] = "R";
                    fields[1] = "G";
                    fields[2] = "B";
                    fields[3] = "A";
                }
                else if (className != "Point2D" && className != "Vector2D")
                {
                    // Leaves the switch with only the class name written; the reader knows from
                    // the name that no numbers follow.
                    break;
                }
                for (const char* field : fields)
                {
                    // The null after X and Y ends the loop for the two-field classes, while Color
                    // uses all four places.
                    if (field == nullptr)
                        break;
                    lua_pushstring(state, field);
                    lua_rawget(state, index);
                    // A missing field or one that is no number is written as 0, so the number of
                    // doubles for a class never varies.
                    stream->WriteValue(static_cast<double>(lua_tonumber(state, -1)));
                    lua_pop(state, 1);
                }
                break;
            }
            case LUA_TFUNCTION:
                WriteTag(*stream, "tfun");
                break;
            case LUA_TUSERDATA:
                WriteTag(*stream, "tuser");
                break;
            default:
                // Nil and threads end up here.
                WriteTag(*stream, "nil");
                break;
            }
        }
        return 0;
    }

    // Every value read gives one result; entries that carry no value (and
    // tables of other classes) come back as nil, so the results match the
    // count. A short or damaged stream ends the reading.
    int LoadNetworkData(GameObject& self, lua_State* state)
    {
        Core::File* stream = self.GetNetworkStream();
        if (stream == nullptr)
            return 0;
        uint32_t count = 0;
        // Each value takes at least one byte, so a count above the bytes left can only come from a
        // damaged stream. The test also bounds the stack space requested next.
        if (!stream->ReadValue(count) || count == 0 || count > stream->GetRemaining())
            return 0;
        // One slot for each result and four spare ones for work while a value is being built.
        if (!lua_checkstack(state, static_cast<int>(count) + 4))
            return 0;
        int pushed = 0;
        // The error is tested before a value, not after it, so the value during which the stream
        // ran out still counts as a result, holding whatever the failed read left.
        for (uint32_t i = 0; i < count && !stream->HasReadError(); ++i)
        {
            Core::String tag;
            Core::ReadString(*stream, tag);
            if (tag == "string")
            {
                Core::String text;
                Core::ReadString(*stream, text);
                // Pushed with its length, so zero bytes inside the text survive the trip.
                lua_pushlstring(state, text.data(), text.size());
            }
            else if (tag == "tbool")
            {
                uint8_t value = 0;
                stream->ReadValue(value);
                lua_pushboolean(state, value != 0);
            }
            else if (tag == "tnum")
            {
                double value = 0.0;
                stream->ReadValue(value);
                lua_pushnumber(state, value);
            }
            else if (tag == "ttable")
            {
                Core::String className;
                Core::ReadString(*stream, className);
                // Starts at zero so that the table can be built from defined numbers even if a
                // read fails.
                double v[4] = {0.0, 0.0, 0.0, 0.0};
                if (className == "Point2D" || className == "Vector2D")
                {
                    stream->ReadValue(v[0]);
                    stream->ReadValue(v[1]);
                    if (className == "Point2D")
                        LuaScript::PushPoint2D(state, static_cast<float>(v[0]), static_cast<float>(v[1]));
                    else
                        LuaScript::PushVector2D(state, static_cast<float>(v[0]), static_cast<float>(v[1]));
                }
                else if (className == "Color")
                {
                    // Reads R, G, B and A in the order in which SaveNetworkData wrote them.
                    for (double& value : v)
                        stream->ReadValue(value);
                    LuaScript::PushColor(state, static_cast<float>(v[0]), static_cast<float>(v[1]),
                                         static_cast<float>(v[2]), static_cast<float>(v[3]));
                }
                else
                {
                    // Nothing has to be skipped, since the writer stops after the name for such a
                    // class.
                    lua_pushnil(state);
                }
            }
            else
            {
                // Covers the tags without data, "tldata", "tfun", "tuser" and "nil", as well as
                // unknown ones. A new tag that carries data needs a branch of its own above, or
                // its data would be read as the next tag.
                lua_pushnil(state);
            }
            ++pushed;
        }
        return pushed;
    }

    // An entry that accepts a call with any arguments, ignores them and gives no result.
    int Nothing(GameObject&, lua_State*)
    {
        return 0;
    }
}
