/*
 * Drives the keyboard and mouse devices with made-up states instead of real hardware, and checks
 * what their queries, records and script entries answer. A polled device is fed by UpdateFromState
 * and gives out records; a fed one takes those records or change lists and answers the same
 * queries from them. Each update is compared with the one before it, so the number and order of
 * updates decide whether a key counts as triggered, held or up. A new or reset polled device first
 * sits out a wait for release, which the Ready helpers get past before a test begins.
 */
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Internal_Keyboard.h"
#include "Internal_Mouse.h"

#include <SDL.h>
#include <lua.hpp>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Two numberings meet in these tests: the queries take key codes, while the state array and the
// records take virtual keys. Code 53 and virtual key 0x41 are the same key, so passing one where
// the other belongs asks about a different key.
constexpr int KeyA = 53;
constexpr int VkA = 0x41;
constexpr int VkEscape = 0x1B;
constexpr int VkLeftShift = 0xA0;

// A whole keyboard state, indexed by virtual key, with every key up at first. Hold returns the
// object so that calls can be chained. A temporary KeyState() serves as "nothing held": it lives
// until the end of the full expression, long enough for the update it is passed to.
struct KeyState {
    uint8_t keys[256] = {};
    KeyState& Hold(int virtualKey)
    {
        keys[virtualKey] = 0x80;
        return *this;
    }
};

// A polled keyboard that has finished its start-up wait.
Input::KeyboardImp ReadyKeyboard()
{
    // One update with no key held is enough to end the wait. Without it, keys held in a test's
    // first updates would be ignored.
    Input::KeyboardImp keyboard(Input::ModePolled);
    keyboard.UpdateFromState(KeyState().keys);
    EXPECT_FALSE(keyboard.IsWaitingForRelease());
    return keyboard;
}

// Copies the raw bytes, padding included, so that a record can be compared with the exact bytes
// that are sent.
std::vector<uint8_t> BytesOfRecord(const void* data, std::size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(p, p + size);
}

} // namespace

