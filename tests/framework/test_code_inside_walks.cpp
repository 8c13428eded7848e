// C++ code the engine calls in the middle of its own work: the game's hooks,
// game-object, level and GUI control overrides, an emitter's hooks and a
// force's evaluation in the physics pass each do
// one action that changes what the engine walks, once, and the row checks
// what must follow (the game ends, the switch happens, the save is written and
// loads, the object is gone), not only that nothing broke. Under
// AddressSanitizer an action that pulled a walk from under the engine fails
// its row at once.

#include "game_test_fixture.h"

#include "Collision_DynamicObject.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Physics_ConstantForce.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

namespace
{
    using namespace GameTest;

    // The row being run: the hook that acts, the action, and what happened.
    struct CodeRow
    {
        std::string hook;
        std::string action;
        std::string saveName;
        bool armed = false;
        bool acted = false;
        // The object "itself" named, and its new collision object.
        std::string subject;
        Collision2D::DynamicObject* replacedCollision = nullptr;
    };

    CodeRow& CodeRowNow()
    {
        static CodeRow row;
        return row;
    }

    Marrowgate::GameObject* CodeFind(const char* name)
    {
        Marrowgate::Game* game = Marrowgate::Game::GetInstance();
        return game != nullptr ? Find(*game, name) : nullptr;
    }

