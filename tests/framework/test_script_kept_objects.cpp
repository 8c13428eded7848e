// Engine objects a script keeps after the engine has destroyed them: a game
// object, a sprite, a text, a camera, a layer, a sound, a GUI control, a
// rigid body, a collision object and a network player, held in script
// globals across a level switch (or, for the player, across its release).
// Each userdata then holds nothing: a call with it as self gives no result,
// and a call with it as an argument answers as for a userdata of another
// class. Under the sanitizers a userdata still pointing at a freed object
// shows at the first call.

#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Collision_DynamicObject.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_Sound.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"
#include "Network_MarrowPlayer.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"

#include <lua.hpp>

#include <string>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // Each kind: the global the script keeps it in, a call with it as self
    // (one result while it lives), and a call with %s as an argument to a
    // live object.
    const struct
    {
        const char* kept;
        const char* self;
        const char* argument;
    } keptKinds[] = {
        {"object", "object:IsDestroyed()", "witness:Mount(%s)"},
        {"sprite", "sprite:GetPositionX()", "witness:Mount(%s)"},
        {"text", "text:GetText()", "witness:AddManagedObject(%s, 'text')"},
        {"camera", "camera:GetFOV()", "viewport:SetCamera(%s)"},
        {"layer", "layer:GetName()", "level:AddLayer(%s)"},
        {"sound", "sound:IsDestroyed()", "witness:Mount(%s)"},
        {"form", "form:GetWidth()", "panel:AddControl(%s)"},
        {"body", "body:GetAngularVelocity()", "physics:AddRigidBody(%s)"},
        {"shape", "shape:GetCanCollid(1)", "witness:AddCollision(%s, 0)"},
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
        void SetUp() override
        {
            ScriptGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            ASSERT_EQ(DefineDescribe(state), "");
        }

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
    };

    TEST_F(KeptObjectsTest, AnObjectTheEngineDestroyedIsNoObjectToTheScriptThatKeptIt)
    {
        Marrowgate::Level* first = game->GetCurrentLevel();
        Marrowgate::Layer* middle = first->GetLayer(1);
        middle->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
        auto* shape = new Collision2D::DynamicObject();
        shape->AddCollisionData(AddOneFrameActor(*game, 10.0f), 0, 0);
        auto* object = new Marrowgate::GameObject();
        ASSERT_NE(object->AddCollision(shape, middle->GetCollisionId()), 0u);
        ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
        auto* sprite = new Marrowgate::Sprite();
        auto* text = new Marrowgate::Text("kept", "");
        auto* sound = new Marrowgate::Sound();
        for (Marrowgate::GameObject* each : std::initializer_list<Marrowgate::GameObject*>{object, sprite, text, sound})
            middle->AddGameObject(each);
        auto* form = new GUI::Form();
        ASSERT_TRUE(game->GetHUD()->AddForm(form));
        Core::SmartPtr<Marrowgate::MarrowPlayer> player = MARROW_NEW Marrowgate::MarrowPlayer("kept", 7);
        game->Step();

        SetGlobal(state, "object", object);
        SetGlobal(state, "sprite", sprite);
        SetGlobal(state, "text", text);
        SetGlobal(state, "camera", Find(*game, "camera"));
        SetGlobal(state, "layer", first->GetLayer(0));
        SetGlobal(state, "sound", sound);
        SetGlobal(state, "form", form);
        SetGlobal(state, "body", game->GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId()).Get());
        SetGlobal(state, "shape", object->GetCollisionObject());
        SetGlobal(state, "player", player.Get());
        for (const auto& kind : keptKinds)
        {
            const std::string answer = Answer(state, kind.self);
            EXPECT_TRUE(!answer.empty() && answer.find("error") == std::string::npos) << kind.self << ": " << answer;
        }

        // The live objects the kept ones are handed to, and a userdata of
        // another class to compare with.
        Core::SmartPtr<Marrowgate::GameObject> witness = MARROW_NEW Marrowgate::GameObject();
        Core::SmartPtr<Marrowgate::Viewport> viewport = MARROW_NEW Marrowgate::Viewport(0, 0, 16, 16);
        Core::SmartPtr<Marrowgate::Level> level = MARROW_NEW Marrowgate::Level();
        Core::SmartPtr<GUI::Form> panel = MARROW_NEW GUI::Form();
        Core::SmartPtr<Marrowgate::MarrowGroup> group = MARROW_NEW Marrowgate::MarrowGroup("team", 2);
        SetGlobal(state, "witness", witness.Get());
        SetGlobal(state, "viewport", viewport.Get());
        SetGlobal(state, "level", level.Get());
        SetGlobal(state, "panel", panel.Get());
        SetGlobal(state, "group", group.Get());
        SetGlobal(state, "physics", game->GetPhysicsEngine());
        SetGlobal(state, "stranger", game.get());
        const int32_t panelControls = panel->GetControlsCount();   // its close button

        ASSERT_EQ(Answer(state, "object:Destroy()"), "");
        game->GoToLevel(1);
        game->Step();
        game->Step();
        player = nullptr;

        for (const auto& kind : keptKinds)
        {
            SCOPED_TRACE(kind.kept);
            EXPECT_EQ(HeldBy(kind.kept), nullptr);
            EXPECT_EQ(Answer(state, kind.self), "");
            EXPECT_EQ(Answer(state, WithValue(kind.argument, kind.kept)),
                      Answer(state, WithValue(kind.argument, "stranger")));
        }
        EXPECT_TRUE(witness->GetMounts().empty());
        EXPECT_EQ(witness->GetCollisionObject(), nullptr);
        EXPECT_EQ(viewport->GetCamera(), nullptr);
        EXPECT_EQ(level->GetLayersCount(), 0u);
        EXPECT_EQ(panel->GetControlsCount(), panelControls);
        EXPECT_EQ(group->GetSize(), 0);
    }
}
