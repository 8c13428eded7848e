/*
 * Adapts game-object calls to the form a Lua binding table needs: a function that takes the object
 * and the Lua state, finds its arguments on the stack from slot 1 up, and returns how many results
 * it has pushed. The entries work on the GameObject base; Shared wraps one as a function of the
 * concrete kind T, and the row macros pair that wrapper with its script name. A script call thus
 * runs from the table row through Shared to the entry and on to the object's own method. The
 * inline entries keep no state between calls. Where they change the object from arguments, they
 * check and convert those first, so a rejected call leaves it as it was.
 */
#pragma once

// The script entries every game-object kind shares, as templates over the
// kind, so that each kind's binding table can list them with its own type.
// The row macros at the end give the rows in table order, in the groups the
// kinds rearrange.
//
// Setters take their values from arguments 1 .. and return nothing; getters
// return one value. Points come back as "CreatePoint" tables, directions,
// scales and velocities as "CreateVector" tables, colours as "CreateColor"
// tables. A missing argument, or a non-table or non-object where one is
// needed, makes the entry return nothing and change nothing; numbers and
// strings go through the library's argument checks.

#include "Core_ScriptBinding.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_CollisionQuery.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>

namespace Marrowgate::ScriptEntries
{
    // The game object held by the userdata at index (any game-object kind),
    // or null.
    GameObject* ToGameObject(lua_State* state, int index);
    // Pushes the object with its own class word, or nil for null.
    void PushObjectOrNil(lua_State* state, Core::Object* object);

    // The ObjectFunction entry of every holder of a script (a game object,
    // the game, a level, an emitter): calls the global function of the
    // holder's script named by argument 1 with the arguments from 3 on and
    // hands back as many results as argument 2 asks (missing ones as nil).
    // The call is protected: a missing function or an error in it is
    // reported and gives no results; a result count no stack holds calls
    // nothing. The holder lasts until the call is over. Past the nesting
    // bound of scripts (LuaScript::MaxNesting) the entry fails with a
    // script error.
    int ObjectFunction(Core::Object& holder, lua_State* state);
    // Why the RunScript entry of a holder (a game object, a level, an
    // emitter) may not start its script now, or null: a call into that
    // script is open (its own hook, a function another script called),
    // whose thread cannot run a chunk from its start, or no nesting room is
    // left. Each entry fails with a script error then.
    const char* RefusesScriptStart(const Core::Object& holder);

    // Entries whose work does not depend on the kind.
    int ObjectFunction(GameObject& self, lua_State* state);
    // The entries from here down to Nothing take the GameObject base, so one body serves the
    // different kinds. Their signature is exactly what the Entry parameter of Shared demands; a
    // changed parameter or return type would stop the rows that name them from compiling.
    int AddManagedObject(GameObject& self, lua_State* state);
    int Mount(GameObject& self, lua_State* state);
    int GetMount(GameObject& self, lua_State* state);
    int UnMount(GameObject& self, lua_State* state);
    int GetMountSupport(GameObject& self, lua_State* state);
    int GetLayer(GameObject& self, lua_State* state);
    int SetName(GameObject& self, lua_State* state);
    int ResetAge(GameObject& self, lua_State* state);
    int SetPosition(GameObject& self, lua_State* state);
    int SetOldPosition(GameObject& self, lua_State* state);
    int SetCenter(GameObject& self, lua_State* state);
    int SetModulationColor(GameObject& self, lua_State* state);
    int AddCollision(GameObject& self, lua_State* state);
    int GetCollisionObject(GameObject& self, lua_State* state);
    int GetTileMapCollisionObject(GameObject& self, lua_State* state);
    int AddPhysicalProperties(GameObject& self, lua_State* state);
    int SetMassProperties(GameObject& self, lua_State* state);
    int GetMassProperties(GameObject& self, lua_State* state);
    int AddForce(GameObject& self, lua_State* state);
    int GetNetworkKeyboard(GameObject& self, lua_State* state);
    int GetNetworkMouse(GameObject& self, lua_State* state);
    int GetNetworkOwner(GameObject& self, lua_State* state);
    int ChangeNetworkOwner(GameObject& self, lua_State* state);
    int GetCollidedSprite(GameObject& self, lua_State* state);
    int IsCollidedWithSprite(GameObject& self, lua_State* state);
    int IsCollidedWithTileMap(GameObject& self, lua_State* state);
    int IsMyLineSegmentCollided(GameObject& self, lua_State* state);
    int IsMyCircleCollided(GameObject& self, lua_State* state);
    // Scripts know this entry and the three other tile map entry queries under names with an
    // underscore before "Using", such as "GetTileMapNewEntries_UsingBoundingRectangle". The C++
    // name and the script name are set separately in the row, so renaming one does not rename the
    // other.
    int GetTileMapNewEntriesUsingBoundingRectangle(GameObject& self, lua_State* state);
    int GetTileMapStaticEntriesUsingBoundingRectangle(GameObject& self, lua_State* state);
    int GetTileMapNewEntriesUsingHotSpot(GameObject& self, lua_State* state);
    int GetTileMapStaticEntriesUsingHotSpot(GameObject& self, lua_State* state);
    int GetCollidedCircleData(GameObject& self, lua_State* state);
    int GetCollidedLineSegmentData(GameObject& self, lua_State* state);
    int GetCollidedTileMapData(GameObject& self, lua_State* state);
    int GetCollidedSpriteData(GameObject& self, lua_State* state);
    int SetScript(GameObject& self, lua_State* state);
    int RunScript(GameObject& self, lua_State* state);
    int SaveNetworkData(GameObject& self, lua_State* state);
    int LoadNetworkData(GameObject& self, lua_State* state);
    // Bound to the script name "GetCollidedTileMap" in the collided rows, so that name keeps its
    // place in the table although no entry of the same name is declared here.
    int Nothing(GameObject& self, lua_State* state);

