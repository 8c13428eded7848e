/*
 * Makes sprites, sprite animations, particle systems and particle emitters callable from Lua. Each
 * entry function gets the object as self and its arguments from stack index 1 upwards, forwards to
 * the object, and returns how many results it pushed. Rows pair these functions with the names
 * that scripts use, tables join the rows to a class name, and Register enters the tables into a
 * Lua state. Small helpers at the top and before the particle entries hold the shared rules for
 * absent arguments, indices and ranges.
 */
#include "Marrowgate_KindScriptTables.h"

#include "Marrowgate_GameAccess.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_ScriptEntries.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"
#include "Marrowgate_Viewport.h"

namespace Marrowgate::KindScriptTables
{
    namespace
    {
        using LuaBinding::CheckFloat;
        using LuaBinding::CheckInt;
        using ScriptEntries::Missing;
        using ScriptEntries::PushBool;

        // Takes a double, which holds every 32-bit count or index exactly, so one helper serves
        // integers and floats alike. It returns 1 so that an entry can push and return in one
        // statement.
        int PushNumber(lua_State* state, double value)
        {
            lua_pushnumber(state, value);
            return 1;
        }

        bool ArgumentOr(lua_State* state, int index, bool fallback)
        {
            // The fallback is used only when the argument is absent. An explicit nil counts as
            // given and reads as false, so with a fallback of true, leaving the argument out and
            // passing nil give different answers.
            return lua_gettop(state) >= index ? lua_toboolean(state, index) != 0 : fallback;
        }

        uint32_t IndexAt(lua_State* state, int index)
        {
            // The cast wraps negative numbers: -1 becomes 4294967295. The receiver sees a very
            // large index, not a negative one, and has to treat it as out of range.
            return static_cast<uint32_t>(CheckInt(state, index));
        }

        int PushColour(lua_State* state, const Math::Color& c)
        {
            LuaScript::PushColor(state, c.r, c.g, c.b, c.a);
            return 1;
        }

        int PushVector(lua_State* state, const Math::Vector2D& v)
        {
            LuaScript::PushVector2D(state, v.x, v.y);
            return 1;
        }

        // A viewport given as an object or as an index of the current level.
        Viewport* ViewportArgument(lua_State* state)
        {
            // lua_type is compared directly, so only a real number is an index; lua_isnumber would
            // also accept a string such as "2". Anything else goes to ToAddress, and the cast
            // relies on the class name passed there.
            if (lua_type(state, 1) == LUA_TNUMBER)
                return GameAccess::GetViewport(IndexAt(state, 1));
            return static_cast<Viewport*>(LuaBinding::ToAddress(state, 1, {"Viewport"}));
        }

        // Sprite ----------------------------------------------------------------

        Core::SmartPtr<Engine::SpriteAnimation> AnimationAt(Sprite& self, lua_State* state)
        {
            // Returned by counted reference, so the animation stays alive while the caller reads
            // from it. Callers must test it, since it may be null.
            return self.GetAnimation(IndexAt(state, 1));
        }

        int SetFlipHorizontal(Sprite& self, lua_State* state)
        {
            // A call without an argument changes nothing. Lua's truth rule applies to the value:
            // only false and nil read as false, so 0 turns the flip on.
            if (!Missing(state, 1))
                self.SetFlipHorizontal(lua_toboolean(state, 1) != 0);
            return 0;
        }
        int GetFlipHorizontal(Sprite& self, lua_State* state) { return PushBool(state, self.GetFlipHorizontal()); }
        int SetFlipVertical(Sprite& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetFlipVertical(lua_toboolean(state, 1) != 0);
            return 0;
        }
        int GetFlipVertical(Sprite& self, lua_State* state) { return PushBool(state, self.GetFlipVertical()); }

        int GetCurrentFrameDelay(Sprite& self, lua_State* state)
        {
            // The same query as GetFrameDelay, with the sprite's current animation and frame in
            // place of the script's two arguments.
            return PushNumber(state, self.GetFrameDelay(self.GetCurrentAnimationIndex(), self.GetCurrentFrameIndex()));
        }

        int GetFrameDelay(Sprite& self, lua_State* state)
        {
            // The animation index comes first and the frame index second. With fewer than two
            // arguments nothing is pushed, so a script that assigns the result gets nil and not 0.
            if (Missing(state, 2))
                return 0;
            return PushNumber(state, self.GetFrameDelay(IndexAt(state, 1), IndexAt(state, 2)));
        }