    void GiveCodeBodyAndShape(Marrowgate::GameObject& object)
    {
        Marrowgate::Game& game = *Marrowgate::Game::GetInstance();
        const auto layer = static_cast<uint8_t>(game.GetCurrentLevel()->GetLayer(1)->GetCollisionId());
        auto* shape = new Collision2D::DynamicObject();
        shape->AddCollisionData(game.GetCollisionAssetList().front(), 0, 0);
        shape->SetCanCollid(0, 1);
        shape->SetCanCollid(1, 1);
        shape->SetCollisionType(1);
        EXPECT_NE(object.AddCollision(shape, layer), 0u);
        if (object.GetPhysicsId() == 0)
        {
            EXPECT_TRUE(object.AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
        }
    }

    void DoCodeAction(Marrowgate::GameObject* mine)
    {
        Marrowgate::Game& game = *Marrowgate::Game::GetInstance();
        const std::string& action = CodeRowNow().action;
        Marrowgate::GameObject* actor = CodeFind("actor");
        Marrowgate::GameObject* other = CodeFind("other");
        if (action == "shut down")
            game.Shutdown();
        else if (action == "switch level")
            game.GoToLevel(2);
        else if (action == "save")
        {
            EXPECT_TRUE(game.SaveGame(CodeRowNow().saveName.c_str()));
        }
        else if (action == "destroy the other" && other != nullptr)
            other->Destroy();
        // Itself: the hook's object, or the actor where that has no
        // collision object (the emitter's system) and the action needs one.
        Marrowgate::GameObject* subject = mine;
        if (subject != nullptr && subject->GetCollisionObject() == nullptr && action != "destroy itself")
            subject = actor;
        if (subject == nullptr)
            return;
        CodeRowNow().subject = Str(subject->GetName());
        if (action == "destroy itself")
            subject->Destroy();
        else if (action == "remove its collision")
            subject->RemoveCollision();
        else if (action == "replace its collision")
        {
            subject->RemoveCollision();
            GiveCodeBodyAndShape(*subject);
            CodeRowNow().replacedCollision = subject->GetCollisionObject();
        }
        else if (action == "remove bodies and collisions")
        {
            for (Marrowgate::GameObject* object : {actor, other})
            {
                if (object == nullptr)
                    continue;
                object->RemovePhysicalProperties();
                object->RemoveCollision();
            }
        }
        else if (action == "drop the emitter")
        {
            if (auto* system = static_cast<Marrowgate::ParticleSystem*>(CodeFind("system")))
                system->SetEmitter(nullptr);
        }
        else if (action == "remove its force")
            subject->RemoveForce(0);
    }

    // The hook point's one action of the whole run; mine is what "itself"
    // names there.
    void CodeAct(const char* hook, Marrowgate::GameObject* mine)
    {
        CodeRow& row = CodeRowNow();
        if (!row.armed || row.acted || row.hook != hook)
            return;
        row.acted = true;
        DoCodeAction(mine);
    }

    class CodeHookObject : public Marrowgate::GameObject
    {
    public:
        void OnStart() override { CodeAct("object OnStart", this); }
        void OnEnd() override { CodeAct("object OnEnd", this); }
        // Moved into the other and back, frame by frame: the two hit each
        // other every second frame.
        void Update(float dt) override
        {
            GameObject::Update(dt);
            inside = !inside;
            SetPosition(inside ? 15.0f : 0.0f, 0.0f);
            CodeAct("object Update", this);
        }
        bool inside = false;
    };

    class CodeHookEmitter : public Marrowgate::PointEmitter
    {
    public:
        void Update(float dt) override
        {
            PointEmitter::Update(dt);
            CodeAct("emitter Update", CodeFind("system"));
        }
        void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override
        {
            PointEmitter::GetPositionAndDirection(dt, position, direction);
            CodeAct("emitter GetPositionAndDirection", CodeFind("system"));
        }
    };

    // The actor's one force, in its body's slot 0; it pushes with nothing,
    // and is saved as the constant force it is.
    class CodeHookForce : public Physics2D::ConstantForce
    {
    public:
        CodeHookForce() : ConstantForce(Math::Vector2D(0.0f, 0.0f), 0.0f) {}
        Core::Object* Clone() const override { return new CodeHookForce(*this); }
        void Evaluate(float dt) override
        {
            ConstantForce::Evaluate(dt);
            CodeAct("force Evaluate", CodeFind("actor"));
        }
    };

    // The force in slot 0 of the object's body, or null.
    Physics2D::Force* FirstForceOf(Marrowgate::GameObject& object)
    {
        Physics2D::PhysicsEngine* physics = Marrowgate::Game::GetInstance()->GetPhysicsEngine();
        Core::SmartPtr<Physics2D::RigidBody> body = physics->GetRigidBody(object.GetPhysicsId());
        return body != nullptr ? body->GetForces().GetForce(0) : nullptr;
    }

    class CodeHookForm : public GUI::Form
    {
    public:
        void UpdateSelf(float dt) override
        {
            Form::UpdateSelf(dt);
            CodeAct("GUI control UpdateSelf", CodeFind("actor"));
        }
        // It adds no state: the saved record holds it as the form it is
        // (the hooked classes here all keep their base's class name).
        const char* GetClassName() const override { return "GUI::Form"; }
    };

    class CodeHookLevel : public Marrowgate::Level
    {
    public:
        void OnStart() override { CodeAct("level OnStart", CodeFind("actor")); }
        void OnEnd() override { CodeAct("level OnEnd", CodeFind("actor")); }
    };

    // Every level: an "actor" (hooked) and an "other" overlapping, both with
    // a body and a collision object, a static wall the actor alone touches,
    // a particle system whose hooked emitter gives births every step, and a
    // hooked form in the GUI.
    class CodeHookFactory : public TestFactory
    {
    public:
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index >= count)
                return nullptr;
            ++created;
            Marrowgate::Level* level = MakeLevelOfThreeLayers<CodeHookLevel>(index);
            Marrowgate::Game& game = *Marrowgate::Game::GetInstance();
            Marrowgate::Layer& middle = *level->GetLayer(1);
            middle.SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
            // A wall the actor touches where it stands apart from the other:
            // every second frame its contacts are static ones.
            middle.AddStaticLineSegment(Math::Point2D(-8.0f, -6.0f), Math::Point2D(-8.0f, 6.0f), 1, 9);
            const auto collisionLayer = static_cast<uint8_t>(middle.GetCollisionId());
            Collision2D::CollisionActor* actorShape = AddOneFrameActor(game, 10.0f);
            actorShape->GetFrame(0, 0)->AddCollisionData(Math::Point2D(0.0f, 0.0f), 10.0f, 1, true);
            const std::pair<Marrowgate::GameObject*, const char*> placed[] = {{new CodeHookObject(), "actor"},
                                                                              {new Marrowgate::GameObject(), "other"}};
            float x = 0.0f;
            for (const auto& [object, name] : placed)
            {
                object->SetName(name);
                object->SetPosition(x, 0.0f);
                x += 30.0f;
                middle.AddGameObject(object);
                auto* shape = new Collision2D::DynamicObject();
                shape->AddCollisionData(actorShape, 0, 0);
                shape->SetCanCollid(0, 1);
                shape->SetCanCollid(1, 1);
                shape->SetCollisionType(1);
                shape->SetUpdateOnIdle(1);
                EXPECT_NE(object->AddCollision(shape, collisionLayer), 0u);
                EXPECT_TRUE(
                    object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
            }
            EXPECT_TRUE(placed[0].first->AddForce(new CodeHookForce()));
            auto* system = new Marrowgate::ParticleSystem(
                Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 4, 8.0f,
                Math::Vector2D(0.0f, -1.0f));
            system->SetEmissionRate(1000.0f, 1000.0f);
            system->SetParticleLifeTime(0.001f, 0.001f);
            system->SetRecycleParticles(true);
            system->SetEmitter(new CodeHookEmitter());
            system->SetName("system");
            system->SetPosition(-80.0f, 0.0f);
            middle.AddGameObject(system);
            auto* form = new CodeHookForm();
            form->SetName("form");
            game.GetHUD()->AddForm(form);
            return level;
        }
    };