    // A shared entry used as a row of kind T.
    template <class T, int (*Entry)(GameObject&, lua_State*)>
    int Shared(T& self, lua_State* state)
    {
        // The call relies on T& converting to GameObject&, so T has to derive from GameObject.
        // Entry is a template argument rather than a run-time value, which gives every pair of
        // kind and entry a function address of its own, as a table of plain function pointers
        // needs. The type of Entry also settles overloads: ObjectFunction exists for Core::Object&
        // and for GameObject&, and the second is the one taken here.
        return Entry(self, state);
    }

    // The Clone entry of a kind: the copy's own script has run the source
    // script's chunk with the copy as "self" and heard "OnClone" in the copy
    // constructor; running the chunk again would undo what "OnClone" set up.
    // The game keeps the copy until the script places it or the level ends.
    template <class T>
    int Clone(T& self, lua_State* state)
    {
        // The copy's script runs the chunk and "OnClone", one call deeper.
        if (!LuaScript::HasNestingRoom())
            return luaL_error(state, "Clone: %s", LuaScript::NestingRefusal);
        // The nesting test has to come before this line: luaL_error does not return, so a refusal
        // raised after the copy was made would leave that copy with nobody to keep it.
        T* clone = self.Clone();
        // Handing the copy to the game comes before pushing it, so it already has a keeper when
        // the script first gets hold of it. The script receives a reference to use, not the duty
        // to free the object.
        GameAccess::KeepScriptCopy(clone);
        clone->PushToScript(state);
        return 1;
    }

    // Returns the result count together with pushing, so an entry can end in "return
    // PushBool(...)". A pushed false is still one result, which a script can tell apart from the
    // empty return that entries give for a missing argument.
    inline int PushBool(lua_State* state, bool value)
    {
        lua_pushboolean(state, value ? 1 : 0);
        return 1;
    }

    // Takes a double so that floats, ids and counts can share one helper; a 32-bit integer fits in
    // a double without rounding. Like PushBool it returns 1, the count the entry has to report.
    inline int PushNumber(lua_State* state, double value)
    {
        lua_pushnumber(state, value);
        return 1;
    }

    // Compares the number of arguments passed, not their types. An explicit nil counts as present:
    // SetPositionX() has a top of 0 and returns quietly, while SetPositionX(nil) has a top of 1
    // and goes on to the number check. Surplus arguments do not matter, since the test is "fewer
    // than needed".
    inline bool Missing(lua_State* state, int needed) { return lua_gettop(state) < needed; }

    // Thin wrappers: one number in, nothing out; nothing in, one value out.
#define MARROW_SCRIPT_SETTER(Name, call)                                                                              \
    inline int Name(GameObject& self, lua_State* state)                                                                \
    {                                                                                                                  \
        if (Missing(state, 1))                                                                                         \
            return 0;                                                                                                  \
        const float value = LuaBinding::CheckFloat(state, 1);                                                          \
        call;                                                                                                          \
        return 0;                                                                                                      \
    }
// The expression is pasted into a function body where self and state are in scope, and its value
// is converted to double by PushNumber. These entries look at no arguments and always return
// exactly one number.
#define MARROW_SCRIPT_GETTER(Name, expression)                                                                        \
    inline int Name(GameObject& self, lua_State* state) { return PushNumber(state, (expression)); }

