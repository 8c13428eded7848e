/*
 * Translates engine key codes to virtual keys through a table built at compile time, and makes
 * keyboards in two modes, of which only the polled one is recorded as the global keyboard. The
 * global pointer does not own its keyboard: the smart pointer handed to the caller does, and the
 * destructor clears the global.
 */
#include "Input_Keyboard.h"

#include "Internal_Keyboard.h"

#include <array>

namespace Input {
namespace {

// Engine key codes enumerate the defined virtual keys in ascending order,
// with the aliased ones repeated: runs of {first code, first virtual key, count}.
struct KeyRun {
    int code;
    int virtualKey;
    int count;
};

constexpr KeyRun KeyRuns[] = {
    {0, 0x01, 6},    {6, 0x08, 2},    {8, 0x0C, 2},    {10, 0x10, 6},   {16, 0x15, 1},
    {17, 0x15, 1},   {18, 0x17, 3},   {21, 0x19, 1},   {22, 0x1B, 31},  {53, 0x41, 29},
    {82, 0x5F, 41},  {123, 0x90, 3},  {126, 0x92, 5},  {131, 0xA0, 24}, {155, 0xBA, 7},
    {162, 0xDB, 5},  {167, 0xE1, 7},  {174, 0xE9, 22},
};

// Expands each run by counting code and virtual key up together: {22, 0x1B, 31} fills codes 22 to
// 52 with 0x1B to 0x39. The runs must cover the codes without a gap, because an entry left out
// would stay 0.
constexpr std::array<uint8_t, KeyCodeCount> BuildKeyTable()
{
    std::array<uint8_t, KeyCodeCount> table{};
    for (const KeyRun& run : KeyRuns) {
        for (int i = 0; i < run.count; ++i)
            table[run.code + i] = static_cast<uint8_t>(run.virtualKey + i);
    }
    return table;
}

constexpr std::array<uint8_t, KeyCodeCount> KeyTable = BuildKeyTable();
static_assert(KeyTable[22] == 0x1B && KeyTable[27] == 0x20 && KeyTable[53] == 0x41);
static_assert(KeyTable[131] == 0xA0 && KeyTable[195] == 0xFE);

Keyboard* globalKeyboard = nullptr;

} // namespace

int GetVirtualKey(int code)
{
    if (code < 0 || code >= KeyCodeCount)
        return -1;
    return KeyTable[code];
}

Keyboard::~Keyboard()
{
    // A newer keyboard may have taken the global place; destroying an older one must leave it
    // there.
    if (globalKeyboard == this)
        globalKeyboard = nullptr;
}

Core::SmartPtr<Keyboard> CreateKeyboard()
{
    Core::SmartPtr<Keyboard> keyboard(new (__FILE__, __LINE__) KeyboardImp(ModePolled));
    globalKeyboard = keyboard.Get();
    return keyboard;
}

Core::SmartPtr<Keyboard> CreateRemoteKeyboard()
{
    return Core::SmartPtr<Keyboard>(new (__FILE__, __LINE__) KeyboardImp(ModeFed));
}

Keyboard* GetKeyboard()
{
    return globalKeyboard;
}

} // namespace Input
