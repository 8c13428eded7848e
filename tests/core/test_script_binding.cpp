#include "Core_ScriptBinding.h"
#include "Internal_Mouse.h"
#include "LuaChunks.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

// A plain class held by address, with a method row and property rows.
struct Counter {
    int value = 0;
    float scale = 1.0f;
};

int CounterAdd(Counter& self, lua_State* state)
{
    self.value += LuaBinding::CheckInt(state, 1);
    lua_pushinteger(state, self.value);
    return 1;
}

int GetValue(Counter& self, lua_State* state)
{
    lua_pushinteger(state, self.value);
    return 1;
}

int SetValue(Counter& self, lua_State* state)
{
    self.value = static_cast<int>(lua_tointeger(state, 3));
    return 0;
}

int GetScale(Counter& self, lua_State* state)
{
    lua_pushnumber(state, self.scale);
    return 1;
}

const LuaBinding::Row<Counter> CounterRows[] = {{"Add", &CounterAdd}, {nullptr, nullptr}};
// "Scale" is read-only; "Value" appears twice so the first setter wins.
const LuaBinding::PropertyRow<Counter> CounterProperties[] = {
    {"Value", &GetValue, &SetValue},
    {"Scale", &GetScale, nullptr},
    {"Value", &GetScale, &GetScale},
    {nullptr, nullptr, nullptr},
};
const LuaBinding::Table<Counter> CounterTable{"Counter", CounterRows, CounterProperties};

// An engine object class with a method row.
struct Probe : Core::Object {
    int calls = 0;
};

int ProbeTouch(Probe& self, lua_State*)
{
    ++self.calls;
    return 0;
}

// Takes another probe as its argument: true when it is one.
int ProbeAdopt(Probe& self, lua_State* state)
{
    if (LuaBinding::ToObject<Probe>(state, 1, {"Probe", "OtherProbe"}) == nullptr)
        return 0;
    ++self.calls;
    lua_pushboolean(state, 1);
    return 1;
}

// Destroys the probe while its script runs.
int ProbeRelease(Probe& self, lua_State*)
{
    delete &self;
    return 0;
}

const LuaBinding::Row<Probe> ProbeRows[] = {
    {"Touch", &ProbeTouch}, {"Adopt", &ProbeAdopt}, {"Release", &ProbeRelease}, {nullptr, nullptr}};

class ScriptBinding : public ::testing::Test {
protected:
    ScriptBinding()
    {
        luaL_openlibs(state);
        LuaBinding::Register(state, CounterTable);
        LuaBinding::Register(state, LuaBinding::Table<Probe>{"Probe", ProbeRows});
        // Same rows under a second word: a userdata of "Probe" is not one of "OtherProbe".
        LuaBinding::Register(state, LuaBinding::Table<Probe>{"OtherProbe", ProbeRows});
    }
    ~ScriptBinding() override { lua_close(state); }

    void SetGlobal(const char* name, void* address, const char* word)
    {
        LuaBinding::PushAddress(state, address, word);
        lua_setglobal(state, name);
    }

    std::string Run(const std::string& code) { return TestSupport::RunChunk(state, code); }
    double Number(const std::string& expression) { return TestSupport::EvaluateNumber(state, expression); }

    lua_State* state = luaL_newstate();
};

} // namespace

TEST_F(ScriptBinding, MethodsAndPropertiesReachThePlainObject)
{
    Counter counter;
    SetGlobal("counter", &counter, "Counter");
    EXPECT_EQ(Number("counter:Add(4)"), 4.0);
    EXPECT_EQ(Run("counter.Value = 9"), "");
    EXPECT_EQ(counter.value, 9);
    EXPECT_EQ(Number("counter.Value"), 9.0);
    EXPECT_EQ(Number("counter.Scale"), 1.0);

    EXPECT_EQ(Run("counter.Scale = 5 counter.Missing = 1"), "") << "no setter: nothing happens";
    EXPECT_EQ(counter.scale, 1.0f);
    EXPECT_EQ(Number("counter.Missing == nil and 1 or 0"), 1.0);
    EXPECT_EQ(Number("counter[1] == nil and 1 or 0"), 1.0) << "a key that is no name";
}