    // In the setter rows, value is the converted argument 1. Where the object has a setter for the
    // whole pair or colour, the untouched parts are read back first: on an object scaled (1, 3),
    // SetScaleX(2) calls SetScale(2, 3), and SetModulationR keeps g, b and a. A braced block
    // passes as one macro argument as long as it has no comma outside parentheses; a declaration
    // such as "float a, b;" in it would split the argument and break the expansion.
    MARROW_SCRIPT_SETTER(SetLifeTime, self.SetLifeTime(value))
    MARROW_SCRIPT_GETTER(GetLifeTime, self.GetLifeTime())
    MARROW_SCRIPT_GETTER(GetAge, self.GetAge())
    MARROW_SCRIPT_SETTER(SetPositionX, self.SetPositionX(value))
    MARROW_SCRIPT_SETTER(SetPositionY, self.SetPositionY(value))
    MARROW_SCRIPT_GETTER(GetPositionX, self.GetPositionX())
    MARROW_SCRIPT_GETTER(GetPositionY, self.GetPositionY())
    MARROW_SCRIPT_SETTER(SetZOrder, self.SetZOrder(value))
    MARROW_SCRIPT_GETTER(GetZOrder, self.GetZOrder())
    MARROW_SCRIPT_SETTER(SetRotationAngle, self.SetRotationAngle(value))
    MARROW_SCRIPT_SETTER(SetOldRotationAngle, self.SetOldRotationAngle(value))
    MARROW_SCRIPT_GETTER(GetRotationAngle, self.GetRotationAngle())
    MARROW_SCRIPT_SETTER(SetDirectionX, self.SetDirectionX(value))
    MARROW_SCRIPT_SETTER(SetDirectionY, self.SetDirectionY(value))
    MARROW_SCRIPT_GETTER(GetDirectionX, self.GetDirection().x)
    MARROW_SCRIPT_GETTER(GetDirectionY, self.GetDirection().y)
    MARROW_SCRIPT_SETTER(SetScaleX, self.SetScale(value, self.GetScaleY()))
    MARROW_SCRIPT_SETTER(SetScaleY, self.SetScale(self.GetScaleX(), value))
    MARROW_SCRIPT_GETTER(GetScaleX, self.GetScaleX())
    MARROW_SCRIPT_GETTER(GetScaleY, self.GetScaleY())
    MARROW_SCRIPT_SETTER(SetCenterX, self.SetCenter(Math::Point2D(value, self.GetCenter().y)))
    MARROW_SCRIPT_SETTER(SetCenterY, self.SetCenter(Math::Point2D(self.GetCenter().x, value)))
    MARROW_SCRIPT_GETTER(GetCenterX, self.GetCenter().x)
    MARROW_SCRIPT_GETTER(GetCenterY, self.GetCenter().y)
    MARROW_SCRIPT_SETTER(SetModulationR, {
        Math::Color colour = self.GetModulationColor();
        colour.r = value;
        self.SetModulationColor(colour);
    })
    MARROW_SCRIPT_SETTER(SetModulationG, {
        Math::Color colour = self.GetModulationColor();
        colour.g = value;
        self.SetModulationColor(colour);
    })
    MARROW_SCRIPT_SETTER(SetModulationB, {
        Math::Color colour = self.GetModulationColor();
        colour.b = value;
        self.SetModulationColor(colour);
    })
    MARROW_SCRIPT_GETTER(GetModulationR, self.GetModulationColor().r)
    MARROW_SCRIPT_GETTER(GetModulationG, self.GetModulationColor().g)
    MARROW_SCRIPT_GETTER(GetModulationB, self.GetModulationColor().b)
    MARROW_SCRIPT_SETTER(SetOpacity, self.SetOpacity(value))
    MARROW_SCRIPT_GETTER(GetOpacity, self.GetOpacity())
    MARROW_SCRIPT_GETTER(GetID, self.GetID())
    MARROW_SCRIPT_GETTER(GetMountsCount, static_cast<double>(self.GetMounts().size()))
    MARROW_SCRIPT_GETTER(GetCollisionId, self.GetCollisionId())
    MARROW_SCRIPT_GETTER(GetAngularVelocity, self.GetAngularVelocity())
    MARROW_SCRIPT_GETTER(GetSpeed, self.GetSpeed())
    MARROW_SCRIPT_GETTER(GetPhysicsId, self.GetPhysicsId())
    MARROW_SCRIPT_GETTER(GetNumberOfCollidedCircles, self.GetCollisionResults().GetNumberOfCollidedCircles())
    MARROW_SCRIPT_GETTER(GetNumberOfCollidedLineSegments,
                         self.GetCollisionResults().GetNumberOfCollidedLineSegments())
    MARROW_SCRIPT_GETTER(GetNumberOfCollidedTileMaps, self.GetCollisionResults().GetNumberOfCollidedTileMaps())
#undef MARROW_SCRIPT_SETTER
#undef MARROW_SCRIPT_GETTER