        int GetFramesCount(Sprite& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            Core::SmartPtr<Engine::SpriteAnimation> animation = AnimationAt(self, state);
            // Two answers must be told apart by the script: 0 when the index leads to no
            // animation, and no value at all when the index was left out.
            return PushNumber(state, animation ? animation->GetFramesCount() : 0);
        }

        int GetFrameWidth(Sprite& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            Core::SmartPtr<Engine::SpriteAnimation> animation = AnimationAt(self, state);
            return PushNumber(state, animation ? animation->GetCellWidth() : 0);
        }

        int GetFrameHeight(Sprite& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            Core::SmartPtr<Engine::SpriteAnimation> animation = AnimationAt(self, state);
            return PushNumber(state, animation ? animation->GetCellHeight() : 0);
        }

        int SetCurrentFrameIndex(Sprite& self, lua_State* state)
        {
            // The second argument is optional and false when left out. SetCurrentFrameIndex(3)
            // passes 3 and false, and SetCurrentFrameIndex(3, true) passes 3 and true.
            if (!Missing(state, 1))
                self.SetCurrentFrameIndex(IndexAt(state, 1), ArgumentOr(state, 2, false));
            return 0;
        }
        int GetCurrentFrameIndex(Sprite& self, lua_State* state) { return PushNumber(state, self.GetCurrentFrameIndex()); }
        int IsEndOfAnimation(Sprite& self, lua_State* state) { return PushBool(state, self.IsEndOfAnimation()); }
        int SetLoop(Sprite& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetLoop(lua_toboolean(state, 1) != 0);
            return 0;
        }
        int GetLoop(Sprite& self, lua_State* state) { return PushBool(state, self.GetLoop()); }
        int GoToFirstFrame(Sprite& self, lua_State* state)
        {
            // No test for a missing argument is needed, because the fallback covers the bare call:
            // GoToFirstFrame() passes false.
            self.GoToFirstFrame(ArgumentOr(state, 1, false));
            return 0;
        }
        int GoToLastFrame(Sprite& self, lua_State* state)
        {
            self.GoToLastFrame(ArgumentOr(state, 1, false));
            return 0;
        }
        int SetAnimationSpeed(Sprite& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetAnimationSpeed(CheckFloat(state, 1));
            return 0;
        }
        int GetAnimationSpeed(Sprite& self, lua_State* state) { return PushNumber(state, self.GetAnimationSpeed()); }
        int Play(Sprite& self, lua_State* state)
        {
            // The fallback here is true, unlike the other optional flags of the sprite. Play() and
            // Play(true) are the same call, while Play(false) and Play(nil) both pass false.
            self.Play(ArgumentOr(state, 1, true));
            return 0;
        }
        int Stop(Sprite& self, lua_State*)
        {
            self.Stop();
            return 0;
        }
        int IsPlaying(Sprite& self, lua_State* state) { return PushBool(state, self.IsPlaying()); }
        int Pause(Sprite& self, lua_State*)
        {
            self.Pause();
            return 0;
        }
        int IsPaused(Sprite& self, lua_State* state) { return PushBool(state, self.IsPaused()); }
        int GetAnimationsCount(Sprite& self, lua_State* state) { return PushNumber(state, self.GetAnimationsCount()); }
        int SetCurrentAnimationIndex(Sprite& self, lua_State* state)
        {
            // Follows SetCurrentFrameIndex: the index is required, and the optional flag is false
            // when left out.
            if (!Missing(state, 1))
                self.SetCurrentAnimationIndex(IndexAt(state, 1), ArgumentOr(state, 2, false));
            return 0;
        }
        int GetCurrentAnimationIndex(Sprite& self, lua_State* state)
        {
            return PushNumber(state, self.GetCurrentAnimationIndex());
        }
        int SetCurrentAnimationName(Sprite& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            // The check comes before the String is built, so an error raised for a wrong argument
            // leaves no string behind to destroy. Lua also accepts a number here and turns it into
            // text, so 12 arrives as "12".
            const char* name = luaL_checkstring(state, 1);
            self.SetCurrentAnimationName(Core::String(name), ArgumentOr(state, 2, false));
            return 0;
        }
        int GetCurrentAnimationName(Sprite& self, lua_State* state)
        {
            const Core::String& name = self.GetCurrentAnimationName();
            // Pushed with its length, so a zero byte within the name does not cut it short. Lua
            // makes its own copy, so the script's value does not depend on the sprite's string
            // afterwards.
            lua_pushlstring(state, name.data(), name.size());
            return 1;
        }
        int SpriteIsInViewport(Sprite& self, lua_State* state)
        {
            // Without an argument no value is returned. In a script's condition that counts as
            // false, the same as a sprite outside the viewport.
            if (Missing(state, 1))
                return 0;
            return PushBool(state, self.IsInViewport(ViewportArgument(state)));
        }
        int SpriteSetHUDObject(Sprite& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetHUDObject(lua_toboolean(state, 1) != 0);
            return 0;
        }
        int SpriteIsHUDObject(Sprite& self, lua_State* state) { return PushBool(state, self.IsHUDObject()); }
        int SetCollisionActorIndex(Sprite& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetCollisionActorIndex(CheckInt(state, 1));
            return 0;
        }
        int SetVisibleCollisionData(Sprite& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetVisibleCollisionData(lua_toboolean(state, 1) != 0);
            return 0;
        }
        int GetVisibleCollisionData(Sprite& self, lua_State* state) { return PushBool(state, self.GetVisibleCollisionData()); }
        int SetCollisionDataColor(Sprite& self, lua_State* state)
        {
            // A value that is not a table is ignored without an error, and the colour stays as it
            // was. ReadColor is reached only with a table at index 1.
            if (Missing(state, 1) || !lua_istable(state, 1))
                return 0;
            self.SetCollisionDataColor(LuaScript::ReadColor(state, 1));
            return 0;
        }
        int GetCollisionDataColor(Sprite& self, lua_State* state) { return PushColour(state, self.GetCollisionDataColor()); }
        int SetVisibleBoundingRectangle(Sprite& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetVisibleBoundingRectangle(lua_toboolean(state, 1) != 0);
            return 0;
        }
        int GetVisibleBoundingRectangle(Sprite& self, lua_State* state)
        {
            // Reports the drawing flag set by SetVisibleBoundingRectangle, not whether the sprite
            // is on screen; IsInViewport answers that.
            return PushBool(state, self.GetVisibleBoundingRectangle());
        }
        int SetBoundingRectangleColor(Sprite& self, lua_State* state)
        {
            if (Missing(state, 1) || !lua_istable(state, 1))
                return 0;
            self.SetBoundingRectangleColor(LuaScript::ReadColor(state, 1));
            return 0;
        }
        int GetBoundingRectangleColor(Sprite& self, lua_State* state)
        {
            return PushColour(state, self.GetBoundingRectangleColor());
        }

