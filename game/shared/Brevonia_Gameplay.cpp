/*
 * Helpers that gameplay objects call from their per-frame updates. They keep no state of their
 * own: pause and hit points live in the MyGame singleton, invulnerability in the archer, and blink
 * counters and freeze state with the caller, passed by reference. Contact tests read recorded
 * collision results, and hits flow from them into HurtArcher and Blink. Spawning runs from a
 * template through CloneAt to layer 1, and a missing template or layer ends it quietly.
 */
#include "Brevonia_Gameplay.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_SEclass.h"
#include "Brevonia_explosionEffect.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"

namespace Brevonia
{
    bool IsTouching(const Marrowgate::GameObject& object, const char* name, bool geometry)
    {
        return object.GetCollisionResults().IsCollidedWithSprite(name, geometry);
    }

    bool IsOnSegment(const Marrowgate::GameObject& object, uint32_t userId)
    {
        return object.GetCollisionResults().IsCollidedWithLineSegment(userId);
    }

    bool PauseStop(Marrowgate::GameObject& object)
    {
        if (!MyGame::GetInstance()->paused)
            return false;
        object.SetVelocity(Math::Vector2D(0.0f, 0.0f));
        return true;
    }

    bool PauseSkip()
    {
        return MyGame::GetInstance()->paused;
    }

    bool PauseFreeze(Marrowgate::GameObject& object, FreezeState& state)
    {
        if (MyGame::GetInstance()->paused) {
            // The latch limits saving to the first paused frame; a second save would read back the
            // zero velocity set below. The integer fields drop fractions, so 2.7 resumes as 2 and
            // -2.7 as -2.
            if (!state.pauseLatched) {
                Math::Vector2D velocity;
                object.GetVelocity(velocity);
                state.savedVelocityX = static_cast<int32_t>(velocity.x);
                state.savedVelocityY = static_cast<int32_t>(velocity.y);
                state.pauseLatched = true;
            }
            object.SetVelocity(Math::Vector2D(0.0f, 0.0f));
            return true;
        }
        if (state.pauseLatched) {
            state.pauseLatched = false;
            object.SetVelocity(Math::Vector2D(static_cast<float>(state.savedVelocityX),
                                              static_cast<float>(state.savedVelocityY)));
        }
        return false;
    }

    bool HurtArcher()
    {
        ArcherClass* archer = Find<ArcherClass>("archer");
        // The counter is the gate: when two enemies touch her in one frame, the first sets it to
        // 75 and the second returns false, so one hit point is lost.
        if (archer == nullptr || archer->invulnerability > 0)
            return false;
        archer->invulnerability = HitInvulnerabilityFrames;
        MyGame::GetInstance()->hp -= 1;
        return true;
    }

    void HurtArcherOnTouch(const Marrowgate::GameObject& object)
    {
        if (IsTouching(object, "archer"))
            HurtArcher();
    }

    void Blink(Marrowgate::GameObject& object, int32_t& counter)
    {
        if (counter > 0) {
            // From 75 the toggles fall on 75, 72, down to 3, which makes 25. An odd number leaves
            // a visible object hidden, so callers must keep calling at 0 for the else branch to
            // show it again.
            if (counter % 3 == 0)
                object.SetVisible(!object.GetVisible());
            counter -= 1;
        } else {
            object.SetVisible(true);
        }
    }

    void TakeHits(Marrowgate::GameObject& enemy, int32_t& hitPoints, int32_t& blinkFrames)
    {
        HurtArcherOnTouch(enemy);
        if (IsTouching(enemy, "arrow")) {
            // A running blink is not restarted, yet the hit point below is still taken. Blink runs
            // last, so a fresh 30 toggles visibility in the same frame and leaves 29.
            if (blinkFrames <= 0)
                blinkFrames = ArrowBlinkFrames;
            hitPoints -= 1;
        }
        Blink(enemy, blinkFrames);
    }

    bool IsArcherWithinX(float x, float range)
    {
        const ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr)
            return false;
        const float distance = x - archer->GetPositionX();
        return distance >= -range && distance <= range;
    }

    Marrowgate::Layer* GetPlayLayer()
    {
        Marrowgate::Level* level = MyGame::GetInstance()->GetCurrentLevel();
        return level != nullptr ? level->GetLayer(1) : nullptr;
    }

    Marrowgate::GameObject* CloneAt(const Marrowgate::GameObject* templateObject, float x, float y)
    {
        if (templateObject == nullptr)
            return nullptr;
        Marrowgate::GameObject* clone = templateObject->Clone();
        if (clone != nullptr)
            clone->SetPosition(x, y);
        return clone;
    }

    void AddToPlayField(Marrowgate::GameObject* clone)
    {
        if (clone == nullptr)
            return;
        // Holds a reference for the length of the call, so the clone is released on return if no
        // layer has taken it.
        Core::SmartPtr<Marrowgate::GameObject> hold(clone);
        if (Marrowgate::Layer* layer = GetPlayLayer())
            layer->AddGameObject(clone, false, nullptr);
    }

    Marrowgate::GameObject* SpawnFrom(const Marrowgate::GameObject* templateObject, float x, float y)
    {
        Marrowgate::GameObject* clone = CloneAt(templateObject, x, y);
        if (clone == nullptr)
            return nullptr;
        Core::SmartPtr<Marrowgate::GameObject> hold(clone);
        Marrowgate::Layer* layer = GetPlayLayer();
        // On either failure hold gives up the clone as the function returns, so callers get null
        // rather than a dangling pointer.
        if (layer == nullptr || !layer->AddGameObject(clone, false, nullptr))
            return nullptr;
        return clone;
    }

    void BurstFrom(const Marrowgate::ParticleSystem* templateEffect, float x, float y)
    {
        auto* effect = static_cast<Marrowgate::ParticleSystem*>(CloneAt(templateEffect, x, y));
        if (effect == nullptr)
            return;
        // The emitter is set up before the layer receives it, so it never runs there with the
        // template's own settings.
        effect->SetEmissionRate(1000.0f, 1000.0f);
        effect->SetRecycleParticles(false);
        effect->SetDestroyIfNotRecycling(true);
        AddToPlayField(effect);
    }

    void PlaySoundEffect(const char* name, bool restart)
    {
        if (SEclass* sound = Find<SEclass>(name))
            sound->Play(restart);
    }

    void Explode(Marrowgate::GameObject& object, const char* soundName)
    {
        // The position is read for the burst before the object is destroyed.
        SpawnEffect<explosionEffect>("explosion", object.GetPositionX(), object.GetPositionY());
        object.Destroy();
        if (soundName != nullptr)
            PlaySoundEffect(soundName);
    }

    Math::Vector2D VelocityToward(const Marrowgate::GameObject& object, float x, float y, float speed)
    {
        Math::Vector2D direction(x - object.GetPositionX(), y - object.GetPositionY());
        // From (0, 0) toward (3, 4) at speed 10, the direction becomes (0.6, 0.8) and the result
        // (6, 8).
        Math::Normalize(direction);
        return direction * speed;
    }

    void MoveWithoutSweep(Marrowgate::GameObject& object, float x, float y)
    {
        object.SetPosition(x, y);
        // Setting the old position too leaves no distance between the two for a sweep to cover.
        object.SetOldPosition(x, y);
    }
}