    inline int GetName(GameObject& self, lua_State* state)
    {
        // Passing the length keeps a name with a zero byte in it whole, where a plain C string
        // push would stop at that byte. Lua makes its own copy of the bytes, so the script's
        // string stays valid when the object is renamed or gone.
        lua_pushlstring(state, self.GetName().data(), self.GetName().size());
        return 1;
    }

    // Mounted means that this object has a support of its own. The list that GetMountsCount counts
    // plays no part, so an object can have a count above 0 and still answer false here.
    inline int IsMounted(GameObject& self, lua_State* state) { return PushBool(state, self.GetMountSupport() != nullptr); }
    inline int GetVisible(GameObject& self, lua_State* state) { return PushBool(state, self.GetVisible()); }
    inline int IsDestroyed(GameObject& self, lua_State* state) { return PushBool(state, self.IsDestroyed()); }
    inline int ObjectInCollision(GameObject& self, lua_State* state) { return PushBool(state, self.ObjectInCollision()); }

    inline int SetVisible(GameObject& self, lua_State* state)
    {
        // Without this test a bare SetVisible() would hide the object, because lua_toboolean gives
        // 0 for an empty stack slot. An explicit SetVisible(nil) does pass the test and hides it.
        if (Missing(state, 1))
            return 0;
        // Lua's own truth rule applies: nil and false are false, any other value is true.
        // SetVisible(0) therefore shows the object, unlike what a C++ reader may expect.
        self.SetVisible(lua_toboolean(state, 1) != 0);
        return 0;
    }

    // Does not touch self once the object's Destroy has run, and pushes nothing. Keep it that way
    // when extending the entry; IsDestroyed is the separate entry through which a script asks
    // about the outcome.
    inline int Destroy(GameObject& self, lua_State*)
    {
        self.Destroy();
        return 0;
    }

    inline int GetPosition(GameObject& self, lua_State* state)
    {
        // The table is built from two plain numbers and has no tie to the object. A script that
        // edits its x or y changes the table alone and has to call a setter to move the object.
        LuaScript::PushPoint2D(state, self.GetPositionX(), self.GetPositionY());
        return 1;
    }

    inline int GetCenter(GameObject& self, lua_State* state)
    {
        LuaScript::PushPoint2D(state, self.GetCenter().x, self.GetCenter().y);
        return 1;
    }

    inline int SetDirection(GameObject& self, lua_State* state)
    {
        // Both components are required. SetDirection(1) has a top of 1, which is below 2, so the
        // call ends without a result or a change; SetDirectionX and SetDirectionY are the entries
        // for a single component.
        if (Missing(state, 2))
            return 0;
        // Both numbers are converted before the object is touched. A failed check leaves the
        // function through a Lua error, so with SetDirection(1, "up") the old direction stays
        // whole instead of having a new x beside an old y.
        const float x = LuaBinding::CheckFloat(state, 1);
        const float y = LuaBinding::CheckFloat(state, 2);
        self.SetDirection(x, y);
        return 0;
    }

    inline int GetDirection(GameObject& self, lua_State* state)
    {
        const Math::Vector2D direction = self.GetDirection();
        LuaScript::PushVector2D(state, direction.x, direction.y);
        return 1;
    }

    inline int SetScale(GameObject& self, lua_State* state)
    {
        // One number is not taken as a uniform scale: SetScale(2) changes nothing, SetScale(2, 2)
        // doubles both axes relative to a scale of 1.
        if (Missing(state, 2))
            return 0;
        const float x = LuaBinding::CheckFloat(state, 1);
        const float y = LuaBinding::CheckFloat(state, 2);
        self.SetScale(x, y);
        return 0;
    }