        // The string is the name that scripts call, and it may differ from the C++ function:
        // "IsInViewport" leads to SpriteIsInViewport here and to SystemIsInViewport in
        // particleRows. The macros at the top add the entries shared with other kinds of object.
        // The row of null pointers closes the list, so new rows go above it.
        const LuaBinding::Row<Sprite> spriteRows[] = {
            MARROW_ROWS_OBJECT_FUNCTION(Sprite),
            MARROW_ROWS_MOUNT_TO_NETWORK_OWNER(Sprite),
            MARROW_ROWS_COLLIDED(Sprite),
            MARROW_ROWS_COLLIDED_DATA(Sprite),
            MARROW_ROWS_SCRIPT(Sprite),
            MARROW_ROWS_ADD_MANAGED_OBJECT(Sprite),
            MARROW_ROWS_NETWORK_DATA(Sprite),
            {"SetFlipHorizontal", &SetFlipHorizontal},
            {"GetFlipHorizontal", &GetFlipHorizontal},
            {"SetFlipVertical", &SetFlipVertical},
            {"GetFlipVertical", &GetFlipVertical},
            {"GetCurrentFrameDelay", &GetCurrentFrameDelay},
            {"GetFrameDelay", &GetFrameDelay},
            {"GetFramesCount", &GetFramesCount},
            {"GetFrameWidth", &GetFrameWidth},
            {"GetFrameHeight", &GetFrameHeight},
            {"SetCurrentFrameIndex", &SetCurrentFrameIndex},
            {"GetCurrentFrameIndex", &GetCurrentFrameIndex},
            {"IsEndOfAnimation", &IsEndOfAnimation},
            {"SetLoop", &SetLoop},
            {"GetLoop", &GetLoop},
            {"GoToFirstFrame", &GoToFirstFrame},
            {"GoToLastFrame", &GoToLastFrame},
            {"SetAnimationSpeed", &SetAnimationSpeed},
            {"GetAnimationSpeed", &GetAnimationSpeed},
            {"Play", &Play},
            {"Stop", &Stop},
            {"IsPlaying", &IsPlaying},
            {"Pause", &Pause},
            {"IsPaused", &IsPaused},
            {"GetAnimationsCount", &GetAnimationsCount},
            {"SetCurrentAnimationIndex", &SetCurrentAnimationIndex},
            {"GetCurrentAnimationIndex", &GetCurrentAnimationIndex},
            {"SetCurrentAnimationName", &SetCurrentAnimationName},
            {"GetCurrentAnimationName", &GetCurrentAnimationName},
            {"IsInViewport", &SpriteIsInViewport},
            {"SetHUDObject", &SpriteSetHUDObject},
            {"IsHUDObject", &SpriteIsHUDObject},
            {"SetCollisionActorIndex", &SetCollisionActorIndex},
            {"SetVisibleCollisionData", &SetVisibleCollisionData},
            {"GetVisibleCollisionData", &GetVisibleCollisionData},
            {"SetCollisionDataColor", &SetCollisionDataColor},
            {"GetCollisionDataColor", &GetCollisionDataColor},
            {"SetVisibleBoundingRectangle", &SetVisibleBoundingRectangle},
            {"GetVisibleBoundingRectangle", &GetVisibleBoundingRectangle},
            {"SetBoundingRectangleColor", &SetBoundingRectangleColor},
            {"GetBoundingRectangleColor", &GetBoundingRectangleColor},
            {"Clone", &ScriptEntries::Clone<Sprite>},
            {nullptr, nullptr},
        };

