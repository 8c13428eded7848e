// Engine objects a script keeps after the engine has destroyed them, held
// in script globals across a level switch (the network player across its
// release, the collision engine and the network layer across the game's
// end): game objects, sprites, texts, cameras, particle systems and their
// emitters, sounds, layers, viewports, levels, jukeboxes, GUI forms and
// buttons, rigid bodies, their force lists and forces, joints, contacts,
// collision objects, layers, actors and tile maps, the collision engine, the
// network layer and network players. (A sprite animation is no such kind:
// no entry hands one out, and a sprite keeps only the engine animation made
// from it.) Each userdata then holds nothing: a call with it as self gives
// no result, and a call with it as an argument answers as for a value that
// is no object of the class. Under the sanitizers a userdata still pointing at a freed
// object shows at the first call.

#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sound.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"
#include "Network_MarrowNet.h"
#include "Network_MarrowPlayer.h"
#include "Physics_ConstantForce.h"
#include "Physics_Contact.h"
#include "Physics_JointNail.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <lua.hpp>

#include <string>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // Each kind: the global the script keeps it in; a call with it as self
    // (one result while it lives; none for a kind whose own entries give
    // none); a call with %s as an argument to a live object (none for a kind
    // no entry takes) and the value that call answers alike for:
    // "stranger", an object of another class, or nil for an entry that
    // takes any engine object; whether the game's end destroys it rather
    // than the level switch.
    struct KeptKind
    {
        const char* kept;
        const char* self;
        const char* argument;
        const char* other = "stranger";
        bool endsWithGame = false;
    };

    const KeptKind keptKinds[] = {
        {"object", "object:IsDestroyed()", "witness:Mount(%s)"},
        {"sprite", "sprite:GetPositionX()", "witness:Mount(%s)"},
        {"text", "text:GetText()", "witness:AddManagedObject(%s, 'text')"},
        {"camera", "camera:GetFOV()", "liveViewport:SetCamera(%s)"},
        {"particles", "particles:IsHUDObject()", "witness:Mount(%s)"},
        {"emitter", "emitter:GetPositionAndDirection(0)", "liveParticles:SetEmitter(%s)"},
        {"sound", "sound:IsDestroyed()", "witness:Mount(%s)"},
        {"layer", "layer:GetName()", "liveLevel:AddLayer(%s)"},
        {"viewport", "viewport:GetWidth()", "liveLevel:AddViewport(%s)"},
        {"level", "level:GetName()", "panel:SetUserData(%s)", "nil"},
        {"jukebox", "jukebox:GetMusicVolume()", "liveLevel:CreateJukeBox(%s)", "nil"},
        {"form", "form:GetWidth()", "panel:AddControl(%s)"},
        {"button", "button:GetWidth()", "panel:AddControl(%s)"},
        {"body", "body:GetAngularVelocity()", "physics:AddRigidBody(%s)"},
        {"forces", "forces:GetBody()", nullptr},
        {"force", "force:GetTime()", "liveBody:AddForce(%s)"},
        {"joint", "joint:IsActive()", "select('#', livePhysics:AddJoint(1, 2, %s))"},
        {"contact", "contact:IsActive()", "select('#', livePhysics:AddContact(1, 2, %s))"},
        {"shape", "shape:GetCanCollid(1)", "witness:AddCollision(%s, 0)"},
        {"collisionLayer", "collisionLayer:GetLineSegmentsNumber()", nullptr},
        {"actor", nullptr, "stranger:AddCollisionAssets(%s)"},
        {"tileMap", "tileMap:Width()", nullptr},
        {"collisionEngine", "collisionEngine:GetMaximumInterpolationValue()", nullptr, "stranger", true},
        {"network", "network:GetBroadcastTimeOut()", nullptr, "stranger", true},
        {"player", "player:GetName()", "group:AddPlayer(%s)"},
    };

    std::string WithValue(const char* call, const std::string& value)
    {
        std::string text(call);
        text.replace(text.find("%s"), 2, value);
        return text;
    }

    class KeptObjectsTest : public ScriptGameFixture
    {
    protected:
        // The address the userdata in a global holds (a non-null one for a
        // global that is no userdata).
        void* HeldBy(const char* name)
        {
            lua_getglobal(state, name);
            void* address = lua_type(state, -1) == LUA_TUSERDATA ? *static_cast<void**>(lua_touserdata(state, -1))
                                                                   : &state;
            lua_pop(state, 1);
            return address;
        }

        void ExpectLive(const KeptKind& kind)
        {
            SCOPED_TRACE(kind.kept);
            EXPECT_NE(HeldBy(kind.kept), nullptr);
            if (kind.self == nullptr)
                return;
            const std::string answer = Answer(state, kind.self);
            EXPECT_TRUE(!answer.empty() && answer.find("error") == std::string::npos) << kind.self << ": " << answer;
        }

        void ExpectGone(const KeptKind& kind)
        {
            SCOPED_TRACE(kind.kept);
            EXPECT_EQ(HeldBy(kind.kept), nullptr);
            if (kind.self != nullptr)
            {
                EXPECT_EQ(Answer(state, kind.self), "");
            }
            if (kind.argument != nullptr)
            {
                EXPECT_EQ(Answer(state, WithValue(kind.argument, kind.kept)),
                          Answer(state, WithValue(kind.argument, kind.other)));
            }
        }
    };

    TEST_F(KeptObjectsTest, AnObjectTheEngineDestroyedIsNoObjectToTheScriptThatKeptIt)
    {
        Marrowgate::Level* first = game->GetCurrentLevel();
        Marrowgate::Layer* middle = first->GetLayer(1);
        middle->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
        Collision2D::CollisionActor* actor = AddOneFrameActor(*game, 10.0f);
        auto* shape = new Collision2D::DynamicObject();
        shape->AddCollisionData(actor, 0, 0);
        auto* object = new Marrowgate::GameObject();
        ASSERT_NE(object->AddCollision(shape, middle->GetCollisionId()), 0u);
        ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
        auto* sprite = new Marrowgate::Sprite();
        auto* text = new Marrowgate::Text("kept", "");
        auto* sound = new Marrowgate::Sound();
        const Core::String particleImage =
            Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png";
        auto* particles = new Marrowgate::ParticleSystem(particleImage, 16, 8.0f, Math::Vector2D(0.0f, -1.0f));
        for (Marrowgate::GameObject* each : std::initializer_list<Marrowgate::GameObject*>{object, sprite, text, sound,
                                                                                             particles})
            middle->AddGameObject(each);
        auto* jukebox = MARROW_NEW Marrowgate::JukeBox();
        first->SetJukeBox(jukebox);
        auto* tileMap = new Collision2D::TileMap();
        ASSERT_TRUE(tileMap->ReadInformationFromText("co=2\nro=2\ndime=16\ntile count: 1\n\n"
                                                     "tile a\nfram=1\ndurations: 0.5\nimages:      9\nids 3\n\n"
                                                     "used cells: 1\n(0,0,0)\n"));
        Collision2D::CollisionEngine* collision = game->GetCollisionEngine();
        ASSERT_NE(collision->AddCollision(tileMap, static_cast<uint8_t>(middle->GetCollisionId()),
                                          Math::Point2D(-150.0f, -150.0f)),
                  0u);
        auto* form = new GUI::Form();
        ASSERT_TRUE(game->GetHUD()->AddForm(form));
        auto* button = new GUI::Button();
        form->AddControl(button);
        Core::SmartPtr<Marrowgate::MarrowPlayer> player = MARROW_NEW Marrowgate::MarrowPlayer("kept", 7);
        game->Step();
        Physics2D::PhysicsEngine* physics = game->GetPhysicsEngine();
        Physics2D::RigidBody* body = physics->GetRigidBody(object->GetPhysicsId()).Get();
        ASSERT_NE(body, nullptr);
        Physics2D::ConstantForce* force = MARROW_NEW Physics2D::ConstantForce(Math::Vector2D(1.0f, 0.0f), 10.0f);
        body->AddForce(force);
        Physics2D::Joint* joint = physics->AddJoint(object->GetPhysicsId(), 0, MARROW_NEW Physics2D::JointNail()).Get();
        Physics2D::Contact* contact =
            physics->AddContact(object->GetPhysicsId(), 0, MARROW_NEW Physics2D::Contact()).Get();
        ASSERT_NE(joint, nullptr);
        ASSERT_NE(contact, nullptr);

        SetGlobal(state, "object", object);
        SetGlobal(state, "sprite", sprite);
        SetGlobal(state, "text", text);
        SetGlobal(state, "camera", Find(*game, "camera"));
        SetGlobal(state, "particles", particles);
        SetGlobal(state, "emitter", particles->GetEmitter());
        SetGlobal(state, "sound", sound);
        SetGlobal(state, "layer", first->GetLayer(0));
        SetGlobal(state, "viewport", first->GetViewport(0));
        SetGlobal(state, "level", first);
        SetGlobal(state, "jukebox", jukebox);
        SetGlobal(state, "form", form);
        SetGlobal(state, "button", button);
        SetGlobal(state, "body", body);
        SetGlobal(state, "forces", &body->GetForces());
        SetGlobal(state, "force", force);
        SetGlobal(state, "joint", joint);
        SetGlobal(state, "contact", contact);
        SetGlobal(state, "shape", object->GetCollisionObject());
        SetGlobal(state, "collisionLayer", collision->GetLayer(middle->GetCollisionId()));
        SetGlobal(state, "actor", actor);
        SetGlobal(state, "tileMap", tileMap);
        SetGlobal(state, "collisionEngine", collision);
        SetGlobal(state, "network", game->GetNetworkEngine());
        SetGlobal(state, "player", player.Get());
        for (const KeptKind& kind : keptKinds)
            ExpectLive(kind);

        // The live objects the kept ones are handed to, and a userdata of
        // another class to compare with.
        Core::SmartPtr<Marrowgate::GameObject> witness = MARROW_NEW Marrowgate::GameObject();
        Core::SmartPtr<Marrowgate::Viewport> liveViewport = MARROW_NEW Marrowgate::Viewport(0, 0, 16, 16);
        Core::SmartPtr<Marrowgate::Level> liveLevel = MARROW_NEW Marrowgate::Level();
        Core::SmartPtr<Marrowgate::ParticleSystem> liveParticles =
            MARROW_NEW Marrowgate::ParticleSystem(particleImage, 16, 8.0f, Math::Vector2D(0.0f, -1.0f));
        Core::SmartPtr<GUI::Form> panel = MARROW_NEW GUI::Form();
        Core::SmartPtr<Physics2D::RigidBody> liveBody = MARROW_NEW Physics2D::RigidBody(
            Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr);
        Core::SmartPtr<Physics2D::PhysicsEngine> livePhysics = MARROW_NEW Physics2D::PhysicsEngine();
        Core::SmartPtr<Marrowgate::MarrowGroup> group = MARROW_NEW Marrowgate::MarrowGroup("team", 2);
        SetGlobal(state, "witness", witness.Get());
        SetGlobal(state, "liveViewport", liveViewport.Get());
        SetGlobal(state, "liveLevel", liveLevel.Get());
        SetGlobal(state, "liveParticles", liveParticles.Get());
        SetGlobal(state, "panel", panel.Get());
        SetGlobal(state, "liveBody", liveBody.Get());
        SetGlobal(state, "livePhysics", livePhysics.Get());
        SetGlobal(state, "group", group.Get());
        SetGlobal(state, "physics", physics);
        SetGlobal(state, "stranger", game.get());
        const int32_t panelControls = panel->GetControlsCount();   // its close button
        const Marrowgate::ParticleEmitter* liveEmitter = liveParticles->GetEmitter();

        ASSERT_EQ(Answer(state, "object:Destroy()"), "");
        game->GoToLevel(1);
        game->Step();
        game->Step();
        player = nullptr;

        for (const KeptKind& kind : keptKinds)
        {
            if (kind.endsWithGame)
                ExpectLive(kind);
            else
                ExpectGone(kind);
        }
        EXPECT_TRUE(witness->GetMounts().empty());
        EXPECT_EQ(witness->GetCollisionObject(), nullptr);
        EXPECT_EQ(liveViewport->GetCamera(), nullptr);
        EXPECT_EQ(liveLevel->GetLayersCount(), 0u);
        EXPECT_EQ(liveLevel->GetViewportsCount(), 0u);
        EXPECT_EQ(liveLevel->GetJukeBox(), nullptr);
        EXPECT_EQ(liveParticles->GetEmitter(), liveEmitter);
        EXPECT_EQ(panel->GetControlsCount(), panelControls);
        EXPECT_EQ(panel->GetUserData(), nullptr);
        EXPECT_EQ(liveBody->GetForces().GetSlotCount(), 0u);
        EXPECT_TRUE(livePhysics->GetJoints().Empty());
        EXPECT_TRUE(livePhysics->GetContacts().empty());
        EXPECT_TRUE(game->GetCollisionAssetList().empty());
        EXPECT_EQ(group->GetSize(), 0);

        game->Shutdown();
        for (const KeptKind& kind : keptKinds)
        {
            if (kind.endsWithGame)
                ExpectGone(kind);
        }
    }
}