    inline int GetScale(GameObject& self, lua_State* state)
    {
        LuaScript::PushVector2D(state, self.GetScaleX(), self.GetScaleY());
        return 1;
    }

    inline int GetModulationColor(GameObject& self, lua_State* state)
    {
        // All four components go into the table, alpha included, although the single-component
        // entries exist for r, g and b only.
        const Math::Color& colour = self.GetModulationColor();
        LuaScript::PushColor(state, colour.r, colour.g, colour.b, colour.a);
        return 1;
    }

    inline int RemoveCollision(GameObject& self, lua_State*)
    {
        self.RemoveCollision();
        return 0;
    }

    inline int RemovePhysicalProperties(GameObject& self, lua_State* state)
    {
        // Passes on the object's own verdict as a boolean, whereas RemoveCollision gives the
        // script no result at all.
        return PushBool(state, self.RemovePhysicalProperties());
    }

    inline int GetCenterOfMass(GameObject& self, lua_State* state)
    {
        // The method fills point and tells through its return value whether it could. On false,
        // point is not used and no result is pushed, so "local p = ..." in a script yields nil.
        // That keeps "no centre of mass" apart from a real centre at (0, 0).
        Math::Point2D point;
        if (!self.GetCenterOfMass(point))
            return 0;
        LuaScript::PushPoint2D(state, point.x, point.y);
        return 1;
    }

    inline int SetVelocity(GameObject& self, lua_State* state)
    {
        // This one test covers a missing argument too, because lua_istable is false for a slot
        // above the top; no separate count is needed. A script gets no result when the argument is
        // not a table, and true or false from the object when it is.
        if (!lua_istable(state, 1))
            return 0;
        return PushBool(state, self.SetVelocity(LuaScript::ReadVector2D(state, 1)));
    }

    // Returns nothing when the object reports no velocity, so a script has to expect nil here and
    // can tell it from a body at rest, which gives a zero vector. GetSpeed and GetAngularVelocity
    // are plain getters and return a number in either case.
    inline int GetVelocity(GameObject& self, lua_State* state)
    {
        Math::Vector2D velocity;
        if (!self.GetVelocity(velocity))
            return 0;
        LuaScript::PushVector2D(state, velocity.x, velocity.y);
        return 1;
    }

    // Written out instead of made with the setter macro because the object's method reports
    // success, and the macro would drop that result and return nothing.
    inline int SetAngularVelocity(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        return PushBool(state, self.SetAngularVelocity(LuaBinding::CheckFloat(state, 1)));
    }

    inline int SetSpeed(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        // The boolean is the object's answer to the request. A call without an argument gives no
        // result, so scripts that test the value see nil for a malformed call and false for a
        // refused one; both count as false in a Lua condition.
        return PushBool(state, self.SetSpeed(LuaBinding::CheckFloat(state, 1)));
    }

    inline int SetVelocityDirection(GameObject& self, lua_State* state)
    {
        // Follows SetVelocity: the direction comes as one table, not as two numbers as in
        // SetDirection. Passing two numbers here fails the table test and changes nothing.
        if (!lua_istable(state, 1))
            return 0;
        return PushBool(state, self.SetVelocityDirection(LuaScript::ReadVector2D(state, 1)));
    }

    inline int GetVelocityDirection(GameObject& self, lua_State* state)
    {
        // The same out-parameter pattern as in GetVelocity: the vector is pushed only after the
        // method has said that it filled it in, and a script sees nil otherwise.
        Math::Vector2D direction;
        if (!self.GetVelocityDirection(direction))
            return 0;
        LuaScript::PushVector2D(state, direction.x, direction.y);
        return 1;
    }

    inline int RemoveForce(GameObject& self, lua_State* state)
    {
        if (Missing(state, 1))
            return 0;
        // Force ids are unsigned on the C++ side while the argument is read as a signed integer.
        // The cast wraps modulo 2^32, so -1 arrives as 4294967295. The boolean pushed is the
        // object's answer for that id.
        return PushBool(state, self.RemoveForce(static_cast<uint32_t>(LuaBinding::CheckInt(state, 1))));
    }

    // Needs no argument and gives no result, unlike RemoveForce, which answers whether its one id
    // was handled.
    inline int RemoveAllForces(GameObject& self, lua_State*)
    {
        self.RemoveAllForces();
        return 0;
    }