    class CodeGame : public TestGame
    {
    public:
        using TestGame::TestGame;
        void OnUpdate(float dt) override
        {
            TestGame::OnUpdate(dt);
            CodeAct("game OnUpdate", CodeFind("actor"));
        }
        void OnPostCollision(float dt) override
        {
            TestGame::OnPostCollision(dt);
            CodeAct("game OnPostCollision", CodeFind("actor"));
        }
        bool OnContact(Marrowgate::GameObject* a, Marrowgate::GameObject* b, float& restitution,
                       float& friction) override
        {
            CodeAct("game OnContact", a);
            return Game::OnContact(a, b, restitution, friction);
        }
    };

    // Strings, not pointers: the listing of the tests shows each parameter,
    // and a pointer's address would change from run to run.
    const std::string codeHooks[] = {
        "game OnUpdate",    "game OnPostCollision", "game OnContact",          "object Update",
        "object OnStart",   "object OnEnd",         "level OnStart",           "level OnEnd",
        "GUI control UpdateSelf", "emitter Update", "emitter GetPositionAndDirection", "force Evaluate",
    };

    const std::string codeActions[] = {
        "shut down",         "switch level",          "save",
        "destroy itself",    "destroy the other",     "remove its collision",
        "replace its collision", "remove bodies and collisions", "drop the emitter",
        "remove its force",
    };

    bool IsCodeEndHook(const std::string& hook)
    {
        return hook.size() > 5 && hook.compare(hook.size() - 5, 5, "OnEnd") == 0;
    }