        // Sprite animation ----------------------------------------------------

        int AnimationSetName(SpriteAnimation& self, lua_State* state)
        {
            // The new name must be text, or a number that Lua can turn into text; other types
            // raise a Lua error before the animation is touched.
            if (!Missing(state, 1))
                self.SetName(Core::String(luaL_checkstring(state, 1)));
            return 0;
        }
        int AnimationGetName(SpriteAnimation& self, lua_State* state)
        {
            const Core::String& name = self.GetName();
            lua_pushlstring(state, name.data(), name.size());
            return 1;
        }
        int AnimationGetFrameWidth(SpriteAnimation& self, lua_State* state)
        {
            // The size belongs to the engine animation behind this object. Without one the answer
            // is 0, so the script still gets a number to work with.
            return PushNumber(state, self.GetEngineAnimation() ? self.GetEngineAnimation()->GetCellWidth() : 0);
        }
        int AnimationGetFrameHeight(SpriteAnimation& self, lua_State* state)
        {
            return PushNumber(state, self.GetEngineAnimation() ? self.GetEngineAnimation()->GetCellHeight() : 0);
        }
        int AnimationGetFramesCount(SpriteAnimation& self, lua_State* state)
        {
            return PushNumber(state, self.GetEngineAnimation() ? self.GetEngineAnimation()->GetFramesCount() : 0);
        }
        int AnimationGetFrameDelay(SpriteAnimation& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            // There are two ways to end without a frame: no engine animation, or no frame at that
            // index. Both leave the pointer null and give a delay of 0.
            const Engine::SpriteFrame* frame =
                self.GetEngineAnimation() ? self.GetEngineAnimation()->GetFrame(IndexAt(state, 1)) : nullptr;
            return PushNumber(state, frame != nullptr ? frame->delay : 0.0f);
        }
        int SetLoopStartingFrame(SpriteAnimation& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetLoopStartingFrame(IndexAt(state, 1));
            return 0;
        }
        int GetLoopStartingFrame(SpriteAnimation& self, lua_State* state)
        {
            return PushNumber(state, self.GetLoopStartingFrame());
        }
        int SetLoopEndingFrame(SpriteAnimation& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetLoopEndingFrame(IndexAt(state, 1));
            return 0;
        }
        int GetLoopEndingFrame(SpriteAnimation& self, lua_State* state) { return PushNumber(state, self.GetLoopEndingFrame()); }

        // These entries work on the animation object itself, while the sprite entries of the same
        // name first find an animation by index. GetFrameWidth therefore needs no argument here
        // but one on a sprite, and GetFrameDelay needs one here and two there.
        const LuaBinding::Row<SpriteAnimation> animationRows[] = {
            {"SetName", &AnimationSetName},
            {"GetName", &AnimationGetName},
            {"GetFrameWidth", &AnimationGetFrameWidth},
            {"GetFrameHeight", &AnimationGetFrameHeight},
            {"GetFramesCount", &AnimationGetFramesCount},
            {"GetFrameDelay", &AnimationGetFrameDelay},
            {"SetLoopStartingFrame", &SetLoopStartingFrame},
            {"GetLoopStartingFrame", &GetLoopStartingFrame},
            {"SetLoopEndingFrame", &SetLoopEndingFrame},
            {"GetLoopEndingFrame", &GetLoopEndingFrame},
            {nullptr, nullptr},
        };

