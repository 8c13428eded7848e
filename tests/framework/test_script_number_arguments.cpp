// The script entries that take two or more numbers, every one of every
// module's table, each called with numbers that differ and read back
// through its getter or its effect: an entry that takes an argument from
// another's place (a viewport's height from its width's, a grid's height
// from its width's) gives a different answer. The entries are those whose
// function reads two or more numbered arguments as numbers.

#include "game_test_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_CollisionResults.h"
#include "Collision_DynamicObject.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Gui_Form.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
#include "Physics_ConstantForce.h"
#include "Physics_Contact.h"
#include "Physics_JointNail.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <lua.hpp>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // Numbers as the answers print them: a float's value to six digits.
    std::string Numbers(std::initializer_list<double> values)
    {
        std::string text;
        for (const double value : values)
        {
            char number[32];
            // %g drops trailing zeros, so 40.0 prints as 40 and 1.5 as 1.5, and the expected texts
            // can be written plainly.
            std::snprintf(number, sizeof number, "%g", value);
            if (!text.empty())
                text += ' ';
            text += number;
        }
        return text;
    }

    // A sprite of three animations of three frames, each frame's delay its
    // own: 0.25 s times (3 x animation + frame + 1).
    class NumberedSprite : public Marrowgate::Sprite
    {
    public:
        NumberedSprite()
        {
            Engine::Sprite::Animations animations;
            for (uint32_t a = 0; a < 3; ++a)
            {
                std::vector<Engine::SpriteFrame> frames;
                // Delays that all differ show a swapped pair: animation 1, frame 2 has 0.25 x (3 +
                // 2 + 1) = 1.5, while animation 2, frame 1 has 0.25 x (6 + 1 + 1) = 2.
                for (uint32_t f = 0; f < 3; ++f)
                    frames.push_back({f, a, 0.25f * static_cast<float>(3 * a + f + 1)});
                animations.push_back(MARROW_NEW Engine::SpriteAnimation(nullptr, 16, 16, frames));
            }
            AttachEngineSprite(animations);
        }
    };

    // A collision actor of three animations of three frames.
    Collision2D::CollisionActor* MakeActor(Marrowgate::Game& game)
    {
        auto* actor = new Collision2D::CollisionActor();
        for (int a = 0; a < 3; ++a)
        {
            auto* animation = new Collision2D::CollisionAnimation();
            for (int f = 0; f < 3; ++f)
            {
                auto* frame = new Collision2D::CollisionFrame();
                // Each frame gets the same rectangle, so frames can be told apart only by their
                // address, which is what PlaceOf compares.
                frame->SetBoundingRectangle(Collision2D::MarrowRect(8.0f, -8.0f, 8.0f, -8.0f), true);
                animation->AddCollisionFrame(frame);
            }
            actor->AddCollisionAnimation(animation);
        }
        game.AddCollisionAsset(actor);
        return actor;
    }

    // "animation frame" of the actor's frame, "none" for another.
    std::string PlaceOf(const Collision2D::CollisionActor& actor, const Collision2D::CollisionFrame* frame)
    {
        // The bounds repeat the three by three of MakeActor; change them together, or frames past
        // the third are reported as none.
        for (int a = 0; a < 3; ++a)
        {
            for (int f = 0; f < 3; ++f)
            {
                if (actor.GetFrame(a, f) == frame)
                    return Numbers({static_cast<double>(a), static_cast<double>(f)});
            }
        }
        return "none";
    }

    // Adds a Lua master state to the game fixture. The state is closed in TearDown, after the test
    // body's locals have gone out of scope, so the script's globals last longer than the objects
    // they were set from.
    class ScriptNumberArguments : public GameFixture
    {
    protected:
        void SetUp() override
        {
            GameFixture::SetUp();
            // A skip inside the base SetUp only returns from that function, so it has to be looked
            // for here before a state is made.
            if (IsSkipped())
                return;
            state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
        }

        void TearDown() override
        {
            // TearDown also runs after a skipped or failed SetUp, when state is still null, and
            // lua_close must not be given null.
            if (state != nullptr)
                lua_close(state);
        }

        // The values of a list of expressions, as tostring gives them.
        std::string Values(const std::string& expressions)
        {
            // The expressions go into a table constructor, where a call in last place gives all
            // its results: viewport:Get() alone yields four values. A call in any other place
            // gives just one. Each value passes through tostring because table.concat refuses
            // booleans.
            const std::string error =
                RunChunk(state, "local v = {" + expressions + "} for i = 1, #v do v[i] = tostring(v[i]) end "
                                "return table.concat(v, ' ')");
            // The error text stands in for the answer, so the failing comparison prints it.
            if (!error.empty())
                return error;
            // The chunk's string is on top of the stack; returning it copies it into a std::string
            // that no longer depends on Lua.
            return lua_tostring(state, -1);
        }

        lua_State* state = nullptr;
    };

    // Builds the objects, makes each a script global, then goes through a table of rows that pair
    // a script call with a way to read its effect and the text expected. The numbers in a call
    // mostly differ from each other, so one read from the wrong place changes the answer.
    TEST_F(ScriptNumberArguments, EachNumberIsTakenFromItsOwnPlace)
    {
        TestFactory factory(1);
        // The game is given the factory's address, so it is declared after the factory and
        // destroyed before it.
        TestGame game(&factory);
        game.Start();
        Marrowgate::Level* level = game.GetCurrentLevel();
        ASSERT_NE(level, nullptr);
        Marrowgate::Layer& layer = *level->GetLayer(1);
        Collision2D::CollisionEngine& collision = *game.GetCollisionEngine();
        // Found by the layer's own collision id, so that the layer rows can read in C++ what their
        // script calls changed.
        Collision2D::CollisionLayer& collisionLayer = *collision.GetLayer(layer.GetCollisionId());

        // The objects, each a global of the script.
        Core::SmartPtr<Marrowgate::Viewport> viewport = MARROW_NEW Marrowgate::Viewport(0, 0, 100, 50);
        Core::SmartPtr<NumberedSprite> sprite = MARROW_NEW NumberedSprite();
        Core::SmartPtr<Marrowgate::ParticleSystem> particles = MARROW_NEW Marrowgate::ParticleSystem();
        Core::SmartPtr<GUI::Form> form = MARROW_NEW GUI::Form();
        // The size matters to the IsInside row: with the form at (40, 50), the point (230, 60) is
        // inside, but the swapped (60, 230) lies beyond the bottom limit of 150.
        form->SetSize(200.0f, 100.0f);
        Collision2D::CollisionActor* actor = MakeActor(game);
        Collision2D::DynamicObject shape;
        Collision2D::CollisionFrame frame;
        Collision2D::TileMap tiles;
        tiles.columns = 3;
        tiles.rows = 2;
        tiles.cells.resize(6);
        // Cells lie column by column, so the index is column x rows + row = 2 x 2 + 1 = 5, the
        // last of the six. Swapped numbers would ask for row 2 of a map whose rows are 0 and 1.
        tiles.cells[2 * 2 + 1].isUsed = 1;   // column 2, row 1

        // A game object whose hits list its circle 3 against a shape of user
        // id 5 and its segment 4 against one of user id 6.
        auto* hero = new Marrowgate::GameObject();
        // Kept in a variable because the SetObjectZCollision row later reads the Z from this
        // shape.
        auto* heroShape = new Collision2D::DynamicObject();
        heroShape->AddCollisionData(actor, 0, 0);
        ASSERT_NE(hero->AddCollision(heroShape, static_cast<uint8_t>(layer.GetCollisionId())), 0u);
        layer.AddGameObject(hero);
        game.Step();   // joins the layer; its step leaves no hits
        // The hits are written by hand, with no real collision. An entry is taken with NextCircle
        // or NextLineSegment, filled, and then added. The ids in a pair differ, so asking for (5,
        // 3) instead of (3, 5) finds nothing.
        Collision2D::CollisionResults& hits = *collision.GetCollisionResults(hero->GetCollisionId());
        Collision2D::CIR_C& circleHit = hits.NextCircle();
        circleHit.userId = 5;
        circleHit.myCircleUserId[0] = 3;
        circleHit.numberOfIntersectedPoints = 1;
        hits.AddCircle();
        Collision2D::LNS_C& segmentHit = hits.NextLineSegment();
        segmentHit.userId = 6;
        segmentHit.myLineSegmentUserId[0] = 4;
        segmentHit.numberOfIntersectedPoints = 1;
        hits.AddLineSegment();

        // Three bodies of the game's engine; the third carries two forces.
        Physics2D::PhysicsEngine& physics = *game.GetPhysicsEngine();
        std::vector<Core::SmartPtr<Physics2D::RigidBody>> bodies;
        for (int i = 0; i < 3; ++i)
        {
            bodies.push_back(MARROW_NEW Physics2D::RigidBody(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0,
                                                            nullptr, nullptr, nullptr));
            // The rows write these ids into script text as 1, 2 and 3, so the test stops if the
            // engine numbers the bodies otherwise. Body id n is bodies[n - 1].
            ASSERT_EQ(physics.AddRigidBody(bodies.back()), static_cast<uint32_t>(i + 1));
        }
        // With two forces, removing the one at index 1 must leave the one at index 0, which shows
        // which index was taken.
        for (int i = 0; i < 2; ++i)
            bodies[2]->AddForce(MARROW_NEW Physics2D::ConstantForce(Math::Vector2D(1.0f, 0.0f), 1.0f));
        Core::SmartPtr<Physics2D::JointNail> nail = MARROW_NEW Physics2D::JointNail();
        Core::SmartPtr<Physics2D::Contact> contact = MARROW_NEW Physics2D::Contact();
        // Turns the two bodies of a joint back into their ids, in order, by comparing addresses.
        // It takes a Joint reference and serves both the nail and the contact.
        const auto bodyNumbers = [&](const Physics2D::Joint& joint) {
            std::string text;
            for (const Physics2D::RigidBody* body : {joint.GetBody1(), joint.GetBody2()})
            {
                // Stays 0 for a body that is not among the three, such as a null one on a joint
                // never added.
                int number = 0;
                for (std::size_t i = 0; i < bodies.size(); ++i)
                {
                    if (bodies[i].Get() == body)
                        number = static_cast<int>(i + 1);
                }
                if (!text.empty())
                    text += ' ';
                text += std::to_string(number);
            }
            return text;
        };

        Core::SmartPtr<Marrowgate::JukeBox> jukebox = MARROW_NEW Marrowgate::JukeBox();
        jukebox->SetTracks({Marrowgate::Game::GetDirectory() + "\\Resources\\Sounds\\Gun_DrawSelect_Weapon14.wav"});
        // Stops the test if the track does not start, so the volume row runs with music playing.
        ASSERT_TRUE(jukebox->PlayMusic(0));

        SetGlobal(state, "layer", &layer);
        SetGlobal(state, "viewport", viewport.Get());
        SetGlobal(state, "sprite", sprite.Get());
        SetGlobal(state, "particles", particles.Get());
        SetGlobal(state, "form", form.Get());
        SetGlobal(state, "hero", hero);
        SetGlobal(state, "actor", actor);
        SetGlobal(state, "shape", &shape);
        SetGlobal(state, "frame", &frame);
        SetGlobal(state, "tiles", &tiles);
        SetGlobal(state, "collision", &collision);
        // An id rather than an object: the SetObjectZCollision row passes it back to the engine as
        // a number.
        SetGlobal(state, "heroId", static_cast<double>(hero->GetCollisionId()));
        SetGlobal(state, "physics", &physics);
        SetGlobal(state, "nail", nail.Get());
        SetGlobal(state, "contact", contact.Get());
        SetGlobal(state, "jukebox", jukebox.Get());

        // One entry under test. The call runs first and the answer is read after it, then compared
        // with the expected text.
        struct Row
        {
            const char* entry;
            // Empty for entries that only read: an empty chunk runs without error, and the answer
            // itself makes the call.
            const char* call;
            std::function<std::string()> answer;
            std::string expected;
        };
        // Makes an answer that evaluates its expressions when the row is run, not when the table
        // is built. The pointer is captured by value because the parameter is gone by then; the
        // string literal it points to is not.
        const auto script = [&](const char* expressions) { return [&, expressions] { return Values(expressions); }; };
        // The rows share their objects and run in order, and some build on earlier ones.
        // Viewport:SetPosition expects the 33 and 44 left by Viewport:Set, and Translate moves a
        // rectangle taken after the form went to (40, 50), giving 40 + 5 = 45 and 50 + 7 = 57.
        // Keep the order when adding rows.
        const Row rows[] = {
            {"Viewport:Set", "viewport:Set(11, 22, 33, 44)", script("viewport:Get()"), "11 22 33 44"},
            {"Viewport:SetPosition", "viewport:SetPosition(5, 6)", script("viewport:Get()"), "5 6 33 44"},
            {"Layer:SetScale", "layer:SetScale(2, 3)", script("layer:GetScale().X, layer:GetScale().Y"), "2 3"},
            {"Layer:SetCollisionProperties", "layer:SetCollisionProperties({ X = 10, Y = 20 }, 700, 300)",
             [&] {
                 // Read from the collision layer's own grid, so the numbers are seen where they
                 // end up. A height taken from the width's place would show 700 twice.
                 const Collision2D::CollisionGrid& grid = collisionLayer.GetGrid();
                 return Numbers({grid.origin.x, grid.origin.y, static_cast<double>(grid.width),
                                 static_cast<double>(grid.height)});
             },
             "10 20 700 300"},
            {"Layer:AddCollisionData (segment: Z, user id)",
             "layer:AddCollisionData({ X = 1, Y = 2 }, { X = 3, Y = 4 }, 5, 6)",
             [&] {
                 // The newest segment is the last, at count - 1. The text gives the call's third
                 // and fourth arguments, Z and then user id.
                 const auto* segment = collisionLayer.GetStaticLineSegment(collisionLayer.GetStaticLineSegmentsNumber() - 1);
                 return segment ? Numbers({static_cast<double>(segment->GetZCollision()),
                                           static_cast<double>(segment->GetUserId())})
                                : "none";
             },
             "5 6"},
            {"Layer:AddCollisionData (circle: radius, Z, user id)", "layer:AddCollisionData({ X = 1, Y = 2 }, 7, 8, 9)",
             [&] {
                 // The same for the newest circle, where one point comes first and the radius, Z
                 // and user id follow as 7, 8 and 9.
                 const auto* circle = collisionLayer.GetStaticCircle(collisionLayer.GetStaticCirclesNumber() - 1);
                 return circle ? Numbers({circle->GetCircle()->radius, static_cast<double>(circle->GetZCollision()),
                                          static_cast<double>(circle->GetUserId())})
                               : "none";
             },
             "7 8 9"},
            {"Sprite:GetFrameDelay", "", script("sprite:GetFrameDelay(1, 2)"), "1.5"},
            {"ParticleSystem:SetEmissionRate", "particles:SetEmissionRate(3, 4)", script("particles:GetEmissionRate()"),
             "3 4"},
            {"ParticleSystem:SetParticleLifeTime", "particles:SetParticleLifeTime(5, 6)",
             script("particles:GetParticleLifeTime()"), "5 6"},
            {"ParticleSystem:SetParticleRotationSpeed", "particles:SetParticleRotationSpeed(7, 8)",
             script("particles:GetParticleRotationSpeed()"), "7 8"},
            {"ParticleSystem:SetParticleSpeed", "particles:SetParticleSpeed(9, 10)",
             script("particles:GetParticleSpeed()"), "9 10"},
            {"GameObject:IsMyCircleCollided", "", script("hero:IsMyCircleCollided(3, 5), hero:IsMyCircleCollided(5, 3)"),
             "true false"},
            {"GameObject:IsMyLineSegmentCollided", "",
             script("hero:IsMyLineSegmentCollided(4, 6), hero:IsMyLineSegmentCollided(6, 4)"), "true false"},
            {"DynamicObject:AddCollisionData", "shape:AddCollisionData(actor, 1, 2)",
             [&] { return PlaceOf(*actor, shape.GetCurrentCollisionFrame()); }, "1 2"},
            {"DynamicObject:SetCollisionActor", "shape:SetCollisionActor(actor, 2, 0)",
             [&] { return PlaceOf(*actor, shape.GetCurrentCollisionFrame()); }, "2 0"},
            {"DynamicObject:SetCurrentCollisionFrame", "shape:SetCurrentCollisionFrame(1, 2, false, false)",
             [&] { return Numbers({static_cast<double>(shape.animationIndex), static_cast<double>(shape.frameIndex)}); },
             "1 2"},
            {"CollisionEngine:SetObjectZCollision", "newId = collision:SetObjectZCollision(heroId, 7)",
             [&] {
                 // The id the call returns carries the Z in it, so the Z is checked twice: decoded
                 // from the id and read from the shape. The global heroId keeps the number from
                 // before this call.
                 lua_getglobal(state, "newId");
                 const auto id = static_cast<Collision2D::CollisionId>(lua_tonumber(state, -1));
                 // Takes the value off again, leaving the stack as it was before the answer.
                 lua_pop(state, 1);
                 return Numbers({static_cast<double>(Collision2D::DecodeCollisionId(id).z),
                                 static_cast<double>(heroShape->GetZCollision())});
             },
             "7 7"},
            {"CollisionFrame:AddCollisionData (circle: radius, user id)",
             "frame:AddCollisionData({ X = 1, Y = 2 }, 6, 9, false)",
             [&] {
                 // back() must not be called on an empty vector. The text is spelled as
                 // std::string because both returns of the lambda must have one type.
                 if (frame.circles.empty())
                     return std::string("none");
                 const Collision2D::DynamicCollisionCircle& circle = *frame.circles.back();
                 return Numbers({circle.Variant(Collision2D::kNoFlip).radius, static_cast<double>(circle.userId)});
             },
             "6 9"},
            {"TileMap:GetCell", "", script("tiles:GetCell(2, 1) ~= nil"), "true"},
            {"TileMap:GetCellUsed", "", script("tiles:GetCellUsed(2, 1)"), "true"},
            {"TileMap:SetBoundingRectangle", "tiles:SetBoundingRectangle(4, 1, 3, 2)",
             [&] {
                 // The fields are listed in the order the call passes them: 4 is the top, 1 the
                 // left, 3 the right and 2 the bottom.
                 Collision2D::MarrowRect r;
                 tiles.GetBoundingRectangle(r);
                 return Numbers({r.top, r.left, r.right, r.bottom});
             },
             "4 1 3 2"},
            {"Control:SetPosition", "form:SetPosition(40, 50)", script("form:GetPosition().X, form:GetPosition().Y"),
             "40 50"},
            // The form covers x 40 to 240, y 50 to 150.
            {"NRectangle:IsInside", "", script("form:GetRectangle():IsInside(230, 60)"), "true"},
            {"NRectangle:Translate", "rectangle = form:GetRectangle() rectangle:Translate(5, 7)",
             script("rectangle:GetLeft(), rectangle:GetBottom()"), "45 57"},
            {"PhysicsEngine:AddJoint", "physics:AddJoint(1, 3, nail)", [&] { return bodyNumbers(*nail); }, "1 3"},
            {"PhysicsEngine:AddContact", "physics:AddContact(2, 1, contact)", [&] { return bodyNumbers(*contact); },
             "2 1"},
            {"PhysicsEngine:RemoveRigidBodyForce", "removed = physics:RemoveRigidBodyForce(3, 1)",
             [&] {
                 // The text starts with the call's own result and goes on with the index of each
                 // force still there. Here the result is 1 and force 0 remains, hence "1 0"; had
                 // force 0 been removed, the list would end in 1.
                 const Physics2D::Forces& forces = bodies[2]->GetForces();
                 std::string answer = Values("removed");
                 for (uint32_t i = 0; i < 2; ++i)
                 {
                     if (forces.GetForce(i) != nullptr)
                         answer.append(" ").append(std::to_string(i));
                 }
                 return answer;
             },
             "1 0"},
            {"PhysicsEngine:SetRigidBodyAngularVelocity", "physics:SetRigidBodyAngularVelocity(2, 45)",
             [&] {
                 // All three bodies are read, so a velocity that lands on the wrong one shows as
                 // well as a wrong value.
                 return Numbers({bodies[0]->GetAngularVelocity(), bodies[1]->GetAngularVelocity(),
                                 bodies[2]->GetAngularVelocity()});
             },
             "0 45 0"},
            {"PhysicsEngine:SetRigidBodyOrientation", "physics:SetRigidBodyOrientation(3, 30)",
             [&] {
                 // No step runs between the rows, so the velocity of 45 given to body 2 has not
                 // turned it and its orientation still reads 0.
                 return Numbers({bodies[0]->GetOrientation(), bodies[1]->GetOrientation(), bodies[2]->GetOrientation()});
             },
             "0 0 30"},
            {"JukeBox:SetMusicVolume (volume, fade time)", "jukebox:SetMusicVolume(0.5, 0)",
             script("jukebox:GetMusicVolume()"), "0.5"},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.entry);
            // A call that fails ends the test, since later rows may rest on its effect. A wrong
            // answer is only recorded, and the remaining rows still run.
            ASSERT_EQ(RunChunk(state, row.call), "");
            EXPECT_EQ(row.answer(), row.expected);
        }
    }
}
