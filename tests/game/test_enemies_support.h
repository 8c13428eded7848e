#pragma once

// Small play fields for the enemies' tests. Every field holds the archer
// (an ArcherClass without a body, placed by the test), a plain sprite
// "arrow" that the test puts on an enemy again and again to hit it (a real
// arrow is gone after its first touch: tests/game/test_gameplay_together.cpp
// shoots real ones), and the templates the enemies look up by class and
// name: "explosion", "gold", "goldchunk", "redherb", "fireball",
// "aurasphere", and the sound effects.
// Every object with a collision object gets one round test actor; the
// enemies get a body without gravity so that their velocities move them.
// The fields play by the contact rules of a real level, so an enemy must
// carry a name those rules know to pass through the archer and the arrow
// ("enemy1", "flyingenemy1" and "boss" in "level0").

#include "PlayTest.h"
#include "TestActors.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_Input.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EnemiesTest
{
    using namespace Brevonia::Content;

    inline constexpr AnimationSheet TestSheet_Archer{"Idle.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_Enemy{"Enemy.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_FlyingEnemy{"FlyingEnemy.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_Boss{"Boss.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_LeftBoss{"LEFTBOSS.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_RightBoss{"RIGHTBOSS.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_Saw{"SAW.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_Arrow{"arrow.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_Fireball{"Fireball.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_Aura{"AURASPHERE.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_Gold{"Gold.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_GoldChunk{"CHUNKOFGOLD.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet TestSheet_RedHerb{"RedHerb.png", 1, 1, {1.0f}};

    // Where the archer and the arrow wait, away from every enemy and from
    // the final boss's arena; the templates wait in a corner of their own,
    // high enough that the coins do not count themselves lost.
    inline constexpr Point ArcherAway{-3000.0f, -3000.0f};
    inline constexpr Point ArrowAway{-3000.0f, 3000.0f};
    inline constexpr Point TemplatesAway{-3800.0f, 3800.0f};

    inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};

    // An enemy row of the given class: collision and a body without gravity.
    inline SpriteRow EnemyRow(const char* className, const char* name, Point position,
                              const AnimationSheet& sheet = TestSheet_Enemy)
    {
        return SpriteRow{.className = className, .name = name, .animations = {&sheet}, .collision = &C6,
                         .physics = &P1, .position = position};
    }

    // The archer and the arrow first (the archer steps before every enemy),
    // then the templates, the sound effects and the explosion.
    inline std::vector<ContentRow> CommonRows()
    {
        return {
            SpriteRow{.className = "ArcherClass", .name = "archer", .animations = {&TestSheet_Archer},
                      .collision = &C6, .position = ArcherAway},
            SpriteRow{.name = "arrow", .animations = {&TestSheet_Arrow}, .collision = &C6, .position = ArrowAway},
            SpriteRow{.className = "GoldClass", .name = "gold", .animations = {&TestSheet_Gold},
                      .position = TemplatesAway},
            SpriteRow{.className = "GoldchunkClass", .name = "goldchunk", .animations = {&TestSheet_GoldChunk},
                      .position = TemplatesAway},
            SpriteRow{.className = "RedherbClass", .name = "redherb", .animations = {&TestSheet_RedHerb},
                      .position = TemplatesAway},
            SpriteRow{.className = "FireballClass", .name = "fireball", .animations = {&TestSheet_Fireball},
                      .physics = &P1, .position = TemplatesAway},
            SpriteRow{.className = "AuraClass", .name = "aurasphere", .animations = {&TestSheet_Aura},
                      .physics = &P1, .position = TemplatesAway},
            SoundRow{.className = "SEclass", .name = "enemydestroy", .file = "enemy destroy explosion.wav"},
            SoundRow{.className = "SEclass", .name = "bossdestroy", .file = "boss destroy EXPLOSION.wav"},
            SoundRow{.className = "SEclass", .name = "fireball", .file = "FIRE.wav"},
            SoundRow{.className = "SEclass", .name = "saw",
                     .file = "saw67 - SAW, CIRCULAR SAW CIRCULAR SAW - CUT 2 X 4 TWICE, GUARD KICK BACK, "
                             "CONSTRUCTION.wav"},
            ParticleRow{.className = "explosionEffect", .name = "explosion", .texture = "EXPLOSION.png", .count = 8,
                        .size = 8.0f, .position = TemplatesAway, .particleStartingColorMin = White,
                        .particleStartingColorMax = White, .particleEndingColorMin = White,
                        .particleEndingColorMax = White},
        };
    }

    // A play field of the common rows and the test's own after them, at
    // the level index whose contact rules it plays by (the indices before
    // it hold copies that are never built).
    inline PlayTest::TestLevelFactory* MakeLevel(const std::vector<ContentRow>& common,
                                                 const std::vector<ContentRow>& own, uint32_t index)
    {
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        PlayTest::TestLevelFactory::TestLevel level;
        level.shape.layer1Grid = {-4000, -4000, 16000, 12000};
        level.rows[1] = common;
        level.rows[1].insert(level.rows[1].end(), own.begin(), own.end());
        level.afterBuild = [](MyLevelFactory& built, Marrowgate::Level&) {
            Collision2D::CollisionActor* actor = PlayTest::MakeTestActor(40.0f, 40.0f);
            Marrowgate::Layer::ObjectList pending;
            built.layer1->ListPendingAdditions(pending);
            for (Marrowgate::GameObject* object : pending)
                PlayTest::AttachActor(object, actor);
        };
        for (uint32_t i = 0; i <= index; ++i)
            factory->AddLevel(level);
        return factory;
    }

    // The session on that field, with its objects started.
    struct Field
    {
        explicit Field(const std::vector<ContentRow>& own, uint32_t index = MyGame::Level_level0,
                       const std::vector<ContentRow>& common = CommonRows())
            : play(MakeLevel(common, own, index), index)
        {
            // The sounds the enemies start are looked at frames later.
            play.FreezeSound();
            play.Step();
        }

        PlayTest::Session play;

        MyGame& Game() { return play.Game(); }
        ArcherClass& Archer() { return *play.Find<ArcherClass>("archer"); }
        Marrowgate::Sprite& Arrow() { return *play.Find<Marrowgate::Sprite>("arrow"); }

        // Objects of the play field with that name, the queued ones too.
        std::vector<Marrowgate::GameObject*> Named(const char* name)
        {
            Marrowgate::Layer::ObjectList found;
            play.Level()->GetLayer(1)->ListGameObjectsByName(name, found);
            return found;
        }

        // The copies of a template the enemies made: the template and the
        // sound effect of the same name excluded.
        std::vector<Marrowgate::GameObject*> Spawned(const char* name)
        {
            std::vector<Marrowgate::GameObject*> found = Named(name);
            std::erase_if(found, [](Marrowgate::GameObject* object) {
                return dynamic_cast<Marrowgate::Sound*>(object) != nullptr ||
                       (object->GetPositionX() == TemplatesAway.x && object->GetPositionY() == TemplatesAway.y);
            });
            return found;
        }

        bool IsSoundPlaying(const char* name)
        {
            auto* sound = play.Find<Marrowgate::Sound>(name);
            return sound != nullptr && sound->IsPlaying();
        }

        // Puts the object at (x, y) with no sweep from where it was.
        void Place(Marrowgate::GameObject& object, float x, float y) { Brevonia::MoveWithoutSweep(object, x, y); }

        // One frame in which the arrow (or the archer) flies into the target
        // from its right; the target sees the touch in the frame after. (A
        // moving object's collision test takes only touches it runs into,
        // not an overlap it starts the frame in.)
        void StepTouching(Marrowgate::GameObject& toucher, const Marrowgate::GameObject& target)
        {
            Place(toucher, target.GetPositionX() + 100.0f, target.GetPositionY());
            toucher.SetPosition(target.GetPositionX() + 60.0f, target.GetPositionY());
            play.Step();
        }

        // Frames of arrow contact on the target (fewer once it is killed);
        // then the arrow is taken away and the last contact is seen.
        void HitWithArrow(Marrowgate::GameObject& target, int frames)
        {
            // Keeps a killed target readable until the end.
            Core::SmartPtr<Marrowgate::GameObject> hold(&target);
            for (int i = 0; i < frames && !target.IsDestroyRequested() && !target.IsDestroyed(); ++i)
                StepTouching(Arrow(), target);
            Place(Arrow(), ArrowAway.x, ArrowAway.y);
            play.Step();
        }

        // Steps until the machine is in the state, at most limit frames; the
        // frames it took, or -1.
        template <class Machine>
        int StepUntil(const Machine& machine, const char* state, int limit)
        {
            for (int frame = 1; frame <= limit; ++frame)
            {
                play.Step();
                if (machine.states[static_cast<std::size_t>(machine.currentState)]->name == state)
                    return frame;
            }
            return -1;
        }

        void TogglePause()
        {
            play.TapKey(Brevonia::Keys::Escape);
            play.Step();
        }
    };

    inline Math::Vector2D VelocityOf(const Marrowgate::GameObject& object)
    {
        Math::Vector2D velocity;
        object.GetVelocity(velocity);
        return velocity;
    }

    template <class Machine>
    std::string StateOf(const Machine& machine)
    {
        return machine.states[static_cast<std::size_t>(machine.currentState)]->name.c_str();
    }
}