    inline int GetNumberOfCollidedSprites(GameObject& self, lua_State* state)
    {
        // The flag has no default: a call without it returns nothing instead of a count. This
        // differs from the circle, line segment and tile map counts, which take no argument.
        if (Missing(state, 1))
            return 0;
        // The flag follows Lua's truth rule, so 0 passes as true; scripts have to give false or
        // nil to switch it off.
        return PushNumber(state, self.GetCollisionResults().GetNumberOfCollidedSprites(lua_toboolean(state, 1) != 0));
    }

// Name is used twice, as the entry's own name and as the method called on the collision results,
// so the two have to be spelled alike. A test whose method has another name or takes more than one
// id cannot be made with this macro.
#define MARROW_SCRIPT_ID_TEST(Name)                                                                                    \
    inline int Name(GameObject& self, lua_State* state)                                                                \
    {                                                                                                                  \
        if (Missing(state, 1))                                                                                         \
            return 0;                                                                                                  \
        const auto userId = static_cast<uint32_t>(LuaBinding::CheckInt(state, 1));                                    \
        return PushBool(state, self.GetCollisionResults().Name(userId));                                               \
    }
    // These four take a user id as a number, not an object. Such ids are cast to unsigned in the
    // same way as in RemoveForce, and the answer is always a boolean once an argument is present.
    MARROW_SCRIPT_ID_TEST(IsCollidedWithSpriteLineSegment)
    MARROW_SCRIPT_ID_TEST(IsCollidedWithSpriteCircle)
    MARROW_SCRIPT_ID_TEST(IsCollidedWithLineSegment)
    MARROW_SCRIPT_ID_TEST(IsCollidedWithCircle)
#undef MARROW_SCRIPT_ID_TEST
}

// Rows of the game-object entries for a kind T, in table order, in the groups
// the kinds rearrange.
#define MARROW_ROW(T, Name, Entry) {Name, &Marrowgate::ScriptEntries::Shared<T, &Marrowgate::ScriptEntries::Entry>}

// A row is a braced pair of script name and function pointer. The group macros end without a
// comma, so a binding table puts one between them, as in "MARROW_ROWS_OBJECT_FUNCTION(T),
// MARROW_ROWS_SCRIPT(T)". Clone is in none of the groups: Clone<T> already takes the concrete kind
// and has no use for Shared.
#define MARROW_ROWS_OBJECT_FUNCTION(T) MARROW_ROW(T, "ObjectFunction", ObjectFunction)
// A group of one row, kept apart from its neighbours so that a kind can place it elsewhere in its
// table or leave it out.
#define MARROW_ROWS_ADD_MANAGED_OBJECT(T) MARROW_ROW(T, "AddManagedObject", AddManagedObject)