        // Particle system -------------------------------------------------------

        // Two numbers into a range; nothing with fewer.
        int SetRange(lua_State* state, float& minimum, float& maximum)
        {
            // The ends come in as references to the particle system's own fields, so writing them
            // here is the whole change. SetParticleLifeTime(0.5, 2) stores 0.5 as the minimum and
            // 2 as the maximum. The numbers are stored in the order given and are not sorted.
            if (Missing(state, 2))
                return 0;
            minimum = CheckFloat(state, 1);
            maximum = CheckFloat(state, 2);
            return 0;
        }
        int PushRange(lua_State* state, float minimum, float maximum)
        {
            // A script receives two results, minimum first, in the order that SetRange takes them.
            // The fields are floats and Lua's numbers are usually doubles, so a stored 0.1 reads
            // back as about 0.1000000015; scripts should not compare such values for equality.
            lua_pushnumber(state, minimum);
            lua_pushnumber(state, maximum);
            return 2;
        }
        int SetColourRange(lua_State* state, Math::Color& minimum, Math::Color& maximum)
        {
            // Both ends must be tables or neither is changed, so one wrong argument cannot leave a
            // new minimum beside an old maximum.
            if (Missing(state, 2) || !lua_istable(state, 1) || !lua_istable(state, 2))
                return 0;
            minimum = LuaScript::ReadColor(state, 1);
            maximum = LuaScript::ReadColor(state, 2);
            return 0;
        }
        int PushColourRange(lua_State* state, const Math::Color& minimum, const Math::Color& maximum)
        {
            // The order of the two pushes is the order in which the script gets them. The 1 that
            // PushColour returns is ignored, because the count for the entry is 2.
            PushColour(state, minimum);
            PushColour(state, maximum);
            return 2;
        }
        int SetVectorRange(lua_State* state, Math::Vector2D& minimum, Math::Vector2D& maximum)
        {
            // The same rule as for colours: both ends are tables, or the range stays as it was.
            if (Missing(state, 2) || !lua_istable(state, 1) || !lua_istable(state, 2))
                return 0;
            minimum = LuaScript::ReadVector2D(state, 1);
            maximum = LuaScript::ReadVector2D(state, 2);
            return 0;
        }
        int PushVectorRange(lua_State* state, const Math::Vector2D& minimum, const Math::Vector2D& maximum)
        {
            PushVector(state, minimum);
            PushVector(state, maximum);
            return 2;
        }