TEST_F(ScriptBinding, WrongKindOfSelfGetsNothingDone)
{
    Counter counter;
    Probe probe;
    SetGlobal("counter", &counter, "Counter");
    SetGlobal("probe", static_cast<Core::Object*>(&probe), "Probe");
    SetGlobal("other", static_cast<Core::Object*>(&probe), "OtherProbe");
    lua_newuserdata(state, sizeof(void*));
    lua_setglobal(state, "bare");

    // A method taken from one table and called on a value of another kind.
    EXPECT_EQ(Number("select('#', counter.Add(probe, 3))"), 0.0);
    EXPECT_EQ(Number("select('#', counter.Add(bare, 3))"), 0.0);
    EXPECT_EQ(Number("select('#', counter.Add(7, 3))"), 0.0);
    EXPECT_EQ(Run("probe.Touch(other) probe.Touch(counter) probe.Touch(nil)"), "");
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(counter.value, 0);

    EXPECT_EQ(Run("probe:Touch() other:Touch()"), "");
    EXPECT_EQ(probe.calls, 2);
}

TEST_F(ScriptBinding, NullAddressGetsNothingDone)
{
    SetGlobal("empty", nullptr, "Counter");
    EXPECT_EQ(Number("select('#', empty:Add(1))"), 0.0);
    EXPECT_EQ(Run("empty.Value = 3"), "");
    EXPECT_EQ(Number("empty.Value == nil and 1 or 0"), 1.0);
}

// Every entry that reads an integer reads it one way: truncated toward zero,
// held within the int32 range, and 0 for a number that is none.
TEST_F(ScriptBinding, NumbersBecomeInt32ByTruncationWithinTheRange)
{
    const struct {
        const char* number;
        int32_t integer;
    } cases[] = {
        {"7", 7},
        {"2.5", 2},
        {"0.5", 0},
        {"-0.5", 0},
        {"-2.5", -2},
        {"-2.99", -2},
        {"'12.7'", 12}, // a string the library reads as a number
        {"2147483647.9", INT32_MAX},
        {"2^31", INT32_MAX},
        {"1e300", INT32_MAX},
        {"math.huge", INT32_MAX},
        {"-2147483648.9", INT32_MIN},
        {"-2^31 - 1", INT32_MIN},
        {"-math.huge", INT32_MIN},
        {"0/0", 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(std::string("result = ") + c.number), "");
        lua_getglobal(state, "result");
        EXPECT_EQ(LuaBinding::CheckInt(state, -1), c.integer) << c.number;
        EXPECT_EQ(LuaBinding::ToInt(state, -1), c.integer) << c.number;
        EXPECT_EQ(Math::TruncateToInt32(lua_tonumber(state, -1)), c.integer) << c.number;
        lua_pop(state, 1);
    }

    // What is no number: a script error from the checked read, 0 from the other.
    Counter counter;
    SetGlobal("counter", &counter, "Counter");
    EXPECT_NE(Run("counter:Add({})"), "");
    EXPECT_NE(Run("counter:Add('seven')"), "");
    EXPECT_EQ(counter.value, 0);
    lua_newtable(state);
    EXPECT_EQ(LuaBinding::ToInt(state, -1), 0);
    lua_pop(state, 1);
}

TEST_F(ScriptBinding, TypedReadsCheckTheMetatableAndTheClass)
{
    Counter counter;
    Probe probe;
    LuaBinding::PushObject(state, &probe, "Probe");
    LuaBinding::PushAddress(state, &counter, "Counter");
    LuaBinding::PushObject(state, &probe, "NoSuchWord");

    EXPECT_EQ(LuaBinding::ToObject<Probe>(state, 1, {"Counter", "Probe"}), &probe);
    EXPECT_EQ(LuaBinding::ToObject<Probe>(state, 2, {"Probe"}), nullptr);
    EXPECT_EQ(LuaBinding::ToObject<Counter>(state, 2, {"Counter"}), &counter);
    EXPECT_EQ(LuaBinding::ToObject<Probe>(state, 3, {"Probe"}), nullptr) << "no metatable";
    EXPECT_TRUE(LuaBinding::HasType(state, 1, "Probe"));
    EXPECT_FALSE(LuaBinding::HasType(state, 1, "OtherProbe"));

    EXPECT_EQ(LuaBinding::ToEngineObject(state, 1), static_cast<Core::Object*>(&probe));
    EXPECT_EQ(LuaBinding::ToEngineObject(state, 2), nullptr) << "plain classes carry no engine mark";

    // An engine object of another class under the right word is refused by dynamic_cast.
    Core::Object plain;
    LuaBinding::PushObject(state, &plain, "Probe");
    EXPECT_EQ(LuaBinding::ToObject<Probe>(state, 4, {"Probe"}), nullptr);
}