// The group runs from "Mount" to "GetNetworkOwner" and is taken as a whole; a row inserted in the
// middle moves the ones after it in every table that uses the group. Each line but the last must
// end in a backslash. Do not put a // comment inside: lines are joined before comments are
// removed, so it would swallow all the rows that follow.
#define MARROW_ROWS_MOUNT_TO_NETWORK_OWNER(T)                                                                          \
    MARROW_ROW(T, "Mount", Mount), MARROW_ROW(T, "GetMount", GetMount), MARROW_ROW(T, "UnMount", UnMount),            \
        MARROW_ROW(T, "GetMountsCount", GetMountsCount), MARROW_ROW(T, "IsMounted", IsMounted),                        \
        MARROW_ROW(T, "GetMountSupport", GetMountSupport), MARROW_ROW(T, "GetLayer", GetLayer),                        \
        MARROW_ROW(T, "SetName", SetName), MARROW_ROW(T, "GetName", GetName), MARROW_ROW(T, "GetID", GetID),          \
        MARROW_ROW(T, "SetLifeTime", SetLifeTime), MARROW_ROW(T, "GetLifeTime", GetLifeTime),                          \
        MARROW_ROW(T, "GetAge", GetAge), MARROW_ROW(T, "ResetAge", ResetAge), MARROW_ROW(T, "SetVisible", SetVisible), \
        MARROW_ROW(T, "GetVisible", GetVisible), MARROW_ROW(T, "Destroy", Destroy),                                    \
        MARROW_ROW(T, "IsDestroyed", IsDestroyed), MARROW_ROW(T, "SetPosition", SetPosition),                          \
        MARROW_ROW(T, "SetPositionX", SetPositionX), MARROW_ROW(T, "SetPositionY", SetPositionY),                      \
        MARROW_ROW(T, "GetPosition", GetPosition), MARROW_ROW(T, "GetPositionX", GetPositionX),                        \
        MARROW_ROW(T, "GetPositionY", GetPositionY), MARROW_ROW(T, "SetOldPosition", SetOldPosition),                  \
        MARROW_ROW(T, "SetZOrder", SetZOrder), MARROW_ROW(T, "GetZOrder", GetZOrder),                                  \
        MARROW_ROW(T, "SetRotationAngle", SetRotationAngle), MARROW_ROW(T, "SetOldRotationAngle", SetOldRotationAngle),\
        MARROW_ROW(T, "GetRotationAngle", GetRotationAngle), MARROW_ROW(T, "SetDirection", SetDirection),              \
        MARROW_ROW(T, "SetDirectionX", SetDirectionX), MARROW_ROW(T, "SetDirectionY", SetDirectionY),                  \
        MARROW_ROW(T, "GetDirection", GetDirection), MARROW_ROW(T, "GetDirectionX", GetDirectionX),                    \
        MARROW_ROW(T, "GetDirectionY", GetDirectionY), MARROW_ROW(T, "SetScale", SetScale),                            \
        MARROW_ROW(T, "SetScaleX", SetScaleX), MARROW_ROW(T, "SetScaleY", SetScaleY),                                  \
        MARROW_ROW(T, "GetScale", GetScale), MARROW_ROW(T, "GetScaleX", GetScaleX),                                    \
        MARROW_ROW(T, "GetScaleY", GetScaleY), MARROW_ROW(T, "SetCenter", SetCenter),                                  \
        MARROW_ROW(T, "SetCenterX", SetCenterX), MARROW_ROW(T, "SetCenterY", SetCenterY),                              \
        MARROW_ROW(T, "GetCenter", GetCenter), MARROW_ROW(T, "GetCenterX", GetCenterX),                                \
        MARROW_ROW(T, "GetCenterY", GetCenterY), MARROW_ROW(T, "SetModulationColor", SetModulationColor),              \
        MARROW_ROW(T, "SetModulationR", SetModulationR), MARROW_ROW(T, "SetModulationG", SetModulationG),              \
        MARROW_ROW(T, "SetModulationB", SetModulationB), MARROW_ROW(T, "GetModulationColor", GetModulationColor),      \
        MARROW_ROW(T, "GetModulationR", GetModulationR), MARROW_ROW(T, "GetModulationG", GetModulationG),              \
        MARROW_ROW(T, "GetModulationB", GetModulationB), MARROW_ROW(T, "SetOpacity", SetOpacity),                      \
        MARROW_ROW(T, "GetOpacity", GetOpacity), MARROW_ROW(T, "AddCollision", AddCollision),                          \
        MARROW_ROW(T, "RemoveCollision", RemoveCollision), MARROW_ROW(T, "ObjectInCollision", ObjectInCollision),      \
        MARROW_ROW(T, "GetCollisionId", GetCollisionId), MARROW_ROW(T, "GetCollisionObject", GetCollisionObject),      \
        MARROW_ROW(T, "GetTileMapCollisionObject", GetTileMapCollisionObject),                                         \
        MARROW_ROW(T, "AddPhysicalProperties", AddPhysicalProperties),                                                 \
        MARROW_ROW(T, "RemovePhysicalProperties", RemovePhysicalProperties),                                           \
        MARROW_ROW(T, "SetMassProperties", SetMassProperties), MARROW_ROW(T, "GetMassProperties", GetMassProperties),  \
        MARROW_ROW(T, "GetCenterOfMass", GetCenterOfMass), MARROW_ROW(T, "SetVelocity", SetVelocity),                  \
        MARROW_ROW(T, "GetVelocity", GetVelocity), MARROW_ROW(T, "SetAngularVelocity", SetAngularVelocity),            \
        MARROW_ROW(T, "GetAngularVelocity", GetAngularVelocity), MARROW_ROW(T, "SetSpeed", SetSpeed),                  \
        MARROW_ROW(T, "GetSpeed", GetSpeed), MARROW_ROW(T, "SetVelocityDirection", SetVelocityDirection),              \
        MARROW_ROW(T, "GetVelocityDirection", GetVelocityDirection), MARROW_ROW(T, "AddForce", AddForce),              \
        MARROW_ROW(T, "RemoveForce", RemoveForce), MARROW_ROW(T, "RemoveAllForces", RemoveAllForces),                  \
        MARROW_ROW(T, "GetPhysicsId", GetPhysicsId), MARROW_ROW(T, "GetNetworkKeyboard", GetNetworkKeyboard),          \
        MARROW_ROW(T, "GetNetworkMouse", GetNetworkMouse), MARROW_ROW(T, "GetNetworkOwner", GetNetworkOwner)

