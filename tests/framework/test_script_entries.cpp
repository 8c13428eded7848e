/*
 * Checks the functions scripts call on engine objects, from the row order of their binding tables
 * to the results and side effects of real calls. The script tests run short Lua chunks on objects
 * passed in as globals, then read the script's globals back as text and look at the C++ objects
 * directly. Script errors show up as requests in the fixture's boxes, so their number tells a
 * silent refusal from a reported error. State that outlives a chunk, such as the listening camera,
 * a borrowed script or a camera's stream, is cleared by the tests that set it.
 */
#include "test_script_fixture.h"

#include "Core_File.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_ScriptTables.h"
#include "PAL_FileSystem.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    using Marrowgate::Camera;
    using Marrowgate::GameObject;

    // Gives a test object a script of the test's own making.
    struct ScriptAccess : GameObject
    {
        // Naming the member through the derived class gets past its access check, yet the pointer
        // to member applies to a plain GameObject, so no cast is needed. The reference lets a test
        // assign the script as well as read it.
        static LuaScript*& Of(GameObject& object) { return object.*(&ScriptAccess::script); }
    };

    // Walks the rows up to the one with a null name, which ends the table and is not part of the
    // result.
    template <class T>
    std::vector<std::string> RowNames(const LuaBinding::Table<T>& table)
    {
        std::vector<std::string> names;
        for (const LuaBinding::Row<T>* row = table.rows; row->name != nullptr; ++row)
            names.emplace_back(row->name);
        return names;
    }

    // Gives -1 for an absent name. A check that one row directly follows another therefore still
    // fails when both are missing, as -1 is not -1 + 1.
    int IndexOf(const std::vector<std::string>& names, const char* name)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            if (names[i] == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Leaves no listening camera behind for the next test.
    struct ListenerGuard
    {
        // Tests declare the guard before their smart pointers, so it is destroyed after them and
        // releases only a listener that is still active then.
        ~ListenerGuard()
        {
            if (Camera* listener = Camera::GetActiveListener())
                listener->Release();
        }
    };

    class ScriptEntries : public ScriptFixture
    {
    protected:
        // Runs a script whose top level does the work, with the objects as
        // globals, and returns it.
        LuaScript* RunWith(const std::string& text, std::initializer_list<std::pair<const char*, Core::Object*>> objects)
        {
            // The globals have to be in place before RunFile, because the top level uses them as
            // soon as the file runs.
            LuaScript* script = LuaScript::CreateScript();
            for (const auto& [name, object] : objects)
                script->SetGlobalObject(name, object);
            // An EXPECT, since an ASSERT cannot be used in a function that returns a value. After
            // a failed run the caller still gets the script and goes on to its own checks.
            EXPECT_TRUE(script->RunFile(WriteScript("entries.lua", text)));
            return script;
        }
    };
}

// Pins the position of rows, not just their presence, so inserting, moving or dropping a row in
// one of these tables means updating the counts and indexes here. The kinds do not share one
// order: AddManagedObject is at index 1 for a text, but follows LoadNetworkData for a camera.
TEST(ScriptTables, RowsInTableOrder)
{
    using namespace Marrowgate::ScriptTables;
    const std::vector<std::string> object = RowNames(GameObjectTable);
    const std::vector<std::string> text = RowNames(TextTable);
    const std::vector<std::string> camera = RowNames(CameraTable);
    EXPECT_STREQ(GameObjectTable.scriptWord, "GameObject");
    // The sizes are asserted first because the fixed indexes and the step back from the end below
    // would read outside a shorter list.
    ASSERT_EQ(object.size(), 111u);
    ASSERT_EQ(text.size(), 113u);
    ASSERT_EQ(camera.size(), 114u);

    EXPECT_EQ(object.front(), "ObjectFunction");
    EXPECT_EQ(object[15], "ResetAge");
    EXPECT_EQ(object.back(), "RunScript");
    EXPECT_EQ(IndexOf(object, "ChangeNetworkOwner"), IndexOf(object, "GetNetworkOwner") + 1);

    EXPECT_EQ(IndexOf(text, "ChangeNetworkOwner"), -1);
    EXPECT_EQ(IndexOf(text, "GetCollidedSpriteData"), -1);
    // With 113 rows, this compares indexes 106 to 112.
    EXPECT_EQ(std::vector<std::string>(text.end() - 7, text.end()),
              (std::vector<std::string>{"SaveNetworkData", "LoadNetworkData", "SetText", "GetText", "SetHUDObject",
                                        "IsHUDObject", "Clone"}));
    EXPECT_EQ(text[1], "AddManagedObject");

    EXPECT_EQ(camera[1], "Mount");
    EXPECT_EQ(IndexOf(camera, "AddManagedObject"), IndexOf(camera, "LoadNetworkData") + 1);
    EXPECT_EQ(camera.back(), "Clone");
}

