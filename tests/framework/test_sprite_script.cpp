// Script entries of sprites and emitters, called from Lua.

#include "script_test_support.h"

#include "Core_ClassRegistrar.h"
#include "Engine_SpriteAnimation.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_KindScriptTables.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_ScriptTables.h"
#include "Marrowgate_Sprite.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>

namespace
{
    // A sprite over engine animations without textures.
    class PlainSprite : public Marrowgate::Sprite
    {
    public:
        // Builds one animation with a null texture, so tests can read frames without an OpenGL
        // context or an image file. Each frame is given as column, row and delay, and the three
        // delays differ, so a delay identifies its frame.
        PlainSprite()
        {
            std::vector<Engine::SpriteFrame> frames{{0, 0, 0.1f}, {1, 0, 0.2f}, {2, 0, 0.3f}};
            Core::SmartPtr<Engine::SpriteAnimation> walk = MARROW_NEW Engine::SpriteAnimation(nullptr, 16, 24, frames);
            walk->SetName("walk");
            AttachEngineSprite({walk});
        }
    };

    // Fixture that gives each test a fresh Lua state with the kind tables registered. Scripts hand
    // their results back by setting globals, which the test reads once the chunk has ended.
    class KindScriptTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            state = LuaScript::CreateMasterState();
            // A fatal failure here skips the test body but not TearDown, which is why TearDown
            // checks for null before closing the state.
            ASSERT_NE(state, nullptr);
            Marrowgate::KindScriptTables::Register(state);
        }
        void TearDown() override
        {
            if (state != nullptr)
                lua_close(state);
        }

        // Runs code with the object as the global "object"; the code's
        // error, if any, fails the test.
        void Run(Core::Object& object, const char* code)
        {
            // Leaves the object on top of the stack, from where lua_setglobal takes it off again.
            object.PushToScript(state);
            lua_setglobal(state, "object");
            // The result is 0 on success; otherwise the error message is on top of the stack. The
            // assertion returns from this helper only, so the calling test goes on to its own
            // checks.
            ASSERT_EQ(luaL_dostring(state, code), 0) << lua_tostring(state, -1);
        }

        // lua_tonumber answers 0 for nil and for booleans, so scripts must turn a boolean into 1
        // or 0 themselves before it is read here.
        double Number(const char* global)
        {
            lua_getglobal(state, global);
            double value = lua_tonumber(state, -1);
            lua_pop(state, 1);
            return value;
        }

        lua_State* state = nullptr;
    };

    TEST_F(KindScriptTest, SpriteEntriesWrapThePlaybackAndReadTheAnimations)
    {
        // A local that is gone before TearDown closes the state, while the global still refers to
        // it. This works because the state does not own the objects pushed to it.
        PlainSprite sprite;
        // Frame 2 is the one with the delay of 0.3, so the delay read next proves that the index
        // took effect. The last call has no argument and must not raise an error, since any error
        // fails Run.
        Run(sprite, R"(
            object:SetAnimationSpeed(-2)
            speed = object:GetAnimationSpeed()
            object:Play()
            playing = object:IsPlaying() and 1 or 0
            object:SetCurrentFrameIndex(2)
            frame = object:GetCurrentFrameIndex()
            delay = object:GetCurrentFrameDelay()
            count = object:GetFramesCount(0)
            width = object:GetFrameWidth(0)
            name = object:GetCurrentAnimationName()
            object:SetCollisionDataColor({ className = "Color", R = 1, G = 0.5, B = 0, A = 1 })
            green = object:GetCollisionDataColor().G
            object:Stop()
            stopped = object:IsPlaying() and 0 or 1
            object:SetCurrentFrameIndex()   -- missing argument: nothing happens
        )");
        EXPECT_EQ(Number("speed"), 0.0);
        EXPECT_EQ(Number("playing"), 1.0);
        EXPECT_EQ(Number("frame"), 2.0);
        // The delay is stored as a float, and 0.3 has no exact float value, hence the tolerance.
        // 0.5 and 16 are exact and can be compared directly.
        EXPECT_NEAR(Number("delay"), 0.3, 1e-6);
        EXPECT_EQ(Number("count"), 3.0);
        EXPECT_EQ(Number("width"), 16.0);
        EXPECT_EQ(Number("green"), 0.5);
        EXPECT_EQ(Number("stopped"), 1.0);
        lua_getglobal(state, "name");
        // The string belongs to the Lua value, so it is compared before the value is popped.
        EXPECT_STREQ(lua_tostring(state, -1), "walk");
        lua_pop(state, 1);
        EXPECT_EQ(sprite.GetCollisionDataColor(), Math::Color(1.0f, 0.5f, 0.0f, 1.0f));
    }

    TEST_F(KindScriptTest, EmitterEntriesGiveTablesAndCopies)
    {
        Marrowgate::PointEmitter emitter;
        // Equal limits leave one possible angle, so the direction is the same on every call: angle
        // 0 points along X, and its X is 1.
        emitter.minAngle = emitter.maxAngle = 0.0f;
        emitter.position = Math::Point2D(3.0f, 4.0f);
        Run(emitter, R"(
            p, d = object:GetPositionAndDirection(0.1)
            px = p.X
            dx = d.X
            copy = object:Clone()
            cx, _ = copy:GetPositionAndDirection(0)
            copyX = cx.X
        )");
        EXPECT_EQ(Number("px"), 3.0);
        EXPECT_NEAR(Number("dx"), 1.0, 1e-6);
        EXPECT_EQ(Number("copyX"), 3.0);
        // The copy made by the script belongs to nobody: release it.
        lua_getglobal(state, "copy");
        // The userdata block holds a pointer to the object, not the object itself, so it is read
        // in two steps. The pointer stays good after the pop because Lua does not own the object.
        auto* copy = static_cast<Core::Object*>(*static_cast<void**>(lua_touserdata(state, -1)));
        lua_pop(state, 1);
        // The global still refers to the deleted copy, so no script may touch it after this.
        delete copy;
    }

    // The rows a kind adds to the game object's, Clone left out (its copy
    // would belong to nobody here).
    template <class T>
    std::vector<std::string> KindRows(const LuaBinding::Table<T>& table)
    {
        std::set<std::string> shared{"Clone"};
        // A row with a null name ends the table. Rows are compared by name alone, so one that a
        // kind defines again under a game object's name is left out too.
        for (const auto* row = Marrowgate::ScriptTables::GameObjectTable.rows; row->name != nullptr; ++row)
            shared.insert(row->name);
        std::vector<std::string> names;
        for (const auto* row = table.rows; row->name != nullptr; ++row)
        {
            if (shared.count(row->name) == 0)
                names.emplace_back(row->name);
        }
        return names;
    }

    // A sprite and a particle system made by the registry's creator have no
    // engine sprite or engine system until they are loaded. Every entry of
    // their own rows, with or without arguments, does nothing to them and
    // answers as for a stopped sprite without animations or a system with
    // the engine's defaults.
    TEST_F(KindScriptTest, ObjectsTheRegistryMadeTakeEveryEntryBeforeTheyAreLoaded)
    {
        Core::SmartPtr<Core::Object> sprite = Core::ClassRegistrar::CreateObject("Marrowgate::Sprite");
        Core::SmartPtr<Core::Object> particles = Core::ClassRegistrar::CreateObject("Marrowgate::ParticleSystem");
        ASSERT_NE(sprite.Get(), nullptr);
        ASSERT_NE(particles.Get(), nullptr);
        // The answer is the error text, so an empty string means the chunk ran.
        ASSERT_EQ(ScriptSupport::DefineDescribe(state), "");
        ScriptSupport::SetGlobal(state, "sprite", sprite.Get());
        ScriptSupport::SetGlobal(state, "particles", particles.Get());
        const struct
        {
            const char* self;
            std::vector<std::string> rows;
        } kinds[] = {{"sprite", KindRows(Marrowgate::KindScriptTables::SpriteTable)},
                     {"particles", KindRows(Marrowgate::KindScriptTables::ParticleSystemTable)}};
        for (const auto& kind : kinds)
        {
            for (const std::string& row : kind.rows)
            {
                // No argument, numbers, a boolean, negative indices, a string and tables: each row
                // meets missing, wrongly typed and out-of-range arguments as well as fitting ones.
                for (const char* arguments : {"", "0", "1, true", "-1, -1", "'walk'", "{X = 1, Y = 2}, {X = 3, Y = 4}"})
                {
                    // Gives a chunk such as sprite:SetCurrentFrameIndex(-1, -1). The trace below
                    // names it, as a failure inside the loops would not otherwise tell which call
                    // was running.
                    const std::string call = std::string(kind.self) + ":" + row + "(" + arguments + ")";
                    SCOPED_TRACE(call);
                    ScriptSupport::RunChunk(state, call);
                }
            }
        }
        // Asked of the same two objects after all the calls above, so these answers also show that
        // the setters left nothing behind: the sprite is not playing, whatever was called on it.
        const std::pair<const char*, const char*> answers[] = {
            {"sprite:IsPlaying()", "false"},          {"sprite:GetAnimationsCount()", "0"},
            {"sprite:GetFramesCount(0)", "0"},        {"sprite:GetCurrentFrameDelay()", "0"},
            {"sprite:GetCurrentAnimationName()", ""}, {"sprite:GetLoop()", "false"},
            {"sprite:IsHUDObject()", "false"},        {"sprite:IsInViewport(0)", "false"},
            {"particles:GetSrcBlendFactor()", "6"},   {"particles:GetDstBlendFactor()", "7"},
            {"particles:IsHUDObject()", "false"},     {"particles:GetEmitter()", ""},
        };
        for (const auto& [call, answer] : answers)
            EXPECT_EQ(ScriptSupport::Answer(state, call), answer) << call;
        auto& made = static_cast<Marrowgate::Sprite&>(*sprite);
        // Still null at the end: no entry may create the engine object on demand, as that is left
        // to loading.
        EXPECT_EQ(made.GetEngineSprite().Get(), nullptr);
        EXPECT_EQ(static_cast<Marrowgate::ParticleSystem&>(*particles).GetEngineSystem().Get(), nullptr);
    }
}