        int SetSrcBlendFactor(ParticleSystem& self, lua_State* state)
        {
            // No Missing test comes first here, so a call without an argument goes to CheckInt and
            // does not return quietly. The destination factor is handled in the same way.
            self.SetSrcBlendFactor(CheckInt(state, 1));
            return 0;
        }
        int GetSrcBlendFactor(ParticleSystem& self, lua_State* state) { return PushNumber(state, self.GetSrcBlendFactor()); }
        int SetDstBlendFactor(ParticleSystem& self, lua_State* state)
        {
            self.SetDstBlendFactor(CheckInt(state, 1));
            return 0;
        }
        int GetDstBlendFactor(ParticleSystem& self, lua_State* state) { return PushNumber(state, self.GetDstBlendFactor()); }
        int SystemIsInViewport(ParticleSystem& self, lua_State* state)
        {
            // Takes a viewport object or an index of the current level, as the sprite's entry
            // does, through the shared ViewportArgument.
            if (Missing(state, 1))
                return 0;
            return PushBool(state, self.IsInViewport(ViewportArgument(state)));
        }
        int SystemSetHUDObject(ParticleSystem& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetHUDObject(lua_toboolean(state, 1) != 0);
            return 0;
        }
        int SystemIsHUDObject(ParticleSystem& self, lua_State* state) { return PushBool(state, self.IsHUDObject()); }
        int SetUseLocalCoordinates(ParticleSystem& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.SetUseLocalCoordinates(lua_toboolean(state, 1) != 0);
            return 0;
        }
        int GetUseLocalCoordinates(ParticleSystem& self, lua_State* state)
        {
            return PushBool(state, self.GetUseLocalCoordinates());
        }
        int SetEmitter(ParticleSystem& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            // The cast gives null when the value yields no engine object and when the object is
            // not an emitter.
            auto* emitter = dynamic_cast<ParticleEmitter*>(LuaBinding::ToEngineObject(state, 1));
            // Null is never passed on, so a script can replace the emitter through this entry but
            // cannot remove it.
            if (emitter != nullptr)
                self.SetEmitter(emitter);
            return 0;
        }
        int GetEmitter(ParticleSystem& self, lua_State* state)
        {
            ParticleEmitter* emitter = self.GetEmitter();
            // A system without an emitter returns no value, which a script can test as nil before
            // it uses the result.
            if (emitter == nullptr)
                return 0;
            emitter->PushToScript(state);
            return 1;
        }
        int SetGravity(ParticleSystem& self, lua_State* state)
        {
            if (Missing(state, 1) || !lua_istable(state, 1))
                return 0;
            // Written straight into the field, without a setter call, so the particle system is
            // not told of the change.
            self.gravity = LuaScript::ReadVector2D(state, 1);
            return 0;
        }
        int GetGravity(ParticleSystem& self, lua_State* state) { return PushVector(state, self.gravity); }
        int SetEmissionRate(ParticleSystem& self, lua_State* state)
        {
            // The two fields are passed by reference, and SetRange does the counting, checking and
            // storing. Its 0 is returned as the entry's own number of results, and the other range
            // setters below follow the same pattern.
            return SetRange(state, self.emissionRateMin, self.emissionRateMax);
        }
        int GetEmissionRate(ParticleSystem& self, lua_State* state)
        {
            return PushRange(state, self.emissionRateMin, self.emissionRateMax);
        }
        int SetRecycleParticles(ParticleSystem& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.recycleParticles = lua_toboolean(state, 1) != 0 ? 1 : 0;
            return 0;
        }
        int GetRecycleParticles(ParticleSystem& self, lua_State* state) { return PushBool(state, self.recycleParticles != 0); }
        int SetDestroyIfNotRecycling(ParticleSystem& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.destroyIfNotRecycling = lua_toboolean(state, 1) != 0 ? 1 : 0;
            return 0;
        }
        int GetDestroyIfNotRecycling(ParticleSystem& self, lua_State* state)
        {
            return PushBool(state, self.destroyIfNotRecycling != 0);
        }
        int SetParticleStartingColor(ParticleSystem& self, lua_State* state)
        {
            // Takes two colour tables, the minimum and then the maximum. A single colour is not
            // enough; for a fixed colour the script passes the same table twice.
            return SetColourRange(state, self.startingColorMin, self.startingColorMax);
        }
        int GetParticleStartingColor(ParticleSystem& self, lua_State* state)
        {
            return PushColourRange(state, self.startingColorMin, self.startingColorMax);
        }
        int SetParticleEndingColor(ParticleSystem& self, lua_State* state)
        {
            return SetColourRange(state, self.endingColorMin, self.endingColorMax);
        }
        int GetParticleEndingColor(ParticleSystem& self, lua_State* state)
        {
            return PushColourRange(state, self.endingColorMin, self.endingColorMax);
        }
        int SetParticleLifeTime(ParticleSystem& self, lua_State* state)
        {
            return SetRange(state, self.lifeTimeMin, self.lifeTimeMax);
        }
        int GetParticleLifeTime(ParticleSystem& self, lua_State* state)
        {
            return PushRange(state, self.lifeTimeMin, self.lifeTimeMax);
        }
        int SetParticleRotationSpeed(ParticleSystem& self, lua_State* state)
        {
            return SetRange(state, self.rotationSpeedMin, self.rotationSpeedMax);
        }
        int GetParticleRotationSpeed(ParticleSystem& self, lua_State* state)
        {
            return PushRange(state, self.rotationSpeedMin, self.rotationSpeedMax);
        }
        int SetParticleSpeed(ParticleSystem& self, lua_State* state) { return SetRange(state, self.speedMin, self.speedMax); }
        int GetParticleSpeed(ParticleSystem& self, lua_State* state) { return PushRange(state, self.speedMin, self.speedMax); }
        int SetParticleStartingScale(ParticleSystem& self, lua_State* state)
        {
            // The scale is a vector, so each end is a table and not a number, unlike the speed and
            // life time ranges.
            return SetVectorRange(state, self.startingScaleMin, self.startingScaleMax);
        }
        int GetParticleStartingScale(ParticleSystem& self, lua_State* state)
        {
            return PushVectorRange(state, self.startingScaleMin, self.startingScaleMax);
        }
        int SetParticleEndingScale(ParticleSystem& self, lua_State* state)
        {
            return SetVectorRange(state, self.endingScaleMin, self.endingScaleMax);
        }
        int GetParticleEndingScale(ParticleSystem& self, lua_State* state)
        {
            return PushVectorRange(state, self.endingScaleMin, self.endingScaleMax);
        }
        int SetParticleDirection(ParticleSystem& self, lua_State* state)
        {
            if (!Missing(state, 1))
                self.particleDirection = CheckInt(state, 1);
            return 0;
        }
        int GetParticleDirection(ParticleSystem& self, lua_State* state) { return PushNumber(state, self.particleDirection); }
        int Reset(ParticleSystem& self, lua_State*)
        {
            self.Reset();
            return 0;
        }
        int WarmUp(ParticleSystem& self, lua_State* state)
        {
            // Without an argument nothing happens; there is no default amount to fall back on.
            if (!Missing(state, 1))
                self.WarmUp(CheckFloat(state, 1));
            return 0;
        }