// Stands alone although it belongs in subject to the network rows that end the group above, which
// lets a kind have "GetNetworkOwner" without this row or with other rows in between.
#define MARROW_ROWS_CHANGE_NETWORK_OWNER(T) MARROW_ROW(T, "ChangeNetworkOwner", ChangeNetworkOwner)

// Script name and entry differ in five rows here: "GetCollidedTileMap" leads to Nothing, and the
// four tile map entry queries carry an underscore in the script name only. The string is what
// scripts look up, so changing it breaks them, while the entry name can change freely with its
// declaration.
#define MARROW_ROWS_COLLIDED(T)                                                                                        \
    MARROW_ROW(T, "GetNumberOfCollidedSprites", GetNumberOfCollidedSprites),                                           \
        MARROW_ROW(T, "GetNumberOfCollidedCircles", GetNumberOfCollidedCircles),                                       \
        MARROW_ROW(T, "GetNumberOfCollidedLineSegments", GetNumberOfCollidedLineSegments),                             \
        MARROW_ROW(T, "GetNumberOfCollidedTileMaps", GetNumberOfCollidedTileMaps),                                     \
        MARROW_ROW(T, "GetCollidedSprite", GetCollidedSprite), MARROW_ROW(T, "GetCollidedTileMap", Nothing),           \
        MARROW_ROW(T, "IsCollidedWithSprite", IsCollidedWithSprite),                                                   \
        MARROW_ROW(T, "IsCollidedWithSpriteLineSegment", IsCollidedWithSpriteLineSegment),                             \
        MARROW_ROW(T, "IsCollidedWithSpriteCircle", IsCollidedWithSpriteCircle),                                       \
        MARROW_ROW(T, "IsCollidedWithLineSegment", IsCollidedWithLineSegment),                                         \
        MARROW_ROW(T, "IsCollidedWithCircle", IsCollidedWithCircle),                                                   \
        MARROW_ROW(T, "IsCollidedWithTileMap", IsCollidedWithTileMap),                                                 \
        MARROW_ROW(T, "IsMyLineSegmentCollided", IsMyLineSegmentCollided),                                             \
        MARROW_ROW(T, "IsMyCircleCollided", IsMyCircleCollided),                                                       \
        MARROW_ROW(T, "GetTileMapNewEntries_UsingBoundingRectangle", GetTileMapNewEntriesUsingBoundingRectangle),      \
        MARROW_ROW(T, "GetTileMapStaticEntries_UsingBoundingRectangle", GetTileMapStaticEntriesUsingBoundingRectangle),\
        MARROW_ROW(T, "GetTileMapNewEntries_UsingHotSpot", GetTileMapNewEntriesUsingHotSpot),                          \
        MARROW_ROW(T, "GetTileMapStaticEntries_UsingHotSpot", GetTileMapStaticEntriesUsingHotSpot)

// Separate from the collided rows above, so a kind can list the counts and tests without these
// four data entries, or set its own rows between the two groups.
#define MARROW_ROWS_COLLIDED_DATA(T)                                                                                   \
    MARROW_ROW(T, "GetCollidedCircleData", GetCollidedCircleData),                                                     \
        MARROW_ROW(T, "GetCollidedLineSegmentData", GetCollidedLineSegmentData),                                       \
        MARROW_ROW(T, "GetCollidedTileMapData", GetCollidedTileMapData),                                               \
        MARROW_ROW(T, "GetCollidedSpriteData", GetCollidedSpriteData)

// Both rows go through Shared like the others, so RunScript sees the object as a GameObject,
// whatever kind T is.
#define MARROW_ROWS_SCRIPT(T) MARROW_ROW(T, "SetScript", SetScript), MARROW_ROW(T, "RunScript", RunScript)

// Saving and loading sit in one group, so a kind that takes the group offers both to its scripts
// and cannot end up with one of them alone.
#define MARROW_ROWS_NETWORK_DATA(T)                                                                                    \
    MARROW_ROW(T, "SaveNetworkData", SaveNetworkData), MARROW_ROW(T, "LoadNetworkData", LoadNetworkData)