TEST_F(ScriptEntries, ScriptMovesAndQueriesAGameObject)
{
    Core::SmartPtr<GameObject> object = MARROW_NEW GameObject();
    // select('#', ...) counts results, which tells a call that returns nothing from one that
    // returns nil; a plain assignment would show nil for both. SetPosition gives 10 and 20, then
    // SetPositionY replaces only the second, so 10 and 25 are expected.
    LuaScript* script = RunWith(R"(
        self:SetPosition({ className = "Point2D", X = 10, Y = 20 })
        self:SetPositionY(25)
        local p = self:GetPosition()
        px, py, pclass = p.X, p.Y, p.className
        self:SetName("hero")
        name = self:GetName()
        self:SetScale(2, 3)
        scaleY = self:GetScale().Y
        self:SetModulationColor({ R = 0.5, G = 0.25, B = 1, A = 1 })
        red = self:GetModulationR()
        self:SetRotationAngle(90)
        -- Wrong kinds and missing arguments change nothing and give nothing.
        self:SetCenter(5)
        self:SetDirection(1)
        nothing = select('#', self:SetScale())
        tileMap = select('#', self:GetCollidedTileMap(1, 2, 3))
        layerType = type(self:GetLayer())
        mounted = self:IsMounted()
        -- A method called without its object does nothing.
        loose = select('#', self.GetName(nil))
    )",
                                {{"self", object.Get()}});
    EXPECT_FALSE(script->IsInvalid());

    EXPECT_EQ(object->GetPositionX(), 10.0f);
    EXPECT_EQ(object->GetPositionY(), 25.0f);
    EXPECT_EQ(Global(script, "px"), "10");
    EXPECT_EQ(Global(script, "py"), "25");
    EXPECT_EQ(Global(script, "pclass"), "Point2D");
    EXPECT_EQ(object->GetName(), "hero");
    EXPECT_EQ(Global(script, "name"), "hero");
    // Still 2, although the script later called SetScale without arguments.
    EXPECT_EQ(object->GetScaleX(), 2.0f);
    EXPECT_EQ(Global(script, "scaleY"), "3");
    EXPECT_EQ(object->GetModulationColor().g, 0.25f);
    EXPECT_EQ(Global(script, "red"), "0.5");
    EXPECT_EQ(object->GetRotationAngle(), 90.0f);
    EXPECT_EQ(object->GetCenter().x, 0.0f);
    EXPECT_EQ(Global(script, "nothing"), "0");
    EXPECT_EQ(Global(script, "tileMap"), "0");
    // The object was not added to a layer here, and GetLayer still hands out a userdata.
    EXPECT_EQ(Global(script, "layerType"), "userdata");
    EXPECT_EQ(Global(script, "mounted"), "false");
    EXPECT_EQ(Global(script, "loose"), "0");
    // The ignored calls must also stay silent: a wrong kind of argument to SetCenter or a missing
    // object is not reported as an error.
    EXPECT_TRUE(boxes.GetRequests().empty());
}

// The counterpart of the silently ignored arguments above: text where SetPositionX wants a number
// stops the hook, shows one box naming the method and leaves the position alone. The bad call sits
// inside Go so that loading the file succeeds and only CallHook fails.
TEST_F(ScriptEntries, WrongArgumentTypeIsAScriptErrorNotACrash)
{
    Core::SmartPtr<GameObject> object = MARROW_NEW GameObject();
    object->SetPosition(1.0f, 2.0f);
    LuaScript* script = LuaScript::CreateScript();
    script->SetGlobalObject("self", object.Get());
    ASSERT_TRUE(script->RunFile(WriteScript("types.lua", "function Go() self:SetPositionX('left') end\n")));
    EXPECT_FALSE(script->CallHook("Go"));
    ASSERT_EQ(boxes.GetRequests().size(), 1u);
    EXPECT_NE(boxes.GetRequests()[0].text.find("SetPositionX"), std::string::npos);
    EXPECT_EQ(object->GetPositionX(), 1.0f);
}