// Only a class whose objects keep a face mark is pushed as an object; a
// plain class's address would outlive the object unnoticed, so pushing one
// does not compile (a plain address is pushed with PushAddress, in so many
// words).
namespace {
template <class T>
concept PushableAsObject = requires(lua_State* state, T* object) { LuaBinding::PushObject(state, object, "Word"); };

struct MarkedPlainValue {
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return mark; }
    LuaBinding::FaceMark mark;
};

static_assert(PushableAsObject<Probe> && PushableAsObject<const Probe> && PushableAsObject<MarkedPlainValue>);
static_assert(!PushableAsObject<Counter> && !PushableAsObject<const Counter>);
} // namespace

// A script keeps an engine object as the object's one userdata per word;
// once the object is destroyed every one of them holds null, and a call
// with it as self or as an argument does nothing and gives no result.
TEST_F(ScriptBinding, AnEngineObjectsUserdataOutlivesItHoldingNothing)
{
    auto* probe = new Probe();
    Probe witness;
    LuaBinding::PushObject(state, probe, "Probe");
    lua_setglobal(state, "probe");
    LuaBinding::PushObject(state, probe, "OtherProbe");
    lua_setglobal(state, "other");
    LuaBinding::PushObject(state, &witness, "Probe");
    lua_setglobal(state, "witness");
    LuaBinding::PushObject(state, probe, "Probe");
    lua_getglobal(state, "probe");
    EXPECT_TRUE(lua_rawequal(state, -1, -2)) << "pushed again: the same userdata";
    lua_pop(state, 2);
    EXPECT_EQ(Number("(probe ~= other) and 1 or 0"), 1.0) << "one userdata per word";
    EXPECT_EQ(Number("witness:Adopt(probe) and 1 or 0"), 1.0);

    delete probe;
    EXPECT_EQ(Number("select('#', probe:Touch()) + select('#', other:Adopt(witness))"), 0.0);
    EXPECT_EQ(Number("select('#', witness:Adopt(probe)) + select('#', witness:Adopt(other))"), 0.0);
    EXPECT_EQ(witness.calls, 1);
    lua_getglobal(state, "probe");
    EXPECT_EQ(*static_cast<void**>(lua_touserdata(state, -1)), nullptr);
    EXPECT_FALSE(LuaBinding::HasType(state, -1, "Probe")) << "a destroyed object is no object of its class";
    EXPECT_EQ(LuaBinding::ToEngineObject(state, -1), nullptr);
    lua_pop(state, 1);

    // A userdata made to hold null stays one of its class.
    LuaBinding::PushAddress(state, nullptr, "Probe");
    EXPECT_TRUE(LuaBinding::HasType(state, -1, "Probe"));
    lua_pop(state, 1);
}

// The object dies in the middle of a call from the script, in a state among
// several (one closed before the object dies), pushed from a coroutine of the
// state; copies are objects of their own.
TEST_F(ScriptBinding, AnObjectDiesWhileItsScriptRunsAndAfterAStateCloses)
{
    lua_State* closed = luaL_newstate();
    LuaBinding::Register(closed, LuaBinding::Table<Probe>{"Probe", ProbeRows});
    lua_State* second = luaL_newstate();
    luaL_openlibs(second);
    LuaBinding::Register(second, LuaBinding::Table<Probe>{"Probe", ProbeRows});

    auto* probe = new Probe();
    lua_State* coroutine = lua_newthread(state);
    LuaBinding::PushObject(coroutine, probe, "Probe");
    lua_setglobal(coroutine, "probe");
    lua_pop(state, 1);
    for (lua_State* each : {closed, second})
    {
        LuaBinding::PushObject(each, probe, "Probe");
        lua_setglobal(each, "probe");
    }
    lua_close(closed);
    {
        Probe copy(*probe);
        LuaBinding::PushObject(state, &copy, "Probe");
        lua_setglobal(state, "copy");
    }
    EXPECT_EQ(Number("select('#', copy:Touch())"), 0.0);
    EXPECT_EQ(Run("probe:Touch()"), "");
    EXPECT_EQ(probe->calls, 1) << "a copy's end is not the original's";

    EXPECT_EQ(Number("select('#', probe:Release()) + select('#', probe:Touch()) + select('#', probe:Release())"), 0.0);
    ASSERT_EQ(luaL_dostring(second, "return select('#', probe:Touch())"), 0) << lua_tostring(second, -1);
    EXPECT_EQ(lua_tonumber(second, -1), 0.0);
    lua_close(second);
}

