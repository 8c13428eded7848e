#pragma once

// The archer's test level and what her tests share. The level has flat
// ground (user id 0) from x -2000 to 400 at y 0 and the archer standing on
// it at x 0, built as the game builds her (actor 26, collision set C11, a
// rigid body); beside the play field, the templates and helpers her classes
// look up: the arrow, the fireball and the aura sphere, the sounds "shot"
// and "archerhit", the pointer "cursor" of 25 frames, the glows
// "aura" and "Prayer" and the bursts. "camera0" stays at (0, 0), so the
// mouse at client (512 + x, 384 + y) points at the world point (x, y).

#include "PlayTest.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_Input.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

namespace ArcherTest
{
    using Brevonia::Content::ParticleRow;
    using Brevonia::Content::SoundRow;
    using Brevonia::Content::SpriteRow;
    using Sheet = Brevonia::Content::AnimationSheet;

    inline constexpr Sheet idleSheet{"Idle.png", 1, 1, {1.0f}};
    inline constexpr Sheet walkSheet{"Walk.png", 2, 1, {0.3f, 0.3f}};
    inline constexpr Sheet jumpSheet{"Jump.png", 1, 1, {1.0f}};
    inline constexpr Sheet hitSheet{"Hit.png", 1, 1, {1.0f}};
    inline constexpr Sheet shootSheet{"shoot.png", 1, 1, {1.0f}};
    inline constexpr Sheet shootWalkSheet{"shootwalk.png", 2, 1, {0.3f, 0.3f}};
    inline constexpr Sheet arrowSheet{"arrow.png", 1, 1, {1.0f}};
    inline constexpr Sheet fireballSheet{"Fireball.png", 1, 1, {1.0f}};
    inline constexpr Sheet sphereSheet{"AURASPHERE.png", 2, 2, {0.05f, 0.05f, 0.05f, 0.05f}};
    inline constexpr Sheet cursorSheet{"cursor.png", 5, 5, 0.045f, 25};

    // Her animations by index.
    enum Animation : uint32_t
    {
        Idle = 0,
        Walk = 1,
        Jump = 2,
        Hit = 3,
        Shoot = 4,
        ShootWalk = 5
    };

    constexpr float GroundEnd = 400.0f;
    constexpr float StartX = 0.0f;

    inline ParticleRow Particles(const char* className, const char* name, const char* texture)
    {
        ParticleRow row;
        row.className = className;
        row.name = name;
        row.texture = texture;
        row.count = 20;
        row.size = 256.0f;
        row.particleSpeedMin = 16.0f;
        row.particleSpeedMax = 16.0f;
        return row;
    }

    // A burst template: emits nothing itself; a copy with the burst
    // settings spends its 20 particles at once, each living at most 0.3 s.
    inline ParticleRow Burst(const char* className, const char* name, const char* texture)
    {
        ParticleRow row = Particles(className, name, texture);
        row.position = {-600, 2000};
        row.particleLifeTimeMin = 0.2f;
        row.particleLifeTimeMax = 0.3f;
        return row;
    }

    // A glow: 30 faint particles a second for ever.
    inline ParticleRow Glow(const char* className, const char* name, const char* texture, float x, float y)
    {
        ParticleRow row = Particles(className, name, texture);
        row.position = {x, y};
        row.emissionRateMin = 30.0f;
        row.emissionRateMax = 30.0f;
        row.particleLifeTimeMin = 0.3f;
        row.particleLifeTimeMax = 0.5f;
        return row;
    }