TEST_F(ScriptEntries, GetMountUsesTheGameObjectWordWhateverTheKind)
{
    ListenerGuard guard;
    Core::SmartPtr<GameObject> base = MARROW_NEW GameObject();
    Core::SmartPtr<Camera> rider = MARROW_NEW Camera(45.0f);
    ASSERT_TRUE(base->Mount(rider.Get()));
    // Copies the two metatables from the registry to globals of the master state, where the script
    // can compare them with those of its objects. Each lua_setglobal pops what lua_getfield
    // pushed, so the stack stays level.
    lua_getfield(master, LUA_REGISTRYINDEX, "GameObject");
    lua_setglobal(master, "gameObjectMeta");
    lua_getfield(master, LUA_REGISTRYINDEX, "Camera");
    lua_setglobal(master, "cameraMeta");
    // The same camera is seen in two ways: as the global rider it carries the Camera metatable,
    // but fetched through GetMount it carries the GameObject one. Mount indexes start at 0, so
    // with one mount GetMount(1) is already past the end and returns nothing.
    LuaScript* script = RunWith(R"(
        count = self:GetMountsCount()
        local m = self:GetMount(0)
        mountWord = getmetatable(m) == gameObjectMeta
        ownWord = getmetatable(rider) == cameraMeta
        past = select('#', self:GetMount(1))
        support = rider:GetMountSupport() ~= nil
        listening = select('#', rider:IsActiveListener())
    )",
                                {{"self", base.Get()}, {"rider", rider.Get()}});
    EXPECT_EQ(Global(script, "count"), "1");
    EXPECT_EQ(Global(script, "mountWord"), "true");
    EXPECT_EQ(Global(script, "ownWord"), "true");
    EXPECT_EQ(Global(script, "past"), "0");
    EXPECT_EQ(Global(script, "support"), "true");
    EXPECT_EQ(Global(script, "listening"), "1");
}

TEST_F(ScriptEntries, ObjectFunctionCallsIntoAnotherObjectsScript)
{
    Core::SmartPtr<GameObject> target = MARROW_NEW GameObject();
    Core::SmartPtr<GameObject> caller = MARROW_NEW GameObject();
    LuaScript* targetScript = LuaScript::CreateScript();
    ASSERT_TRUE(targetScript->RunFile(WriteScript("target.lua", R"(
        function Add(a, b) return a + b, "sum" end
        function Ping(...) pinged = select('#', ...) end
        function Fail() error("target failed") end
    )")));
    // Lends the target a script directly, without a script file name set on the object.
    ScriptAccess::Of(*target) = targetScript;

    // The arguments are the function's name, the number of results wanted, then what is passed on.
    // Add with 2, 3, 4 thus asks for two results of Add(3, 4) and gets 7 and "sum". Ping has no
    // count, so it runs with no arguments and gives no results.
    LuaScript* script = RunWith(R"(
        total, label = target:ObjectFunction("Add", 2, 3, 4)
        pingResults = select('#', target:ObjectFunction("Ping"))
        failed = select('#', target:ObjectFunction("Fail", 1))
        missing = select('#', target:ObjectFunction("Absent", 1))
    )",
                                {{"target", target.Get()}});
    EXPECT_EQ(Global(script, "total"), "7");
    EXPECT_EQ(Global(script, "label"), "sum");
    EXPECT_EQ(Global(script, "pingResults"), "0");
    EXPECT_EQ(Global(targetScript, "pinged"), "0");
    EXPECT_EQ(Global(script, "failed"), "0");
    EXPECT_EQ(Global(script, "missing"), "0");
    ASSERT_EQ(boxes.GetRequests().size(), 2u);
    EXPECT_NE(boxes.GetRequests()[0].text.find("target failed"), std::string::npos);
    // The calls, the failed one included, must leave nothing on the target's stack, or leftovers
    // would pile up from call to call.
    EXPECT_EQ(lua_gettop(targetScript->GetThread()), 0);

    // An object without a script answers nothing.
    LuaScript* plain = RunWith("n = select('#', other:ObjectFunction('Add', 2, 1, 1))\n", {{"other", caller.Get()}});
    // Two results were asked for, but with no script to call they are not filled up with nil.
    EXPECT_EQ(Global(plain, "n"), "0");
    // Takes the borrowed script off before target is destroyed, so the object's teardown does not
    // meet a script it did not start itself.
    ScriptAccess::Of(*target) = nullptr;
}

// Pins the stream byte for byte: a four-byte count, then for each value a length-prefixed tag
// without a terminator and its payload. The four values take 10, 16, 15 and 37 bytes, 82 with the
// count. Changing a tag or a width breaks this test even if saving and loading still agree with
// each other.
TEST_F(ScriptEntries, NetworkDataTravelsAsTaggedValues)
{
    ListenerGuard guard;
    Core::SmartPtr<Camera> camera = MARROW_NEW Camera(45.0f);
    Core::MemoryFile stream;
    camera->SetNetworkStream(&stream);
    RunWith("self:SaveNetworkData(true, 2.5, 'a', CreatePoint())\n", {{"self", camera.Get()}});

    // count 4; "tbool" 1; "tnum" 2.5; "string" "a"; "ttable" "Point2D" 0 0
    std::vector<uint8_t> expected = {4, 0, 0, 0, 5, 0, 0, 0, 't', 'b', 'o', 'o', 'l', 1, 4, 0, 0, 0, 't', 'n', 'u', 'm'};
    const double two_and_half = 2.5;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&two_and_half);
    expected.insert(expected.end(), bytes, bytes + 8);
    for (uint8_t b : std::initializer_list<uint8_t>{6, 0, 0, 0, 's', 't', 'r', 'i', 'n', 'g', 1, 0, 0, 0, 'a'})
        expected.push_back(b);
    for (uint8_t b : std::initializer_list<uint8_t>{6, 0, 0, 0, 't', 't', 'a', 'b', 'l', 'e', 7, 0, 0, 0, 'P', 'o', 'i', 'n', 't', '2', 'D'})
        expected.push_back(b);
    // Sixteen zero bytes, for the two zero coordinates of the new point.
    expected.insert(expected.end(), 16, 0);
    ASSERT_EQ(stream.GetSize(), expected.size());
    EXPECT_EQ(std::memcmp(stream.GetData(), expected.data(), expected.size()), 0);

    LuaScript* reader = RunWith(R"(
        flag, number, text, point = self:LoadNetworkData()
        pointClass = point.className
    )",
                                {{"self", camera.Get()}});
    EXPECT_EQ(Global(reader, "flag"), "true");
    EXPECT_EQ(Global(reader, "number"), "2.5");
    EXPECT_EQ(Global(reader, "text"), "a");
    EXPECT_EQ(Global(reader, "pointClass"), "Point2D");

    // A stream that claims more values than it holds gives nothing.
    Core::MemoryFile damaged;
    // Only the count is written, so the first value is already missing. The loader must return no
    // results at all, rather than a thousand nils.
    damaged.WriteValue(uint32_t{1000});
    camera->SetNetworkStream(&damaged);
    LuaScript* third = RunWith("n = select('#', self:LoadNetworkData())\n", {{"self", camera.Get()}});
    EXPECT_EQ(Global(third, "n"), "0");
    // The camera was declared before both streams and so outlives them; without this it would be
    // left pointing at a destroyed one.
    camera->SetNetworkStream(nullptr);
}