// The engine's allocator hands a released object's bytes to the next object
// at once (the sanitizers' quarantine hides that): a new object made where a
// handed-out one was destroyed is a live object to the script, under every
// word, in every state, while the old userdata still hold nothing.
TEST_F(ScriptBinding, ANewObjectAtAReleasedOnesAddressIsLive)
{
    lua_State* second = luaL_newstate();
    LuaBinding::Register(second, LuaBinding::Table<Probe>{"Probe", ProbeRows});
    alignas(Probe) unsigned char storage[sizeof(Probe)];
    auto* first = ::new (static_cast<void*>(storage)) Probe();
    for (lua_State* each : {state, second})
    {
        LuaBinding::PushObject(each, first, "Probe");
        lua_setglobal(each, "old");
    }
    LuaBinding::PushObject(state, first, "OtherProbe");
    lua_setglobal(state, "oldOther");
    first->~Probe();

    auto* reborn = ::new (static_cast<void*>(storage)) Probe();
    for (lua_State* each : {state, second})
    {
        LuaBinding::PushObject(each, reborn, "Probe");
        lua_setglobal(each, "new");
    }
    LuaBinding::PushObject(state, reborn, "OtherProbe");
    lua_setglobal(state, "newOther");
    EXPECT_EQ(Number("select('#', old:Touch()) + select('#', oldOther:Touch())"), 0.0);
    EXPECT_EQ(Run("new:Touch() newOther:Touch()"), "");
    ASSERT_EQ(luaL_dostring(second, "old:Touch() new:Touch()"), 0) << lua_tostring(second, -1);
    EXPECT_EQ(reborn->calls, 3);
    lua_getglobal(state, "new");
    EXPECT_TRUE(LuaBinding::HasType(state, -1, "Probe"));
    EXPECT_EQ(LuaBinding::ToEngineObject(state, -1), reborn);
    lua_pop(state, 1);
    reborn->~Probe();
    lua_close(second);
}

// The state keeps no userdata the script has let go of; the object lives
// on and is handed out afresh.
TEST_F(ScriptBinding, AUserdataTheScriptDropsIsCollected)
{
    Probe probe;
    LuaBinding::PushObject(state, &probe, "Probe");
    lua_setglobal(state, "probe");
    LuaBinding::PushObject(state, &probe, "OtherProbe");
    lua_setglobal(state, "other");
    EXPECT_EQ(Number("#setmetatable({probe, other}, {__mode = 'v'})"), 2.0);
    EXPECT_EQ(Number("(function() local kept = setmetatable({probe, other}, {__mode = 'v'}) "
                     "probe, other = nil, nil collectgarbage() return #kept end)()"),
              0.0);
    LuaBinding::PushObject(state, &probe, "Probe");
    lua_setglobal(state, "probe");
    EXPECT_EQ(Run("probe:Touch()"), "");
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(ScriptBinding, KeyboardAndMouseTablesServeScripts)
{
    Input::KeyboardImp::RegisterScriptTable(state);
    Input::MouseImp::RegisterScriptTable(state);
    Input::KeyboardImp keyboard(Input::ModeFed);
    Input::MouseImp mouse(Input::ModeFed);
    keyboard.PushToScript(state);
    lua_setglobal(state, "keyboard");
    mouse.PushToScript(state);
    lua_setglobal(state, "mouse");

    EXPECT_EQ(Number("keyboard:AnyKey() and 1 or 0"), 0.0);
    EXPECT_EQ(Number("mouse:IsMoved() and 1 or 0"), 0.0);
    EXPECT_EQ(Number("select('#', keyboard.AnyKey(mouse))"), 0.0) << "a mouse is no keyboard";
}
