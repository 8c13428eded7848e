#pragma once

// Small levels for the pickup, hazard and portal tests: one play field of
// the test's rows, where every sprite with a collision set gets the same
// round shape (radius 22, so two objects touch when their centres are less
// than 44 apart), and four empty levels after it, so that the level-clear
// screen's index (4) exists.

#include "PlayTest.h"
#include "TestActors.h"

#include "Brevonia_AnimationSheets.h"
#include "Brevonia_LevelContent.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"

#include <string>
#include <utility>
#include <vector>

namespace PickupsLevel
{
    using namespace Brevonia::Content;

    inline constexpr AnimationSheet PickupSheet_Archer{"Idle.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_GoldBar{"Gold.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Goldchunk{"CHUNKOFGOLD.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Herb{"Herb.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Redherb{"RedHerb.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Quiver{"Quiver.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Prayer{"PRAYERTOTEM.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Checkpoint{"Checkpoint.png", 2, 1, {1.0f, 1.0f}};
    inline constexpr AnimationSheet PickupSheet_Arrow{"arrow.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Fireball{"Fireball.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Totem{"TOTEM.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Saw{"SAW.png", 2, 2, 0.1f, 4};
    inline constexpr AnimationSheet PickupSheet_Boss{"LEFTBOSS.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Wall{"WALL.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet PickupSheet_Flag{"FLAG.png", 2, 2, {0.2f, 0.2f, 0.2f}};
    inline constexpr AnimationSheet PickupSheet_Teleport{"TELEPORT.png", 2, 2, {0.2f, 0.2f, 0.2f}};

    // A sprite that touches others by its shape.
    inline SpriteRow Solid(const char* className, const char* name, Point position, const AnimationSheet& sheet,
                           const PhysicsSet* physics = nullptr)
    {
        return SpriteRow{.className = className, .name = name, .animations = {&sheet}, .collision = &C6,
                         .physics = physics, .position = position};
    }

    // The archer, standing still wherever a test puts her.
    inline SpriteRow Archer(Point position, const PhysicsSet* physics = nullptr)
    {
        return Solid("ArcherClass", "archer", position, PickupSheet_Archer, physics);
    }

    // An arrow as the pickups and totems see one: a sprite named "arrow".
    inline SpriteRow Arrow(Point position)
    {
        return Solid("Marrowgate::Sprite", "arrow", position, PickupSheet_Arrow);
    }

    // A sound-effect object; a long sound, so that a test sees it playing.
    inline SoundRow Effect(const char* name)
    {
        return SoundRow{.className = "SEclass", .name = name, .file = "menu music.wav"};
    }

    // A pop-up text as the pickups move them: "HPmax" is an
    // HPmaxfeedbackClass, the others ("HPfeedback", "Lifefeed") are
    // HPfeedbackClass.
    inline TextRow PopUp(const char* name)
    {
        const char* className = std::string(name) == "HPmax" ? "HPmaxfeedbackClass" : "HPfeedbackClass";
        return TextRow{.className = className, .name = name, .text = name, .font = "Font2",
                       .position = {-2000, 2000}};
    }

    inline PlayTest::TestLevelFactory* MakeFactory(std::vector<ContentRow> rows,
                                                   const char* levelClass = "Marrowgate::Level")
    {
        auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
        PlayTest::TestLevelFactory::TestLevel level;
        level.shape.levelClass = levelClass;
        level.shape.layer1Grid = {-4000, -1000, 16000, 6000};
        level.rows[1] = std::move(rows);
        level.afterBuild = [](MyLevelFactory& built, Marrowgate::Level&) {
            Collision2D::CollisionActor* actor = PlayTest::MakeTestActor(30.0f, 22.0f, 4);
            Marrowgate::Layer::ObjectList pending;
            built.layer1->ListPendingAdditions(pending);
            for (Marrowgate::GameObject* object : pending)
                PlayTest::AttachActor(object, actor);
        };
        factory->AddLevel(level);
        for (const char* name : {"next1", "next2", "next3", "next4"})
        {
            PlayTest::TestLevelFactory::TestLevel empty;
            empty.shape.name = name;
            factory->AddLevel(empty);
        }
        return factory;
    }

    // Puts an object at (x, y) for the next collision step, as a jump cut:
    // nothing on the way is touched.
    inline void Place(Marrowgate::GameObject& object, float x, float y)
    {
        object.SetPosition(x, y);
        object.SetOldPosition(x, y);
    }

    // The objects of kind T in the play field with that name, queued
    // additions in and queued removals out.
    template <class T = Marrowgate::GameObject>
    std::vector<Marrowgate::GameObject*> AllNamed(PlayTest::Session& play, const char* name)
    {
        Marrowgate::Layer::ObjectList found;
        Marrowgate::Layer* layer = play.Level() != nullptr ? play.Level()->GetLayer(1) : nullptr;
        if (layer == nullptr)
            return {};
        layer->ListGameObjectsByName(name, found);
        std::erase_if(found, [](Marrowgate::GameObject* object) {
            return object->IsDestroyRequested() || dynamic_cast<T*>(object) == nullptr;
        });
        return found;
    }
}
