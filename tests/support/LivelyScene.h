#pragma once

// A lively level built into a started game's current level: "hero" and
// "wall", sprites whose collision shapes touch, with bodies tied by a joint,
// the hero drawing its shapes through objects of the layer; static geometry;
// a particle system; a second camera, the sound listener, with a viewport of
// its own; and a GUI form. Saved games of it exercise every kind of
// reference a load must check.

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Viewport.h"
#include "Physics_JointNail.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"

#include <cstdint>
#include <vector>

namespace TestScenes
{
    // The second camera's viewport is insetWidth by insetHeight pixels, from
    // (insetWidth, 0). GameType is a Marrowgate::Game with a Step() that runs
    // one frame.
    template <class GameType>
    void BuildLivelyScene(GameType& game, int32_t insetWidth, int32_t insetHeight)
    {
        Marrowgate::Level* level = game.GetCurrentLevel();
        Marrowgate::Layer* field = level->GetLayer(1);
        field->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
        field->AddStaticLineSegment(Math::Point2D(-100.0f, -30.0f), Math::Point2D(100.0f, -30.0f), 1, 5);
        field->AddStaticCircle(Math::Point2D(60.0f, 0.0f), 8.0f, 1, 6);
        auto* actor = new Collision2D::CollisionActor();
        auto* animation = new Collision2D::CollisionAnimation();
        auto* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle(Collision2D::MarrowRect(10.0f, -10.0f, 10.0f, -10.0f), true);
        frame->AddCollisionData(Math::Point2D(0.0f, 0.0f), 10.0f, 1, true);
        animation->AddCollisionFrame(frame);
        actor->AddCollisionAnimation(animation);
        game.AddCollisionAsset(actor);
        const uint32_t actorIndex = static_cast<uint32_t>(game.GetCollisionAssetList().size() - 1);
        std::vector<Marrowgate::Sprite*> sprites;
        for (const char* name : {"hero", "wall"})
        {
            auto* sprite = new Marrowgate::Sprite(Marrowgate::Sprite::AnimationList{});
            sprite->SetName(name);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            shape->SetCanCollid(0, 1);
            shape->SetCanCollid(1, 1);
            shape->SetCollisionType(1);
            sprite->AddCollision(shape, field->GetCollisionId());
            sprite->SetCollisionActorIndex(static_cast<int32_t>(actorIndex));
            sprite->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0.0f, 0.0f)), 0);
            field->AddGameObject(sprite);
            sprites.push_back(sprite);
        }
        sprites[1]->SetPosition(15.0f, 0.0f);
        sprites[0]->SetVisibleCollisionData(true);
        auto* sparks = new Marrowgate::ParticleSystem("\\Resources\\ParticleSystems\\none.png", 20, 32.0f,
                                                      Math::Vector2D(0.0f, -1.0f));
        sparks->SetName("sparks");
        sparks->emissionRateMin = 30.0f;
        sparks->emissionRateMax = 30.0f;
        level->GetLayer(2)->AddGameObject(sparks);
        auto* side = new Marrowgate::Camera(60.0f);
        side->SetName("side");
        level->GetLayer(0)->AddGameObject(side);
        auto* viewport = new Marrowgate::Viewport(insetWidth, 0, insetWidth, insetHeight);
        viewport->SetName("inset");
        viewport->SetCamera(side);
        level->AddViewport(viewport);
        auto* form = new GUI::Form();
        form->SetName("panel");
        game.GetHUD()->AddForm(form);
        game.Step();
        side->MakeActiveListener();
        game.GetPhysicsEngine()->AddJoint(sprites[0]->GetPhysicsId() - 1, sprites[1]->GetPhysicsId() - 1,
                                          new Physics2D::JointNail(Math::Point2D(1.0f, 1.0f),
                                                                   Math::Vector2D(1.0f, 0.0f), 0.5f, 0.1f, 2.0f, 0.2f));
        for (int i = 0; i < 3; ++i)
        {
            sprites[0]->SetPosition(5.0f + static_cast<float>(i), 0.0f);
            game.Step();
        }
    }
}