// ObjectFunction, on every holder whose script another script can call (one
// entry for all): a result count no stack holds calls nothing and answers
// nothing; a count that fits is answered in full, missing results as nil.
// The emitter's entry once handed any count to the call: a stack overrun.
TEST_F(ScriptEntries, ObjectFunctionWithAResultCountNoStackHoldsAnswersNothing)
{
    // The holders are given only a file name, so the script has to lie in the game's own script
    // folder. The process id in the name keeps test processes running at the same time from
    // sharing a file.
    const std::filesystem::path scripts =
        std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" / "Scripts";
    std::filesystem::create_directories(scripts);
    const std::string file = "object_function_" + std::to_string(::getpid()) + ".lua";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first holder loads it.
    std::ofstream(scripts / file) << "calls = 0\nfunction Two() calls = calls + 1 return 1, 2 end\n";

    Core::SmartPtr<GameObject> object = MARROW_NEW GameObject();
    object->SetScriptName(file.c_str());
    object->StartScript(true);
    Core::SmartPtr<Marrowgate::Level> level = MARROW_NEW Marrowgate::Level();
    level->SetScriptFileName(file.c_str());
    level->RunScript();
    Core::SmartPtr<Marrowgate::ParticleEmitter> emitter = MARROW_NEW Marrowgate::ParticleEmitter();
    emitter->SetScriptName(file.c_str());
    emitter->RunScript();
    const struct
    {
        const char* holder;
        Core::Object* object;
        LuaScript* script;
    } holders[] = {{"game object", object.Get(), object->GetScript()},
                   {"level", level.Get(), level->GetScript()},
                   {"emitter", emitter.Get(), emitter->GetScript()}};
    // The refused counts run from one beyond the range of int, through the largest int, down to
    // 8001. The count of 3 is the one that fits: Two returns two values and the third is filled
    // with nil, so select counts 3.
    const struct
    {
        const char* count;
        const char* answer;
    } counts[] = {{"1e308", "0"}, {"2147483647", "0"}, {"2147483646", "0"}, {"1e9", "0"}, {"8001", "0"}, {"3", "3"}};
    for (const auto& holder : holders)
    {
        SCOPED_TRACE(holder.holder);
        ASSERT_NE(holder.script, nullptr);
        for (const auto& count : counts)
        {
            SCOPED_TRACE(count.count);
            LuaScript* caller = RunWith(std::string("n = select('#', holder:ObjectFunction('Two', ") + count.count + "))\n",
                                        {{"holder", holder.object}});
            EXPECT_EQ(Global(caller, "n"), count.answer);
        }
        // Only the count of 3 may have reached Two; a refused count that still ran the function
        // would raise this above 1. The holders each ran the file in a script of their own, so the
        // counter starts from 0 for each.
        EXPECT_EQ(Global(holder.script, "calls"), "1");
    }
    level->ReleaseLayers();
    object->Release();
    std::filesystem::remove(scripts / file);
}