// Several codes can share a virtual key (15, 16 and 17 all give 0x15, 125 and 126 both give 0x92),
// so the mapping cannot simply be turned round. The last valid code is 195; -1, 196 and beyond
// give -1.
TEST(KeyTable, CodesMapToTheirVirtualKeys)
{
    struct Case {
        int code;
        int virtualKey;
    };
    const Case cases[] = {
        {0, 0x01},   {5, 0x06},   {6, 0x08},   {9, 0x0D},   {10, 0x10},  {15, 0x15},  {16, 0x15},
        {17, 0x15},  {18, 0x17},  {20, 0x19},  {21, 0x19},  {22, 0x1B},  {27, 0x20},  {32, 0x25},
        {43, 0x30},  {52, 0x39},  {53, 0x41},  {78, 0x5A},  {81, 0x5D},  {82, 0x5F},  {83, 0x60},
        {99, 0x70},  {122, 0x87}, {123, 0x90}, {125, 0x92}, {126, 0x92}, {130, 0x96}, {131, 0xA0},
        {154, 0xB7}, {155, 0xBA}, {161, 0xC0}, {162, 0xDB}, {166, 0xDF}, {167, 0xE1}, {173, 0xE7},
        {174, 0xE9}, {195, 0xFE}, {-1, -1},    {196, -1},   {100000, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Input::GetVirtualKey(c.code), c.virtualKey) << "code " << c.code;
}

// Pressed describes the current state, while triggered, down and up describe a change and hold for
// one update only. The four updates here are held, held, released, released: the first triggers,
// the second only stays pressed, the third reports up and the fourth reports nothing.
TEST(Keyboard, KeyHeldOverTwoUpdatesTriggersOnceThenReportsUpOnce)
{
    Input::KeyboardImp keyboard = ReadyKeyboard();
    KeyState held;
    held.Hold(VkA);

    keyboard.UpdateFromState(held.keys);
    EXPECT_TRUE(keyboard.IsPressed(KeyA));
    EXPECT_TRUE(keyboard.IsTriggered(KeyA));
    EXPECT_TRUE(keyboard.IsDown(KeyA));

    keyboard.UpdateFromState(held.keys);
    EXPECT_TRUE(keyboard.IsPressed(KeyA));
    EXPECT_FALSE(keyboard.IsTriggered(KeyA));
    EXPECT_FALSE(keyboard.IsDown(KeyA));

    keyboard.UpdateFromState(KeyState().keys);
    EXPECT_FALSE(keyboard.IsPressed(KeyA));
    EXPECT_TRUE(keyboard.IsUp(KeyA));

    keyboard.UpdateFromState(KeyState().keys);
    EXPECT_FALSE(keyboard.IsUp(KeyA));
}

TEST(Keyboard, KeyHeldAcrossResetIsIgnoredUntilReleased)
{
    Input::KeyboardImp keyboard = ReadyKeyboard();
    KeyState held;
    held.Hold(VkA);
    keyboard.UpdateFromState(held.keys);
    keyboard.Reset();
    EXPECT_FALSE(keyboard.IsPressed(KeyA));

    // The held key keeps the wait going: five updates pass and the key still does not count as
    // pressed.
    for (int i = 0; i < 5; ++i)
        keyboard.UpdateFromState(held.keys);
    EXPECT_FALSE(keyboard.IsPressed(KeyA));
    EXPECT_TRUE(keyboard.IsWaitingForRelease());

    // The update that sees the release only ends the wait. The key has to go down in a later
    // update to trigger.
    keyboard.UpdateFromState(KeyState().keys);
    EXPECT_FALSE(keyboard.IsWaitingForRelease());
    keyboard.UpdateFromState(held.keys);
    EXPECT_TRUE(keyboard.IsTriggered(KeyA)) << "a fresh press after the release counts";
}

TEST(Keyboard, KeyHeldAcrossResetCountsOnThe121stUpdate)
{
    Input::KeyboardImp keyboard = ReadyKeyboard();
    KeyState held;
    held.Hold(VkA);
    keyboard.Reset();

    // The wait has a limit for a key that is never released. Updates 1 to 120 are swallowed;
    // number 121 takes the state as it is, and since nothing was recorded as pressed before it,
    // the key triggers like a fresh press.
    for (int i = 0; i < 120; ++i)
        keyboard.UpdateFromState(held.keys);
    EXPECT_FALSE(keyboard.IsPressed(KeyA));

    keyboard.UpdateFromState(held.keys);
    EXPECT_TRUE(keyboard.IsPressed(KeyA));
    EXPECT_TRUE(keyboard.IsTriggered(KeyA));
}

TEST(Keyboard, QueriesOfCodesOutOfRangeAnswerFalse)
{
    Input::KeyboardImp keyboard = ReadyKeyboard();
    KeyState all;
    // With every key held, a query that let a bad code through to some key's record could answer
    // true, so the false answers below mean something.
    for (uint8_t& key : all.keys)
        key = 0x80;
    keyboard.UpdateFromState(all.keys);
    // 196 is the first code past the table. 255 would still fit an array of 256 keys and 256 is
    // just past its end, so a check against the array size alone would not be enough.
    for (int code : {-1, 196, 255, 256, 1 << 20}) {
        EXPECT_FALSE(keyboard.IsPressed(code));
        EXPECT_FALSE(keyboard.IsTriggered(code));
        EXPECT_FALSE(keyboard.IsDown(code));
        EXPECT_FALSE(keyboard.IsUp(code));
        EXPECT_EQ(keyboard.GetKeyAsChar(code), 0);
    }
    // GetRecord takes a virtual key, not a code, unlike the queries above.
    EXPECT_FALSE(keyboard.GetRecord(255).pressed) << "virtual key 255 is never polled";
}

TEST(Keyboard, GetPressedGivesTheLowestCodeFromSixUp)
{
    Input::KeyboardImp keyboard = ReadyKeyboard();
    int code = -1;
    EXPECT_FALSE(keyboard.GetPressed(code));
    EXPECT_FALSE(keyboard.AnyKey());

    KeyState state;
    // The three held keys are codes 53, 22 and 0. The search starts at code 6, so it passes over 0
    // and meets 22 before 53.
    state.Hold(VkA).Hold(VkEscape).Hold(0x01);  // the left button is below code 6
    keyboard.UpdateFromState(state.keys);
    EXPECT_TRUE(keyboard.GetPressed(code));
    EXPECT_EQ(code, 22);
    EXPECT_TRUE(keyboard.GetTriggered(code));
    EXPECT_EQ(code, 22);
    EXPECT_TRUE(keyboard.AnyKey());

    KeyState buttonOnly;
    buttonOnly.Hold(0x01);
    keyboard.UpdateFromState(buttonOnly.keys);
    EXPECT_FALSE(keyboard.AnyKey()) << "mouse buttons are not keys";
}

TEST(Keyboard, KeyAsCharFollowsShiftCapsLockAndNumLock)
{
    Input::KeyboardImp keyboard = ReadyKeyboard();
    KeyState shifted;
    shifted.Hold(VkLeftShift);
    struct Case {
        bool shift;
        SDL_Keymod locks;
        int code;
        char expected;
    };
    // Caps lock swaps the effect of shift for letters only: shift with caps gives 'a' for code 53
    // but still ')' for code 43. Codes 84 and 97 give a character only with num lock on, while 93
    // gives '*' without it. Zero means that the key has no character in that state.
    const Case cases[] = {
        {false, KMOD_NONE, KeyA, 'a'},  {true, KMOD_NONE, KeyA, 'A'},   {false, KMOD_CAPS, KeyA, 'A'},
        {true, KMOD_CAPS, KeyA, 'a'},   {false, KMOD_NONE, 44, '1'},    {true, KMOD_NONE, 44, '!'},
        {true, KMOD_CAPS, 43, ')'},     {false, KMOD_NONE, 84, 0},      {false, KMOD_NUM, 84, '1'},
        {false, KMOD_NONE, 97, 0},      {false, KMOD_NUM, 97, '.'},     {false, KMOD_NONE, 93, '*'},
        {false, KMOD_NONE, 155, ';'},   {true, KMOD_NONE, 155, ':'},    {true, KMOD_NONE, 165, '"'},
        {false, KMOD_NONE, 163, '\\'},  {false, KMOD_NONE, 7, '\t'},    {false, KMOD_NONE, 9, '\n'},
        {false, KMOD_NONE, 27, ' '},    {false, KMOD_NONE, 22, 0},      {false, KMOD_NONE, 95, 0},
    };
    for (const Case& c : cases) {
        // The locks come from SDL's process-wide modifier state, not from the key array, so they
        // are set before the update and the query.
        SDL_SetModState(c.locks);
        keyboard.UpdateFromState(c.shift ? shifted.keys : KeyState().keys);
        EXPECT_EQ(keyboard.GetKeyAsChar(c.code), c.expected) << "code " << c.code << " shift " << c.shift;
    }
    // Clears the locks again, because the modifier state outlives this test and would change the
    // characters seen by later ones.
    SDL_SetModState(KMOD_NONE);
}

// Records travel as raw bytes, so sizes and offsets are part of the format, and a field added or
// moved breaks the exchange. In the mouse state three 5-byte button records fill bytes 0 to 14,
// one byte of padding follows, and clientX starts at 16.
TEST(KeyRecords, TransferRecordLayout)
{
    EXPECT_EQ(sizeof(Input::KeyTransferRecord), 12u);
    EXPECT_EQ(offsetof(Input::KeyTransferRecord, up), 4u);
    EXPECT_EQ(offsetof(Input::KeyTransferRecord, virtualKey), 8u);

    EXPECT_EQ(sizeof(Input::MouseStateRecord), 28u);
    EXPECT_EQ(offsetof(Input::MouseStateRecord, middle), 5u);
    EXPECT_EQ(offsetof(Input::MouseStateRecord, right), 10u);
    EXPECT_EQ(offsetof(Input::MouseStateRecord, clientX), 16u);
    EXPECT_EQ(offsetof(Input::MouseStateRecord, clientY), 20u);
    EXPECT_EQ(offsetof(Input::MouseStateRecord, inWindow), 24u);
    EXPECT_EQ(offsetof(Input::MouseStateRecord, moved), 25u);
    EXPECT_EQ(offsetof(Input::MouseStateRecord, cursorVisible), 26u);

    EXPECT_EQ(sizeof(Input::MouseChangeRecord), 20u);
    EXPECT_EQ(offsetof(Input::MouseChangeRecord, moved), 8u);
    EXPECT_EQ(offsetof(Input::MouseChangeRecord, cursorX), 12u);
}

TEST(KeyRecords, PolledKeyboardSendsTheBytesARemoteKeyboardTakes)
{
    Input::KeyboardImp local = ReadyKeyboard();
    // Data and size start out with wrong values, to show that the call sets both even when there
    // is nothing to send.
    const void* data = &local;
    uint32_t size = 99;
    local.GetKeyRecords(data, size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);

    KeyState state;
    state.Hold(VkA);
    local.UpdateFromState(state.keys);
    local.GetKeyRecords(data, size);
    ASSERT_EQ(size, 12u);
    // One held key makes one 12-byte record: five flag bytes with up clear, three bytes of
    // padding, then the virtual key as four bytes, lowest first. The padding is compared too, so
    // it has to be zero.
    const std::vector<uint8_t> expected = {1, 1, 1, 1, 0, 0, 0, 0, 0x41, 0, 0, 0};
    EXPECT_EQ(BytesOfRecord(data, size), expected);

    Input::KeyboardImp remote(Input::ModeFed);
    // The remote takes the records before data is reused as an output below.
    remote.SetKeyRecords(data, size);
    EXPECT_TRUE(remote.IsPressed(KeyA));
    EXPECT_TRUE(remote.IsTriggered(KeyA));
    remote.GetKeyRecords(data, size);
    EXPECT_EQ(data, nullptr) << "a fed keyboard has nothing to send";
}

TEST(KeyRecords, RemoteRecordsWithBadKeysOrSizesAreDropped)
{
    Input::KeyboardImp remote(Input::ModeFed);
    std::vector<uint8_t> bytes = {
        1, 1, 1, 1, 0, 0, 0, 0, 0x41, 0, 0, 0,  // A held
        1, 1, 1, 1, 0, 0, 0, 0, 0x00, 1, 0, 0,  // virtual key 256
        1, 1, 1, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
        1, 1, 1, 1, 0, 0, 0, 0, 0x1B,  // a cut record
    };
    // The buffer holds 45 bytes: three whole records of 12 and 9 left over. The second record's
    // key reads as 256 and the third's has all bits set, so both are dropped without harming the
    // first. The cut one would have been Escape, code 22, had it counted.
    remote.SetKeyRecords(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(remote.IsPressed(KeyA));
    EXPECT_FALSE(remote.IsPressed(22));

    // Null data with a plausible size adds no records, but still clears the keys set by the call
    // before.
    remote.SetKeyRecords(nullptr, 12);
    EXPECT_FALSE(remote.IsPressed(KeyA)) << "the records are reset first";

    Input::KeyboardImp local = ReadyKeyboard();
    local.SetKeyRecords(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(local.IsPressed(KeyA)) << "a polled keyboard takes no records";
}

TEST(KeyRecords, ChangeListsReplayTheKeyboard)
{
    Input::KeyboardImp local = ReadyKeyboard();
    Input::KeyList keys;
    Input::KeyRecordList records;
    EXPECT_FALSE(local.GetChangedKeys(keys, records));

    KeyState state;
    state.Hold(VkA);
    local.UpdateFromState(state.keys);
    // The change list covers the last update only. A is no longer pressed, yet it is listed
    // because its release is itself a change; an update later there would be nothing to replay.
    local.UpdateFromState(KeyState().keys);  // A released: listed with up set
    ASSERT_TRUE(local.GetChangedKeys(keys, records));
    ASSERT_EQ(keys, Input::KeyList{VkA});
    EXPECT_EQ(records[0].up, 1);

    Input::KeyboardImp replay(Input::ModeFed);
    replay.SetChangedKeys(keys, records);
    EXPECT_TRUE(replay.IsUp(KeyA));
    EXPECT_FALSE(replay.IsPressed(KeyA));

    // A record list shorter than the key list stops the copy.
    replay.SetChangedKeys(Input::KeyList{VkA, VkEscape}, Input::KeyRecordList{Input::KeyRecord{1, 1, 1, 1, 0}});
    // The first key has a record and is applied; Escape, the second, has none and stays up.
    EXPECT_TRUE(replay.IsPressed(KeyA));
    EXPECT_FALSE(replay.IsPressed(22));
}

TEST(KeyboardGlobals, CreateKeyboardIsGlobalUntilReleased)
{
    {
        Core::SmartPtr<Input::Keyboard> keyboard = Input::CreateKeyboard();
        Core::SmartPtr<Input::Keyboard> remote = Input::CreateRemoteKeyboard();
        // The remote keyboard is created second and still does not replace the global one: only
        // CreateKeyboard sets it.
        EXPECT_EQ(Input::GetKeyboard(), keyboard.Get());
        EXPECT_EQ(keyboard->GetReplayStopKey(), 22);
        EXPECT_EQ(static_cast<Input::KeyboardImp*>(remote.Get())->GetMode(), Input::ModeFed);
    }
    EXPECT_EQ(Input::GetKeyboard(), nullptr);
}

namespace {

// Button states by index: 0 is left, 1 middle and 2 right, the same numbers the queries and change
// lists use.
const bool NoButtons[3] = {false, false, false};
const bool LeftHeld[3] = {true, false, false};

// A polled mouse past its start-up wait, at (x, y), with no move pending.
// Every mouse of the process shares the wait's remembered position, so the
// wait ends on the first update or on the second, as earlier mice left it;
// the update after that one starts from (x, y) either way.
Input::MouseImp ReadyMouse(int x = 10, int y = 10)
{
    Input::MouseImp mouse(Input::ModePolled);
    // The wait is tested before each update, so a mouse that is ready after one gets no second
    // here. The further update below then cancels any move that the last one recorded.
    for (int update = 0; update < 2 && mouse.IsWaitingForRelease(); ++update)
        mouse.UpdateFromState(x, y, NoButtons);
    mouse.UpdateFromState(x, y, NoButtons);
    EXPECT_FALSE(mouse.IsWaitingForRelease());
    return mouse;
}

} // namespace

TEST(Mouse, ButtonsTriggerAndReleaseLikeKeys)
{
    Input::MouseImp mouse = ReadyMouse();
    mouse.UpdateFromState(10, 10, LeftHeld);
    EXPECT_TRUE(mouse.IsPressed(0));
    EXPECT_TRUE(mouse.IsTriggered(0));
    mouse.UpdateFromState(10, 10, LeftHeld);
    EXPECT_FALSE(mouse.IsTriggered(0));
    mouse.UpdateFromState(10, 10, NoButtons);
    EXPECT_TRUE(mouse.IsUp(0));
    // There are three buttons, so 3 is the first index past the end. Bad indexes answer false, as
    // bad key codes do.
    for (int button : {-1, 3, 1000}) {
        EXPECT_FALSE(mouse.IsPressed(button));
        EXPECT_FALSE(mouse.IsUp(button));
    }
}

TEST(Mouse, ChangeListsListEveryButtonAfterTheFirstChange)
{
    Input::MouseImp mouse = ReadyMouse(10, 10);
    Input::MouseChangeRecord change;
    Input::KeyList buttons;
    Input::KeyRecordList records;
    EXPECT_FALSE(mouse.GetChanges(change, buttons, records));

    // The cursor goes from (10, 10) to (15, 12) while the left button goes down. Button 0 is the
    // first to change, so buttons 1 and 2 are listed after it although they did not change.
    mouse.UpdateFromState(15, 12, LeftHeld);
    ASSERT_TRUE(mouse.GetChanges(change, buttons, records));
    EXPECT_EQ(buttons, (Input::KeyList{0, 1, 2}));
    EXPECT_EQ(change.moved, 1);
    EXPECT_EQ(change.cursorX, 15);
    EXPECT_EQ(change.cursorY, 12);

    const bool middleHeld[3] = {false, true, false};
    mouse.UpdateFromState(15, 12, middleHeld);
    ASSERT_TRUE(mouse.GetChanges(change, buttons, records));
    EXPECT_EQ(buttons, (Input::KeyList{0, 1, 2})) << "left released, so all three are listed";

    // Two updates are needed: the first still carries the middle button's release, and only the
    // second changes nothing.
    mouse.UpdateFromState(15, 12, NoButtons);
    mouse.UpdateFromState(15, 12, NoButtons);
    EXPECT_FALSE(mouse.GetChanges(change, buttons, records));
    EXPECT_EQ(change.moved, 0);
}

TEST(Mouse, ReplayedChangesMoveTheCursorAndDropUnknownButtons)
{
    Input::MouseImp replay(Input::ModeFed);
    Input::MouseChangeRecord change;
    change.cursorX = 300;
    change.cursorY = 200;
    const Input::KeyRecord held{1, 1, 1, 1, 0};
    // Buttons 7 and 255 do not exist and are dropped, while button 2 from the same list is
    // applied. A move is worked out from the cursor position, as the second call shows by sending
    // the same one again.
    replay.SetChanges(change, Input::KeyList{2, 7, 255}, Input::KeyRecordList{held, held, held});
    EXPECT_TRUE(replay.IsMoved());
    EXPECT_TRUE(replay.IsPressed(2));
    EXPECT_FALSE(replay.IsPressed(0));

    // Empty lists still clear the buttons of the call before, so a button stays held only if it is
    // sent again.
    replay.SetChanges(change, Input::KeyList{}, Input::KeyRecordList{});
    EXPECT_FALSE(replay.IsMoved()) << "the same position again is no move";
    EXPECT_FALSE(replay.IsPressed(2));
}

TEST(Mouse, StateRecordsGoOnlyFromPolledToFedMice)
{
    Input::MouseImp local = ReadyMouse();
    Input::MouseImp remote(Input::ModeFed);

    Input::MouseStateRecord record;
    record.left = {1, 1, 1, 1, 0};
    record.clientX = 40;
    record.clientY = 30;
    record.inWindow = 1;
    record.moved = 1;
    record.cursorVisible = 1;

    local.SetStateRecord(&record, sizeof(record));
    EXPECT_FALSE(local.IsPressed(0)) << "a polled mouse takes no records";

    // The size has to match exactly: 27 is one byte short of the record, and the 28 of the next
    // call does not help a null pointer.
    remote.SetStateRecord(&record, 27);
    remote.SetStateRecord(nullptr, 28);
    EXPECT_FALSE(remote.IsPressed(0)) << "wrong sizes and null are ignored";

    remote.SetStateRecord(&record, 28);
    EXPECT_TRUE(remote.IsPressed(0));
    EXPECT_TRUE(remote.IsMoved());
    EXPECT_TRUE(remote.IsInWindow());
    EXPECT_TRUE(remote.IsCursorVisible());
    EXPECT_EQ(remote.GetPositionX(), 40);
    EXPECT_EQ(remote.GetPositionY(), 30);
    EXPECT_EQ(remote.GetPosition(), Math::Point2D(40.0f, 30.0f));

    const void* out = &record;
    uint32_t size = 5;
    // A fed mouse gives out no record: it overwrites both outputs with null and zero, so state
    // does not pass on from one fed mouse to another.
    remote.GetStateRecord(out, size);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0u);

    local.UpdateFromState(10, 10, LeftHeld);
    local.GetStateRecord(out, size);
    ASSERT_EQ(size, 28u);
    const std::vector<uint8_t> bytes = BytesOfRecord(out, size);
    // The left button's record comes first, and its five bytes read as held with up clear.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5), (std::vector<uint8_t>{1, 1, 1, 1, 0}));
    EXPECT_EQ(bytes[24], 0) << "a mouse without a window is not in it";
}

TEST(MouseGlobals, CreateMouseIsGlobalUntilReleased)
{
    {
        Core::SmartPtr<Input::Mouse> mouse = Input::CreateMouse();
        Core::SmartPtr<Input::Mouse> remote = Input::CreateRemoteMouse();
        EXPECT_EQ(Input::GetMouse(), mouse.Get());
        int x = -1;
        int y = -1;
        mouse->GetClientPosition(x, y);
        EXPECT_EQ(x, 0) << "no window, no client position";
        EXPECT_EQ(y, 0);
        int marker = 0;
        // Any non-null address will do as a window here. A fed mouse does not keep it, so
        // GetWindow goes on answering null.
        remote->SetWindow(&marker);
        EXPECT_EQ(remote->GetWindow(), nullptr);
    }
    EXPECT_EQ(Input::GetMouse(), nullptr);
}

namespace {

// Owns a Lua state for one test and closes it at the end of the scope. It should not be copied,
// since each copy would close the same state.
struct LuaState {
    lua_State* state = luaL_newstate();
    ~LuaState() { lua_close(state); }
};

// Calls the row of a device's script table with the given word.
template <class T>
int CallScript(T& device, lua_State* state, const char* word)
{
    // The table ends with a row whose name is null. The entry is called directly rather than
    // through Lua, so there is no call frame: arguments and results stay on the test's own stack,
    // and the return value is the number of results pushed.
    for (const LuaBinding::MethodRow<T>* row = T::ScriptMethods; row->name != nullptr; ++row) {
        if (std::strcmp(row->name, word) == 0)
            return (device.*(row->entry))(state);
    }
    // This failure does not stop the test, so -1 is returned as well; no entry can push that many
    // results, and the caller's own check fails too.
    ADD_FAILURE() << "no script word " << word;
    return -1;
}

} // namespace

TEST(InputScript, KeyboardEntriesReadTheStackAndPushTheirResult)
{
    LuaState lua;
    Input::KeyboardImp keyboard = ReadyKeyboard();
    KeyState state;
    state.Hold(VkA);
    keyboard.UpdateFromState(state.keys);

    EXPECT_EQ(CallScript(keyboard, lua.state, "IsPressed"), 0) << "missing argument: no result";
    EXPECT_EQ(lua_gettop(lua.state), 0);

    // The key code stays at the bottom of the stack while results pile up above it, so
    // GetKeyAsChar finds its argument again without another push. Results are read from the top,
    // at index -1.
    lua_pushinteger(lua.state, KeyA);
    ASSERT_EQ(CallScript(keyboard, lua.state, "IsTriggered"), 1);
    EXPECT_TRUE(lua_toboolean(lua.state, -1));
    ASSERT_EQ(CallScript(keyboard, lua.state, "GetKeyAsChar"), 1);
    EXPECT_EQ(lua_tonumber(lua.state, -1), 'a');
    ASSERT_EQ(CallScript(keyboard, lua.state, "GetPressed"), 1);
    EXPECT_EQ(lua_tonumber(lua.state, -1), KeyA);
    // Empties the stack, so that old results cannot be taken for arguments or new results below.
    lua_settop(lua.state, 0);

    keyboard.UpdateFromState(KeyState().keys);
    // The release leaves no triggered key, and the search then returns no value at all, whereas
    // AnyKey always has an answer and pushes false.
    EXPECT_EQ(CallScript(keyboard, lua.state, "GetTriggered"), 0) << "no key: nothing pushed";
    ASSERT_EQ(CallScript(keyboard, lua.state, "AnyKey"), 1);
    EXPECT_FALSE(lua_toboolean(lua.state, -1));
}

TEST(InputScript, MouseEntriesPushPointsAsTables)
{
    LuaState lua;
    Input::MouseImp remote(Input::ModeFed);
    Input::MouseStateRecord record;
    record.right = {1, 1, 1, 1, 0};
    record.clientX = 12;
    record.clientY = 34;
    remote.SetStateRecord(&record, sizeof(record));

    ASSERT_EQ(CallScript(remote, lua.state, "GetPosition"), 1);
    ASSERT_TRUE(lua_istable(lua.state, -1));
    // Each field read pushes a value and moves the table one place down, hence -1, -2, -3.
    // Afterwards X is at -3, Y at -2 and className on top.
    lua_getfield(lua.state, -1, "X");
    lua_getfield(lua.state, -2, "Y");
    lua_getfield(lua.state, -3, "className");
    EXPECT_EQ(lua_tonumber(lua.state, -3), 12);
    EXPECT_EQ(lua_tonumber(lua.state, -2), 34);
    EXPECT_STREQ(lua_tostring(lua.state, -1), "Point2D");
    lua_settop(lua.state, 0);

    // Button 2 is the right one, which the record above holds down.
    lua_pushinteger(lua.state, 2);
    ASSERT_EQ(CallScript(remote, lua.state, "IsPressed"), 1);
    EXPECT_TRUE(lua_toboolean(lua.state, -1));
    ASSERT_EQ(CallScript(remote, lua.state, "GetPositionY"), 1);
    EXPECT_EQ(lua_tonumber(lua.state, -1), 34);
}