        // Built like spriteRows, and the closing null row must stay last here too. The shared
        // macros are the same except that the collided data rows are given to sprites only.
        const LuaBinding::Row<ParticleSystem> particleRows[] = {
            MARROW_ROWS_OBJECT_FUNCTION(ParticleSystem),
            MARROW_ROWS_MOUNT_TO_NETWORK_OWNER(ParticleSystem),
            MARROW_ROWS_COLLIDED(ParticleSystem),
            MARROW_ROWS_ADD_MANAGED_OBJECT(ParticleSystem),
            MARROW_ROWS_SCRIPT(ParticleSystem),
            MARROW_ROWS_NETWORK_DATA(ParticleSystem),
            {"SetSrcBlendFactor", &SetSrcBlendFactor},
            {"GetSrcBlendFactor", &GetSrcBlendFactor},
            {"SetDstBlendFactor", &SetDstBlendFactor},
            {"GetDstBlendFactor", &GetDstBlendFactor},
            {"IsInViewport", &SystemIsInViewport},
            {"SetHUDObject", &SystemSetHUDObject},
            {"IsHUDObject", &SystemIsHUDObject},
            {"SetUseLocalCoordinates", &SetUseLocalCoordinates},
            {"GetUseLocalCoordinates", &GetUseLocalCoordinates},
            {"SetEmitter", &SetEmitter},
            {"GetEmitter", &GetEmitter},
            {"SetGravity", &SetGravity},
            {"GetGravity", &GetGravity},
            {"SetEmissionRate", &SetEmissionRate},
            {"GetEmissionRate", &GetEmissionRate},
            {"SetRecycleParticles", &SetRecycleParticles},
            {"GetRecycleParticles", &GetRecycleParticles},
            {"SetDestroyIfNotRecycling", &SetDestroyIfNotRecycling},
            {"GetDestroyIfNotRecycling", &GetDestroyIfNotRecycling},
            {"SetParticleStartingColor", &SetParticleStartingColor},
            {"GetParticleStartingColor", &GetParticleStartingColor},
            {"SetParticleEndingColor", &SetParticleEndingColor},
            {"GetParticleEndingColor", &GetParticleEndingColor},
            {"SetParticleLifeTime", &SetParticleLifeTime},
            {"GetParticleLifeTime", &GetParticleLifeTime},
            {"SetParticleRotationSpeed", &SetParticleRotationSpeed},
            {"GetParticleRotationSpeed", &GetParticleRotationSpeed},
            {"SetParticleSpeed", &SetParticleSpeed},
            {"GetParticleSpeed", &GetParticleSpeed},
            {"SetParticleStartingScale", &SetParticleStartingScale},
            {"GetParticleStartingScale", &GetParticleStartingScale},
            {"SetParticleEndingScale", &SetParticleEndingScale},
            {"GetParticleEndingScale", &GetParticleEndingScale},
            {"SetParticleDirection", &SetParticleDirection},
            {"GetParticleDirection", &GetParticleDirection},
            {"Reset", &Reset},
            {"Clone", &ScriptEntries::Clone<ParticleSystem>},
            {"WarmUp", &WarmUp},
            {nullptr, nullptr},
        };

        // Emitters: the same six rows for every class ---------------------------

        template <class T>
        int EmitterObjectFunction(T& self, lua_State* state)
        {
            // The upcast lets one ObjectFunction written for the base class serve each emitter
            // class. The template is still needed, because the rows of a class take functions
            // whose self is exactly that class.
            return ScriptEntries::ObjectFunction(static_cast<Core::Object&>(self), state);
        }

