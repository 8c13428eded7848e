#pragma once

// The rules every gameplay class shares: finding objects by name, contact
// tests on the last collision step, the pause forms, hurting the archer,
// the blink rule, spawning clones of named templates into the play field,
// burst effects, sound effects and moving an object without a sweep.
//
// Objects are looked up every time they are needed and no pointer is kept
// across frames; a lookup that finds nothing means no action.

#include "Marrowgate_GameObjectLookup.h"
#include "Math_Vector2D.h"

#include <cstdint>

namespace Marrowgate
{
    class GameObject;
    class Layer;
    class ParticleSystem;
    class Sprite;
}

namespace Brevonia
{
    // User ids of static segments: ordinary ground and walls, the segments
    // the triggered platforms test, deadly ground.
    constexpr uint32_t GroundId = 0;
    constexpr uint32_t TriggerId = 2;
    constexpr uint32_t DeadlyId = 25;

    // Frames of invulnerability (and blinking) after a counted hit.
    constexpr int32_t HitInvulnerabilityFrames = 75;
    // Frames an enemy that takes several arrows blinks after a hit.
    constexpr int32_t ArrowBlinkFrames = 30;

    // The first object of class T named name in the current level, or null.
    template <class T>
    T* Find(const char* name)
    {
        return Marrowgate::GetGameObjectByName<T>(name);
    }

    // The last collision step recorded a geometry hit of object on a sprite
    // named name (case-sensitive); with geometry false, a bounding-rectangle
    // hit.
    bool IsTouching(const Marrowgate::GameObject& object, const char* name, bool geometry = true);
    // The last collision step recorded a hit on a static segment with userId.
    bool IsOnSegment(const Marrowgate::GameObject& object, uint32_t userId);

    // The pause forms; each returns true when the caller's Update must
    // return at once.
    // stop: velocity (0, 0) while paused.
    bool PauseStop(Marrowgate::GameObject& object);
    // skip: nothing at all while paused.
    bool PauseSkip();
    // freeze: the velocity, truncated toward zero, is kept on the first
    // paused frame and given back on the first frame after the pause.
    struct FreezeState
    {
        bool pauseLatched = false;
        int32_t savedVelocityX = 0;
        int32_t savedVelocityY = 0;
    };
    bool PauseFreeze(Marrowgate::GameObject& object, FreezeState& state);

    // Costs the archer one hit point and starts her invulnerability, unless
    // she is missing or still invulnerable. True when the hit counted.
    bool HurtArcher();
    // HurtArcher when object touches "archer".
    void HurtArcherOnTouch(const Marrowgate::GameObject& object);

    // While counter is positive, every third value inverts the visibility
    // and the counter counts down; at 0 or below the object is visible.
    void Blink(Marrowgate::GameObject& object, int32_t& counter);

    // The hits of an enemy that takes several arrows, in this order: touching
    // the archer hurts her (HurtArcherOnTouch); every frame in which it
    // touches "arrow" costs a hit point and starts the blinking unless that
    // runs already (blinking is no protection); then the blink rule on
    // blinkFrames.
    void TakeHits(Marrowgate::GameObject& enemy, int32_t& hitPoints, int32_t& blinkFrames);

    // Whether the archer's x lies within range of x (inclusive); false
    // without an archer.
    bool IsArcherWithinX(float x, float range);

    // The play field, layer 1 of the current level, or null.
    Marrowgate::Layer* GetPlayLayer();
    // A clone of the template placed at (x, y), not yet in any layer (null
    // when the template is missing).
    Marrowgate::GameObject* CloneAt(const Marrowgate::GameObject* templateObject, float x, float y);
    // Hands a clone to the play field (queued: it starts next frame); a clone
    // that no layer takes is released.
    void AddToPlayField(Marrowgate::GameObject* clone);
    // A clone of the template at (x, y), handed to the play field; the clone
    // (the layer holds it), or null when the template or the play field is
    // missing.
    Marrowgate::GameObject* SpawnFrom(const Marrowgate::GameObject* templateObject, float x, float y);
    // SpawnFrom the template of class T named name.
    template <class T>
    T* Spawn(const char* name, float x, float y)
    {
        return static_cast<T*>(SpawnFrom(Find<T>(name), x, y));
    }
    // A burst of the particle-effect template at (x, y): emits its pool once
    // at 1000 particles per second and destroys itself when done; nothing
    // when the template is missing.
    void BurstFrom(const Marrowgate::ParticleSystem* templateEffect, float x, float y);
    // BurstFrom the effect template of class T named name.
    template <class T>
    void SpawnEffect(const char* name, float x, float y)
    {
        BurstFrom(Find<T>(name), x, y);
    }
    // Plays the sound-effect object named name: from its start, or with
    // restart false only starting it when it is not playing.
    void PlaySoundEffect(const char* name, bool restart = true);
    // A death: the burst of the explosionEffect "explosion" where object is, object destroyed,
    // then the sound effect named soundName (none for null).
    void Explode(Marrowgate::GameObject& object, const char* soundName);

    // The velocity that flies object toward (x, y) at speed: the direction
    // normalised (left as it is when its length is 0), times speed.
    Math::Vector2D VelocityToward(const Marrowgate::GameObject& object, float x, float y, float speed);

    // Moves object to (x, y) with no sweep from where it was.
    void MoveWithoutSweep(Marrowgate::GameObject& object, float x, float y);
}