    class CodeInsideWalks : public GameFixture,
                            public ::testing::WithParamInterface<std::tuple<std::string, std::string>>
    {
    protected:
        void TearDown() override
        {
            if (!CodeRowNow().saveName.empty())
                std::filesystem::remove(SavesFolder() / CodeRowNow().saveName);
            CodeRowNow() = CodeRow();
        }

        // What must follow an action that neither ends the game, nor
        // switches, nor saves: the game plays on in level 1, and, when the
        // action was taken in that level, its change holds.
        void ExpectPlaysOn(CodeGame& game)
        {
            ASSERT_NE(game.GetCurrentLevel(), nullptr);
            EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);
            if (IsCodeEndHook(CodeRowNow().hook))
                return;
            const std::string& action = CodeRowNow().action;
            Marrowgate::GameObject* actor = CodeFind("actor");
            Marrowgate::GameObject* other = CodeFind("other");
            auto* system = static_cast<Marrowgate::ParticleSystem*>(CodeFind("system"));
            Marrowgate::GameObject* subject = CodeFind(CodeRowNow().subject.c_str());
            if (action == "destroy itself")
            {
                EXPECT_EQ(subject, nullptr);
            }
            else if (action == "destroy the other")
            {
                EXPECT_EQ(other, nullptr);
            }
            else if (action == "remove its collision")
            {
                EXPECT_EQ(subject->GetCollisionObject(), nullptr);
            }
            else if (action == "replace its collision")
            {
                EXPECT_EQ(subject->GetCollisionObject(), CodeRowNow().replacedCollision);
            }
            else if (action == "remove bodies and collisions")
            {
                for (Marrowgate::GameObject* object : {actor, other})
                {
                    EXPECT_EQ(object->GetPhysicsId(), 0u);
                    EXPECT_EQ(object->GetCollisionObject(), nullptr);
                }
            }
            else if (action == "drop the emitter")
            {
                EXPECT_EQ(system->GetEmitter(), nullptr);
            }
            else if (action == "remove its force")
            {
                ASSERT_NE(subject, nullptr);
                EXPECT_EQ(FirstForceOf(*subject), nullptr);
            }
        }
    };

    TEST_P(CodeInsideWalks, EachActionFromEachHookIsCarriedOutWhole)
    {
        const auto [hook, action] = GetParam();
        CodeRowNow().hook = hook;
        CodeRowNow().action = action;
        CodeRowNow().saveName = UniqueName("code_walk");
        for (char& c : CodeRowNow().saveName)
        {
            if (c == '/')
                c = '_';
        }
        CodeHookFactory factory;
        CodeGame game(&factory);
        game.Start();
        game.Step();
        game.Step();
        // Armed for level 1: its start is a switch's, and level 0 ends in it.
        CodeRowNow().armed = true;
        game.GoToLevel(1);
        for (int i = 0; i < 4; ++i)
            game.Step();
        ASSERT_TRUE(CodeRowNow().acted) << "the hook never ran";

        const std::string what = CodeRowNow().action;
        if (what == "shut down")
        {
            EXPECT_EQ(game.GetCurrentLevel(), nullptr);
            EXPECT_EQ(game.GetCollisionEngine(), nullptr);
            EXPECT_EQ(Trace().back(), "Game.OnGameEnd");
            game.Update();
            game.Step();
            EXPECT_EQ(game.GetCurrentLevel(), nullptr);
            return;
        }
        if (what == "switch level")
        {
            EXPECT_EQ(game.GetCurrentLevelIndex(), 2u);
            EXPECT_FALSE(game.IsLevelSwitchPending());
            return;
        }
        if (what == "save")
        {
            ASSERT_TRUE(std::filesystem::exists(SavesFolder() / CodeRowNow().saveName));
            game.GoToLevel(0);
            game.Step();
            ASSERT_EQ(game.GetCurrentLevelIndex(), 0u);
            EXPECT_TRUE(game.LoadGame(CodeRowNow().saveName.c_str()));
            game.Step();
            EXPECT_EQ(game.GetCurrentLevelIndex(), 1u) << "the save did not load";
            EXPECT_NE(CodeFind("actor"), nullptr);
            game.Step();
            return;
        }
        ExpectPlaysOn(game);
        game.Shutdown();
    }

    INSTANTIATE_TEST_SUITE_P(HooksTimesActions, CodeInsideWalks,
                             ::testing::Combine(::testing::ValuesIn(codeHooks), ::testing::ValuesIn(codeActions)),
                             [](const ::testing::TestParamInfo<CodeInsideWalks::ParamType>& info) {
                                 std::string name = std::string(std::get<0>(info.param)) + "_" +
                                                    std::get<1>(info.param);
                                 for (char& c : name)
                                 {
                                     if (!std::isalnum(static_cast<unsigned char>(c)))
                                         c = '_';
                                 }
                                 return name;
                             });
}