    // The rows of the level; a test may drop or change rows before the
    // level is built.
    inline PlayTest::TestLevelFactory::TestLevel ArcherLevel()
    {
        using namespace Brevonia::Content;
        PlayTest::TestLevelFactory::TestLevel level;
        level.shape.layer1Grid = {-3000, -1500, 6000, 5000};
        level.rows[1] = {
            SpriteRow{.className = "ArcherClass", .name = "archer",
                      .animations = {&idleSheet, &walkSheet, &jumpSheet, &hitSheet, &shootSheet, &shootWalkSheet},
                      .actor = 26, .collision = &C11, .physics = &P1, .position = {StartX, 60}, .animation = 1},
            SpriteRow{.className = "ArrowClass", .name = "arrow", .animations = {&arrowSheet}, .actor = 27,
                      .collision = &C12, .physics = &P1, .position = {-2500, 2500}},
            SpriteRow{.className = "FireballClass", .name = "fireball", .animations = {&fireballSheet}, .actor = 20,
                      .collision = &C9, .physics = &P1, .position = {-2000, 2500}},
            SpriteRow{.className = "AuraClass", .name = "aurasphere", .animations = {&sphereSheet}, .actor = 24,
                      .collision = &C13, .physics = &P1, .position = {-1500, 2500}},
            // Not looping, as the levels build it.
            SpriteRow{.className = "CursorClass", .name = "cursor", .animations = {&cursorSheet}, .playing = false,
                      .position = {-1000, 2500}},
            SoundRow{.className = "SEclass", .name = "shot", .file = "Gun_DrawSelect_Weapon14.wav"},
            SoundRow{.className = "SEclass", .name = "archerhit", .file = "archer hit.wav"},
            Glow("AuraEffect", "aura", "aura.png", -79, 347),
            Glow("PrayerEffect", "Prayer", "aura0.png", -77, 291),
            Burst("ArrowEffect", "arrowdestroy", "arrow.png"),
            Burst("FireballEffect", "fireballdestroy", "Fireball.png"),
            Burst("SphereEffect", "spheredestroy", "AURASPHERE.png"),
            Burst("explosionEffect", "explosion", "EXPLOSION0.png"),
        };
        level.afterBuild = [](MyLevelFactory& factory, Marrowgate::Level&) {
            factory.layer1->AddStaticLineSegment(Math::Point2D(-2000.0f, 0.0f), Math::Point2D(GroundEnd, 0.0f), 0,
                                                 Brevonia::GroundId);
        };
        return level;
    }

    // Drops the rows of these names.
    inline void RemoveRows(PlayTest::TestLevelFactory::TestLevel& level, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            std::erase_if(level.rows[1], [name](const Brevonia::Content::ContentRow& row) {
                return std::string(Brevonia::Content::GetRowName(row)) == name;
            });
    }

    inline PlayTest::TestLevelFactory* Factory(PlayTest::TestLevelFactory::TestLevel level = ArcherLevel())
    {
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        factory->AddLevel(std::move(level));
        return factory;
    }

    // Runs real frames of the session's game at a frame time of the test's
    // choice (the session's own Step keeps 1/60 s). The session still feeds
    // the held keys and buttons every frame; taps and clicks are not
    // released by these frames, so tests hold and release explicitly.
    inline void StepAt(PlayTest::Session& play, float dt, int frames = 1)
    {
        struct Frame : MyGame
        {
            static void Run(MyGame& game, float step) { (game.*&Frame::UpdateFrame)(step); }
        };
        for (int i = 0; i < frames; ++i)
            Frame::Run(play.Game(), dt);
    }

    // The objects of that name still in play: neither removed nor waiting
    // for their layer to remove them.
    inline std::vector<Marrowgate::GameObject*> Live(PlayTest::Session& play, const char* name)
    {
        Marrowgate::Level::ObjectList all;
        play.Level()->GetGameObjectsByName(name, all);
        std::erase_if(all, [](const Marrowgate::GameObject* object) {
            return object->IsDestroyed() || object->IsDestroyRequested();
        });
        return all;
    }

    inline Math::Vector2D VelocityOf(const Marrowgate::GameObject& object)
    {
        Math::Vector2D velocity(0.0f, 0.0f);
        object.GetVelocity(velocity);
        return velocity;
    }

    // The session on the archer's level, stepped until she stands still on
    // the ground.
    struct ArcherSession
    {
        explicit ArcherSession(PlayTest::TestLevelFactory::TestLevel level = ArcherLevel())
            : play(Factory(std::move(level)), 0)
        {
            play.Step(30);
            archer = play.Find<ArcherClass>("archer");
        }

        MyGame& Game() { return play.Game(); }

        // Points the mouse at a world point (the camera stays at the origin).
        void Aim(float x, float y)
        {
            play.MoveMouse(512 + static_cast<int>(std::lround(x)), 384 + static_cast<int>(std::lround(y)));
        }

        // Holds the left button for that many frames, then releases it and
        // steps the release frame.
        void Draw(int frames)
        {
            play.HoldButton(0);
            play.Step(frames);
            play.ReleaseButton(0);
            play.Step();
        }

        // The arrows in flight: every live "arrow" but the template.
        std::vector<Marrowgate::GameObject*> Arrows()
        {
            std::vector<Marrowgate::GameObject*> arrows = Live(play, "arrow");
            std::erase(arrows, play.Find<Marrowgate::GameObject>("arrow"));
            return arrows;
        }

        PlayTest::Session play;
        ArcherClass* archer = nullptr;
    };
}

using ArcherPlay = PlayTest::Fixture;