        template <class T>
        int EmitterGetPositionAndDirection(T& self, lua_State* state)
        {
            if (Missing(state, 1))
                return 0;
            // Both are filled by the emitter through references, for the single number that the
            // script passes in.
            Math::Point2D position;
            Math::Vector2D direction;
            self.GetPositionAndDirection(CheckFloat(state, 1), position, direction);
            // The position is pushed first and the direction second, so a script writes: local p,
            // d = emitter:GetPositionAndDirection(t). The first is pushed as a point and the
            // second as a vector.
            LuaScript::PushPoint2D(state, position.x, position.y);
            LuaScript::PushVector2D(state, direction.x, direction.y);
            return 2;
        }

        template <class T>
        int EmitterSetScript(T& self, lua_State* state)
        {
            // Only sets the name. Running the script is a separate step, so SetScript has to come
            // before RunScript.
            if (!Missing(state, 1))
                self.SetScriptName(Core::String(luaL_checkstring(state, 1)));
            return 0;
        }

        template <class T>
        int EmitterRunScript(T& self, lua_State* state)
        {
            // A non-null text is the reason why the script may not start now. luaL_error does not
            // return, so RunScript is not reached and the calling script gets the reason as its
            // error message.
            if (const char* refusal = ScriptEntries::RefusesScriptStart(self))
                return luaL_error(state, "RunScript: %s", refusal);
            self.RunScript();
            return 0;
        }

        template <class T>
        int EmitterAddManagedObject(T& self, lua_State* state)
        {
            if (Missing(state, 2))
                return 0;
            // If the first argument yields no engine object, the call ends before the name is
            // looked at, so a wrong name raises no error in that case.
            Core::Object* object = LuaBinding::ToEngineObject(state, 1);
            if (object == nullptr)
                return 0;
            // The name is required and must be text or a number. It is checked while the arguments
            // are being built, so a wrong one raises its error before the emitter is changed.
            self.AddManagedObject(object, Core::String(luaL_checkstring(state, 2)));
            return 0;
        }

        // Holds one set of rows for each emitter class, made from the templates above. A row added
        // here appears for every class given to RegisterEmitter, so its function must compile for
        // each of them. The static constexpr member is implicitly inline and needs no definition
        // elsewhere.
        template <class T>
        struct EmitterRows
        {
            static constexpr LuaBinding::Row<T> rows[] = {
                {"ObjectFunction", &EmitterObjectFunction<T>},
                {"GetPositionAndDirection", &EmitterGetPositionAndDirection<T>},
                {"Clone", &ScriptEntries::Clone<T>},
                {"SetScript", &EmitterSetScript<T>},
                {"RunScript", &EmitterRunScript<T>},
                {"AddManagedObject", &EmitterAddManagedObject<T>},
                {nullptr, nullptr},
            };
        };

        template <class T>
        void RegisterEmitter(lua_State* state, const char* word)
        {
            // Each class T has its own static table, built on the first call and kept until the
            // program ends, so it outlives the Lua states it is registered in. The word is read
            // only on that first call: a later call for the same class with another word would
            // still register the first one.
            static const LuaBinding::Table<T> table{word, EmitterRows<T>::rows};
            LuaBinding::Register(state, table);
        }
    }

    // The class name here is what scripts see. The rows are defined earlier in the same source, so
    // they are ready when these three tables are built.
    const LuaBinding::Table<Sprite> SpriteTable{"Sprite", spriteRows};
    const LuaBinding::Table<SpriteAnimation> SpriteAnimationTable{"SpriteAnimation", animationRows};
    const LuaBinding::Table<ParticleSystem> ParticleSystemTable{"ParticleSystem", particleRows};

    void Register(lua_State* state)
    {
        LuaBinding::Register(state, SpriteTable);
        LuaBinding::Register(state, SpriteAnimationTable);
        LuaBinding::Register(state, ParticleSystemTable);
        // The general emitter class is registered beside the special shapes, each under its own
        // name. A new shape needs one more line here, with its class and its script name; the rows
        // come from EmitterRows.
        RegisterEmitter<ParticleEmitter>(state, "ParticleEmitter");
        RegisterEmitter<PointEmitter>(state, "PointEmitter");
        RegisterEmitter<LineEmitter>(state, "LineEmitter");
        RegisterEmitter<CircleEmitter>(state, "CircleEmitter");
        RegisterEmitter<DiskEmitter>(state, "DiskEmitter");
        RegisterEmitter<RectangleEmitter>(state, "RectangleEmitter");
        RegisterEmitter<FilledRectangleEmitter>(state, "FilledRectangleEmitter");
    }
}
